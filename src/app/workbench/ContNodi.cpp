/*
 * Builds the hidden numbering window and fills its seven lists from `numeraNodiAste`. The two
 * boxes default to 3 storeys and 5 lines. They are read as numbers when Command1 is clicked, or
 * after `mostraNumerazione` writes new counts into them. Each list is cleared and refilled in full
 * from one `NumerazioneTelaio`, and the caption becomes its `didascalia`. Clicking a row of List5
 * selects the same row in List6 and List7.
 */
#include "app/workbench/ContNodi.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/ui/WindowUtils.h"
#include "app/workbench/NumerazioneTelaio.h"

namespace workbench {

namespace {

// Gathers every text first so the list is cleared and refilled in one step. An empty vector leaves
// the list empty.
void riempi(QListWidget& lista, const std::vector<std::string>& voci) {
  QStringList testi;
  testi.reserve(qsizetype(voci.size()));
  for (const std::string& voce : voci) testi << QString::fromStdString(voce);
  lista.clear();
  lista.addItems(testi);
}

}  // namespace

ContNodi::ContNodi(context::AppContext&) {
  using context::controls::label;
  setWindowTitle(QStringLiteral("Form1"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  label(central, QStringLiteral("Piani N°"), 120, 120, 1095, 255);
  text1_ = context::controls::textBox(central, "Text1", 120, 360, 1095, 285);
  text1_->setText(QStringLiteral("3"));
  label(central, QStringLiteral("Vertici  N°"), 1320, 120, 1095, 255);
  text2_ = context::controls::textBox(central, "Text2", 1320, 360, 1095, 285);
  text2_->setText(QStringLiteral("5"));
  QPushButton* command1 =
      context::controls::button(central, "Command1", QStringLiteral("Command1"), 2520, 360, 1215, 375);
  // The lists stand side by side, 1080 twips apart, so List n starts at 120 + (n-1)*1080 twips;
  // e.g. List7 starts at 6600.
  for (int n = 1; n <= 7; ++n) {
    auto* lista = new QListWidget(central);
    lista->setObjectName(QStringLiteral("List%1").arg(n));
    lista->setGeometry(ui::twipsRect(120 + (n - 1) * 1080, 960, 975, 3000));
    liste_[std::size_t(n - 1)] = lista;
  }
  resize(ui::twipsRect(0, 0, 7800, 4500).size());

  connect(command1, &QPushButton::clicked, this, &ContNodi::calcolaNodiAste);
  // The three member lists stay aligned.
  connect(&list(5), &QListWidget::itemClicked, this, [this](QListWidgetItem* voce) {
    // Only the row index passes across. The pairing holds because `calcolaNodiAste` fills lists 5,
    // 6 and 7 together from the same numbering.
    const int riga = list(5).row(voce);
    list(6).setCurrentRow(riga);
    list(7).setCurrentRow(riga);
  });
}

void ContNodi::calcolaNodiAste() {
  // The box texts are read with `valPointOnly` and handed straight to `numeraNodiAste`, with no
  // range check here.
  const NumerazioneTelaio num =
      numeraNodiAste(db::valPointOnly(text1_->text().toStdString()), db::valPointOnly(text2_->text().toStdString()));
  riempi(list(1), num.piedi);
  riempi(list(2), num.teste);
  riempi(list(3), num.inizioTravi);
  riempi(list(4), num.fineTravi);
  riempi(list(5), num.aste);
  riempi(list(6), num.inizio);
  riempi(list(7), num.fine);
  setWindowTitle(QString::fromStdString(num.didascalia));
}

void ContNodi::mostraNumerazione(std::int64_t piani, std::int64_t linee) {
  // The boxes are written first so the recomputation below reads exactly these counts, and a later
  // Command1 click repeats them.
  text1_->setText(QString::number(piani));
  text2_->setText(QString::number(linee));
  calcolaNodiAste();
}

}  // namespace workbench

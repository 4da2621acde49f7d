// The keys of a grid act as their names say in every grid of the program,
// bound to a table or not: typing replaces the cell's value and only a cell
// opened for editing (F2) is added to; Backspace and Delete clear it; Esc
// drops what is being typed and otherwise does nothing; Ctrl+C copies the
// cell, Ctrl+V replaces it (and leaves it with no text copied); Up and Down
// end the typing and keep the column.
// A grid where nothing is typed changes under none of them.
#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QAbstractItemView>
#include <QTableView>
#include <QTest>
#include <functional>
#include <string>

#include "app/application/GestCantiere.h"
#include "app/editors/FrmPil.h"
#include "app/editors/FrmSez.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/frames/frmTelaio.h"
#include "app/structure/Centro.h"
#include "app/ui/FlexGrid.h"
#include "app/wizard/NewStrutt.h"
#include "support/qt/Controlli.h"
#include "support/qt/ModelFixture.h"

namespace {

// A grid of a window and the column whose keys are tried; an unbound grid's
// rows count from 1 (row 0 holds its headings), a bound grid's from 0.
struct Griglia {
  const char* nome;
  std::function<QWidget*()> apri;  // the window shown, its grid
  int colonna;
  bool digitata;       // the column takes typed values
  QString incollabile;  // a value it takes
  bool f2 = true;       // F2 is the grid's (in the column and beam editors it changes the section)
};

// The grid's current cell and its texts, whichever kind of grid it is.
class Celle {
 public:
  explicit Celle(QWidget* griglia)
      : flex_(qobject_cast<ui::FlexGrid*>(griglia)),
        vista_(flex_ != nullptr ? nullptr : qobject_cast<QTableView*>(griglia)) {}

  QWidget* widget() const { return flex_ != nullptr ? static_cast<QWidget*>(flex_) : vista_; }
  int primaRiga() const { return flex_ != nullptr ? 1 : 0; }
  void vaiA(int r, int c) {
    if (flex_ != nullptr) {
      flex_->setCurrentCell(r, c);
    } else {
      vista_->setCurrentIndex(vista_->model()->index(r, c));
    }
  }
  std::pair<int, int> corrente() const {
    if (flex_ != nullptr) return {flex_->row(), flex_->col()};
    return {vista_->currentIndex().row(), vista_->currentIndex().column()};
  }
  QString testo(int r, int c) const {
    return flex_ != nullptr ? flex_->text(r, c) : vista_->model()->index(r, c).data(Qt::EditRole).toString();
  }
  // A double click on the current cell.
  void doppioClic() {
    QAbstractItemView* v = flex_ != nullptr ? static_cast<QAbstractItemView*>(flex_) : vista_;
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->currentIndex()).center());
  }
  // The box open on the current cell; none while no edit is open.
  QLineEdit* box() const {
    if (vista_ != nullptr) return qobject_cast<QLineEdit*>(vista_->indexWidget(vista_->currentIndex()));
    for (QLineEdit* b : flex_->viewport()->findChildren<QLineEdit*>()) {
      if (b->isVisible()) return b;
    }
    return nullptr;
  }

 private:
  ui::FlexGrid* flex_;
  QTableView* vista_;
};

class TastiGriglie : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    job("Altro", 1);
    job("Banco", 1);
    job_ = job("Tasti", 3);
    apri(job_);
  }
  static void scegli(QWidget& finestra, const char* lista, const QString& voce) {
    auto* l = control<QListWidget>(finestra, lista);
    const QList<QListWidgetItem*> voci = l->findItems(voce, Qt::MatchExactly);
    ASSERT_EQ(1, voci.size());
    l->setCurrentItem(voci[0]);
  }
  static QWidget* mostrata(QWidget& finestra, QWidget* griglia) {
    finestra.show();
    finestra.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&finestra));
    griglia->setFocus();
    return griglia;
  }

  std::int64_t job_ = 0;
};

TEST_F(TastiGriglie, EachKeyActsAsItsNameSaysInEveryGrid) {
  const auto vista = [](QWidget& w) { return control<QTableView>(w, "DBGrid1"); };
  const std::vector<Griglia> griglie = {
      {"beam editor",
       [&] {
         editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
         travi.bindStorey(job_, 1);
         return mostrata(travi, vista(travi));
       },
       10, true, "7", false},
      {"column editor",
       [&] {
         editors::FrmPil& pil = context.windows().get<editors::FrmPil>();
         pil.bindStorey(job_, 1);
         return mostrata(pil, vista(pil));
       },
       6, false, "7", false},
      {"section types",
       [&] {
         editors::SezTipo& sez = context.windows().get<editors::SezTipo>();
         sez.open();
         return mostrata(sez, vista(sez));
       },
       1, true, "0,45"},
      {"sections",
       [&] {
         editors::FrmSez& sezioni = context.windows().get<editors::FrmSez>();
         return mostrata(sezioni, vista(sezioni));
       },
       2, true, "0,45"},
      {"floor window's storeys",
       [&] {
         piani().mostraPerPiano(job_, 1);
         return mostrata(piani(), vista(piani()));
       },
       db::table("Piano").position("NumPiano"), false, "2"},
      {"job list", [&] { return mostrata(lista(), vista(lista())); }, 1, true, "Gamma"},
      {"frames list",
       [&] {
         centro().findChild<QAction*>(QStringLiteral("MnuTelai"))->trigger();
         frames::frmTelaio& telai = context.windows().get<frames::frmTelaio>();
         return mostrata(telai, testsupport::control<QTableView>(telai, "DBGrid1"));
       },
       5, true, "3"},  // NCamp
      {"frames window's loads",
       [&] {
         centro().findChild<QAction*>(QStringLiteral("MnuTelai"))->trigger();
         frames::frmTelaio& telai = context.windows().get<frames::frmTelaio>();
         return mostrata(telai, &telai.grid1());
       },
       2, true, "7"},
      {"wizard's storeys",
       [&] {
         wizard::NewStrutt& procedura = context.windows().get<wizard::NewStrutt>();
         procedura.open();
         scegli(procedura, "List1", QStringLiteral("3"));
         click(procedura, "SSCommand1");
         return mostrata(procedura, &procedura.grid(0));
       },
       1, true, "3,50"},
      {"workbench's nodes",
       [&] {
         context::DiagramView& banco = context.view<context::DiagramView>();
         ui::FlexGrid& nodi = banco.grigliaNodi();
         for (int r = 1; r < 4; ++r) nodi.setText(r, 2, QString::number(r));
         QWidget& finestra = *nodi.window();
         return mostrata(finestra, &nodi);
       },
       2, true, "7"},
  };
  for (const Griglia& g : griglie) {
    SCOPED_TRACE(g.nome);
    Celle celle(g.apri());
    QWidget* w = celle.widget();
    const int r = celle.primaRiga() + 1;
    const int c = g.colonna;
    celle.vaiA(r, c);
    ASSERT_EQ(std::pair(r, c), celle.corrente());
    const QString x = celle.testo(r, c);

    // Esc with nothing typed, and every key on a column that takes nothing: nothing opens, nothing changes.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(nullptr, celle.box());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(x, QGuiApplication::clipboard()->text());
    EXPECT_EQ(nullptr, celle.box());
    if (!g.digitata) {
      celle.doppioClic();
      EXPECT_EQ(nullptr, celle.box());
      for (const auto& [tasto, modificatori] : {std::pair{Qt::Key_Backspace, Qt::KeyboardModifiers()},
                                                {Qt::Key_Delete, {}}, {Qt::Key_V, Qt::ControlModifier}}) {
        QGuiApplication::clipboard()->setText(g.incollabile);
        QTest::keyClick(w, tasto, modificatori);
        EXPECT_EQ(nullptr, celle.box()) << tasto;
        EXPECT_EQ(std::pair(r, c), celle.corrente()) << tasto;
        EXPECT_EQ(x, celle.testo(r, c)) << tasto;
      }
      continue;
    }

    // Each key opens the cell on what it says, the typing dropped by Esc.
    const struct {
      const char* tasto;
      std::function<void()> premi;
      QString aperta;  // the box's text, then 1 typed
    } aperture[] = {{"a digit", [&] { QTest::keyClick(w, Qt::Key_5); }, QStringLiteral("5")},
                    {"F2", [&] { QTest::keyClick(w, Qt::Key_F2); }, x},
                    {"a double click", [&] { celle.doppioClic(); }, x},
                    {"Backspace", [&] { QTest::keyClick(w, Qt::Key_Backspace); }, QString()},
                    {"Delete", [&] { QTest::keyClick(w, Qt::Key_Delete); }, QString()}};
    for (const auto& a : aperture) {
      SCOPED_TRACE(a.tasto);
      if (!g.f2 && std::string(a.tasto) == "F2") continue;
      a.premi();
      QLineEdit* box = celle.box();
      ASSERT_NE(nullptr, box);
      QTest::keyClick(box, Qt::Key_1);
      EXPECT_EQ(a.aperta + QStringLiteral("1"), box->text());  // added to only where the cell was opened for editing
      QTest::keyClick(box, Qt::Key_Escape);
      QCoreApplication::processEvents();
      EXPECT_EQ(nullptr, celle.box());
      EXPECT_EQ(x, celle.testo(r, c));
      w->setFocus();
    }

    // Ctrl+V replaces the cell with the first cell copied; with no text
    // copied (nothing, or a picture) it leaves the cell as it is.
    QGuiApplication::clipboard()->setText(g.incollabile + QStringLiteral("\t9\n8"));
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.incollabile, celle.testo(r, c));
    EXPECT_EQ(std::pair(r, c), celle.corrente());
    // A picture as another program copies it: its bytes, no text.
    const auto figura = [] {
      auto* copiato = new QMimeData;
      copiato->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
      QGuiApplication::clipboard()->setMimeData(copiato);
    };
    for (const auto& copia : {std::function<void()>([] { QGuiApplication::clipboard()->clear(); }),
                              std::function<void()>(figura)}) {
      copia();
      QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
      QCoreApplication::processEvents();
      EXPECT_EQ(nullptr, celle.box());
      EXPECT_EQ(g.incollabile, celle.testo(r, c));
    }

    // Up and Down end the typing and keep the column.
    for (const auto& [tasto, riga] : {std::pair{Qt::Key_Down, r + 1}, {Qt::Key_Up, r}}) {
      SCOPED_TRACE(tasto);
      celle.doppioClic();
      QLineEdit* box = celle.box();
      ASSERT_NE(nullptr, box);
      QTest::keyClick(box, tasto);
      QCoreApplication::processEvents();  // a row left is saved, the notice of the save read
      EXPECT_EQ(nullptr, celle.box());
      EXPECT_EQ(std::pair(riga, c), celle.corrente());
      w->setFocus();
    }
    EXPECT_EQ(g.incollabile, celle.testo(r, c));
  }
  dialogs.verifyAllUsed();
  EXPECT_TRUE(dialogs.prompts().empty());
}

}  // namespace

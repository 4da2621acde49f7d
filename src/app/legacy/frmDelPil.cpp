/*
 * Builds the column-deletion window: a number box, two command buttons, two read-only grids on the
 * open job's Trave and Pilastro rows, a box bound to the current column's NumPilastro, and a list.
 * Each command reads the open job from the context and runs one job:: database call. On a
 * db::Error it reports through the dialogs and stops. On success it shows "Fatto", points its grid
 * at the rows it affected and refreshes that grid's bindings.
 */
#include "app/legacy/frmDelPil.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <tuple>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/job/Sources.h"
#include "app/job/Writes.h"
#include "app/ui/Bindings.h"
#include "app/ui/WindowUtils.h"

namespace legacy {

namespace {

// The one message each command shows after it succeeds.
const QString kFatto = QStringLiteral("Fatto");

}  // namespace

frmDelPil::frmDelPil(context::AppContext& context)
    : context_(context),
      travi_(context.database(), job::rowsOfJob("Trave", context.openJobId()), context.dialogs()),
      pilastri_(context.database(), job::rowsOfJob("Pilastro", context.openJobId()), context.dialogs()) {
  using namespace context::controls;
  setWindowTitle(QStringLiteral("ELIMINAZIONE PILASTRI"));
  auto* central = new QWidget(this);
  setCentralWidget(central);

  label(central, QStringLiteral("N° Pilastro da Cancellare"), 120, 120, 2175, 255);
  text1_ = textBox(central, "Text1", 2400, 120, 735, 285);
  // The number starts at 1, so Command1 works at once on column 1.
  text1_->setText(QStringLiteral("1"));
  auto* command1 =
      button(central, "Command1", QStringLiteral("Cancella Pilastri,Travi e Campate_telaio"), 120, 480, 3975, 375);
  auto* command2 =
      button(central, "Command2", QStringLiteral("RiNumera  Pilastri,Travi e Campate_telaio"), 120, 960, 3975, 375);
  connect(command1, &QPushButton::clicked, this, [this] { cancellaPilastro(); });
  connect(command2, &QPushButton::clicked, this, [this] { rinumeraPilastri(); });

  // The grids show the rows the two commands work on, every field a number
  // that places a column or beam: nothing is typed into them.
  for (auto [elenco, name, caption, top] : {std::tuple{&travi_, "DBGrid1", QStringLiteral("GENERALE"), 1440},
                                            std::tuple{&pilastri_, "DBGrid2", QStringLiteral("PILASTRI"), 3840}}) {
    // attach gives the grid its view; only after that can editing of the view be turned off.
    elenco->attach(grid(central, name, caption, 120, top, 8055, 2295));
    elenco->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
  QLineEdit* text2 = textBox(central, "Text2", 4320, 120, 735, 285);
  // Text2 shows the NumPilastro field of Data2's current row and follows it as that row changes.
  text2_ = std::make_unique<ui::FieldBinding>(text2, pilastri_.bindings, "NumPilastro", QStringLiteral("NumPilastro"));
  list1_ = new QListWidget(central);
  list1_->setObjectName("List1");
  list1_->setGeometry(ui::twipsRect(5160, 120, 1215, 1215));

  resize(ui::twipsToPx(8400), ui::twipsToPx(6600));
}

frmDelPil::~frmDelPil() = default;

std::optional<std::int64_t> frmDelPil::numeroPilastro() {
  const QString typed = text1_->text();
  // Outer blanks are ignored. Anything that does not parse as a whole number gets the warning,
  // which quotes the text exactly as typed.
  if (std::optional<std::int64_t> n = db::parseWhole(typed.trimmed().toStdString())) return n;
  context_.dialogs().info(QStringLiteral("Numero di pilastro non valido: ") + typed + QStringLiteral("."),
                          ui::defaultTitle(), ui::Icon::Warning);
  return std::nullopt;
}

void frmDelPil::cancellaPilastro() {
  const std::optional<context::OpenJob>& job = context_.openJob();
  // With no job open the command does nothing and shows no message.
  if (!job) return;
  const std::optional<std::int64_t> n = numeroPilastro();
  if (!n) return;
  try {
    job::deleteColumn(context_.database(), job->id, *n);
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
    return;
  }
  context_.dialogs().info(kFatto);
  // Data1 is pointed at the beams ending on the number just deleted, then the bound fields are
  // reread from the new rows.
  travi_.records.setRecordSource(job::beamsEndingOn(job->id, *n));
  travi_.bindings.refresh();
}

void frmDelPil::rinumeraPilastri() {
  const std::optional<context::OpenJob>& job = context_.openJob();
  if (!job) return;
  std::int64_t ultimo = 0;
  try {
    // The value returned picks the storey whose columns Data2 shows afterwards; it stays 0 only if
    // the call throws, and then the method returns first.
    ultimo = job::renumberColumns(context_.database(), job->id, false);
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
    return;
  }
  context_.dialogs().info(kFatto);
  pilastri_.records.setRecordSource(job::columnsOfStorey(job->id, ultimo));
  pilastri_.bindings.refresh();
}

}  // namespace legacy

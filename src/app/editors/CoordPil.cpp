/*
 * Edits the BarX and BarY coordinates of one picked column, in metres, and moves its label in the
 * structure view as they change. pickColumn stores the column's id, number, the texts it was read
 * with and the rows of every column sharing its number; the boxes are then changed by typing, or
 * by the arrow keys, which eventFilter sends to spostaPilastro to step a box by the combo's step.
 * Enter or "Salva Modifiche" runs salvaCoordinatePilastro, which writes the new values over all
 * those rows and makes them the pick's new baseline. Before a new pick, a restart or a close,
 * lasciaCoordinate offers to save typing that differs from the pick, and rowsChanged refreshes an
 * untouched pick when the Pilastro table changes.
 */
#include "app/editors/CoordPil.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/editors/EditorWrites.h"
#include "app/editors/FrmPil.h"
#include "app/job/Reads.h"
#include "app/job/Sources.h"
#include "app/job/Typed.h"
#include "app/job/Writes.h"
#include "app/ui/Bindings.h"
#include "app/ui/FieldBinding.h"
#include "app/ui/WindowUtils.h"

namespace editors {

namespace controls = context::controls;

namespace {

// The step used when the combo's text reads as no number.
constexpr double kDefaultStep = 0.01;

// Formats through db::formatMask with two decimals; load() builds the 100 steps from k / 100.0, so
// the list runs 0.01, 0.02 … 1.00.
QString twoDecimals(double x) { return QString::fromStdString(db::formatMask(x, "0.00")); }

// The arrows and Enter, which the coordinate boxes do not take themselves.
bool spostaOSalva(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right ||
         key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A plain box outline at a rectangle given in twips; the parent owns it, so no pointer is kept.
void frame(QWidget* parent, int left, int top, int width, int height) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::Box);
  f->setGeometry(ui::twipsRect(left, top, width, height));
}

}  // namespace

CoordPil::CoordPil(context::AppContext& context) : context_(context) {
  setWindowTitle(QStringLiteral("Modifica Coordinate Pilastri"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  frame(central, 120, 60, 2520, 720);
  frame(central, 2760, 60, 2010, 720);
  frame(central, 120, 780, 4650, 495);

  controls::label(central, QStringLiteral("BarX (m)"), 240, 120, 1095, 240);
  controls::label(central, QStringLiteral("BarY (m)"), 1440, 120, 1095, 240);
  // Its design width is narrower than the caption: the label reaches the frame's right edge.
  controls::label(central, QStringLiteral("Unità di Spostamento"), 2775, 120, 1980, 240);
  text1_ = controls::textBox(central, "Text1", 240, 360, 1095, 285);
  text2_ = controls::textBox(central, "Text2", 1440, 360, 1095, 285);
  // The filter routes the arrows and Enter of both boxes to spostaPilastro instead of the line
  // edits.
  text1_->installEventFilter(this);
  text2_->installEventFilter(this);

  combo1_ = new QComboBox(central);
  combo1_->setObjectName("Combo1");
  combo1_->setEditable(true);
  // A step typed in the combo is read from its current text but never added to the list.
  combo1_->setInsertPolicy(QComboBox::NoInsert);
  combo1_->setGeometry(ui::twipsRect(3240, 360, 735, 315));
  // After a step is chosen, focus goes back to BarX so the arrows move the column at once.
  connect(combo1_, &QComboBox::activated, this, [this] { text1_->setFocus(); });

  auto* salva = controls::button(central, "SSCommand1", QStringLiteral("Salva Modifiche"), 660, 840, 1575, 375);
  auto* chiudi = controls::button(central, "SSCommand2", QStringLiteral("Chiudi"), 2880, 840, 1335, 375);
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName("mnuFile");
  QAction* mnuChiudi = file->addAction(QStringLiteral("Chiudi"));
  mnuChiudi->setObjectName("mnuChiudi");
  mnuChiudi->setShortcut(QKeySequence(Qt::Key_F1));
  auto close = [this] { context_.windows().unload<CoordPil>(); };
  connect(salva, &QPushButton::clicked, this, [this] { salvaCoordinatePilastro(); });
  connect(chiudi, &QPushButton::clicked, this, close);
  connect(mnuChiudi, &QAction::triggered, this, close);

  // The fixed size is the 4890 × 1695 twips design area plus the menu bar's own height.
  ui::setFixedBorder(*this, QSize(ui::twipsToPx(4890), ui::twipsToPx(1695) + menuBar()->sizeHint().height()));
}

void CoordPil::load() {
  for (int k = 1; k <= 100; ++k) combo1_->addItem(twoDecimals(k / 100.0));
  // The shown step matches kDefaultStep.
  combo1_->setEditText(QStringLiteral("0,01"));
  // Its design width cuts the steps beside the arrow: as wide as the longest, within its frame.
  combo1_->resize(std::max(combo1_->width(), combo1_->sizeHint().width()), combo1_->height());
  ui::MettiInPrimoPiano(*this);
}

// The window manager's leave hook and the pending-changes query both rest on coordinateDaSalvare.
bool CoordPil::confirmLeave() { return lasciaCoordinate(); }

bool CoordPil::haSospesi() const { return coordinateDaSalvare(); }

// If the user keeps unsaved typing, the window is only brought forward with its pick intact;
// otherwise the boxes reset and the pick is dropped.
void CoordPil::start() {
  if (!lasciaCoordinate()) {
    ui::showInFront(*this);
    return;
  }
  nessunPilastro();
  ui::showInFront(*this);
}

// A box counts as changed when its text differs from the picked text and does not read as the same
// number; a box that reads as no number and differs always counts.
bool CoordPil::coordinateDaSalvare() const {
  if (!pick_) return false;
  const auto cambiata = [](const QLineEdit* box, const QString& letta) {
    const std::optional<double> ora = ui::typedNumber(box->text());
    return box->text() != letta && !(ora && ora == ui::typedNumber(letta));
  };
  return cambiata(text1_, pick_->barX) || cambiata(text2_, pick_->barY);
}

std::optional<QString> CoordPil::rifiutoCoordinata(const QLineEdit* box, const char* field) const {
  // A coordinate is valid only when the job's typed read accepts it and yields a double; an
  // accepted read with no double means the box is empty.
  const db::Result<db::Value> read = job::readTyped("Pilastro", field, box->text().toStdString());
  if (read.isOk() && db::asDouble(read.value)) return std::nullopt;
  const std::string why = read.isOk() ? std::string("la casella è vuota") : read.status.why;
  const QString nonValida = box == text1_ ? QStringLiteral("Coordinata Barx non valida")
                                          : QStringLiteral("Coordinata Bary non valida");
  return nonValida + QStringLiteral(": ") + QString::fromStdString(why);
}

// Both refusals are gathered so that the save prompt can list why a save would fail.
QStringList CoordPil::rifiutiDigitati() const {
  QStringList rifiuti;
  for (const auto& [box, field] : {std::pair{text1_, "BarX"}, std::pair{text2_, "BarY"}}) {
    if (const std::optional<QString> rifiuto = rifiutoCoordinata(box, field)) rifiuti.append(*rifiuto);
  }
  return rifiuti;
}

// With nothing changed, leaving is allowed at once; otherwise the prompt either saves through
// windows().salvaDi, discards, or cancels, and the result says whether to go on.
bool CoordPil::lasciaCoordinate() {
  if (!coordinateDaSalvare()) return true;
  return ui::salvareLeModifiche(context_.dialogs(), windowTitle(), context_.nomeCantiereAperto(),
                                [this] {
                                  return context_.windows().salvaDi(*this,
                                                                    [this] { return salvaCoordinatePilastro(); });
                                },
                                [this] { scartaCoordinate(); }, rifiutiDigitati());
}

// Discarding restores the picked texts and moves the label back to them.
void CoordPil::scartaCoordinate() {
  if (!pick_) return;
  text1_->setText(pick_->barX);
  text2_->setText(pick_->barY);
  spostaEtichetta();
}

// Unlike nessunPilastro, also resets the title that pickColumn set to the column's number.
void CoordPil::dimenticaPilastro() {
  nessunPilastro();
  setWindowTitle(QStringLiteral("Modifica Coordinate Pilastri"));
}

void CoordPil::nessunPilastro() {
  text1_->setText(QStringLiteral("0,00"));
  text2_->setText(QStringLiteral("0,00"));
  pick_.reset();
}

void CoordPil::pickColumn(int labelIndex, std::int64_t id, std::int64_t numPilastro, const QString& barXText,
                          const QString& barYText) {
  if (!lasciaCoordinate()) return;  // the column being typed stays picked
  // The rows are read before the boxes change, so the pick and the boxes are set together.
  std::vector<job::ColumnPlace> righe = righeDellaLinea(numPilastro);
  text1_->setText(barXText);
  text2_->setText(barYText);
  pick_ = Pick{labelIndex, id, numPilastro, barXText, barYText, std::move(righe)};
  text1_->setFocus();
  setWindowTitle(QStringLiteral("Modifica Coord. Pilastro N. ") + QString::number(numPilastro));
}

// Every column of the open job that shares this number, with its id and stored coordinates; a save
// moves all of them.
std::vector<job::ColumnPlace> CoordPil::righeDellaLinea(std::int64_t numPilastro) {
  std::vector<job::ColumnPlace> righe;
  for (const job::Pilastro& c : job::readColumnLine(context_.database(), context_.openJobId(), numPilastro)) {
    righe.push_back({c.ID, job::valueOf(c.BarX), job::valueOf(c.BarY)});
  }
  return righe;
}

void CoordPil::rowsChanged(const db::ChangedTables& tables) {
  // Only a change to Pilastro can alter the pick.
  if (!pick_ || !tables.has("Pilastro")) return;
  try {
    const std::optional<job::Pilastro> picked = job::readColumn(context_.database(), pick_->id);
    // A column deleted or renumbered elsewhere is no longer this pick, so it is forgotten.
    if (!picked || picked->NumPilastro != pick_->numPilastro) {
      dimenticaPilastro();
      return;
    }
    // Boxes that differ from the picked text hold the user's typing, which a refresh would
    // overwrite; the pick is then left as it was.
    if (text1_->text() != pick_->barX || text2_->text() != pick_->barY) return;
    pick_->righe = righeDellaLinea(pick_->numPilastro);
    pick_->barX = QString::fromStdString(db::boxText(job::valueOf(picked->BarX)));
    pick_->barY = QString::fromStdString(db::boxText(job::valueOf(picked->BarY)));
    text1_->setText(pick_->barX);
    text2_->setText(pick_->barY);
  } catch (const db::Error&) {
    // Not read now: the pick stays as last read, and a save is still made over it.
  }
}

bool CoordPil::eventFilter(QObject* watched, QEvent* event) {
  // Every key press on either box is consumed here (true), so the box never handles it a second
  // time.
  if ((watched == text1_ || watched == text2_) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Any other key goes into the box first, so that the label follows what the box then holds.
    if (!spostaOSalva(key)) watched->event(event);
    spostaPilastro(key);
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// Up and Right add the step, Down and Left subtract it; Up and Down change BarY, Left and Right
// BarX. For example, BarX 3,00 with step 0,05 and Left becomes 2,95.
void CoordPil::spostaPilastro(int key) {
  context::StructureView& view = context_.structureView();
  // The marker and pointer label are hidden on every key, moving or not.
  view.setMarkerVisible(false);
  view.hidePointerLabel();

  QLineEdit* changed = nullptr;
  double sign = 1;
  switch (key) {
    case Qt::Key_Up:
      changed = text2_;
      break;
    case Qt::Key_Down:
      changed = text2_;
      sign = -1;
      break;
    case Qt::Key_Left:
      changed = text1_;
      sign = -1;
      break;
    case Qt::Key_Right:
      changed = text1_;
      break;
    default:
      break;
  }
  if (changed) {
    // A box that is no number is left as it is.
    if (const std::optional<double> value = ui::typedNumber(changed->text())) {
      const double step = ui::typedNumber(combo1_->currentText()).value_or(kDefaultStep);
      changed->setText(twoDecimals(*value + sign * step));
    }
  }

  spostaEtichetta();
  // Enter saves after the label has followed the boxes.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) salvaCoordinatePilastro();
}

void CoordPil::spostaEtichetta() {
  // The label stays where it is until both boxes hold a number.
  const std::optional<double> x = ui::typedNumber(text1_->text());
  const std::optional<double> y = ui::typedNumber(text2_->text());
  if (!pick_ || !x || !y || !context_.structureViewLoaded()) return;
  context::StructureView& view = context_.structureView();
  const QSizeF label = view.columnLabelSize(pick_->labelIndex);
  // The label is centred on x and set half its height above y; a label 0.4 wide at x 3 starts at
  // 2.8.
  view.moveColumnLabel(pick_->labelIndex, *x - label.width() / 2, *y + label.height() / 2);
}

// Needs an open job, then a valid BarX, then a valid BarY (the first refusal stops the save), then
// a pick; returns whether the write was made.
bool CoordPil::salvaCoordinatePilastro() {
  const std::optional<context::OpenJob>& job = context_.openJob();
  if (!job) {
    reportNoOpenJob(context_.dialogs());
    return false;
  }
  // Read as the column's fields take them: a coordinate the job's reads
  // would refuse is no valid one either. The box says why, and keeps it.
  const auto coordinata = [&](QLineEdit* box, const char* field) -> std::optional<double> {
    if (const std::optional<QString> rifiuto = rifiutoCoordinata(box, field)) {
      ui::RifiutiDetti::annota(*rifiuto);
      context_.dialogs().info(*rifiuto);
      box->setFocus();
      return std::nullopt;
    }
    // The refusal check has passed, so this read yields a double.
    return db::asDouble(job::readTyped("Pilastro", field, box->text().toStdString()).value);
  };
  const std::optional<double> x = coordinata(text1_, "BarX");
  if (!x) return false;
  const std::optional<double> y = coordinata(text2_, "BarY");
  if (!y) return false;
  if (!pick_) {
    context_.dialogs().info(QStringLiteral("Cliccare sul pilastro per modificare le coordinate BarX e BarY"));
    return false;
  }
  // A coordinate the user left as picked is not written: another window's
  // change of it stays. One changed both here and there since the pick is refused.
  const bool moveX = ui::typedNumber(pick_->barX) != x;
  const bool moveY = ui::typedNumber(pick_->barY) != y;
  // Held in an optional so that the busy cursor is gone before the error dialog shows.
  std::optional<ui::BusyCursor> busy(std::in_place);
  try {
    job::moveColumnLine(context_.database(), job->id, pick_->righe, moveX ? x : std::nullopt,
                        moveY ? y : std::nullopt);
  } catch (const db::Error& e) {
    busy.reset();
    // The boxes keep what was typed, for the next save.
    ui::reportStatus(context_.dialogs(), e.status().asFailure(), {}, ui::ValoriDigitati::Conservati);
    return false;
  }
  // What is stored now is what the next save is made over.
  for (job::ColumnPlace& riga : pick_->righe) {
    if (moveX) riga.BarX = *x;
    if (moveY) riga.BarY = *y;
  }
  // db::boxText renders the written value as the boxes show stored values.
  if (moveX) pick_->barX = QString::fromStdString(db::boxText(*x));
  if (moveY) pick_->barY = QString::fromStdString(db::boxText(*y));
  // The boxes show what is stored ("12.5" as 12,5).
  text1_->setText(pick_->barX);
  text2_->setText(pick_->barY);
  // After a save the FrmPil window is unloaded and the selected structure is redrawn.
  context_.windows().unload<FrmPil>();
  context_.structureView().disegnaStrutturaSelezionata();
  return true;
}

}  // namespace editors

/*
 * The shared base of the member editors. From a Design it builds the grid of one table's rows for
 * a storey (elementi_), the read-only section grid (sezioni_), the presence buttons, the section
 * panel behind Check1 and the File menu. bindStorey points elementi_ at a storey's rows. Each
 * command first stores what is typed (commitTyped) and stops when that fails, then writes the
 * current row (writeCurrentElement) or every row (writeEveryElement), reports any failure and
 * redraws the structure view after some successful writes. Subclasses supply riposiziona,
 * unloadSelf and currentChanged, and the event filter keeps focusFlag_ for the marker.
 */
#include "app/editors/MemberEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/editors/EditorWrites.h"
#include "app/job/Sources.h"
#include "app/ui/WindowUtils.h"

namespace editors {

namespace controls = context::controls;

namespace {

// Only the Base role changes: the cell background.
void colour(QTableView* grid, const QColor& background) {
  QPalette p = grid->palette();
  p.setColor(QPalette::Base, background);
  grid->setPalette(p);
}

// The rectangle is in twips.
QFrame* frameAround(QWidget* parent, const QRect& twips) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::Box);
  frame->setGeometry(ui::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
  return frame;
}

}  // namespace

MemberEditor::MemberEditor(context::AppContext& context, const Design& design)
    : context_(context),
      elementi_(context.database(), job::rowsOfJob(design.table, context.openJobId()), context.dialogs()),
      sezioni_(context.database(), job::allSections(), context.dialogs()),
      design_(design) {
  setWindowTitle(design.caption);
  // The design's places are tight: a small font lets captions and values show whole.
  QFont small = font();
  small.setPointSizeF(7.5);
  setFont(small);
  auto* central = new QWidget(this);
  setCentralWidget(central);

  // Frames first, so that the controls lie over them.
  const QRect& g1 = design.grid1;
  // The frame starts at the top and reaches 120 twips past the grid on either side. For the column
  // design's grid1 (240, 120, 3735, 3495) it is (120, 0, 3975, 3735).
  frameAround(central, QRect(g1.x() - 120, 0, g1.width() + 240, g1.height() + 240));
  const QRect& g2 = design.grid2;
  // The frame reaches 120 twips below the button's bottom, and QRect::bottom is y + height - 1.
  // For the column design, command1 (4440, 3840, 1935, 375) has bottom 4214, so the frame is
  // (4380, 0, 2055, 4334).
  QFrame* cornice2 = frameAround(central, QRect(g2.x() - 60, 0, g2.width() + 120, design.command1.bottom() + 120));

  elementi_.model.setTwoLineHeaders(true);
  elementi_.attach(controls::grid(central, "DBGrid1", design.gridCaption, g1.x(), g1.y(), g1.width(), g1.height()));
  colour(elementi_.view, QColor(255, 255, 192));
  elementi_.view->verticalHeader()->setVisible(true);  // the record selectors
  elementi_.view->installEventFilter(this);
  connect(elementi_.view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { currentChanged(); });

  sezioni_.attach(
      controls::grid(central, "DBGrid2", QStringLiteral("SEZIONI "), g2.x(), g2.y(), g2.width(), g2.height()));
  colour(sezioni_.view, QColor(255, 224, 192));
  // The section grid only picks a section; its rows are never edited here.
  sezioni_.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sezioni_.view->verticalHeader()->setVisible(false);

  auto* presente = controls::button(central, "SSCommand3", QStringLiteral("Imposta come Asta Presente"),
                                    design.buttonsLeft, 3720, design.buttonsWidth, 255);
  auto* assente = controls::button(central, "SSCommand4", QStringLiteral("Imposta come Asta  Assente"),
                                   design.buttonsLeft, 3960, design.buttonsWidth, 255);
  check1_ = new QCheckBox(QStringLiteral("Sezioni"), central);
  check1_->setObjectName("Check1");
  check1_->setGeometry(
      ui::twipsRect(design.check1.x(), design.check1.y(), design.check1.width(), design.check1.height()));
  const QRect& c1 = design.command1;
  auto* cambia = controls::button(central, "SSCommand1", QStringLiteral("Cambia Sezione (F2)"), c1.x(), c1.y(),
                                  c1.width(), c1.height());
  // The narrow window, as wide as its title, would show the panel cut at its edge.
  pannelloSezioni_ = {cornice2, central->findChild<QWidget*>(QStringLiteral("DBGrid2Caption")), sezioni_.view, cambia};
  // The panel starts hidden, matching Check1 unticked and the narrow width set at the end.
  for (QWidget* w : pannelloSezioni_) w->hide();
  connect(presente, &QPushButton::clicked, this, [this] { impostaPresenza(true); });
  connect(assente, &QPushButton::clicked, this, [this] { impostaPresenza(false); });
  connect(check1_, &QCheckBox::toggled, this, [this](bool ticked) { mostraPannelloSezioni(ticked); });
  connect(cambia, &QPushButton::clicked, this, [this] { cambiaSezione(); });

  file_ = menuBar()->addMenu(QStringLiteral("&File"));
  // Adds an action to file_, names it and connects it; the action is returned so a shortcut can be
  // set on it.
  auto item = [this](const char* name, const QString& caption, auto slot) {
    QAction* action = file_->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  item(design.sectionMenuName, design.sectionMenu, [this] { cambiaSezione(); })->setShortcut(QKeySequence(Qt::Key_F2));
  item(design.wholeStoreyMenuName, design.wholeStoreyMenu, [this] { cambiaSezionePiano(); });
  item("mnuImpostaPresTutteAste", design.presentAllMenu, [this] { impostaPresenzaTutteAste(true); });
  item("mnuImpostaAssenzaTutteAste", design.absentAllMenu, [this] { impostaPresenzaTutteAste(false); });

  ui::setFixedBorder(*this, QSize(ui::twipsToPx(design.narrowWidth), ui::twipsToPx(design.height)));
}

MemberEditor::~MemberEditor() = default;

// Kept apart from the constructor so that a subclass adds its own items first and Chiudi ends the
// menu.
void MemberEditor::addChiudi() {
  QAction* chiudi = file_->addAction(QStringLiteral("Chiudi"));
  chiudi->setObjectName("MnuChiudi");
  chiudi->setShortcut(QKeySequence(Qt::Key_F1));
  connect(chiudi, &QAction::triggered, this, [this] { unloadSelf(); });
}

void MemberEditor::load() {
  // Both grids are read before riposiziona lays out their columns; only then is the window centred
  // and raised.
  ui::refresh(context_.dialogs(), {&elementi_.records, &sezioni_.records});
  riposiziona();
  ui::centreOnScreen(*this);
  ui::MettiInPrimoPiano(*this);
}

bool MemberEditor::memorizzaSospesi() { return commitTyped(); }

void MemberEditor::openJobChanged() {
  // What was typed for the job before has been stored, or dropped as the user answered.
  elementi_.records.cancelUpdate();
  bindStorey(context_.openJobId(), 1);
}

void MemberEditor::rowsChanged(const db::ChangedTables& tables) {
  std::vector<db::RecordSet*> changed;
  if (tables.has(design_.table)) changed.push_back(&elementi_.records);
  if (tables.has("Sezioni")) changed.push_back(&sezioni_.records);
  ui::requery(context_.dialogs(), changed, *this);
}

bool MemberEditor::commitTyped() {
  // The cell editor is committed before the bound fields and both always run; the result is true
  // only when both succeed.
  const bool cella = controls::memorizzaEditorCella(elementi_.view);
  return elementi_.bindings.memorizzaSospesi() && cella;
}

bool MemberEditor::trovaElemento(db::FieldRef field, const db::Value& v) {
  // False when the commit fails or no row matches.
  return commitTyped() && elementi_.records.findFirst(field, v);
}

bool MemberEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == elementi_.view) {
    // focusFlag_ decides whether the subclass shows its marker.
    if (event->type() == QEvent::FocusIn) focusFlag_ = true;
    // The grid's own cell editor keeps the focus within the grid.
    if (event->type() == QEvent::FocusOut) focusFlag_ = elementi_.view->isAncestorOf(QApplication::focusWidget());
  }
  // The event is passed on, never consumed.
  return QMainWindow::eventFilter(watched, event);
}

bool MemberEditor::bindStorey(std::int64_t job, std::int64_t storey) {
  // What was typed is stored into its own row before the rows change; one
  // that cannot be, told, keeps the editor on the storey it shows.
  if (!commitTyped()) return false;
  // A job that is gone is told, and the storey shown stays as it was.
  if (jobGoneTold(context_.database(), context_.dialogs(), job)) return false;
  elementi_.records.setRecordSource(design_.storeyRows(job, storey));
  // A failed read does not stop the columns, the title and bound_ from being set; only the result
  // shows it.
  const bool letti = elementi_.bindings.refresh();
  riposiziona();
  setWindowTitle(design_.storeyCaption + QString::number(storey));
  // The title reads as the storey caption plus the number, for example "PILASTRI DEL PIANO 3".
  bound_ = {job, storey};
  return letti;
}

void MemberEditor::reposColumns(std::initializer_list<ShownColumn> shown) {
  // Every column is hidden and locked; the listed ones are then shown, but no column is unlocked
  // again.
  for (int c = 0; c < elementi_.model.columnCount(); ++c) {
    elementi_.model.setColumnHidden(c, true);
    elementi_.model.setColumnLocked(c, true);
  }
  for (const ShownColumn& s : shown) {
    const int c = elementi_.records.tableDef().position(s.field);
    elementi_.model.setColumnCaption(c, QString::fromUtf8(s.caption));
    elementi_.model.setColumnWidth(c, s.width);
    elementi_.model.setColumnMask(c, QString::fromUtf8(s.mask));
    elementi_.model.setColumnHidden(c, false);
  }
  // The section grid's three columns are set by position 0 to 2, whatever the subclass lists.
  const ShownColumn sections[] = {{"Sez", "Sez", 26, ""}, {"Base", "Base", 30, "0.00"}, {"Altezza", "Alt", 30, "0.00"}};
  for (int c = 0; c < 3; ++c) {
    sezioni_.model.setColumnCaption(c, QString::fromUtf8(sections[c].caption));
    sezioni_.model.setColumnWidth(c, sections[c].width);
    sezioni_.model.setColumnMask(c, QString::fromUtf8(sections[c].mask));
    sezioni_.model.setColumnLocked(c, true);
  }
}

QString MemberEditor::infoLine(const char* literal, const char* field) const {
  // For example, "Base = " followed by the current row's Base text.
  return QString::fromUtf8(literal) + QString::fromStdString(elementi_.records.text(field));
}

void MemberEditor::hideMarker() {
  // The structure view is only touched when loaded, so hiding the marker never calls it otherwise.
  if (context_.structureViewLoaded()) context_.structureView().setMarkerVisible(false);
}

void MemberEditor::redraw() { context_.structureView().disegnaStrutturaSelezionata(); }

void MemberEditor::mostraPannelloSezioni(bool shown) {
  for (QWidget* w : pannelloSezioni_) w->setVisible(shown);
  // The fixed size is lifted first, so the width set next applies.
  ui::ripristinaDimensione(*this);  // the new size is the whole one's
  // Never narrower than its title (the narrow design cuts "PILASTRI DEL PIANO 1").
  setFixedSize(
      std::max(ui::twipsToPx(shown ? design_.wideWidth : design_.narrowWidth), ui::larghezzaTitolo(windowTitle())),
      height());
  // Wider where it stands, placed again among the other windows rather than over them
  // (a hidden one is placed as it is shown).
  if (isVisible()) ui::collocaTraLeAltre(*this);
}

void MemberEditor::cambiaSezione() {
  if (!commitTyped()) return;  // told: the command waits for what is typed
  // Without a current row in either grid nothing is written.
  if (!elementi_.records.hasCurrent() || !sezioni_.records.hasCurrent()) return;
  writeCurrentElement(
      {{"Sezione", sezioni_.records.value("Sez")},
       {"Base", sezioni_.records.value("Base")},
       {"Alt", sezioni_.records.value("Altezza")}});
}

void MemberEditor::writeCurrentElement(const std::vector<std::pair<const char*, db::Value>>& values) {
  db::Status status;
  {
    ui::BusyCursor busy;
    elementi_.records.edit();
    for (const auto& [field, value] : values) {
      // The values are set in order, and the first failure stops the rest.
      if (status.isOk()) status = elementi_.records.setValue(field, value);
    }
    if (status.isOk()) {
      // update runs only when every value was set; otherwise the edit is cancelled and the row is
      // left as stored.
      status = elementi_.records.update().status;
    } else {
      elementi_.records.cancelUpdate();
    }
    // The drawing is redone only after a stored write, while the busy cursor still shows.
    if (status.isOk()) redraw();
  }
  // The failure is told after the busy cursor has ended.
  if (!status.isOk()) reportWriteFailure(context_.dialogs(), status);
}

bool MemberEditor::writeEveryElement(const std::vector<std::pair<const char*, db::Value>>& values,
                                     ui::ValoriDigitati digitati) {
  db::Status status;
  {
    ui::BusyCursor busy;
    // Read first, so the rows written are those stored now.
    status = elementi_.records.refresh();
    riposiziona();
    if (status.isOk()) {
      status = writeEveryRow(context_.database(), elementi_.records, values);
      // Read again whether or not the write succeeded, so the grid shows what was stored.
      const db::Status reread = elementi_.records.refresh();
      // A write failure takes precedence over a failure of this second read.
      if (status.isOk()) status = reread;
      riposiziona();
    }
  }
  if (status.isOk()) return true;
  // The failure is told together with `digitati`, the typed values passed in.
  ui::reportStatus(context_.dialogs(), status.asFailure(), {}, digitati);
  return false;
}

void MemberEditor::cambiaSezionePiano() {
  if (!commitTyped()) return;  // told: the command waits for what is typed
  // The question names the current section's number, base and height.
  if (!sezioni_.records.hasCurrent()) return;
  auto text = [this](const char* field) { return QString::fromStdString(sezioni_.records.text(field)); };
  const QString question = design_.wholeStoreyQuestion + QStringLiteral("Sez n° ") + text("Sez") +
                           QStringLiteral("  Base: ") + text("Base") + QStringLiteral("  Alt: ") + text("Altezza") +
                           QStringLiteral(".  Proseguire ?");
  if (!context_.dialogs().askYesNo(question)) return;
  writeEveryElement(
      {{"Sezione", sezioni_.records.value("Sez")},
       {"Base", sezioni_.records.value("Base")},
       {"Alt", sezioni_.records.value("Altezza")}});
}

void MemberEditor::impostaPresenzaTutteAste(bool presente) {
  if (!commitTyped()) return;  // told: the command waits for what is typed
  const QString question = presente ? QStringLiteral("Impostare presenza di tutte le aste ?")
                                    : QStringLiteral("Impostare assenza di tutte le aste ?");
  if (!context_.dialogs().askYesNo(question)) return;
  // Presence is stored as the text "SI" or "NO". Here a successful write is followed by a redraw,
  // which cambiaSezionePiano does not do.
  if (writeEveryElement({{"Presente", std::string(presente ? "SI" : "NO")}})) redraw();
}

void MemberEditor::impostaPresenza(bool presente) {
  if (!commitTyped()) return;  // told: the command waits for what is typed
  if (!elementi_.records.hasCurrent()) return;
  // Only the current row changes.
  writeCurrentElement({{"Presente", std::string(presente ? "SI" : "NO")}});
}

}  // namespace editors

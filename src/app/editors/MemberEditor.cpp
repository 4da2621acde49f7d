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

void colour(QTableView* grid, const QColor& background) {
  QPalette p = grid->palette();
  p.setColor(QPalette::Base, background);
  grid->setPalette(p);
}

void frameAround(QWidget* parent, const QRect& twips) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::Box);
  frame->setGeometry(ui::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
}

}  // namespace

MemberEditor::MemberEditor(context::AppContext& context, const Design& design)
    : context_(context),
      data1_(context.database(), job::rowsOfJob(design.table, context.openJobId())),
      data2_(context.database(), job::allSections()),
      bindings1_(data1_, context.dialogs()),
      bindings2_(data2_, context.dialogs()),
      griglia1_(bindings1_),
      griglia2_(bindings2_),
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
  frameAround(central, QRect(g1.x() - 120, 0, g1.width() + 240, g1.height() + 240));
  const QRect& g2 = design.grid2;
  frameAround(central, QRect(g2.x() - 60, 0, g2.width() + 120, design.command1.bottom() + 120));

  dbGrid1_ = controls::grid(central, "DBGrid1", design.gridCaption, g1.x(), g1.y(), g1.width(), g1.height());
  colour(dbGrid1_, QColor(255, 255, 192));
  griglia1_.setTwoLineHeaders(true);
  griglia1_.attach(dbGrid1_);
  dbGrid1_->verticalHeader()->setVisible(true);  // the record selectors
  dbGrid1_->installEventFilter(this);
  connect(dbGrid1_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { currentChanged(); });

  dbGrid2_ = controls::grid(central, "DBGrid2", QStringLiteral("SEZIONI "), g2.x(), g2.y(), g2.width(), g2.height());
  colour(dbGrid2_, QColor(255, 224, 192));
  dbGrid2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbGrid2_->verticalHeader()->setVisible(false);
  griglia2_.attach(dbGrid2_);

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
  connect(presente, &QPushButton::clicked, this, [this] { impostaPresenza(true); });
  connect(assente, &QPushButton::clicked, this, [this] { impostaPresenza(false); });
  connect(check1_, &QCheckBox::toggled, this, [this](bool ticked) { mostraPannelloSezioni(ticked); });
  connect(cambia, &QPushButton::clicked, this, [this] { cambiaSezione(); });

  file_ = menuBar()->addMenu(QStringLiteral("&File"));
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

void MemberEditor::addChiudi() {
  QAction* chiudi = file_->addAction(QStringLiteral("Chiudi"));
  chiudi->setObjectName("MnuChiudi");
  chiudi->setShortcut(QKeySequence(Qt::Key_F1));
  connect(chiudi, &QAction::triggered, this, [this] { unloadSelf(); });
}

void MemberEditor::load() {
  ui::refresh(context_.dialogs(), {&data1_, &data2_});
  repos();
  ui::centreOnScreen(*this);
  ui::MettiInPrimoPiano(*this);
}

void MemberEditor::commitPending() { commitTyped(); }

void MemberEditor::openJobChanged() { bindStorey(context_.openJobId(), 1); }

void MemberEditor::rowsChanged(const db::ChangedTables& tables) {
  if (tables.has(design_.table)) data1_.requery();
  if (tables.has("Sezioni")) data2_.requery();
}

void MemberEditor::commitTyped() {
  controls::commitOpenCellEditor(dbGrid1_);
  bindings1_.commitPending();
}

bool MemberEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dbGrid1_) {
    if (event->type() == QEvent::FocusIn) focusFlag_ = true;
    // The grid's own cell editor keeps the focus within the grid.
    if (event->type() == QEvent::FocusOut) focusFlag_ = dbGrid1_->isAncestorOf(QApplication::focusWidget());
  }
  return QMainWindow::eventFilter(watched, event);
}

bool MemberEditor::bindStorey(std::int64_t job, std::int64_t storey) {
  // A cell being typed is stored into its own row before the rows change under its editor.
  controls::commitOpenCellEditor(dbGrid1_);
  if (jobGoneTold(context_.database(), context_.dialogs(), job)) return false;
  data1_.setRecordSource(design_.storeyRows(job, storey));
  const bool letti = bindings1_.refresh();
  repos();
  setWindowTitle(design_.storeyCaption + QString::number(storey));
  bound_ = {job, storey};
  return letti;
}

void MemberEditor::reposColumns(std::initializer_list<ShownColumn> shown) {
  for (int c = 0; c < griglia1_.columnCount(); ++c) {
    griglia1_.setColumnHidden(c, true);
    griglia1_.setColumnLocked(c, true);
  }
  for (const ShownColumn& s : shown) {
    const int c = data1_.tableDef().position(s.field);
    griglia1_.setColumnCaption(c, QString::fromUtf8(s.caption));
    griglia1_.setColumnWidth(c, s.width);
    griglia1_.setColumnMask(c, QString::fromUtf8(s.mask));
    griglia1_.setColumnHidden(c, false);
  }
  const ShownColumn sections[] = {{"Sez", "Sez", 26, ""}, {"Base", "Base", 30, "0.00"}, {"Altezza", "Alt", 30, "0.00"}};
  for (int c = 0; c < 3; ++c) {
    griglia2_.setColumnCaption(c, QString::fromUtf8(sections[c].caption));
    griglia2_.setColumnWidth(c, sections[c].width);
    griglia2_.setColumnMask(c, QString::fromUtf8(sections[c].mask));
    griglia2_.setColumnLocked(c, true);
  }
}

QString MemberEditor::infoLine(const char* literal, const char* field) const {
  return QString::fromUtf8(literal) + QString::fromStdString(data1_.text(field));
}

void MemberEditor::hideMarker() {
  if (context_.structureViewLoaded()) context_.structureView().setMarkerVisible(false);
}

void MemberEditor::redraw() { context_.structureView().disegnaStrutturaSelezionata(); }

void MemberEditor::mostraPannelloSezioni(bool shown) {
  // Never narrower than its title (the narrow design cuts "PILASTRI DEL PIANO 1").
  setFixedSize(
      std::max(ui::twipsToPx(shown ? design_.wideWidth : design_.narrowWidth), ui::larghezzaTitolo(windowTitle())),
      height());
  ui::centreOnScreen(*this);
}

void MemberEditor::cambiaSezione() {
  commitTyped();
  if (!data1_.hasCurrent() || !data2_.hasCurrent()) return;
  writeCurrentElement(
      {{"Sezione", data2_.value("Sez")}, {"Base", data2_.value("Base")}, {"Alt", data2_.value("Altezza")}});
}

void MemberEditor::writeCurrentElement(const std::vector<std::pair<const char*, db::Value>>& values) {
  db::Status status;
  {
    ui::BusyCursor busy;
    data1_.edit();
    for (const auto& [field, value] : values) {
      if (status.isOk()) status = data1_.setValue(field, value);
    }
    if (status.isOk()) {
      status = data1_.update().status;
    } else {
      data1_.cancelUpdate();
    }
    if (status.isOk()) redraw();
  }
  if (!status.isOk()) reportWriteFailure(context_.dialogs(), status);
}

bool MemberEditor::writeEveryElement(const std::vector<std::pair<const char*, db::Value>>& values) {
  db::Status status;
  {
    ui::BusyCursor busy;
    status = data1_.refresh();
    repos();
    if (status.isOk()) {
      status = writeEveryRow(context_.database(), data1_, values);
      const db::Status reread = data1_.refresh();
      if (status.isOk()) status = reread;
      repos();
    }
  }
  if (status.isOk()) return true;
  reportWriteFailure(context_.dialogs(), status);
  return false;
}

void MemberEditor::cambiaSezionePiano() {
  commitTyped();
  if (!data2_.hasCurrent()) return;
  auto text = [this](const char* field) { return QString::fromStdString(data2_.text(field)); };
  const QString question = design_.wholeStoreyQuestion + QStringLiteral("Sez n° ") + text("Sez") +
                           QStringLiteral("  Base: ") + text("Base") + QStringLiteral("  Alt: ") + text("Altezza") +
                           QStringLiteral(".  Proseguire ?");
  if (!context_.dialogs().askYesNo(question)) return;
  writeEveryElement(
      {{"Sezione", data2_.value("Sez")}, {"Base", data2_.value("Base")}, {"Alt", data2_.value("Altezza")}});
}

void MemberEditor::impostaPresenzaTutteAste(bool presente) {
  commitTyped();
  const QString question = presente ? QStringLiteral("Impostare presenza di tutte le aste ?")
                                    : QStringLiteral("Impostare assenza di tutte le aste ?");
  if (!context_.dialogs().askYesNo(question)) return;
  if (writeEveryElement({{"Presente", std::string(presente ? "SI" : "NO")}})) redraw();
}

void MemberEditor::impostaPresenza(bool presente) {
  commitTyped();
  if (!data1_.hasCurrent()) return;
  writeCurrentElement({{"Presente", std::string(presente ? "SI" : "NO")}});
}

}  // namespace editors

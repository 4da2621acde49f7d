#include "app/editors/SezTipo.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/Value.h"
#include "app/editors/FrmPil.h"
#include "app/job/Sources.h"
#include "app/job/Writes.h"
#include "app/ui/WindowUtils.h"

namespace editors {

namespace controls = context::controls;

SezTipo::SezTipo(context::AppContext& context)
    : context_(context),
      data1_(context.database(), job::allSections()),
      bindings_(data1_, context.dialogs()),
      griglia_(bindings_) {
  setWindowTitle(QStringLiteral("SEZIONI TIPO"));
  resize(ui::twipsToPx(3075), ui::twipsToPx(5085));
  auto* central = new QWidget(this);
  setCentralWidget(central);

  // Made first, so that the grid lies over most of it.
  auto* command1 = controls::button(central, "Command1", QStringLiteral("Command1"), 0, 3600, 1215, 495);
  dbGrid1_ = controls::grid(central, "DBGrid1", QStringLiteral("SEZIONI "), 120, 120, 2775, 3855);
  QPalette orange = dbGrid1_->palette();
  orange.setColor(QPalette::Base, QColor(255, 224, 192));
  dbGrid1_->setPalette(orange);
  griglia_.attach(dbGrid1_);
  formattaGrigliaSezioniTipo();
  connect(dbGrid1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { formattaGrigliaSezioniTipo(); });
  resetListener_ = data1_.onReset([this] { formattaGrigliaSezioniTipo(); });

  auto* chiudi = controls::button(central, "SSCommand1", QStringLiteral("Chiudi"), 960, 4080, 975, 375);
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* nuova = file->addAction(QStringLiteral("Nuova sezione"));
  nuova->setObjectName("mnuNuovaSezione");
  connect(nuova, &QAction::triggered, this, [this] { nuovaSezione(); });
  QAction* mnuChiudi = file->addAction(QStringLiteral("Chiudi"));
  mnuChiudi->setObjectName("mnuChiudi");
  mnuChiudi->setShortcut(QKeySequence(Qt::Key_F1));

  auto close = [this] { context_.windows().unload<SezTipo>(); };
  connect(chiudi, &QPushButton::clicked, this, close);
  connect(mnuChiudi, &QAction::triggered, this, close);
  connect(command1, &QPushButton::clicked, this, [this] { context_.windows().get<FrmPil>().verificaSezioni(); });
  // The design's 3075 twips cut the caption: the window is as wide as its title,
  // and the grid with its caption bar as wide as the window lets it, its columns
  // as wide as their headings need beside the row selectors.
  ui::titoloIntero(*this);
  const int largo = width() - 2 * dbGrid1_->x();
  for (QWidget* w : {static_cast<QWidget*>(dbGrid1_), central->findChild<QWidget*>(QStringLiteral("DBGrid1Caption"))}) {
    w->resize(largo, w->height());
  }
}

SezTipo::~SezTipo() { data1_.removeListener(resetListener_); }

void SezTipo::load() {
  // The rows come with open(), which every showing runs.
  ui::centreOnScreen(*this);
}

bool SezTipo::memorizzaSospesi() {
  const bool cella = controls::memorizzaEditorCella(dbGrid1_);
  return bindings_.memorizzaSospesi() && cella;
}

void SezTipo::rowsChanged(const db::ChangedTables& tables) {
  if (tables.has("Sezioni")) bindings_.requery(*this);
}

void SezTipo::open() {
  data1_.setRecordSource(job::sectionsBySez());
  if (!bindings_.refresh()) return;
  ui::showInFront(*this);
}

void SezTipo::formattaGrigliaSezioniTipo() {
  const struct {
    const char* caption;
    int width;
  } columns[] = {{"Sez.N°", 40}, {"Base(m)", 50}, {"Altezza(m)", 55}};
  for (int c = 0; c < 3; ++c) {
    griglia_.setColumnCaption(c, QString::fromUtf8(columns[c].caption));
    griglia_.setColumnWidth(c, columns[c].width);
  }
  // Renumbered, a section would leave the columns and beams that name it without one.
  griglia_.setColumnLocked(0, true);
}

void SezTipo::nuovaSezione() {
  if (!memorizzaSospesi()) return;  // told: the new section waits for what is typed, kept in its row
  const std::optional<double> base = data1_.hasCurrent() ? db::asDouble(data1_.value("Base")) : std::nullopt;
  const std::optional<double> altezza = data1_.hasCurrent() ? db::asDouble(data1_.value("Altezza")) : std::nullopt;
  std::int64_t sez = 0;
  try {
    sez = job::addSection(context_.database(), base, altezza);
  } catch (const db::Error& e) {
    if (e.status().refusedValue()) {
      bindings_.report(e.status());
    } else {
      ui::reportFailure(context_.dialogs(), e);
    }
    return;
  }
  if (!bindings_.refresh() || !data1_.findFirst("Sez", sez)) return;
  dbGrid1_->setCurrentIndex(griglia_.index(data1_.absolutePosition(), data1_.tableDef().position("Base")));
  dbGrid1_->setFocus();
}

}  // namespace editors

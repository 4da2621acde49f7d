/*
 * The section window. One RecordSet over all sections feeds the grid model and, through the shared
 * Bindings, three FieldBindings; a current-change listener on that RecordSet redraws the sketch on
 * every move. load refreshes and then draws, rowsChanged requeries only when Sezioni changed, and
 * memorizzaSospesi commits both the grid's open cell editor and the boxes. The members are built
 * in declaration order, data1_ before bindings_ before griglia_, which the initialiser list relies
 * on.
 */
#include "app/editors/FrmSez.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <string_view>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/job/Sources.h"
#include "app/ui/WindowUtils.h"

namespace editors {

namespace controls = context::controls;

FrmSez::FrmSez(context::AppContext& context)
    : data1_(context.database(), job::allSections()),
      bindings_(data1_, context.dialogs()),
      griglia_(bindings_) {
  setWindowTitle(QStringLiteral("SEZIONI"));
  // The design sizes are twips, turned into pixels.
  resize(ui::twipsToPx(6000), ui::twipsToPx(3705));
  auto* central = new QWidget(this);
  setCentralWidget(central);

  dbGrid1_ = controls::grid(central, "DBGrid1", QStringLiteral("SEZIONI"), 120, 120, 2895, 2295);
  griglia_.attach(dbGrid1_);

  const struct {
    const char* name;
    const char* field;
    const char* caption;
    int left;
  } boxes[] = {
      {"Text1", "Sez", "Sez n.", 120}, {"Text2", "Base", "Base m", 1080}, {"Text3", "Altezza", "Altezza m", 2040}};
  for (const auto& b : boxes) {
    QLineEdit* box = controls::textBox(central, b.name, b.left, 2520, 855, 285);
    // The number is the section's key: the columns and beams name it by it.
    box->setReadOnly(std::string_view(b.field) == "Sez");
    // Each box's binding is owned by fields_, so it lives as long as the window.
    fields_.push_back(std::make_unique<ui::FieldBinding>(box, bindings_, b.field, QString::fromUtf8(b.caption)));
  }

  // The sketch: the hatched section between its two direction arrows.
  controls::label(central, QStringLiteral("Dir Y-Y"), 4200, 120, 855, 240);
  controls::label(central, QStringLiteral("\u2191"), 4560, 360, 240, 240);
  controls::label(central, QStringLiteral("Dir  X-X"), 4200, 2280, 855, 240);
  controls::label(central, QStringLiteral("\u2192"), 5040, 2280, 240, 240);
  // Shape1 is placed in pixels, not twips: a 75 by 75 square until mostraSezione shortens one side
  // to 50.
  shape1_ = new QFrame(central);
  shape1_->setObjectName("Shape1");
  shape1_->setFrameShape(QFrame::Box);
  shape1_->setAutoFillBackground(true);
  QPalette hatched = shape1_->palette();
  hatched.setBrush(QPalette::Window, QBrush(Qt::black, Qt::BDiagPattern));
  shape1_->setPalette(hatched);
  shape1_->setGeometry(350, 50, 75, 75);
  // These starting texts are replaced by the Base and Altezza texts on the first mostraSezione.
  label4_ = controls::label(central, QStringLiteral("0,50 m"), 5160, 1920, 840, 240);
  label4_->setObjectName("Label4");
  label5_ = controls::label(central, QStringLiteral("0,45 m"), 3480, 960, 720, 240);
  label5_->setObjectName("Label5");

  // Buttons and menu of the legacy commands, which give them their actions.
  controls::button(central, "SSCommand2", QStringLiteral("&Salva"), 120, 2880, 975, 375);
  controls::button(central, "SSCommand1", QStringLiteral("&Chiudi"), 1200, 2880, 975, 375);
  controls::button(central, "Command1", QStringLiteral("Command1"), 2280, 2880, 975, 375);
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName("MnuFile");
  QAction* chiudi = file->addAction(QStringLiteral("Chiudi"));
  chiudi->setObjectName("MnuChiudi");
  chiudi->setShortcut(QKeySequence(Qt::Key_F1));

  // The listener's id is kept so the destructor can remove it; the callback uses this window's
  // widgets.
  moveListener_ = data1_.onCurrentChanged([this] { mostraSezione(); });
}

FrmSez::~FrmSez() { data1_.removeListener(moveListener_); }

void FrmSez::load() {
  // The refresh comes first so the sketch is drawn from the row the cursor stands on.
  bindings_.refresh();
  mostraSezione();
}

void FrmSez::rowsChanged(const db::ChangedTables& tables) {
  // Only a change to Sezioni concerns this window; requery keeps what was typed here.
  if (tables.has("Sezioni")) bindings_.requery(*this);
}

bool FrmSez::memorizzaSospesi() {
  // The cell editor is committed first and always, so the boxes are tried even when the cell
  // fails; the result is true only when both succeed.
  const bool cella = controls::memorizzaEditorCella(dbGrid1_);
  return bindings_.memorizzaSospesi() && cella;
}

void FrmSez::mostraSezione() {
  // Captions and widths are set again on every move of the cursor.
  const struct {
    int column;
    int width;
    const char* caption;
  } columns[] = {{0, 50, "Sez n."}, {1, 60, "Base m"}, {2, 65, "Altezza m"}};
  for (const auto& c : columns) {
    griglia_.setColumnWidth(c.column, c.width);
    griglia_.setColumnCaption(c.column, QString::fromUtf8(c.caption));
  }
  griglia_.setColumnLocked(0, true);  // the section's number, its key

  const std::string baseText = data1_.text("Base");
  const std::string altezzaText = data1_.text("Altezza");
  // A text that is not a number counts as 0.
  const double b = db::parseTyped(baseText).value_or(0);
  const double h = db::parseTyped(altezzaText).value_or(0);
  // Only the shorter side drops to 50. Base 0.30 and Altezza 0.50 give 50 wide and 75 high; Base
  // 0.50 and Altezza 0.30 give 75 by 50; equal values give the 75 square.
  shape1_->setGeometry(350, 50, b < h ? 50 : 75, b > h ? 50 : 75);
  // The labels show the raw texts, even when they did not read as numbers.
  label4_->setText(QString::fromStdString(baseText) + QStringLiteral(" m"));
  label5_->setText(QString::fromStdString(altezzaText) + QStringLiteral(" m"));
}

}  // namespace editors

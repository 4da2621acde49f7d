/*
 * A three-tab Qt dialog that drives the new-structure wizard. Page 0 builds the floors table from
 * a count, a height and two section pickers. Page 1 numbers the column grid and places its lines.
 * Page 2 shows the generated tables and saves them as a new job. The nine FlexGrids in grids_ are
 * the shared state: grids 0..3 are typed through EditorCellaGriglia and checked by cellaAccettata,
 * grids 4..8 are filled by mostraStruttura and read back by strutturaMostrata at the save. Every
 * button runs through comando, which first commits any open cell edit. load() sets headers and
 * hides panels, open() reads the section catalogues once, and mostraPagina shows one tab at a
 * time.
 */
#include "app/wizard/NewStrutt.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "app/context/AppContext.h"
#include "app/context/Views.h"
#include "app/db/NumberText.h"
#include "app/job/NewJob.h"
#include "app/job/Sources.h"
#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/FieldBinding.h"
#include "app/ui/FlexGrid.h"
#include "app/ui/WindowUtils.h"
#include "app/wizard/DatiStrutt.h"

namespace wizard {

namespace {

// The background of the floors table's current cell while a grid is entered.
const QColor kGrigio(192, 192, 192);
const QString kPiano = QStringLiteral("PIANO");

// Captions of the boxes whose text must be a number (in the refusal message).
const QString kCaptionText1 = QStringLiteral("Inizio posiz 1* Pil BarX");
const QString kCaptionText2 = QStringLiteral("Inizio posiz 1* Pil BarY");
const QString kCaptionCombo4 = QStringLiteral("Interdist. tra Pil Dir X");
const QString kCaptionCombo5 = QStringLiteral("Interdist. tra Pil Dir Y");

// riempi sizes each grid by its heading list, so these hold 8, 5, 9 and 2 names, matching the row
// widths that Generazione builds.
const QStringList kIntestazioniPilastri = {"Piano", "Pil N°", "BarX", "BarY", "Sez N", "BaseX", "AltY", "H IntPiano"};
const QStringList kIntestazioniTelai = {"Telaio ", "Piano", "Trave", "Pil1", "Pil2"};
const QStringList kIntestazioniTravi = {"Dir", "Telaio ", "Piano", "Trave", "Pil1", "Pil2", "Sez Num ", "Base ", "Alt "};
const QStringList kIntestazioniPianiGenerati = {"Piano N°", "H Piano (m)"};

QLabel* caption(QWidget* parent, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(place);
  label->setWordWrap(true);
  return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(place);
  return b;
}

QWidget* panel(QWidget* parent, const char* name, const QRect& place) {
  auto* p = new QWidget(parent);
  p->setObjectName(QString::fromLatin1(name));
  p->setGeometry(place);
  return p;
}

// A bordered box of a fixed size whose controls are placed inside it.
QFrame* fixedBox(int width, int height) {
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::Box);
  frame->setFixedSize(width, height);
  return frame;
}

// A control shown and hidden by the wizard keeps its place in the layout.
template <class W>
W* keptInLayout(W* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
  return widget;
}

// A bordered label in red bold type, its caption centred at the top, filling
// `holder` behind the controls placed over it.
QLabel* cornice(QWidget* holder, const char* name) {
  auto* label = new QLabel(kPiano, holder);
  label->setObjectName(QString::fromLatin1(name));
  // The label covers the holder at its size when created; controls created afterwards are its
  // later siblings and are drawn over it.
  label->setGeometry(0, 0, holder->width(), holder->height());
  label->setFrameShape(QFrame::Box);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  QPalette red = label->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(red);
  return label;
}

// A section picker: the row pressed is the row chosen. A move with the
// button held would drag the choice on to other rows and, near an edge,
// scroll them under the pointer, so that the row applied is not the one the
// user pressed; such moves are ignored. The keys and the wheel move as usual.
class GrigliaScelta : public QTableView {
 public:
  using QTableView::QTableView;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() != Qt::NoButton) {
      event->accept();
      return;
    }
    QTableView::mouseMoveEvent(event);
  }
};

QWidget* holder(int width, int height) {
  auto* w = new QWidget;
  w->setFixedSize(width, height);
  return w;
}

QListWidget* lista(QWidget* parent, const char* name, int last, int selected, const QRect& place) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setGeometry(place);
  // Items are "1".."last", and `selected` is a row index: row 1 shows "2" and row 3 shows "4".
  for (int k = 1; k <= last; ++k) list->addItem(QString::number(k));
  list->setCurrentRow(selected);
  return list;
}

// Heights and spacings: k / den for k = first..last, written "0.00".
QComboBox* combo(QWidget* parent, const char* name, int first, int last, int den, const QString& shown,
                 const QRect& place) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(place);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setCompleter(nullptr);  // what is typed stays as typed
  // Combo1 and Combo2 (10..70 over 10) offer 1,00 to 7,00 in steps of 0,1; Combo4 and Combo5
  // (20..200 over 20) offer 1,00 to 10,00 in steps of 0,05.
  for (int k = first; k <= last; ++k) box->addItem(QString::fromStdString(db::formatMask(double(k) / den, "0.00")));
  // The box is editable, so the shown text is set as the edit text even when no item matches.
  box->setCurrentText(shown);
  return box;
}

ui::FlexGrid* flexGrid(QWidget* parent, int index, int fixedCols, const QRect& place) {
  auto* grid = new ui::FlexGrid(parent);
  grid->setObjectName(QStringLiteral("Grid(%1)").arg(index));
  grid->setGeometry(place);
  grid->setFixedCols(fixedCols);
  return grid;
}

// With no current item this gives 0, and the loops that use it then make nothing (no floors in
// creaPiani, no columns in creaPilastri).
int valoreScelto(const QListWidget* list) { return list->currentItem() ? list->currentItem()->text().toInt() : 0; }

// A generated table: the header row, then the rows.
void riempi(ui::FlexGrid& grid, const QStringList& intestazioni, const Righe& righe) {
  // Cutting to the header row first drops the old rows before the column count changes.
  grid.setRows(1);
  grid.setCols(int(intestazioni.size()));
  for (int c = 0; c < int(intestazioni.size()); ++c) grid.setText(0, c, intestazioni[c]);
  grid.setRows(int(righe.size()) + 1);
  for (std::size_t r = 0; r < righe.size(); ++r) {
    for (std::size_t c = 0; c < righe[r].size(); ++c) {
      grid.setText(int(r) + 1, int(c), QString::fromStdString(righe[r][c]));
    }
  }
}

Righe righe(const ui::FlexGrid& grid) {
  Righe out;
  out.reserve(std::size_t(grid.rows()));
  // Every row below the header, at the grid's column count, exactly as shown, so the save stores
  // what page 2 displays.
  for (int r = 1; r < grid.rows(); ++r) {
    Riga& riga = out.emplace_back();
    for (int c = 0; c < grid.cols(); ++c) riga.push_back(grid.text(r, c).toStdString());
  }
  return out;
}

// The wizard window's own pointer (not the application's) shows it is busy.
class WindowBusy {
 public:
  // Held for the length of salva, so the pointer is restored on every return.
  explicit WindowBusy(QWidget& window) : window_(window) { window_.setCursor(Qt::WaitCursor); }
  ~WindowBusy() { window_.unsetCursor(); }
  WindowBusy(const WindowBusy&) = delete;
  WindowBusy& operator=(const WindowBusy&) = delete;

 private:
  QWidget& window_;
};

}  // namespace

NewStrutt::NewStrutt(context::AppContext& context)
    : context_(context),
      catalogoPilastri_(context.database(), job::allSections()),
      catalogoTravi_(context.database(), job::allSections()),
      bindingsPilastri_(catalogoPilastri_, context.dialogs()),
      bindingsTravi_(catalogoTravi_, context.dialogs()),
      modelloPilastri_(bindingsPilastri_),
      modelloTravi_(bindingsTravi_) {
  setWindowTitle(QStringLiteral("CREAZIONE GUIDATA  DI UNA NUOVA STRUTTURA"));
  resize(1010, 700);
  auto* layout = new QVBoxLayout(this);
  pagine_ = new QTabWidget(this);
  pagine_->setObjectName(QStringLiteral("SSTab1"));
  layout->addWidget(pagine_);
  const QString titoli[] = {QStringLiteral("Creazione Piani"), QStringLiteral("Creazione Struttura Edificio"),
                            QStringLiteral("Schema Strutturale Edificio")};
  for (const QString& titolo : titoli) pagine_->addTab(new QWidget, titolo);
  // The pages are built before the editors and connectGrids, since grid(i) points into grids_,
  // which the pages fill. Only grids 0..3 get an editor, each checked by cellaAccettata with its
  // own index.
  buildPaginaPiani(pagine_->widget(0));
  buildPaginaStruttura(pagine_->widget(1));
  buildPaginaSchema(pagine_->widget(2));
  for (int i = 0; i < 4; ++i) {
    editors_[std::size_t(i)] =
        new ui::EditorCellaGriglia(grid(i), QStringLiteral("Text(%1)").arg(i));
    editors_[std::size_t(i)]->setControllo(
        [this, i](int r, int c, const QString& text) { return cellaAccettata(i, r, c, text); });
  }
  // Connected after the editors, so the window's leaveCell handlers run after theirs (Qt calls
  // slots in connection order).
  connectGrids();
}

NewStrutt::~NewStrutt() = default;

// ---- controls ----

QWidget* NewStrutt::buildPicker(int k, const char* frameName, const char* gridName, const QString& title,
                                QTableView*& view, ui::RecordSetModel& model, std::array<QLabel*, 3>& values,
                                const std::array<const char*, 3>& valueNames, const char* applyName,
                                void (NewStrutt::*apply)()) {
  view = new GrigliaScelta;
  // The grid wider than designed by what its heading "Altezza" takes beyond the 40 pixels of each column.
  const int griglia = 162 + ui::larghezzaConIntestazione(*view->horizontalHeader(), QStringLiteral("Altezza"), 40) - 40;
  // The picker is the grid, a 16-pixel gap, then a column of 87 pixels for the values and
  // "Applica".
  const int destra = griglia + 16;  // the values and "Applica" beside it
  QWidget* picker = holder(destra + 87, 250);
  // Frame labels 0 and 1 are the two pickers, and 2 is the height panel; mostraPianoSelezionato
  // rewrites all three.
  cornici_[std::size_t(k)] = cornice(picker, frameName);
  auto* bar = caption(picker, title, QRect(8, 24, griglia, 18));
  bar->setObjectName(QString::fromLatin1(gridName) + QStringLiteral("Caption"));
  bar->setAlignment(Qt::AlignCenter);
  bar->setWordWrap(false);
  bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
  view->setParent(picker);
  view->setObjectName(QString::fromLatin1(gridName));
  view->setGeometry(8, 42, griglia, 160);
  view->verticalHeader()->setDefaultSectionSize(18);
  QPalette teal = view->palette();
  teal.setColor(QPalette::Base, QColor(0, 128, 128));
  teal.setColor(QPalette::Text, Qt::white);
  view->setPalette(teal);
  // The three catalogue columns are locked and 40 pixels wide before the model is attached to the
  // view.
  for (int column = 0; column < 3; ++column) {
    model.setColumnLocked(column, true);
    model.setColumnWidth(column, 40);
  }
  model.attach(view);
  // FormattaGrigliaSezioni: the widths again at every change of the current cell.
  connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [&model] { model.applyColumns(); });

  const QString titles[] = {QStringLiteral("Sezione n*"), QStringLiteral("Base (m)"), QStringLiteral("Altezza (m)")};
  for (int i = 0; i < 3; ++i) {
    // Caption and value pairs are 44 pixels apart, at tops 42, 86 and 130 for the captions.
    caption(picker, titles[i], QRect(destra, 42 + 44 * i, 85, 16));
    values[std::size_t(i)] = new QLabel(picker);
    values[std::size_t(i)]->setObjectName(QString::fromLatin1(valueNames[std::size_t(i)]));
    values[std::size_t(i)]->setGeometry(destra, 58 + 44 * i, 80, 20);
    values[std::size_t(i)]->setFrameShape(QFrame::Box);
  }
  comando(button(picker, applyName, QStringLiteral("Applica"), QRect(destra, 210, 80, 28)), apply);
  return picker;
}

void NewStrutt::buildPaginaPiani(QWidget* page) {
  auto* input = fixedBox(215, 250);
  caption(input, QStringLiteral("N° Piani"), QRect(10, 8, 80, 16));
  // Fifteen floor counts, with "2" chosen at the start.
  numeroPiani_ = lista(input, "List1", 15, 1, QRect(10, 26, 70, 214));
  caption(input, QStringLiteral("Altezza Interpiano (m)"), QRect(90, 4, 120, 34));
  altezzaInterpiano_ = combo(input, "Combo1", 10, 70, 10, QStringLiteral("3,00"), QRect(90, 40, 100, 24));
  comando(button(input, "SSCommand1", QStringLiteral("Crea Piani"), QRect(90, 210, 115, 30)), &NewStrutt::creaPiani);

  // Placed by the page layout, not by a geometry; a retained size keeps the page from shifting
  // when creaPiani shows these panels.
  sceltaSezioni_ = keptInLayout(panel(nullptr, "Picture1", {}));
  auto* pickers = new QHBoxLayout(sceltaSezioni_);
  pickers->setContentsMargins(0, 0, 0, 0);
  pickers->setSpacing(6);
  QWidget* columnPicker =
      buildPicker(0, "Label9", "DBGrid1", QStringLiteral("SEZIONE TIPO PILASTRI"), grigliaSezioniPilastri_,
                  modelloPilastri_, sezionePilastri_, {"Label3", "Label5", "Label7"}, "SSCommand3",
                  &NewStrutt::applicaSezionePilastri);
  QWidget* beamPicker =
      buildPicker(1, "Label18", "DBGrid2", QStringLiteral("SEZIONE TIPO TRAVI"), grigliaSezioniTravi_, modelloTravi_,
                  sezioneTravi_, {"Label16", "Label14", "Label12"}, "SSCommand4", &NewStrutt::applicaSezioneTravi);
  pickers->addWidget(columnPicker);
  pickers->addWidget(beamPicker);
  auto showSection = [](const db::RecordSet& picker, std::array<QLabel*, 3>& labels) {
    const char* fields[] = {"Sez", "Base", "Altezza"};
    // The three labels always show the picker's current record, refreshed at each change of that
    // record.
    for (int k = 0; k < 3; ++k) labels[std::size_t(k)]->setText(QString::fromStdString(picker.text(fields[k])));
  };
  catalogoPilastri_.onCurrentChanged([this, showSection] { showSection(catalogoPilastri_, sezionePilastri_); });
  catalogoTravi_.onCurrentChanged([this, showSection] { showSection(catalogoTravi_, sezioneTravi_); });

  istruzione_ = keptInLayout(caption(nullptr,
                                  QStringLiteral("Posizionarsi sul piano per selezionare le sezioni dei Pilastri, "
                                                 "Travi ed Altezza Interpiano"),
                                  {}));
  istruzione_->setObjectName(QStringLiteral("Label10"));
  QFont bold = istruzione_->font();
  bold.setBold(true);
  istruzione_->setFont(bold);
  QPalette blue = istruzione_->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 128));
  istruzione_->setPalette(blue);

  // One fixed column: the floor number.
  grids_[0] = keptInLayout(flexGrid(nullptr, 0, 1, {}));

  pannelloAltezza_ = keptInLayout(holder(200, 110));
  pannelloAltezza_->setObjectName(QStringLiteral("Picture2"));
  cornici_[2] = cornice(pannelloAltezza_, "Label19");
  altezzaPiano_ = combo(pannelloAltezza_, "Combo2", 10, 70, 10, QStringLiteral("3,00"), QRect(15, 30, 100, 24));
  comando(button(pannelloAltezza_, "SSCommand5", QStringLiteral("Applica"), QRect(122, 28, 68, 28)),
          &NewStrutt::applicaAltezzaPiano);
  caption(pannelloAltezza_, QStringLiteral("Altezza Piano (m)"), QRect(15, 62, 150, 16));
  strutturaEdificio_ = keptInLayout(button(nullptr, "SSCommand12", QStringLiteral("Struttura Edificio "), {}));
  strutturaEdificio_->setFixedSize(200, 34);
  comando(strutturaEdificio_, &NewStrutt::passaAStrutturaEdificio);

  auto* top = new QHBoxLayout;
  top->addWidget(input, 0, Qt::AlignTop);
  top->addSpacing(6);
  top->addWidget(sceltaSezioni_, 0, Qt::AlignTop);
  top->addStretch();
  auto* side = new QVBoxLayout;
  side->addWidget(pannelloAltezza_);
  side->addSpacing(20);
  side->addWidget(strutturaEdificio_);
  side->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(grids_[0], 1);
  bottom->addSpacing(10);
  bottom->addLayout(side);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top);
  layout->addWidget(istruzione_);
  layout->addLayout(bottom, 1);
}

void NewStrutt::buildPaginaStruttura(QWidget* page) {
  // Each list under its caption, on one line: wrapped, the caption would break inside "-->".
  QLabel* titoli[] = {new QLabel(QStringLiteral("Tot Pilastri Dir --> X")),
                      new QLabel(QStringLiteral("Tot Pilastri Dir --> Y"))};
  // Each list column is at least 100 pixels, wider if its caption needs it; the second list starts
  // at colonna + 20, under its caption.
  const int colonna = std::max(100, titoli[0]->sizeHint().width());
  auto* counts = fixedBox(2 * colonna + 30, 250);
  for (int k = 0; k < 2; ++k) {
    titoli[k]->setParent(counts);
    titoli[k]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    titoli[k]->setGeometry(10 + k * (colonna + 10), 6, colonna, 32);
  }
  // Up to 200 lines each way, with 4 chosen at the start (row 3).
  pilastriX_ = lista(counts, "List2", 200, 3, QRect(10, 40, 95, 160));
  pilastriY_ = lista(counts, "List3", 200, 3, QRect(colonna + 20, 40, 95, 160));
  comando(button(counts, "SSCommand6", QStringLiteral("Crea Pilastri"), QRect(10, 210, counts->width() - 25, 30)),
          &NewStrutt::creaPilastri);

  pannelloNumerazione_ = keptInLayout(panel(nullptr, "Picture3", {}));
  // No fixed column: every cell of the numbering table is a column number.
  grids_[1] = flexGrid(nullptr, 1, 0, {});
  auto* lines = fixedBox(250, 250);
  const struct {
    const QString& title;
    int top;
  } boxes[] = {{kCaptionText1, 6}, {kCaptionText2, 54}, {kCaptionCombo4, 102}, {kCaptionCombo5, 150}};
  for (const auto& b : boxes) {
    caption(lines, b.title, QRect(10, b.top, 200, 16));
    caption(lines, QStringLiteral("(m)"), QRect(115, b.top + 20, 30, 22));
  }
  inizioBarX_ = new QLineEdit(QStringLiteral("1,00"), lines);
  inizioBarX_->setObjectName(QStringLiteral("Text1"));
  inizioBarX_->setGeometry(10, 26, 100, 22);
  inizioBarY_ = new QLineEdit(QStringLiteral("1,00"), lines);
  inizioBarY_->setObjectName(QStringLiteral("Text2"));
  inizioBarY_->setGeometry(10, 74, 100, 22);
  // Spacings from 1,00 to 10,00 in steps of 0,05, starting at 4,00.
  interdistanzaX_ = combo(lines, "Combo4", 20, 200, 20, QStringLiteral("4,00"), QRect(10, 122, 100, 24));
  interdistanzaY_ = combo(lines, "Combo5", 20, 200, 20, QStringLiteral("4,00"), QRect(10, 170, 100, 24));
  comando(button(lines, "SSCommand7", QStringLiteral(" Crea Fili Pilastri"), QRect(10, 210, 230, 30)),
          &NewStrutt::creaFiliPilastri);
  auto* numbering = new QVBoxLayout;
  numbering->addWidget(caption(nullptr, QStringLiteral("Schema e Numerazione Pilastri"), {}));
  numbering->addWidget(grids_[1], 1);
  auto* panel3 = new QHBoxLayout(pannelloNumerazione_);
  panel3->setContentsMargins(0, 0, 0, 0);
  panel3->addLayout(numbering, 1);
  panel3->addWidget(lines, 0, Qt::AlignTop);

  pannelloFili_ = keptInLayout(panel(nullptr, "Picture4", {}));
  // Grid 3 is a fixed label column beside the Y coordinates; grid 2 is two rows (labels, then the
  // X coordinates).
  grids_[3] = flexGrid(nullptr, 3, 1, {});
  grids_[3]->setFixedWidth(300);
  grids_[2] = flexGrid(nullptr, 2, 0, {});
  grids_[2]->setFixedHeight(80);
  auto* linesY = new QVBoxLayout;
  auto* captionY = caption(
      nullptr, QStringLiteral("Pilastri posizionati lungo l'asse Y con relative interdistanze in metri"), {});
  captionY->setFixedWidth(300);
  linesY->addWidget(captionY);
  linesY->addWidget(grids_[3], 1);
  auto* linesX = new QVBoxLayout;
  linesX->addWidget(
      caption(nullptr, QStringLiteral("Pilastri posizionati lungo l'asse X con relative interdistanze in metri"), {}));
  linesX->addWidget(grids_[2]);
  linesX->addStretch();
  auto* crea = button(nullptr, "SSCommand11", QStringLiteral("Crea Struttura "), {});
  crea->setFixedSize(160, 34);
  comando(crea, &NewStrutt::creaStruttura);
  linesX->addWidget(crea, 0, Qt::AlignRight);
  auto* panel4 = new QHBoxLayout(pannelloFili_);
  panel4->setContentsMargins(0, 0, 0, 0);
  panel4->addLayout(linesY);
  panel4->addSpacing(20);
  panel4->addLayout(linesX, 1);

  auto* back = button(nullptr, "Command1", QStringLiteral("<< Precedente"), {});
  back->setFixedSize(140, 30);
  comando(back, &NewStrutt::tornaAPaginaPiani);

  auto* top = new QHBoxLayout;
  top->addWidget(counts, 0, Qt::AlignTop);
  top->addSpacing(10);
  top->addWidget(pannelloNumerazione_, 1);
  pannelloNumerazione_->setFixedHeight(250);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top);
  layout->addWidget(pannelloFili_, 1);
  layout->addWidget(back, 0, Qt::AlignLeft);
}

void NewStrutt::buildPaginaSchema(QWidget* page) {
  auto table = [this](int i, const char* title) {
    // Every generated table has one fixed column, its first.
    grids_[std::size_t(i)] = flexGrid(nullptr, i, 1, {});
    auto* box = new QVBoxLayout;
    box->addWidget(caption(nullptr, QString::fromUtf8(title), {}));
    box->addWidget(grids_[std::size_t(i)], 1);
    return box;
  };
  auto* top = new QHBoxLayout;
  top->addLayout(table(8, "Altezza Interpiano"), 1);
  grids_[8]->setMinimumWidth(140);
  // The columns and beams tables take three times the width of the floors table.
  top->addLayout(table(4, "Struttura Edificio Pilastri"), 3);
  top->addLayout(table(7, "Struttura Edificio Trave"), 3);
  auto* frames = new QHBoxLayout;
  frames->addLayout(table(5, "Schema Telai Dir X"), 1);
  frames->addLayout(table(6, "Schema Telai Dir Y"), 1);
  auto* buttons = new QHBoxLayout;
  auto* back = button(nullptr, "Command2", QStringLiteral("<< Precedente"), {});
  back->setFixedSize(140, 30);
  comando(back, &NewStrutt::tornaAPaginaPilastri);
  auto* salva = button(nullptr, "Command3", QStringLiteral("Salva Struttura"), {});
  salva->setFixedSize(150, 30);
  comando(salva, &NewStrutt::salvaStruttura);
  buttons->addWidget(back);
  buttons->addStretch();
  buttons->addWidget(salva);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top, 1);
  layout->addLayout(frames, 1);
  layout->addLayout(buttons);
}

void NewStrutt::connectGrids() {
  for (int i = 0; i < 9; ++i) {
    // After the editors' own handlers: a leave first commits the edit.
    connect(&grid(i), &ui::FlexGrid::leaveCell, this, [this, i] { ripristinaColore(i); });
    // Entering any of the nine grids updates the frames' caption and greys the floors table's
    // current cell, not that grid's.
    connect(&grid(i), &ui::FlexGrid::enterCell, this, [this] {
      mostraPianoSelezionato();
      coloraSelezione();
    });
  }
}

void NewStrutt::comando(QPushButton* b, void (NewStrutt::*operation)()) {
  connect(b, &QPushButton::clicked, this, [this, operation] {
    // A refused cell stays open to be put right: the command does not run on what it held before.
    if (confermaEdit()) (this->*operation)();
  });
}

bool NewStrutt::confermaEdit() {
  bool confermati = true;
  // The editor is called before `&&`, so every open edit is committed or refused even after an
  // earlier refusal.
  for (ui::EditorCellaGriglia* e : editors_) confermati = e->confermaEditCella() && confermati;
  return confermati;
}

// ---- load and pages ----

void NewStrutt::rowsChanged(const db::ChangedTables& tables) {
  // Only a change to Sezioni concerns the two section catalogues.
  if (!tables.has("Sezioni")) return;
  ui::requery(context_.dialogs(), {&catalogoPilastri_, &catalogoTravi_}, *this);
}

void NewStrutt::load() {
  // InizializzaCreazioneGuidata; the lists and boxes got their entries when
  // built, the section pickers are read by open().
  ui::FlexGrid& piani = grid(0);
  piani.setCols(8);
  piani.setRows(1);
  for (int c = 0; c < 8; ++c) {
    piani.setText(0, c, QString::fromUtf8(kIntestazioniPiani[std::size_t(c)]));
    // The floors table's eight headings, each column the same width.
    piani.setColWidthTwips(c, 1100);
  }
  grid(1).setCols(4);
  grid(1).setRows(1);
  // Everything after the first step stays hidden until its command, so page 0 opens with only the
  // input box showing.
  for (QWidget* w : {static_cast<QWidget*>(&piani), static_cast<QWidget*>(istruzione_), sceltaSezioni_,
                     pannelloAltezza_, static_cast<QWidget*>(strutturaEdificio_), pannelloNumerazione_,
                     pannelloFili_}) {
    w->hide();
  }
  // Pages 1 and 2 are reached only through the wizard's buttons.
  for (int page = 1; page < 3; ++page) pagine_->setTabVisible(page, false);
  pagine_->setCurrentIndex(0);
  setWindowState(windowState() | Qt::WindowMaximized);
}

void NewStrutt::open() {
  // The sections are read once; a failed read leaves the window unshown and is tried again at the
  // next open().
  if (!sezioniLette_) sezioniLette_ = ui::refresh(context_.dialogs(), {&catalogoPilastri_, &catalogoTravi_});
  if (!sezioniLette_) return;
  ui::showInFront(*this);
}

void NewStrutt::mostraPagina(int page) {
  const int from = pagine_->currentIndex();
  // The target tab is shown and made current before the old one is hidden; asking for the page
  // already showing leaves it visible.
  pagine_->setTabVisible(page, true);
  pagine_->setCurrentIndex(page);
  if (from != page) pagine_->setTabVisible(from, false);
}

void NewStrutt::mostraPianoSelezionato() {
  // The floor number is the floors table's current row, row 0 being the header.
  for (QLabel* label : cornici_) label->setText(QStringLiteral("PIANO N° ") + QString::number(grid(0).row()));
}

void NewStrutt::coloraSelezione() {
  ui::FlexGrid& piani = grid(0);
  // Only cells below the header and right of the floor-number column are coloured.
  if (piani.row() > 0 && piani.col() > 0) piani.setCellBackground(piani.row(), piani.col(), kGrigio);
}

void NewStrutt::ripristinaColore(int i) {
  ui::FlexGrid& piani = grid(0);
  if (piani.row() > 0 && piani.col() > 0) piani.setCellBackground(piani.row(), piani.col(), grid(i).backColor());
}

// ---- page 0 ----

std::optional<QString> NewStrutt::cellaAccettata(int i, int r, int c, const QString& text) {
  const std::string t = text.toStdString();
  CellaLetta letta;
  std::string dove;
  if (i == 0) {
    letta = leggiCellaPiano(c, t);
    const QString intestazione = QString::fromUtf8(kIntestazioniPiani[std::size_t(c)]).trimmed();
    // The place is named as verificaCelle names it, so a refusal while typing and one at "Crea
    // Struttura" read alike.
    dove = "piano " + std::to_string(r) + ", " + intestazione.toStdString();
  } else if (i == 1) {
    letta = leggiNumeroPilastro(t);
    dove = "numerazione pilastri, riga " + std::to_string(r) + ", colonna " + std::to_string(c + 1);
  } else {
    letta = leggiCoordinata(t, i == 2);
    // Grid 2 holds the X lines, one per column c; grid 3 holds the Y lines, one per row r.
    dove = i == 2 ? "fili lungo X, colonna " + std::to_string(c + 1) : "fili lungo Y, riga " + std::to_string(r);
  }
  // An accepted cell gives back its normalised text, for example "3,125" becoming "3,13" as a
  // height; a refused one gives nullopt after the message.
  if (letta.testo) return QString::fromStdString(*letta.testo);
  rifiuta(QString::fromStdString(dove), letta.perche);
  return std::nullopt;
}

void NewStrutt::rifiuta(const QString& dove, const std::string& perche) {
  context_.dialogs().info(QStringLiteral("Valore non valido: ") + dove + QStringLiteral(": ") +
                          QString::fromStdString(perche) + QStringLiteral("."));
}

std::optional<QString> NewStrutt::altezzaDigitata(const QComboBox* box, const QString& caption) {
  // The box is read as floor column 1 is, so its text obeys the same bound and the same two
  // decimals.
  const CellaLetta h = leggiCellaPiano(1, box->currentText().toStdString());
  if (!h.testo) rifiuta(caption, h.perche);
  return h.testo ? std::optional(QString::fromStdString(*h.testo)) : std::nullopt;
}

void NewStrutt::creaPiani() {
  const std::optional<QString> altezza = altezzaDigitata(altezzaInterpiano_, QStringLiteral("Altezza Interpiano (m)"));
  if (!altezza) return;
  ui::FlexGrid& piani = grid(0);
  // Any earlier floors are dropped; the rows are rebuilt from the current choices.
  piani.setRows(1);
  const int n = valoreScelto(numeroPiani_);
  const QString h = *altezza;
  auto sezione = [](const db::RecordSet& picker) {
    return QString::fromStdString(picker.text("Sez") + "\t" + picker.text("Base") + "\t" + picker.text("Altezza"));
  };
  for (int i = 1; i <= n; ++i) {
    // Tab-separated in the table's column order: number, height, then the column section's number,
    // base and height, then the beam section's. Every floor takes the sections selected now.
    piani.addItem(QString::number(i) + "\t" + h + "\t" + sezione(catalogoPilastri_) + "\t" + sezione(catalogoTravi_));
  }
  // The cursor moves to the first floor, keeping its column.
  piani.setCurrentCell(1, piani.col());
  for (QWidget* w : {static_cast<QWidget*>(&piani), static_cast<QWidget*>(istruzione_), sceltaSezioni_,
                     pannelloAltezza_, static_cast<QWidget*>(strutturaEdificio_)}) {
    w->show();
  }
}

void NewStrutt::scriviSezione(const db::RecordSet& picker, int firstColumn) {
  ui::FlexGrid& piani = grid(0);
  const int r = piani.row();
  if (r < 1) return;
  const char* fields[] = {"Sez", "Base", "Altezza"};
  for (int k = 0; k < 3; ++k) {
    // Columns firstColumn..firstColumn + 2 of the current floor: 2..4 for the column section, 5..7
    // for the beam section.
    piani.setCurrentCell(r, firstColumn + k);
    piani.setText(r, firstColumn + k, QString::fromStdString(picker.text(fields[k])));
  }
}

void NewStrutt::applicaSezionePilastri() { scriviSezione(catalogoPilastri_, 2); }

void NewStrutt::applicaSezioneTravi() { scriviSezione(catalogoTravi_, 5); }

void NewStrutt::applicaAltezzaPiano() {
  ui::FlexGrid& piani = grid(0);
  const int r = piani.row();
  // Without a floor row selected, nothing is applied and the typed height is not checked.
  if (r < 1) return;
  const std::optional<QString> altezza = altezzaDigitata(altezzaPiano_, QStringLiteral("Altezza Piano (m)"));
  if (!altezza) return;
  piani.setCurrentCell(r, 1);
  piani.setText(r, 1, *altezza);
}

void NewStrutt::passaAStrutturaEdificio() {
  pannelloNumerazione_->hide();
  pannelloFili_->hide();
  // Numbering and lines are cut back to their headers and their panels hidden, so each arrival on
  // page 1 starts again from "Crea Pilastri".
  for (int i = 1; i <= 3; ++i) grid(i).setRows(1);
  mostraPagina(1);
}

// ---- page 1 ----

void NewStrutt::tornaAPaginaPiani() { mostraPagina(0); }

void NewStrutt::creaPilastri() {
  const int nX = valoreScelto(pilastriX_);
  const int nY = valoreScelto(pilastriY_);
  ui::FlexGrid& numerazione = grid(1);
  // nX columns and a header plus nY rows. Grid 2 gets its nX columns here, but its coordinates are
  // filled by creaFiliPilastri.
  numerazione.setCols(nX);
  numerazione.setRows(nY + 1);
  grid(2).setCols(nX);
  for (int c = 0; c < nX; ++c) {
    numerazione.setColWidthTwips(c, 600);
    grid(2).setColWidthTwips(c, 800);
  }
  const std::vector<std::int64_t> numeri = numeraPilastri(nX, nY);
  for (int r = 1; r <= nY; ++r) {
    // numeri is flat, row 1 first: cell (r, c) is index (r - 1)·nX + c.
    for (int c = 0; c < nX; ++c) numerazione.setText(r, c, QString::number(numeri[std::size_t((r - 1) * nX + c)]));
  }
  pannelloNumerazione_->show();
}

void NewStrutt::creaFiliPilastri() {
  const struct {
    QString text;
    const QString& caption;
    bool positive;
  } inputs[] = {{inizioBarX_->text(), kCaptionText1, false},
                {inizioBarY_->text(), kCaptionText2, false},
                {interdistanzaX_->currentText(), kCaptionCombo4, true},
                {interdistanzaY_->currentText(), kCaptionCombo5, true}};
  // In order: the X start, the Y start, the X spacing, the Y spacing.
  double values[4];
  for (int k = 0; k < 4; ++k) {
    const std::string t = inputs[k].text.toStdString();
    std::optional<double> v;
    std::string perche;
    if (inputs[k].positive) {
      // A spacing: a number above 0.
      v = ui::typedNumber(inputs[k].text);
      // The reason is chosen before knowing whether the value fails: a value that reads gets "not
      // above 0", otherwise "not a number".
      perche = v ? db::boxText(*v) + " non è maggiore di 0" : db::notANumber(t);
      if (v && *v <= 0) v.reset();
    } else {
      // The first lines' coordinates, read as the columns' are.
      const CellaLetta letta = leggiCoordinata(t, k == 0);
      if (letta.testo) v = db::parseTyped(*letta.testo);
      perche = letta.perche;
    }
    if (!v) {
      rifiuta(inputs[k].caption, perche);
      return;
    }
    values[k] = *v;
  }

  // The grid as the numbering table holds it, whatever the lists say now.
  const ui::FlexGrid& numerazione = grid(1);
  // The header row is not a grid row, hence rows() - 1.
  GrigliaPilastri griglia{numerazione.cols(), numerazione.rows() - 1, {}, {}, {}};
  wizard::creaFiliPilastri(griglia, values[0], values[1], values[2], values[3]);
  // A spacing finer than the two decimals kept would put every line on one point.
  if (filoCoincidente(griglia.x)) {
    rifiuta(kCaptionCombo4, kFiliCoincidenti);
    return;
  }
  if (filoCoincidente(griglia.y)) {
    rifiuta(kCaptionCombo5, kFiliCoincidenti);
    return;
  }

  ui::FlexGrid& filiX = grid(2);
  filiX.setRows(2);
  filiX.setCols(griglia.nX);
  for (int c = 0; c < griglia.nX; ++c) {
    // Each X line is named after the column in the grid's bottom row nY.
    filiX.setText(0, c, QStringLiteral("Pil n° ") + numerazione.text(griglia.nY, c));
    filiX.setText(1, c, QString::fromStdString(griglia.x[std::size_t(c)]));
  }
  ui::FlexGrid& filiY = grid(3);
  // Cut to the header first, then the rows put back, so no old coordinate survives.
  filiY.setRows(1);
  filiY.setCols(2);
  filiY.setColWidthTwips(0, 1200);
  filiY.setRows(griglia.nY + 1);
  for (int r = 1; r <= griglia.nY; ++r) {
    // Each Y line is named after the leftmost column of its row.
    filiY.setText(r, 0, QStringLiteral("Pil n° ") + numerazione.text(r, 0));
    filiY.setText(r, 1, QString::fromStdString(griglia.y[std::size_t(r - 1)]));
  }
  pannelloFili_->show();
}

CelleDigitate NewStrutt::celleDigitate() const {
  CelleDigitate celle;
  const ui::FlexGrid& piani = grid(0);
  for (int r = 1; r < piani.rows(); ++r) {
    RigaPiano& riga = celle.piani.emplace_back();
    for (int c = 0; c < 8; ++c) riga[std::size_t(c)] = piani.text(r, c).toStdString();
  }
  const ui::FlexGrid& numerazione = grid(1);
  // nX and nY come from the numbering table, as creaFiliPilastri takes them.
  celle.nX = numerazione.cols();
  celle.nY = numerazione.rows() - 1;
  for (int r = 1; r <= celle.nY; ++r) {
    for (int c = 0; c < celle.nX; ++c) celle.numeri.push_back(numerazione.text(r, c).toStdString());
  }
  for (int c = 0; c < celle.nX; ++c) celle.x.push_back(grid(2).text(1, c).toStdString());
  for (int r = 1; r <= celle.nY; ++r) celle.y.push_back(grid(3).text(r, 1).toStdString());
  return celle;
}

void NewStrutt::creaStruttura() {
  const CelleDigitate celle = celleDigitate();
  // The line tables must still match the numbering table (nX X lines, nY Y lines); otherwise they
  // hold lines of an earlier grid.
  if (grid(2).cols() != celle.nX || grid(3).rows() != celle.nY + 1) {
    context_.dialogs().info(QStringLiteral("Numero di pilastri cambiato: premere Crea Fili Pilastri."));
    return;
  }
  // Checked before the cells and before anything is generated, so an oversized structure is never
  // built.
  if (!tableSizes(std::int64_t(celle.piani.size()), celle.nX, celle.nY).entroIlLimite()) {
    context_.dialogs().info(QStringLiteral("Struttura troppo grande: una tabella supererebbe 32766 righe."));
    return;
  }
  if (const std::optional<std::string> rifiuto = verificaCelle(celle)) {
    context_.dialogs().info(QString::fromStdString(*rifiuto));
    return;
  }
  // Page 2 is shown only after its five tables are filled.
  mostraStruttura(wizard::creaStruttura(celle.piani, grigliaDaCelle(celle)));
  mostraPagina(2);
}

void NewStrutt::mostraStruttura(const StrutturaGenerata& s) {
  riempi(grid(4), kIntestazioniPilastri, s.pilastri);
  riempi(grid(5), kIntestazioniTelai, s.telai.x);
  riempi(grid(6), kIntestazioniTelai, s.telai.y);
  riempi(grid(7), kIntestazioniTravi, s.travi);
  riempi(grid(8), kIntestazioniPianiGenerati, s.piani);
  grid(8).setColWidthTwips(0, 700);
  grid(8).setColWidthTwips(1, 1000);
  // As wide as their texts, so that their columns show side by side whole (mostly short numbers).
  for (int c = 0; c < 8; ++c) grid(4).adattaAiTesti(c);
  for (int c = 0; c < 9; ++c) grid(7).adattaAiTesti(c);
  for (int i : {5, 6}) {
    for (int c = 0; c < 5; ++c) grid(i).setColWidthTwips(c, 1300);
  }
}

// ---- page 2 ----

void NewStrutt::tornaAPaginaPilastri() { mostraPagina(1); }

StrutturaGenerata NewStrutt::strutturaMostrata() const {
  // The order follows StrutturaGenerata: columns, frames along X and Y, beams, floors.
  return {righe(grid(4)), {righe(grid(5)), righe(grid(6))}, righe(grid(7)), righe(grid(8))};
}

// A successful save from the button also closes the window.
void NewStrutt::salvaStruttura() { salva(true); }

bool NewStrutt::salva(bool scarica) {
  WindowBusy busy(*this);
  bool provato = false;
  bool salvato = false;
  // The box takes no more than the job table keeps, so the user sees the cut
  // as they type. A save that fails asks again with the name typed, and the
  // next "Salva Struttura" too when that is given up.
  ui::chiediFinoASalvato(
      context_.dialogs(), QStringLiteral("Digitare il nome del Cantiere"), QStringLiteral("Inserimento nuovo cantiere"),
      [&](const QString& nome) {
        provato = true;
        // nX and nY are read from the numbering table, the grid the shown structure was built
        // from.
        const db::Result<std::int64_t> nuovo = DatiStrutt::salva(context_.database(), nome.toStdString(),
                                                                 strutturaMostrata(), grid(1).cols(), grid(1).rows() - 1);
        if (!nuovo.isOk()) {
          // The window stays as it is, its grids as typed.
          nomeDigitato_ = nome;
          ui::reportStatus(context_.dialogs(), nuovo.status.asFailure(), {}, ui::ValoriDigitati::Conservati);
          return false;
        }
        salvato = true;
        salvata_ = true;
        nomeDigitato_.clear();
        context_.view<context::JobListView>().showNewJob(nuovo.value);
        return true;
      },
      nomeDigitato_, job::nameLength());
  // The callback never ran: the name request was given up without a try.
  if (!provato) context_.dialogs().info(QStringLiteral("Nome Cantiere non valido"));
  if (salvato && scarica) context_.windows().unload<NewStrutt>();
  return salvato;
}

bool NewStrutt::digitato() const {
  if (salvata_) return false;
  // Any floor row counts as typed work.
  if (grid(0).rows() > 1) return true;
  // findChildren searches recursively, so the editable combo boxes' line edits are included.
  const QList<QLineEdit*> caselle = findChildren<QLineEdit*>();
  return std::any_of(caselle.begin(), caselle.end(), [](const QLineEdit* c) { return c->isModified(); });
}

bool NewStrutt::confirmLeave() {
  if (!digitato()) return true;
  return ui::salvareLeModifiche(
      context_.dialogs(), windowTitle(), QString(),
      [this] {
        if (!confermaEdit()) return false;  // a refused cell, told, open to be put right
        // Only a header row in the columns table means "Crea Struttura" has not run yet.
        if (grid(4).rows() <= 1) {
          context_.dialogs().info(
              QStringLiteral("Struttura non ancora creata: \"Crea Struttura\" la crea, \"Salva Struttura\" la salva."));
          return false;
        }
        return salva(false);  // the window is going already
      },
      [] {});
}

}  // namespace wizard

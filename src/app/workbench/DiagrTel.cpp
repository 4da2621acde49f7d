/*
 * Builds the frame workbench window and connects its buttons to the workbench analysis, checks,
 * diagram and coordinate copy. On every action `griglie()` gathers the three grids (nodes,
 * supports, members) and the named boxes afresh, so each run sees the window as it stands. Results
 * go to the `FrmLista` list and to the telaio/ folder. Each refusal from the analysis, the file
 * writing, the checks or the diagram is shown as "Dati strutturali sbagliati", a tab and its
 * description. Picture1 is redrawn from the folder's files, and its overlay shows a member's load
 * marker when a cell of column Carico Vert is entered.
 */
#include "app/workbench/DiagrTel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/FlexGrid.h"
#include "app/ui/WindowUtils.h"
#include "app/workbench/DiagrammaTelaio.h"
#include "app/workbench/FrmLista.h"
#include "app/workbench/VerificheTelaio.h"
#include "base/ErroreFile.h"

namespace workbench {

namespace {

// The design's boxes: name, caption beside it, initial text, place in twips,
// and where the room for the caption begins on the box's left.
struct Casella {
  const char* nome;
  const char* didascalia;
  const char* testo;
  int left, top, width, height;
  // In twips from the left edge of the central widget; 0 lets the caption start at the window's
  // edge.
  int margine;
};
// `casella()` looks boxes up here by name, so every name passed to `scala()` must appear in this
// table.
constexpr Casella kCaselle[] = {
    {"Text25", "Modulo elastico materiale", "250000", 2160, 120, 612, 288, 0},
    {"Text36", "N. cond. carico", "1", 2160, 480, 612, 288, 0},
    {"Text33", "Soll. Ammissibile cls (kg/cmq)", "250", 5760, 120, 972, 288, 2880},
    {"Text34", "Soll. Ammissibile Armature (kg/cmq)", "2500", 5760, 480, 972, 288, 2880},
    {"Text35", "Copriferro (cm)", "3", 4320, 840, 372, 288, 2880},
    {"Text37", "Scala M-N-T  1 cm = kg m/kg/kg", "2000", 7440, 960, 612, 288, 4800},
    {"Text38", "Scala Lunghezze 1 cm= cm", "100", 7440, 1320, 612, 288, 4920},
    {"Text1", "Max X (Coord nodo dir --> X)", "0", 2280, 7920, 1335, 285, 0},
    {"Text2", "Max Y (Coord nodo dir --> Y)", "0", 2280, 8280, 1335, 285, 0},
};

// The caption right-aligned before its box, wrapped into the room left of it
// (from `margine` twips), centred on the box's line.
void didascaliaAccanto(QWidget* parent, const QString& testo, const QWidget& box, int margine) {
  auto* l = new QLabel(testo, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const int sinistra = ui::twipsToPx(margine) + 2;
  // The caption's room runs from the margin (+2 px) to 4 px before the box.
  const int spazio = box.x() - 4 - sinistra;
  if (l->sizeHint().width() > spazio) l->setWordWrap(true);
  // A wrapped caption grows to its wrapped height but is never shorter than the box. It is centred
  // on the box, so a two-line caption straddles the box's line.
  const int altezza = std::max(box.height(), l->heightForWidth(spazio));
  l->setGeometry(sinistra, box.y() + (box.height() - altezza) / 2, spazio, altezza);
}

const Casella& casella(const char* nome) {
  // Expects the name to be in `kCaselle`; the callers pass only "Text37" and "Text38".
  return *std::find_if(std::begin(kCaselle), std::end(kCaselle),
                       [&](const Casella& c) { return std::string_view(c.nome) == nome; });
}

// The pictures placed on Picture1 (twips) and the font of its label.
constexpr int kLatoImage1 = 264;
constexpr int kLarghezzaImage2 = 588, kAltezzaImage2 = 168;
constexpr double kPuntiLabel2 = 8;
const QColor kGiallo(255, 255, 192);

std::string testo(const ui::FlexGrid& g, int r, int c) { return g.text(r, c).toStdString(); }

std::vector<std::vector<std::string>> righeDati(const ui::FlexGrid& g) {
  std::vector<std::vector<std::string>> righe;
  // Row 0 is the header, so the data starts at row 1. Every column is taken, empty cells included,
  // giving one string vector per grid row.
  for (int r = 1; r < g.rows(); ++r) {
    std::vector<std::string> riga;
    for (int c = 0; c < g.cols(); ++c) riga.push_back(testo(g, r, c));
    righe.push_back(std::move(riga));
  }
  return righe;
}

}  // namespace

DiagrTel::DiagrTel(context::AppContext& context) : context_(context) {
  using context::controls::button;
  setWindowTitle(QStringLiteral("DIAGRAMMA TELAIO"));
  auto* central = new QWidget(this);
  QFont progetto = central->font();  // as small as the design's face
  progetto.setPointSizeF(8);
  central->setFont(progetto);
  setCentralWidget(central);

  for (const Casella& c : kCaselle) {
    QLineEdit* box = context::controls::textBox(central, c.nome, c.left, c.top, c.width, c.height);
    box->setText(QString::fromUtf8(c.testo));
    box->setCursorPosition(0);  // a narrow box shows the start of its number
    // The caption is placed after the box is made, because its room is measured from the box's
    // geometry.
    didascaliaAccanto(central, QString::fromUtf8(c.didascalia), *box, c.margine);
  }
  int top = 120;
  // Three captions without boxes, stacked 300 twips apart at tops 120, 420 and 720.
  for (const char* nuda : {"N. nodi", "N. aste", "Vincoli esterni n."}) {
    context::controls::label(central, QString::fromUtf8(nuda), 9840, top, 1800, 255);
    top += 300;
  }

  list2_ = new QListWidget(central);
  list2_->setObjectName("List2");
  list2_->setGeometry(ui::twipsRect(8520, 960, 975, 645));

  QPushButton* calcoli = button(central, "Command9", QStringLiteral("Calcoli"), 240, 1320, 972, 372);
  button(central, "Command11", QStringLiteral("Verifica"), 1320, 1320, 972, 372);
  button(central, "Command1", QStringLiteral("Diagramma"), 2880, 1320, 1935, 495);
  QPushButton* creaOutput = button(central, "Command2", QStringLiteral("Crea OutPut"), 9840, 1080, 1215, 495);
  QPushButton* copia = button(central, "Command3", QStringLiteral("Command3"), 8400, 2520, 1215, 495);

  const QRect posti[3] = {ui::twipsRect(240, 1920, 6975, 2010), ui::twipsRect(120, 4440, 7095, 1650),
                          ui::twipsRect(120, 6360, 7095, 1485)};
  for (int i = 0; i < 3; ++i) {
    auto* g = new ui::FlexGrid(central);
    g->setObjectName(QStringLiteral("Grid(%1)").arg(i));
    g->setGeometry(posti[i]);
    // Each grid starts with 5 rows (the header plus four data rows for `righeDati`) and 15
    // columns.
    g->setRows(5);
    g->setCols(15);
    grid_[std::size_t(i)] = g;
    // One cell editor per grid, named Text(0)..Text(2).
    editor_[std::size_t(i)] =
        new ui::EditorCellaGriglia(*g, QStringLiteral("Text(%1)").arg(i));
  }

  picture1_ = new ui::DrawingSurface(central);
  picture1_->setObjectName("Picture1");
  picture1_->setGeometry(ui::twipsRect(8160, 3960, 2895, 3135));
  picture1_->setStretched(true);  // a picture box maps its scale onto its whole area
  // A unit world until the first diagram sets one from the largest coordinates.
  picture1_->drawing().setWorld(0, 0, 1, 1);

  // As designed, but wide enough for the labels at its right edge, which reach past the design.
  central->setMinimumSize(ui::twipsRect(0, 0, 11300, 8760).size().expandedTo(
      QSize(central->childrenRect().right() + 1, central->childrenRect().bottom() + 1)));
  // The window opens at the minimum size just computed.
  resize(central->minimumSize());

  connect(calcoli, &QPushButton::clicked, this, &DiagrTel::avviaCalcoliTelaio);
  connect(creaOutput, &QPushButton::clicked, this, &DiagrTel::creaFileTelaio);
  connect(copia, &QPushButton::clicked, this, &DiagrTel::copiaCoordinateEstremi);
  // Command11 and Command1 are found by the object names that `button()` gave them above.
  connect(findChild<QPushButton*>("Command11"), &QPushButton::clicked, this, &DiagrTel::avviaVerificaTelaio);
  connect(findChild<QPushButton*>("Command1"), &QPushButton::clicked, this, &DiagrTel::disegnaDiagrammaTelaio);
  // Only the members grid reacts to entering a cell; `mostraCaricoAsta` then ignores every column
  // but Carico Vert.
  connect(grid_[2], &ui::FlexGrid::enterCell, this, &DiagrTel::mostraCaricoAsta);
}

DiagrTel::~DiagrTel() = default;

void DiagrTel::load() {
  // `disegnaDiagrammaTelaio` turns rows 0, 1 and 2 into `Grandezza(row + 1)`. Selecting row 0
  // makes Momento the default.
  list2_->addItems({QStringLiteral("Momento"), QStringLiteral("Taglio"), QStringLiteral("Sforzo normale")});
  list2_->setCurrentRow(0);
}

// Searches the children by object name on each call; the names come from `kCaselle`.
QLineEdit& DiagrTel::box(const char* name) const { return *findChild<QLineEdit*>(QString::fromLatin1(name)); }

void DiagrTel::mostra() {
  ui::mostraIngrandita(*this);
  raise();
  activateWindow();
}

// Read from the widgets on each call. The grids give their data rows and the boxes their raw text,
// which is parsed later.
GriglieTelaio DiagrTel::griglie() const {
  GriglieTelaio g;
  g.nodi = righeDati(*grid_[0]);
  g.vincoli = righeDati(*grid_[1]);
  g.aste = righeDati(*grid_[2]);
  g.moduloElastico = box("Text25").text().toStdString();
  g.numCondCarico = box("Text36").text().toStdString();
  g.sollCls = box("Text33").text().toStdString();
  g.sollArmature = box("Text34").text().toStdString();
  g.copriferro = box("Text35").text().toStdString();
  return g;
}

namespace {

// The telaio/ folder, created on first use.
std::filesystem::path cartellaTelaio(const db::AppPaths& paths) {
  try {
    // A file error while reaching or creating the folder becomes a refusal whose sentence names
    // the file that could not be written.
    return paths.telaio();
  } catch (const base::ErroreFile& e) {
    throw RifiutoBanco(base::fraseErroreFile(base::Azione::Scrivere, base::Inizio::Minuscola, e.file));
  }
}

}  // namespace

EsitoAnalisi DiagrTel::analizza() {
  try {
    // The folder is resolved inside the try, so its refusal takes the same path as the analysis's
    // own.
    const std::filesystem::path cartella = cartellaTelaio(context_.paths());
    return workbench::calcolaDatiTelaio(griglie(), cartella, context_.windows().get<FrmLista>().listaRisultati());
  } catch (const RifiutoBanco& r) {
    return {false, r.what()};
  }
}

void DiagrTel::mostraRifiuto(const EsitoAnalisi& esito) {
  // The description follows the fixed prefix and a tab, as `EsitoAnalisi` documents.
  context_.dialogs().info(QStringLiteral("Dati strutturali sbagliati\t") + QString::fromStdString(esito.descrizione));
}

EsitoAnalisi DiagrTel::calcolaDatiTelaio() {
  const EsitoAnalisi esito = analizza();
  if (!esito) mostraRifiuto(esito);
  return esito;
}

bool DiagrTel::creaFileTelaio() {
  EsitoAnalisi esito;
  {
    // The busy pointer lasts only while the files are written, so it is gone before any message
    // box opens.
    ui::BusyCursor occupato;
    try {
      workbench::creaFileTelaio(griglie(), cartellaTelaio(context_.paths()));
    } catch (const RifiutoBanco& r) {
      esito = {false, r.what()};
    }
  }
  if (!esito) mostraRifiuto(esito);
  return esito.ok;
}

void DiagrTel::avviaCalcoliTelaio() {
  EsitoAnalisi esito;
  {
    ui::BusyCursor occupato;
    // The pointer scope ends before the refusal message or the listing window.
    esito = analizza();
  }
  if (!esito) {
    mostraRifiuto(esito);
    return;
  }
  mostraLista();
}

void DiagrTel::mostraLista() {
  FrmLista& lista = context_.windows().get<FrmLista>();
  ui::mostraIngrandita(lista);
  lista.raise();
}

// ---- member checks ----

void DiagrTel::avviaVerificaTelaio() {
  // Emptied first because a refusal from the file writing leaves the listing untouched. The
  // analysis runs here and again inside `verificaDatiTelaio`, and a refusal from this first run
  // stops before the checks.
  context_.windows().get<FrmLista>().listaRisultati().pulisci();
  // `verificaDatiTelaio` returns false only for a refused analysis, so an interrupted or refused
  // check still shows the listing.
  if (!calcolaDatiTelaio() || !verificaDatiTelaio()) return;
  mostraLista();
}

bool DiagrTel::verificaDatiTelaio() {
  ListaRisultati& lista = context_.windows().get<FrmLista>().listaRisultati();
  // The listing is emptied and the analysis rerun so the checks read files that match the current
  // grids.
  lista.pulisci();
  if (!calcolaDatiTelaio()) return false;
  ui::Dialogs& dialogs = context_.dialogs();
  auto domanda = [&](const std::string& prompt) -> std::optional<std::string> {
    const std::optional<QString> t = dialogs.inputText(QString::fromStdString(prompt));
    // An absent answer becomes nullopt, which is what `verificheTelaio` receives for that prompt.
    return t ? std::optional(t->toStdString()) : std::nullopt;
  };
  EsitoVerifica esito;
  try {
    esito = verificheTelaio(cartellaTelaio(context_.paths()), lista, domanda);
  } catch (const RifiutoBanco& r) {
    // A folder refusal is folded into Rifiutata, so it is reported by the same message as a
    // refused check.
    esito = {EsitoVerifica::Tipo::Rifiutata, r.what(), {}};
  }
  switch (esito.tipo) {
    case EsitoVerifica::Tipo::Completa: break;
    case EsitoVerifica::Tipo::Rifiutata: mostraRifiuto({false, esito.descrizione}); break;
    case EsitoVerifica::Tipo::Interrotta:
      dialogs.info(QStringLiteral("Verifiche interrotte: valore mancante o non ammissibile per ") +
                       QString::fromStdString(esito.prompt) + QStringLiteral("."),
                   ui::defaultTitle(), ui::Icon::Warning);
      break;
  }
  // True even after a refused or interrupted check; only a refused analysis returns false.
  return true;
}

// ---- diagrams ----

std::optional<double> DiagrTel::scala(const char* nome) {
  const std::optional<double> v = db::parseTyped(box(nome).text().toStdString());
  // Zero is rejected along with non-numbers because the force scale divides the length scale in
  // the diagram.
  if (v && *v != 0) return v;
  context_.dialogs().info(QStringLiteral("Valore non valido: ") + QString::fromUtf8(casella(nome).didascalia) +
                              QStringLiteral("."),
                          ui::defaultTitle(), ui::Icon::Warning);
  return std::nullopt;
}

void DiagrTel::disegnaDiagrammaTelaio() {
  // The length scale is checked first; an invalid one stops before the force scale is looked at,
  // so at most one warning appears.
  const std::optional<double> ls = scala("Text38");
  if (!ls) return;
  const std::optional<double> fs = scala("Text37");
  if (!fs || !calcolaDatiTelaio()) return;

  // The maxima come from the grid text, not from the files; a cell that is not a number counts as
  // 0.
  const MassimiCoordinate massimi = calcolaMaxCoordinate(righeDati(*grid_[0]));
  box("Text1").setText(QString::fromStdString(db::boxText(db::Value(massimi.maxX))));
  box("Text2").setText(QString::fromStdString(db::boxText(db::Value(massimi.maxY))));
  const int riga = list2_->currentRow();
  // With no selection the quantity falls back to Momento.
  const Grandezza grandezza = riga < 0 ? Grandezza::Momento : Grandezza(riga + 1);

  ui::Drawing& disegno = picture1_->drawing();
  // Emptied before the files are read, so a refusal below leaves Picture1 blank.
  disegno.empty();
  // The world spans maxX+500 across, with its top at maxY+500 and a negative height, so a larger y
  // is drawn higher.
  disegno.setWorld(0, massimi.maxY + 500, massimi.maxX + 500, -(massimi.maxY + 500));
  std::vector<PrimitivaDiagramma> primitive;
  try {
    primitive = diagrammaTelaio(cartellaTelaio(context_.paths()), grandezza, *ls, *fs);
  } catch (const RifiutoBanco& r) {
    mostraRifiuto({false, r.what()});
    return;
  }
  const ui::Pen nero{ui::Colour(QColor(0, 0, 0))};
  for (const PrimitivaDiagramma& p : primitive) {
    // Point primitives mark member start nodes; all the others are segments.
    if (p.punto) {
      disegno.point({p.x1, p.y1}, nero);
    } else {
      disegno.line({p.x1, p.y1}, {p.x2, p.y2}, nero);
    }
  }
}

QSizeF DiagrTel::nelMondo(QSize pixel) const {
  const QRect area = picture1_->drawingRect();
  const ui::World& mondo = picture1_->drawing().world();
  // Each axis is scaled by world units per pixel. `fabs` handles the negative height set by a
  // diagram, and `max(1, …)` avoids dividing by a zero-pixel area.
  return {std::fabs(mondo.width) * pixel.width() / std::max(1, area.width()),
          std::fabs(mondo.height) * pixel.height() / std::max(1, area.height())};
}

void DiagrTel::mostraCaricoAsta() {
  const ui::FlexGrid& aste = *grid_[2];
  // Entering any other column leaves the overlay as it was.
  if (aste.col() != colonna::kCaricoVert) return;
  std::vector<std::string> riga;
  // The whole current row as texts; `posizioniCaricoAsta` reads columns 6..9 and Carico Vert from
  // it.
  for (int c = 0; c < aste.cols(); ++c) riga.push_back(testo(aste, aste.row(), c));
  // The 588×168 twip strip converted to world units, so its height follows the current scale.
  const QSizeF striscia = nelMondo(ui::twipsRect(0, 0, kLarghezzaImage2, kAltezzaImage2).size());
  const std::optional<PosizioniCarico> p = posizioniCaricoAsta(riga, striscia.height());
  // A coordinate that is not a number returns nullopt and the overlay is left unchanged.
  if (!p) return;

  ui::Overlay& overlay = picture1_->overlay();
  overlay.setMarker({p->iconaLeft, p->iconaTop}, nelMondo(ui::twipsRect(0, 0, kLatoImage1, kLatoImage1).size()));
  overlay.setMarkerVisible(true);
  overlay.setStripVisible(p->trave);
  // A steep member shows only the marker: the strip is hidden above and the label here.
  if (!p->trave) {
    overlay.setLabelVisible(kLabel2, 1, false);
    return;
  }
  overlay.setStrip({p->strisciaLeft, p->strisciaTop, p->strisciaWidth, striscia.height()});
  // Label2 sized to its text, a blank's room around it.
  const QString testoEtichetta = QString::fromStdString(p->etichetta);
  const QFontMetrics metrica(ui::drawingFont(kPuntiLabel2));
  // One blank's width and 2 px of margin are added around the text; e.g. a 60 px text with a 3 px
  // blank gives 65 px.
  const QSize pixel(metrica.horizontalAdvance(testoEtichetta) + metrica.horizontalAdvance(' ') + 2,
                    metrica.height() + 2);
  ui::Overlay::Label etichetta;
  etichetta.rect = QRectF(QPointF(p->etichettaLeft, p->etichettaTop), nelMondo(pixel));
  etichetta.caption = testoEtichetta;
  etichetta.fill = kGiallo;
  etichetta.pointSize = kPuntiLabel2;
  overlay.add(kLabel2, 1, etichetta);
}

std::pair<QString, QString> DiagrTel::cercaCoordNodo(double n) const {
  const ui::FlexGrid& nodi = *grid_[0];
  // With only the header row there are no nodes, so two empty texts are returned.
  if (nodi.rows() < 2) return {};
  int r = 1;
  while (r < nodi.rows() - 1 && db::valPointOnly(testo(nodi, r, 1)) != n) ++r;
  return {nodi.text(r, 2), nodi.text(r, 3)};
}

void DiagrTel::copiaCoordinateEstremi() {
  ui::FlexGrid& aste = *grid_[2];
  // Column 4 is the first node and column 5 the second; their X and Y go to columns 6,7 and 8,9
  // respectively.
  for (int colonna : {4, 5}) {
    for (int r = 1; r < aste.rows(); ++r) {
      const auto [x, y] = cercaCoordNodo(db::valPointOnly(testo(aste, r, colonna)));
      aste.setText(r, colonna == 4 ? 6 : 8, x);
      aste.setText(r, colonna == 4 ? 7 : 9, y);
    }
  }
}

}  // namespace workbench

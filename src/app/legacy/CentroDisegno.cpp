// The earlier drawing commands of the structure window: the file-based centre
// of mass, the optimal scale, the centre of the column sections, the oblique
// beam drawings, the beam layouts with their labels and hatch, the frame
// diagram popup, the scale calibration, the zoom and the key filter.

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/context/AppContext.h"
#include "app/db/Database.h"
#include "app/db/NumberText.h"
#include "app/editors/FrmPil.h"
#include "app/editors/FrmStato.h"
#include "app/editors/frmTrave.h"
#include "app/job/Reads.h"
#include "app/job/Writes.h"
#include "app/legacy/CentroLegacy.h"
#include "app/legacy/Compagno.h"
#include "app/structure/AreaBaricentro.h"
#include "app/structure/Centro.h"
#include "app/structure/FinestraDisegno.h"
#include "app/structure/Obliqua.h"
#include "app/structure/ObliquaTravi.h"
#include "app/structure/Pianta2D.h"
#include "app/structure/Vista3D.h"
#include "app/ui/Bindings.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/FieldBinding.h"
#include "app/ui/WindowUtils.h"
#include "base/SostituzioneFile.h"
#include "base/ErroreFile.h"

namespace legacy {

namespace {

using structure::kEtichetteTrave;
using structure::kEtichetteTravi;
using structure::registra;
using Numero = std::optional<double>;

// The warnings bariCentro, baricentroPilastri and calibraScala show when they stop without drawing
// or changing anything.
const QString kPoligonoNonValido = QStringLiteral("Area e baricentro non calcolabili: poligono non valido.");
const QString kNessunPiano = QStringLiteral("Area e baricentro non calcolabili: nessun piano selezionato.");
const QString kAreaNulla =
    QStringLiteral("Baricentro dei pilastri non calcolabile: area totale delle sezioni nulla.");
const QString kMisuraNonValida = QStringLiteral("Misura non valida: la scala non è stata modificata.");
// The four info lines menuDiagrammiTelaio puts up, in this order; its list selection starts on the
// first.
const QStringList kDiagrammi = {QStringLiteral("Diagramma momenti telaio"), QStringLiteral("Diagramma tagli telaio"),
                                QStringLiteral("Diagramma sforzi normali telaio"), QStringLiteral("Chiudi")};

constexpr double kTestoStampa = 8;        // points
const QColor kGrigioTrave(192, 192, 192);  // the "Trave" template
// kTraveScelta fills a beam label once clickTrave accepts the beam; kTratteggio is the pen colour
// of the hatch clickTrave draws.
const QColor kTraveScelta(128, 128, 0);
const QColor kTratteggio(0, 128, 128);
const QColor kNero(0, 0, 0);
// Picture1 at zoom level 0, pixels.
constexpr int kZoomLarghezza = 625;
constexpr int kZoomAltezza = 312;
// Thickness of each zoom scroll bar and side of the corner button between them; ingrandisci also
// adds it to each bar's maximum.
constexpr int kBarra = 17;

// testo gives a value's box text and maschera formats with a mask through db::formatMask; codice
// reads a control's text as a number with db::valPointOnly, for the code comparisons on Text70,
// Text6 and Text20.
QString testo(const db::Value& v) { return QString::fromStdString(db::boxText(v)); }
QString testo(double v) { return testo(db::Value(v)); }
QString maschera(double v, std::string_view m) { return QString::fromStdString(db::formatMask(v, m)); }
double codice(const QString& t) { return db::valPointOnly(t.toStdString()); }

// The beams of a floor as the earlier drawings read them, by NumPil1, NumPil2, rowid.
struct Trave {
  // The row's ID; disegnaTrave stores it as a label's tag so clickTrave can find the row again in
  // the beam editor.
  std::int64_t id = 0;
  QString numPil1, numPil2;
  // Each is empty when the row holds no value; the drawings below skip a beam lacking one they
  // use.
  Numero barX1, barY1, barX2, barY2, base, alt;
  // Compared as it stands with "Y-Y" and "X-X"; an empty Dir reads as an empty text and matches
  // neither.
  QString dir;
};

std::vector<Trave> traviPiano(db::Database& db, std::int64_t job, std::int64_t piano) {
  std::vector<job::Trave> righe = job::readBeams(db, job, piano);
  // stable_sort orders by the pair of column numbers and keeps the read order for beams with the
  // same pair, so the position k that disegnaTrave gives each beam follows from this order.
  std::stable_sort(righe.begin(), righe.end(), [](const job::Trave& a, const job::Trave& b) {
    return std::pair(a.NumPil1, a.NumPil2) < std::pair(b.NumPil1, b.NumPil2);
  });
  std::vector<Trave> out;
  for (const job::Trave& r : righe) {
    out.push_back({r.ID, testo(job::valueOf(r.NumPil1)), testo(job::valueOf(r.NumPil2)), r.BarX1, r.BarY1, r.BarX2,
                   r.BarY2, r.Base, r.Alt, QString::fromStdString(r.Dir.value_or(std::string()))});
  }
  return out;
}

// The storey's Alt, or empty when the storey row cannot be read or its Alt is empty; the oblique
// drawings then skip every beam.
Numero altPiano(db::Database& db, std::int64_t job, std::int64_t piano) {
  const std::optional<job::Piano> p = job::readStorey(db, job, piano);
  return p ? p->Alt : std::nullopt;
}

// A point as the picture takes it: single precision.
QPointF singola(double x, double y) { return {double(float(x)), double(float(y))}; }

// The first four characters of the scale's text, or its whole integer part
// when that has more than four digits.
QString testoScala(double s) {
  const QString t = testo(s);
  const QString intera = t.section(u',', 0, 0);
  int cifre = 0;
  for (QChar c : intera) cifre += c.isDigit() ? 1 : 0;
  // Example: "12345,67" has five integer digits and gives "12345"; "1234,56" gives "1234"; "87,5"
  // is kept whole.
  return cifre > 4 ? intera : t.left(4);
}

// Shows as a warning the sentence base::fraseErroreFile builds for a failed write of path, with
// the reason motivo.
void avvisaScrittura(context::AppContext& context, const std::filesystem::path& path, const std::string& motivo) {
  context.dialogs().info(
      QString::fromStdString(base::fraseErroreFile(base::Azione::Scrivere, base::Inizio::Maiuscola, path, motivo)),
      ui::defaultTitle(), ui::Icon::Warning);
}

// Rewritten whole through a temporary: no open waits on what stands there.
bool scriviFile(context::AppContext& context, const std::filesystem::path& path, const std::string& content) {
  // On an error the user is warned and false tells the caller to stop; bariCentro then draws and
  // stores nothing.
  if (const std::optional<base::ErroreFile> errore = base::sostituisciFile(path, content)) {
    avvisaScrittura(context, path, errore->motivo);
    return false;
  }
  return true;
}

}  // namespace

// Builds the drawing commands as hidden buttons on Picture1, the List7 list of picked beams, the
// zoom scroll bars with their corner, the Label8 colour swatch, the hidden text holders and the
// background label, then connects the tool release and the beam label clicks. The constructor
// calls it after aggiungiControlli, whose codiceStrumento_ and estremoSetto_ rilascioStrumento
// reads.
void CentroLegacy::installaDisegno() {
  QWidget* central = centro_.centralWidget();
  ui::DrawingSurface* picture1 = &centro_.areaDisegno().drawingSurface();
  // Each command is a hidden button on Picture1 whose click runs the given lambda; the button is
  // returned for the callers that keep it.
  auto comando = [&](const char* name, const QString& caption, QRect place, auto run) {
    QPushButton* b = hiddenButton(picture1, name, caption, place);
    connect(b, &QPushButton::clicked, this, run);
    return b;
  };
  // Command1 has no action when clicked.
  comando("Command1", QStringLiteral("grid"), {8, 8, 60, 20}, [] {});
  comando("Command2", QStringLiteral("stato"), {72, 8, 60, 20}, [this] {
    editors::FrmStato& stato = context_.windows().get<editors::FrmStato>();
    stato.show();
    stato.raise();
  });
  comando("Command4", QStringLiteral("Command4 Baricentro Impalcato"), {8, 32, 180, 20},
          [this] { baricentroPilastri(); });
  comando("Command5", QStringLiteral("Command5 Definisce scala ottimale"), {8, 56, 180, 20},
          [this] { definisciScalaOttimale(); });
  comando("Command11", QStringLiteral("Command11"), {8, 80, 90, 20}, [this] { disegna3DEdificioAggiornaQuote(); });
  // Index 0 makes menuDiagrammiTelaio anchor the popup to this button.
  comandoTelaio_ = comando("CmdTelaio", QStringLiteral("1"), {8, 120, 13, 13}, [this] { menuDiagrammiTelaio(0); });
  QFont piccolo = comandoTelaio_->font();
  piccolo.setPointSizeF(3.75);
  comandoTelaio_->setFont(piccolo);
  // List7 gathers a "Trave N." line for each beam clickTrave accepts; clickTrave shows it and
  // svuotaScelte empties it together with the vertex lists.
  traviScelte_ = new QListWidget(picture1);
  traviScelte_->setObjectName("List7");
  traviScelte_->setGeometry(200, 8, 120, 60);
  traviScelte_->hide();

  // The scroll bars of the zoom along Picture5's lower and right edges.
  const QRect p5 = central->findChild<QWidget*>(QStringLiteral("Picture5"))->geometry();
  auto barra = [&](const char* name, Qt::Orientation o, QRect place) {
    auto* bar = new QScrollBar(o, central);
    bar->setObjectName(name);
    bar->setGeometry(place);
    bar->setSingleStep(25);
    bar->hide();
    return bar;
  };
  // The horizontal bar runs along Picture5's bottom and stops kBarra short of its right edge,
  // leaving the corner square: for Picture5 at 0,0 sized 625 × 312 it lies at y 295 and is 608
  // wide.
  barraZoomOrizzontale_ = barra("HScroll1", Qt::Horizontal, {p5.left(), p5.bottom() - kBarra + 1, p5.width() - kBarra, kBarra});
  barraZoomVerticale_ = barra("VScroll1", Qt::Vertical, {p5.right() - kBarra + 1, p5.top(), kBarra, p5.height() - kBarra});
  // A bar value v moves Picture1 to -v on that axis, so value 100 on the horizontal bar places
  // Picture1 at x -100.
  connect(barraZoomOrizzontale_, &QScrollBar::valueChanged, this,
          [picture1](int v) { picture1->move(-v, picture1->y()); });
  connect(barraZoomVerticale_, &QScrollBar::valueChanged, this,
          [picture1](int v) { picture1->move(picture1->x(), -v); });
  // A disabled button fills the square where the two bars meet.
  angoloBarreZoom_ = hiddenButton(central, "cmdDummy1", QString(),
                            {p5.right() - kBarra + 1, p5.bottom() - kBarra + 1, kBarra, kBarra});
  angoloBarreZoom_->setEnabled(false);
  // Raised over their sibling widgets so the bars and the corner are not covered.
  for (QWidget* w : {static_cast<QWidget*>(barraZoomOrizzontale_), static_cast<QWidget*>(barraZoomVerticale_),
                     static_cast<QWidget*>(angoloBarreZoom_)}) {
    w->raise();
  }
  // Label8's black Window colour is the drawing colour that label8Change copies into the pen.
  coloreDisegno_ = new QLabel(central);
  coloreDisegno_->setObjectName("Label8");
  coloreDisegno_->setAutoFillBackground(true);
  QPalette nero = coloreDisegno_->palette();
  nero.setColor(QPalette::Window, kNero);
  coloreDisegno_->setPalette(nero);
  coloreDisegno_->hide();

  // Hidden holders carrying values between handlers: Text29 the zoom level zoom reads, Text40 and
  // T9 the last measured distance, which calibraScala reads from T9, and Text70 the beam layout
  // code, "1" at the start, set to "2" by disegnaTrave and required to be 1 by clickTrave.
  livelloZoom_ = holder(centro_, central, "Text29", QString());
  misuraMostrata_ = holder(centro_, central, "Text40", QString());
  misura_ = holder(centro_, central, "T9", QString());
  schemaTravi_ = holder(centro_, central, "Text70", QStringLiteral("1"));

  // The window's own surface, behind every control.
  sfondo_ = new QLabel(central);
  sfondo_->setObjectName("Sfondo");
  sfondo_->move(0, 0);
  sfondo_->lower();

  // Releasing the measuring tool hands its world point to rilascioStrumento.
  connect(&centro_.puntatore(), &structure::PuntatorePianta::strumentoRilasciato, this,
          [this](QPointF world) { rilascioStrumento(world.x(), world.y()); });
  // Only left clicks on labels of the kEtichetteTrave set reach clickTrave; other sets and buttons
  // are ignored here.
  connect(picture1, &ui::DrawingSurface::labelClicked, this, [this](int set, int k, Qt::MouseButton button) {
    if (set == kEtichetteTrave && button == Qt::LeftButton) clickTrave(k);
  });
}

// The open job's id, or empty when no job is open; the commands below then skip their database
// reads.
std::optional<std::int64_t> CentroLegacy::job() const {
  if (!context_.openJob()) return std::nullopt;
  return context_.openJob()->id;
}

// Writes riga at stampa_ in the pen's colour, then moves stampa_ one text line down in world
// units: line height in pixels × world height / target height in pixels. Example: a 12-pixel line,
// a world 60 high and a 300-pixel target move it 12 × 60 / 300 = 2.4 down, so consecutive calls
// stack lines. With a zero-height target the position stays, which avoids dividing by zero.
void CentroLegacy::stampa(const QString& riga) {
  const ui::Drawing& d = centro_.areaDisegno().drawing();
  centro_.areaDisegno().drawing().text(stampa_, riga, kTestoStampa, centro_.areaDisegno().penna().colour);
  const int pixel = QFontMetrics(ui::drawingFont(kTestoStampa)).height();
  const QRect target = centro_.areaDisegno().overlay().target();
  if (target.height() > 0) stampa_.setY(stampa_.y() - pixel * std::fabs(d.world().height) / target.height());
}

// ---- centre of mass ----

void CentroLegacy::bariCentro() {
  const std::optional<std::int64_t> j = job();
  if (!j) return;
  QListWidget* xs = centro_.baricentro().verticiX();
  QListWidget* ys = centro_.baricentro().verticiY();
  std::vector<structure::Vertice> vertici;
  // The lists must hold as many items each and every item must read as a number; the first
  // unreadable pair stops the loop, and the polygon warning follows even if the vertices read so
  // far would form one.
  bool leggibili = xs->count() == ys->count();
  for (int i = 0; leggibili && i < xs->count(); ++i) {
    const Numero x = ui::typedNumber(xs->item(i)->text());
    const Numero y = ui::typedNumber(ys->item(i)->text());
    leggibili = x && y;
    if (leggibili) vertici.push_back({*x, *y});
  }
  const structure::AreaBaricentro r = structure::calcolaAreaBaricentro(vertici);
  if (!leggibili || !r.valido) {
    context_.dialogs().info(kPoligonoNonValido, ui::defaultTitle(), ui::Icon::Warning);
    return;
  }
  // Checked before any file is written.
  const std::optional<std::int64_t> piano = centro_.pianoSelezionato();
  if (!piano) {
    context_.dialogs().info(kNessunPiano, ui::defaultTitle(), ui::Icon::Warning);
    return;
  }

  // The line is the vertex count then each x and y in db::pointForm, all comma-separated and
  // ending in a newline: three vertices give the count and six coordinates.
  std::string riga = std::to_string(vertici.size());
  for (const structure::Vertice& v : vertici) riga += "," + db::pointForm(v.x) + "," + db::pointForm(v.y);
  riga += "\n";
  std::filesystem::path cartella;
  try {
    cartella = context_.paths().dataFolder();
  } catch (const base::ErroreFile& e) {
    avvisaScrittura(context_, e.file, e.motivo);  // the data folder, or the link refused on the way
    return;
  }
  // BARIC2.TXT is rewritten empty; if BARIC.TXT fails, the second file is not touched.
  if (!scriviFile(context_, cartella / "BARIC.TXT", riga) || !scriviFile(context_, cartella / "BARIC2.TXT", {})) {
    return;
  }

  sfondo_->setText(QStringLiteral("Unita` di uscita "));
  sfondo_->adjustSize();
  ui::Drawing& d = centro_.areaDisegno().drawing();
  d.empty();
  const ui::Pen penna = centro_.areaDisegno().penna();
  // The pen starts at the last vertex, so the first segment runs from it to the first vertex and
  // the outline closes.
  const structure::Vertice& ultimo = vertici.back();
  QPointF pennino = singola(ultimo.x, ultimo.y);
  d.line(pennino, pennino, ui::Pen{QColor(2, 0, 0), penna.style});
  for (const structure::Vertice& v : vertici) {
    const QPointF p = singola(v.x, v.y);
    d.line(pennino, p, penna);
    pennino = p;
  }
  // Two arms 1 long cross at the centre of mass, 0.5 on each side.
  d.line(singola(r.xc - 0.5, r.yc), singola(r.xc + 0.5, r.yc), penna);
  d.line(singola(r.xc, r.yc - 0.5), singola(r.xc, r.yc + 0.5), penna);
  // The text starts 0.5 below the top of the world window; each stampa moves it down one line.
  stampa_ = QPointF(0, std::fabs(d.world().height) - 0.5);
  stampa(QStringLiteral("Area = ") + maschera(r.area, "####.##") + QStringLiteral(" m2"));
  stampa(QStringLiteral("Coordinate del baricentro:      X = ") + maschera(r.xc, "###0.0#") +
         QStringLiteral("     Y = ") + maschera(r.yc, "###0.0#"));
  stampa_ = QPointF(0, -2);

  db::Status status = db::Status::ok();
  try {
    // The values are stored as their masks round them, and the area without its sign.
    job::setStoreyCentreOfMass(context_.database(), *j, *piano, structure::valoreMascherato(r.xc, "###0.0#"),
                               structure::valoreMascherato(r.yc, "###0.0#"),
                               structure::valoreMascherato(std::fabs(r.area), "####.##"));
  } catch (const db::Error& e) {
    // A thrown error is always reported as a failure, even when it carries an ok status.
    status = e.status().isOk() ? e.status().asFailure() : e.status();
  }
  ui::reportStatus(context_.dialogs(), status, {});
}

// Reports the largest BarX and BarY among the selected storey's columns and sets the world window
// to the width structure::worldWindowOfScale gives for the typed scale. The drawing is emptied and
// the window set even with no job or storey; the message then shows empty maxima.
void CentroLegacy::definisciScalaOttimale() {
  QString maxX, maxY;
  const std::optional<std::int64_t> j = job();
  const std::optional<std::int64_t> piano = centro_.pianoSelezionato();
  if (j && piano) {
    // The largest of each coordinate among the storey's columns (none: empty).
    Numero x, y;
    for (const job::Pilastro& c : job::readColumns(context_.database(), *j, *piano)) {
      // The first column with a value seeds the maximum through value_or; columns lacking it are
      // skipped, and with none the text shown is that of an empty value.
      if (c.BarX) x = std::max(x.value_or(*c.BarX), *c.BarX);
      if (c.BarY) y = std::max(y.value_or(*c.BarY), *c.BarY);
    }
    maxX = testo(job::valueOf(x));
    maxY = testo(job::valueOf(y));
  }
  ui::Drawing& d = centro_.areaDisegno().drawing();
  d.empty();
  std::optional<double> scala = structure::scaleOfText(centro_.scala().scaleText());
  // An unreadable scale falls back to structure::kDefaultScale and the box is reset to "200".
  if (!scala) {
    scala = structure::kDefaultScale;
    centro_.setScaleText(QStringLiteral("200"));
  }
  const structure::WorldWindow finestra = structure::worldWindowOfScale(*scala);
  const double w = finestra.width;
  centro_.areaDisegno().setLarghezzaVista(w);
  // The left edge stays; the height is the width divided by 1.651, given negative: width 100 gives
  // a window 100 wide and about 60.6 high, also shown on SSPanel8.
  d.setWorld(d.world().left, w / 1.651, w, -w / 1.651);
  centro_.findChild<QLabel*>(QStringLiteral("SSPanel8"))
      ->setText(maschera(w, "###0.0") + QStringLiteral(" * ") + maschera(w / 1.651, "###0.0") + QStringLiteral(" m"));
  context_.dialogs().info(QStringLiteral("MaxX = ") + maxX + QStringLiteral("    MaxY = ") + maxY);
}

// Draws a small circle at the area-weighted centre of the storey's column sections, each area Base
// × Alt, and prints Xga and Yga there. Example: a 0.3 × 0.3 column at x 0 and a 0.3 × 0.6 one at x
// 3 weigh 0.09 and 0.18, so Xga = (0 + 0.54) / 0.27 = 2.
void CentroLegacy::baricentroPilastri() {
  const ui::BusyCursor busy;
  const std::optional<std::int64_t> j = job();
  const std::optional<std::int64_t> piano = centro_.pianoSelezionato();
  double sumA = 0, sumAx = 0, sumAy = 0;
  int colonne = 0;
  if (j && piano) {
    for (const job::Pilastro& r : job::readColumns(context_.database(), *j, *piano)) {
      const Numero base = r.Base, alt = r.Alt, x = r.BarX, y = r.BarY;
      // A column lacking any of the four values is left out of both the sums and the count.
      if (!base || !alt || !x || !y) continue;
      const double a = *alt * *base;
      sumA += a;
      sumAx += *x * a;
      sumAy += *y * a;
      ++colonne;
    }
  }
  QString riga = QStringLiteral("Xga =    Yga = ");
  QPointF centro(0, 0);
  // With no column counted, the circle goes at the origin with the blank caption above; a zero or
  // non-finite total area warns and draws nothing.
  if (colonne > 0) {
    if (sumA == 0 || !std::isfinite(sumA)) {
      context_.dialogs().info(kAreaNulla, ui::defaultTitle(), ui::Icon::Warning);
      return;
    }
    const double xga = sumAx / sumA, yga = sumAy / sumA;
    centro = QPointF(xga, yga);
    riga = QStringLiteral("Xga = ") + testo(xga) + QStringLiteral("   Yga = ") + testo(yga);
  }
  centro_.areaDisegno().drawing().circle(centro, 0.05, centro_.areaDisegno().penna());
  stampa_ = centro;
  stampa(riga);
}

// ---- oblique beams ----

void CentroLegacy::disegna3DTraviYY() { disegna3DTravi(true); }

void CentroLegacy::disegna3DTraviPiano() { disegna3DTravi(false); }

// The oblique boxes of the selected storey's "Y-Y" (yy) or "X-X" beams.
void CentroLegacy::disegna3DTravi(bool yy) {
  const std::optional<std::int64_t> j = job();
  const std::optional<std::int64_t> piano = centro_.pianoSelezionato();
  // The cursor is reset even when nothing is drawn.
  centro_.setCursor(Qt::ArrowCursor);
  if (!j || !piano) return;
  const Numero h = altPiano(context_.database(), *j, *piano);
  for (const Trave& t : traviPiano(context_.database(), *j, *piano)) {
    // Only beams of exactly the requested direction with both ends, Alt and a storey height are
    // drawn; Base is not needed.
    if (t.dir != (yy ? u"Y-Y" : u"X-X") || !h || !t.barX1 || !t.barY1 || !t.barX2 || !t.barY2 || !t.alt) continue;
    // traveObliquaYY or traveObliquaXX builds the box, and registra adds it to the drawing with
    // the area's pen.
    const auto box = yy ? structure::traveObliquaYY : structure::traveObliquaXX;
    registra(centro_.areaDisegno().drawing(), centro_.areaDisegno().penna(),
             box(*t.barX1, *t.barY1, *t.barX2, *t.barY2, *t.alt, *h));
  }
}

// ---- frame diagram popup ----

void CentroLegacy::menuDiagrammiTelaio(int index) {
  traviScelte_->clear();
  centro_.setInfoLines(kDiagrammi);
  ui::Overlay& o = centro_.areaDisegno().overlay();
  if (index == 0) {
    const QRect b = comandoTelaio_->geometry();
    const int altezza = o.textListRect(o.target()).height();
    o.setTextListAnchor(QPoint(b.left() + b.width(), b.top() - altezza));
  }
  o.setTextListSelection(0);
  centro_.setInfoVisible(true);
}

// ---- beam layouts ----

void CentroLegacy::disegnaTrave(int layout) {
  // Text70 reads "2" from here on, and clickTrave acts only while it reads 1.
  schemaTravi_->setText(QStringLiteral("2"));
  centro_.areaDisegno().drawing().empty();
  centro_.areaDisegno().overlay().clear(kEtichetteTrave);
  if (layout < 0 || layout > 2) return;
  const std::optional<std::int64_t> j = job();
  const std::optional<std::int64_t> piano = centro_.pianoSelezionato();
  if (!j || !piano) return;
  db::Database& db = context_.database();
  const std::vector<Trave> travi = traviPiano(db, *j, *piano);
  ui::Drawing& d = centro_.areaDisegno().drawing();
  const ui::Pen penna = centro_.areaDisegno().penna();
  if (layout == 2) {
    centro_.setCursor(Qt::ArrowCursor);
    const Numero h = altPiano(db, *j, *piano);
    for (const Trave& t : travi) {
      // Layout 2 needs Base, Alt and the storey height as well as both ends; rettangoloTrave
      // returning nothing also skips a beam.
      if (!h || !t.barX1 || !t.barY1 || !t.barX2 || !t.barY2 || !t.base || !t.alt) continue;
      const auto r = structure::rettangoloTrave(structure::rifilato(t.dir), *t.barX1, *t.barY1, *t.barX2, *t.barY2,
                                                *t.base);
      if (r) registra(d, penna, structure::scatolaTrave(*r, *t.alt, *h));
    }
    return;
  }
  int k = 0;
  for (const Trave& t : travi) {
    ++k;  // a beam left out keeps its index
    if (!t.barX1 || !t.barY1 || !t.barX2 || !t.barY2 || !t.base) continue;
    const auto r = structure::rettangoloTrave(t.dir, *t.barX1, *t.barY1, *t.barX2, *t.barY2, *t.base);
    if (!r) continue;
    const QString nome = t.numPil1 + u'-' + t.numPil2;
    if (layout == 0) {
      // A Y-Y beam also gets a circle of radius 0.08 at its second end.
      if (t.dir == u"Y-Y") d.circle({*t.barX2, *t.barY2}, 0.08, penna);
      d.rect({r->left, r->upper}, {r->right, r->lower}, penna);
      stampa_ = QPointF((r->left + r->right) / 2, (r->upper + r->lower) / 2);
      stampa(nome);
    } else {
      ui::Overlay::Label label;
      // The label rectangle is normalised: left is the smaller x, top the larger y, and the sizes
      // are absolute; for example, left 5 and right 3 give x 3 and width 2.
      label.rect = QRectF(std::min(r->left, r->right), std::max(r->upper, r->lower), std::fabs(r->right - r->left),
                          std::fabs(r->upper - r->lower));
      label.caption = nome;
      label.tag = t.id;
      label.fill = kGrigioTrave;
      centro_.areaDisegno().overlay().add(kEtichetteTrave, k, label);
    }
  }
}

// Draws one Y-Y beam with a marker label in the kEtichetteTravi set under index k. The heights
// AltPil1 and AltPil2 come from the beam editor's current row, and the marker's caption is the
// column editor's current NumPilastro. The pen is black before and after.
void CentroLegacy::disegnaTraveYY(double& x1, double& y1, double& x2, double& y2, double& b, double& d1, double& d2,
                                  int& k, QString& presenza, int& flag) {
  centro_.areaDisegno().setPenna(ui::Pen{kNero});
  // x1 and x2 are shifted by y1 and y2 in the caller's variables, before either early return.
  x1 += y1;
  x2 += y2;
  db::RecordSet& travi = context_.windows().get<editors::frmTrave>().cursoreTravi();
  if (!travi.hasCurrent()) return;
  const Numero z1 = db::asDouble(travi.value("AltPil1"));
  const Numero z2 = db::asDouble(travi.value("AltPil2"));
  // Without a current beam row, or with either height empty, nothing is drawn.
  if (!z1 || !z2) return;
  db::RecordSet& pilastri = context_.windows().get<editors::FrmPil>().cursorePilastri();
  ui::Overlay::Label marker;
  marker.rect = QRectF((x1 + x2) / 2 + b / 2, ((y1 + *z2) + (y2 + *z1)) / 2 + b, 0.5, 0.5);
  marker.caption = pilastri.hasCurrent() ? testo(pilastri.value("NumPilastro")) : QString();
  marker.fill = QColor(0, 255, 0);
  // Green when structure::presente accepts presenza; otherwise red for flag 0 and cyan for any
  // other flag.
  if (!structure::presente(presenza)) marker.fill = flag == 0 ? QColor(255, 0, 0) : QColor(0, 255, 255);
  centro_.areaDisegno().overlay().add(kEtichetteTravi, k, marker);
  registra(centro_.areaDisegno().drawing(), ui::Pen{kNero}, structure::traveYY(x1, y1, x2, y2, b, d1, d2, *z1, *z2));
  centro_.areaDisegno().setPenna(ui::Pen{kNero});
}

// ---- beam labels and hatch ----

void CentroLegacy::svuotaScelte() {
  centro_.baricentro().verticiX()->clear();
  centro_.baricentro().verticiY()->clear();
  traviScelte_->clear();
}

// Answers a click on a grey beam label while Text70 reads 1. It finds the beam in the beam editor
// by the label's tag; only a beam whose section row has Sez 1 is taken. The label turns olive, and
// the beam's two ends go to the vertex lists and its name to List7. Once a second beam makes four
// entries, the hatch is built from the first beam's two ends and the second beam's first end, and
// all three lists are emptied.
void CentroLegacy::clickTrave(int k) {
  // List7 is shown on every click, even one that is then ignored.
  traviScelte_->show();
  if (codice(schemaTravi_->text()) != 1) return;
  const ui::Overlay::Label* label = centro_.areaDisegno().overlay().label(kEtichetteTrave, k);
  if (label == nullptr) return;
  editors::frmTrave& finestra = context_.windows().get<editors::frmTrave>();
  db::RecordSet& travi = finestra.cursoreTravi();
  if (!finestra.trovaElemento("ID", label->tag)) return;
  db::RecordSet& sezioni = finestra.data2();
  // An empty Sez also differs from 1 and stops here.
  if (!sezioni.hasCurrent() || db::asDouble(sezioni.value("Sez")) != 1.0) return;
  ui::Overlay::Label scelta = *label;
  scelta.fill = kTraveScelta;
  centro_.areaDisegno().overlay().add(kEtichetteTrave, k, scelta);
  QListWidget* xs = centro_.baricentro().verticiX();
  QListWidget* ys = centro_.baricentro().verticiY();
  xs->addItems({testo(travi.value("BarX1")), testo(travi.value("BarX2"))});
  ys->addItems({testo(travi.value("BarY1")), testo(travi.value("BarY2"))});
  traviScelte_->addItem(QStringLiteral("Trave N.") + testo(travi.value("Trave")));
  // The first beam taken returns here with two entries in each list.
  if (xs->count() < 4) return;

  auto voce = [](QListWidget* l, int i) -> Numero {
    return i < l->count() ? ui::typedNumber(l->item(i)->text()) : std::nullopt;
  };
  const Numero xA1 = voce(xs, 0), yA1 = voce(ys, 0), xA2 = voce(xs, 1), yA2 = voce(ys, 1), xB1 = voce(xs, 2),
               yB1 = voce(ys, 2);
  // If any of the six reads fails, nothing is hatched, but the lists are still emptied.
  if (xA1 && yA1 && xA2 && yA2 && xB1 && yB1) {
    const QString dir = structure::rifilato(testo(travi.value("Dir")));
    ui::Pen penna = centro_.areaDisegno().penna();
    penna.colour = kTratteggio;
    if (dir == u"Y-Y") {
      registra(centro_.areaDisegno().drawing(), penna, structure::tratteggioYY(*xA1, *xB1, *yA1, *yA2));
    }
    if (dir == u"X-X") {
      registra(centro_.areaDisegno().drawing(), penna, structure::tratteggioXX(*yA1, *yB1, *xA1, *xA2));
      // After an X-X hatch the area's pen returns to black; after any other direction it stays
      // teal for the drawing that follows.
      penna.colour = kNero;
    }
    centro_.areaDisegno().setPenna(penna);
  }
  svuotaScelte();
}

// ---- scale calibration ----

void CentroLegacy::calibraScala() {
  const QScreen* schermo = QGuiApplication::primaryScreen();
  // The dialog opens a third of the way down the primary screen, or at the top when there is none.
  const int alto = schermo != nullptr ? schermo->availableGeometry().height() / 3 : 0;
  const std::optional<QString> risposta = context_.dialogs().inputText(
      QString(), QStringLiteral("Introdurre misura espressa in metri. (es. 12,34)"), QString(), QPoint(0, alto));
  // Cancelled or empty: nothing changes and no warning is shown.
  if (!risposta || risposta->isEmpty()) return;
  const Numero l = ui::typedNumber(*risposta);
  const Numero m = ui::typedNumber(misura_->text());
  const double w0 = centro_.areaDisegno().larghezzaVista();
  // A zero measure would divide by zero, so it warns like an unreadable one.
  if (!l || !m || *m == 0) {
    context_.dialogs().info(kMisuraNonValida, ui::defaultTitle(), ui::Icon::Warning);
    return;
  }
  const QString scala = testoScala(6.1 * (*l / *m * w0));
  centro_.setScaleText(scala);
  const Numero valore = ui::typedNumber(scala);
  centro_.subScala();
  // After SubScala, which shows the scale drawn there: the calibration's own caption stays.
  centro_.findChild<QLabel*>(QStringLiteral("SSPanel23"))
      ->setText(QStringLiteral("Scala 1:") + (valore ? maschera(*valore, "###0.##") : scala));
  centro_.areaDisegno().drawing().setBackground(QGuiApplication::clipboard()->image());
  centro_.setCursor(Qt::ArrowCursor);
}

// ---- zoom, scrolling, drawing colour ----

namespace {

// A zoom level of Text29 or of an index: a whole number 0 to 4.
std::optional<int> livello(double n) {
  // Example: 2 gives level 2; 2.5, -1 and 5 give none.
  if (n < 0 || n > 4 || n != std::floor(n)) return std::nullopt;
  return int(n);
}

}  // namespace

// Reads the level from Text29 and resizes without redrawing the scale.
void CentroLegacy::zoom() { ingrandisci(codice(livelloZoom_->text()), false); }

// Writes the level to Text29 first, then resizes and redraws the scale.
void CentroLegacy::zoomOrfano(int index) {
  livelloZoom_->setText(QString::number(index));
  ingrandisci(index, true);
}

// The zoom factor f is level + 1, and Picture1 becomes 625f × 312f; level 2, for example, gives
// 1875 × 936. An invalid level changes nothing. The bars and their corner show only above factor
// 1.
void CentroLegacy::ingrandisci(double n, bool ridisegna) {
  const ui::BusyCursor busy;
  const std::optional<int> l = livello(n);
  if (!l) return;
  ui::DrawingSurface& picture1 = centro_.areaDisegno().drawingSurface();
  const int f = *l + 1;
  // Picture1 returns to the origin before resizing, so the bars' values set below start from a
  // known position.
  picture1.move(0, 0);
  for (QWidget* w : {static_cast<QWidget*>(barraZoomVerticale_), static_cast<QWidget*>(barraZoomOrizzontale_),
                     static_cast<QWidget*>(angoloBarreZoom_)}) {
    w->setVisible(f > 1);
  }
  picture1.resize(kZoomLarghezza * f, kZoomAltezza * f);
  if (ridisegna) centro_.scala().impostaScalaDisegno();
  // At factor 1 the hidden bars keep their old ranges.
  if (f == 1) return;
  // The vertical maximum is (f - 1) × 312 + 17, which is 641 for f = 3. Setting the value to it
  // moves Picture1 up by that much when the value changes, showing the lower part, while the
  // horizontal bar returns to 0.
  barraZoomVerticale_->setMaximum((f - 1) * kZoomAltezza + kBarra);
  barraZoomVerticale_->setValue(barraZoomVerticale_->maximum());
  barraZoomOrizzontale_->setMaximum((f - 1) * kZoomLarghezza + kBarra);
  barraZoomOrizzontale_->setValue(0);
}

// Reapplies the vertical bar's value to Picture1, keeping its x.
void CentroLegacy::scorrimentoOrfano() {
  ui::DrawingSurface& picture1 = centro_.areaDisegno().drawingSurface();
  picture1.move(picture1.x(), -barraZoomVerticale_->value());
}

// The pen takes Label8's background colour and keeps its style.
void CentroLegacy::label8Change() {
  ui::Pen penna = centro_.areaDisegno().penna();
  penna.colour = coloreDisegno_->palette().color(QPalette::Window);
  centro_.areaDisegno().setPenna(penna);
}

// ---- key filter ----

void CentroLegacy::verificatext(int& keyAscii) {
  const int c = keyAscii;
  const bool lettera = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  const bool accentata = c == 224 || c == 232 || c == 242 || c == 249;  // à è ò ù in Windows-1252
  const bool segno = c == '+' || c == '*' || c == '.' || c == '-' || c == '<' || c == '/';
  if (!lettera && !accentata && !segno) return;
  keyAscii = 0;
  context_.beep();
}

// ---- oblique columns and elevations ----

void CentroLegacy::disegna3DEdificioAggiornaQuote() {
  const ui::BusyCursor busy;
  const std::optional<std::int64_t> j = job();
  if (!j) return;
  const db::Status status = structure::disegnaPilastri3DAggiornaQuote(
      context_.database(), *j, centro_.areaDisegno().penna(), centro_.areaDisegno().drawing());
  ui::reportStatus(context_.dialogs(), status, {});
}

// ---- measuring tool ----

void CentroLegacy::rilascioStrumento(double x, double y) {
  if (codice(codiceStrumento_->text()) != 3) return;
  if (const std::optional<QPointF> p0 = centro_.puntatore().puntoPremuto()) {
    const double x0 = p0->x(), y0 = p0->y();
    const QString misura = maschera(std::sqrt((x - x0) * (x - x0) + (y - y0) * (y - y0)), "###0.0##");
    misura_->setText(misura);
    misuraMostrata_->setText(misura);
    ui::Drawing& d = centro_.areaDisegno().drawing();
    d.line({x0, y0}, {x, y}, ui::Pen{centro_.areaDisegno().penna().colour, ui::LineStyle::Dot});
    stampa_ = QPointF(x, y);
    stampa(misura + QStringLiteral(" m"));
    d.keep();
  }
  if (codice(estremoSetto_->text()) == 120) {
    calibraScala();
    // Text20 is cleared so the next release does not calibrate again.
    estremoSetto_->clear();
  }
}

}  // namespace legacy

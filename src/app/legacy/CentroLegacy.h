#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace job {
class Snapshot;
}
namespace context {
class AppContext;
}
namespace structure {
class Centro;
}

namespace legacy {

// The legacy commands of the structure window: the handlers of the hidden
// controls that the load hook adds to Centro. A child of the window, built
// with it and gone with it.
class CentroLegacy : public QObject {
  Q_OBJECT

 public:
  // Resize step of the wall label's handles, in pixels.
  static constexpr int PassoManiglia = 5;

  // The handle last pressed (2, 3 or 4; 0 before any) and the reference
  // point it left, each the text of a number.
  struct StatoManiglia {
    int maniglia = 0;
    QString riferimentoX;
    QString riferimentoY;
  };

  CentroLegacy(structure::Centro& centro, context::AppContext& context);

  static CentroLegacy& of(structure::Centro& centro);

  // The element command list List9: the Enter key carries out its current
  // entry on the element that Text3 (kind) and Text2 (label index) name;
  // every Enter closes the list, another key does nothing.
  void comandiListaContestuale(int key);

  // The wall handles.
  void cliccaPunto3();
  void tastoPunto3(QChar carattere);
  void tastoPunto4(QChar carattere);
  void premiPunto2();
  void premiPunto3();
  void premiPunto4();
  // The wall drawing mode: 2D (SSCommand16) or 3D (SSCommand17).
  void modoSetti(bool treD);
  // A pointer-move handler that no control uses.
  void suggerimentoAnnullaOperazione(int button, int shift, double x, double y);

  // Test seam: the handles' state between events, read by the tests alone.
  const StatoManiglia& statoManiglia() const { return stato_; }

  // The earlier road of an analysis, on the hidden buttons Command6 to
  // Command10 of Picture1. forzeBas: the seismic floor forces stored and
  // listed in List2 / List3; false after a refusal or a failed store.
  bool forzeBas();
  // edificio.inp of the data folder: the structure (scriviFileInput), then
  // the load schemes appended (scriviCarichiInput); false after a refusal.
  bool scriviFileInput();
  bool scriviCarichiInput();
  // The missing coefficients and floor values listed in the floor list.
  void controllaDatiPiani();
  // Both parts of edificio.inp, then the engine program run on it (the old
  // report removed first); its report listed in FrmNews.
  void eseguiCalcoloEsterno();

  // ---- drawing commands (CentroDisegno.cpp) ----
  // The centre of mass of the outline in List2/List3: BARIC.TXT and BARIC2.TXT,
  // the outline, the cross and the results drawn, Xm, Ym, Area stored.
  void bariCentro();
  void definisciScalaOttimale();  // Command5
  void baricentroPilastri();      // Command4
  // The selected floor's beams as oblique boxes, "Y-Y" or "X-X" only.
  void disegna3DTraviYY();
  void disegna3DTraviPiano();
  void menuDiagrammiTelaio(int index);  // CmdTelaio(index)
  // Layout 0 outlines, 1 "Trave" labels, 2 oblique boxes; any other only clears.
  void disegnaTrave(int layout = 0);
  void disegnaTraveYY(double& x1, double& y1, double& x2, double& y2, double& b, double& d1, double& d2, int& k,
                      QString& presenza, int& flag);
  void clickTrave(int k);  // a click on "Trave" label k
  void calibraScala();
  void zoom();
  void zoomOrfano(int index);
  void scorrimentoOrfano();
  void label8Change();
  void verificatext(int& keyAscii);
  void disegna3DEdificioAggiornaQuote();  // Command11
  // The end of a release on the bare drawing: the measuring tool (code 3).
  void rilascioStrumento(double x, double y);
  // The print position of Picture1 (world point): a printed line hangs from
  // it and moves it down by the text's height. Test seam: read by the tests
  // alone.
  QPointF posizioneStampa() const { return stampa_; }
  void stampa(const QString& riga);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void disegna3DTravi(bool yy);
  // The open job read whole; a failed read is said and gives none.
  std::optional<job::Snapshot> leggiCantiere();
  // The commands on a job already read; forzeBas gives the forces it stored.
  std::optional<std::vector<double>> forzeBas(const job::Snapshot& dati);
  bool scriviFileInput(const job::Snapshot& dati);
  bool scriviCarichiInput(const job::Snapshot& dati);
  // Adds the hidden buttons of the analysis commands.
  void aggiungiComandiCalcolo();
  void forzeBasClick();
  void scriviFileInputClick();
  void scriviCarichiInputClick();
  void aggiungiControlli();
  void segnaPilastro(int entry, int i);
  void segnaTrave(int entry, int i);
  void apriPilastro(double i);
  void apriTrave(int i);
  void mostraSezioni();
  // Column label or beam marker i of the plan, with the row it names.
  std::int64_t idEtichetta(int set, int i) const;
  void coloraEtichetta(int set, int i, const QColor& fill);

  // The wall label com(n) that Text8 names; nullptr when there is none.
  QLabel* etichettaSetto() const;
  // The resize of a key press: "+" and "-" change the label's height.
  void ridimensiona(QLabel* setto, QChar carattere);
  // Text3 := the label's middle line.
  void scriviMezzeria(QLabel* setto);
  // Text5 or Text4 := the label's height by the axis; false for another axis.
  bool scriviAltezza(QLabel* setto);

  void installaDisegno();
  std::optional<std::int64_t> job() const;
  // List2, List3 and List7 of the pick buffer emptied.
  void svuotaScelte();
  // Zoom level n (a whole number 0 to 4, else nothing); `ridisegna`: then the scale box's click.
  void ingrandisci(double n, bool ridisegna);

  structure::Centro& centro_;
  context::AppContext& context_;
  StatoManiglia stato_;
  // The hidden controls keep their design names as object names, which the
  // tests and the other commands find them by.
  QListWidget* comandiElemento_ = nullptr;  // List9: the commands on a plan's element
  QPushButton* maniglie_[6] = {};           // punto1..punto5 at 1..5: the wall label's handles
  QLabel* titoloPiano_ = nullptr;           // SSPanel1: the storey list's heading, "2D" or "3D" in the wall mode
  QLineEdit* asseSetto_ = nullptr;          // Text1: the wall's axis, "x" or "y"
  QLineEdit* indiceElemento_ = nullptr;     // Text2: the label index of the element the commands work on
  // Text3: the kind of that element (1 column, 2 beam), and the wall label's middle line.
  QLineEdit* tipoElemento_ = nullptr;
  QLineEdit* codiceStrumento_ = nullptr;  // Text6: the tool in use (3 measures, 11 a handle), or "2d" / "3d"
  // Text20: 120 asks for the scale's calibration after a measurement; the wall handles write the wall's end.
  QLineEdit* estremoSetto_ = nullptr;
  QLineEdit* baseSetto_ = nullptr;            // Text26: the wall label's lower edge
  QPushButton* setti2D_ = nullptr;            // SSCommand16: the walls drawn in 2D
  QPushButton* setti3D_ = nullptr;            // SSCommand17: the walls drawn in 3D
  QLineEdit* livelloZoom_ = nullptr;          // Text29: the zoom level, 0 to 4
  QLineEdit* misuraMostrata_ = nullptr;       // Text40: the length measured last
  QLineEdit* misura_ = nullptr;               // T9: the same length, which the calibration reads
  // Text70: 1, a beam label clicked is picked; 2 once a beam layout is drawn.
  QLineEdit* schemaTravi_ = nullptr;
  QListWidget* traviScelte_ = nullptr;        // List7: the beams picked for the hatch
  QPushButton* comandoTelaio_ = nullptr;      // CmdTelaio(0): the frame diagram popup's button
  QScrollBar* barraZoomOrizzontale_ = nullptr;  // HScroll1: the zoomed picture's scroll bars
  QScrollBar* barraZoomVerticale_ = nullptr;    // VScroll1
  QPushButton* angoloBarreZoom_ = nullptr;      // cmdDummy1: the corner between them
  QLabel* coloreDisegno_ = nullptr;             // Label8: its back colour is the drawing colour
  QLabel* sfondo_ = nullptr;
  QPointF stampa_;
};

}  // namespace legacy

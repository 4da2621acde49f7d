#pragma once

#include <QObject>
#include <QString>

class QEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace model {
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

  CentroLegacy(structure::Centro& centro, model::AppContext& context);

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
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

  structure::Centro& centro_;
  model::AppContext& context_;
  StatoManiglia stato_;
  QListWidget* list9_ = nullptr;
  QPushButton* punto_[6] = {};  // punto1..punto5 at 1..5
  QLabel* ssPanel1_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QLineEdit* text3_ = nullptr;
  QLineEdit* text6_ = nullptr;
  QLineEdit* text20_ = nullptr;
  QLineEdit* text26_ = nullptr;
  QPushButton* ssCommand16_ = nullptr;
  QPushButton* ssCommand17_ = nullptr;
};

}  // namespace legacy

#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/context/StructureView.h"
#include "app/db/Status.h"
#include "app/db/Value.h"
#include "app/job/Writes.h"
#include "app/structure/Vista3D.h"
#include "app/ui/Drawing.h"
#include "app/ui/Overlay.h"
#include "app/ui/Windows.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace context {
class AppContext;
}
namespace editors {
class MemberEditor;
}  // namespace editors
namespace ui {
class DrawingSurface;
class PacedProgress;
}  // namespace ui

namespace structure {

// The pointer's lines in the drawing's overlay: the crosshair and the rubber band.
inline constexpr int kLineH = 0;
inline constexpr int kLineV = 1;
inline constexpr int kLine4 = 2;

// The structure window of the open job: the storey list, the view list, the
// drawing area with the 2D plan and the 3D views of the storey and of the
// building, the drawing scale and the reference grid, the inspection popups of
// the plan's columns and beams, the pointer tools, the floor area and centre
// of mass tool, and the commands that open the editors, the frames window and
// the engine window. Every query and write concerns the open job
// (AppContext::openJob).
//
// The storey and view lists answer a user's click (also on the selected item)
// and every selectFloor / selectView call by running selezionaPiano() /
// disegnaVistaSelezionata() to its end before returning.
class Centro : public QMainWindow, public ui::RegisteredWindow, public context::StructureView {
  Q_OBJECT

 public:
  explicit Centro(context::AppContext& context);
  ~Centro() override;

  // ---- context::StructureView ----
  void setFloors(int n) override;
  void setScaleText(const QString& text) override;
  void subScala() override;
  // index -1: no storey selected.
  void selectFloor(int index) override;
  void selectView(int index) override;
  void setCaption(const QString& caption) override;
  void showInFront() override;
  void disegnaStrutturaSelezionata() override;
  std::optional<int> selectedFloor() const override;
  int selectedView() const override;
  double columnLabelWidth() const override { return templateSide_; }
  double beamLabelWidth() const override { return templateSide_; }
  void placeMarker(double left, double top, double width, double height) override;
  void setMarkerVisible(bool visible) override;
  bool markerVisible() const override;
  QRectF markerRect() const override;
  void placeLoadMarker(double left, double top) override;
  void setLoadMarkerVisible(bool visible) override;
  void setInfoLines(const QStringList& lines) override;
  void setInfoVisible(bool visible) override;
  QSizeF columnLabelSize(int index) const override;
  void moveColumnLabel(int index, double left, double top) override;
  void hidePointerLabel() override;
  void CalcolaAreaBaric() override;

  // ---- storey and view ----
  // The click of ListaPiani.
  void selezionaPiano();
  // The click of ListaViste: clears, then draws the chosen view.
  void disegnaVistaSelezionata();
  // The world window of the scale moved, its size kept, so that the view
  // just drawn lies in it with a margin (structure::angoloInquadrato).
  void inquadra();
  // Removes every label and marker of the drawing (the beam labels of the
  // earlier layout too), empties the drawing, hides MarcaSelezione and
  // MarcaCaricoTrave; ModoClick becomes "".
  void pulisciDisegno();
  void disegnaPianta2D();
  // The 3D views; neither clears the drawing. A failed store of the derived
  // fields is reported once; the drawing stays.
  void disegnaPiano3D();
  void disegnaStruttura3D();
  // One beam box in its presence style with the pen in force, then solid
  // window text: "X-X" from finished drawing points, "Y-Y" from (BarX - e,
  // BarY + e) of its ends and the heights of its end columns.
  void rettangolo3DX(double x1, double y1, double x2, double y2, double b, double d1, double d2,
                     const QString& presente);
  void rettangolo3DY(double x1, double y1, double x2, double y2, double b, double d1, double d2,
                     const QString& presente, double altPil1, double altPil2);

  // ---- scale and grid ----
  // A scale picked from the scale box: stored on the open job over the one
  // read, then subScala() and the 2D plan, whatever the view. A text that is
  // no scale is refused, saying why, and changes nothing.
  void impostaScalaDisegno();
  void disegnaGriglia();
  QStringList floors() const;
  QString scaleText() const;
  // LarghezzaVista: the world width as text.
  QString larghezzaVista() const;
  // Side of the label templates EtichettePilastri(0) and EtichetteTravi(0).
  double templateSide() const { return templateSide_; }

  // ---- inspection popups (k: index of the label or marker) ----
  void infoPilastroPianta(int k);
  void infoTravePianta(int k);
  void etichettaPilastroPianta(int k);
  void etichettaTravePianta(int k);

  // ---- pointer on the drawing ----
  // The bare drawing (world points), any button. A press records the point in
  // T3, T4 and sets T5; a move shows the crosshair, the coordinates and, while
  // pressed, the rubber band and the distance; the release keeps what is drawn.
  void puntatorePiantaPremuto(Qt::MouseButton button, QPointF world);
  void puntatorePiantaMovimento(Qt::MouseButtons buttons, QPointF world);
  void puntatorePiantaRilasciato(Qt::MouseButton button, QPointF world);  // then strumentoRilasciato
  // SSCommand5: drops what was drawn since the last keep.
  void pulisceUltimaAzione();

 signals:
  // The end of a release on the bare drawing: the tool of the tool code works on.
  void strumentoRilasciato(QPointF world);

 public:

  // ---- floor area and centre of mass (the panel Picture2) ----
  // A press on column label k, before its click: the column editor stands on
  // the column; in "Calc_Area_Pilastro" the column is a vertex.
  void aggiungiVerticePilastro(int k);
  void sceltaVerticiPilastri();      // Option1
  void sceltaVerticiLiberi();        // Option2
  // The plan drawn again (another storey) clears the click mode: an area tool
  // still open goes on picking as its option says.
  void riprendiModoArea();
  void calcolaAreaBaricentro();      // "Calcola"
  void azzeraPoligonoImpalcato();    // "Reset"
  void chiudiPannelloBaricentro();   // "Chiudi"
  // The tool emptied as its "Reset" empties it (vertices, results), without
  // its message, its panel closed and ListaInfoElemento hidden.
  void azzeraStrumentoArea();
  void salvaBaricentroPiano();       // "Salva per Piano  selez."
  void salvaBaricentroTuttiPiani();  // "Salva per tutti i Piani"

  // ---- commands ----
  void apriPiani();
  void apriPilastriPiano();
  void apriTraviPiano();
  void apriTelai();
  void apriSezioniTipo();
  void apriVerificaRisultati();
  void apriGestioneCantieri();
  void avviaCancellaPilastri();
  void avviaModificaCoordPilastri();
  // Every beam of the open job named after its end columns, "12-13".
  void aggiornaNomiTravi();
  void avviaCalcoloBaricentro();
  // "Chiudi": unloads the window.
  void chiudi();

  // ---- state ----
  ui::DrawingSurface& drawingSurface() const { return *picture1_; }
  ui::Drawing& drawing();
  ui::Overlay& overlay();
  // Indices of the plan's column labels and beam markers, ascending.
  std::vector<int> etichettePilastri() const;
  std::vector<int> etichetteTravi() const;
  // ListaInfoElemento.
  QStringList infoLines() const;
  bool infoVisible() const;
  // The layer boxes; a setter runs the box's click when the value changes.
  bool asteAssenti() const;
  bool pilastri() const;
  bool travi() const;
  bool coord() const;
  void setAsteAssenti(bool ticked);
  void setPilastri(bool ticked);
  void setTravi(bool ticked);
  void setCoord(bool ticked);
  // PannelloSuggerimenti.
  QString suggerimento() const;
  void setSuggerimento(const QString& hint);
  // The pen in force on the drawing and the text size of its prints.
  const ui::Pen& penna() const { return pen_; }
  void setPenna(const ui::Pen& pen) { pen_ = pen; }
  double dimensioneTesto() const { return textSize_; }
  // T5: "1" while a button is held on the drawing.
  QString pressione() const;
  // The holders the pointer and the area tool share with other commands:
  // T3, T4 (the last press), List2, List3 (vertex x and y as box texts),
  // Text4, Text5 (area, Xm as box texts), Text8 (the weight).
  QLineEdit* t3() const { return t3_; }
  QLineEdit* t4() const { return t4_; }
  QListWidget* list2() const { return list2_; }
  QListWidget* list3() const { return list3_; }
  QLineEdit* text4() const { return text4_; }
  QLineEdit* text5() const { return text5_; }
  QLineEdit* text8() const { return text8_; }
  QWidget* pannelloBaricentro() const { return picture2_; }

  QListWidget* listaPiani() const { return listaPiani_; }
  QListWidget* listaViste() const { return listaViste_; }
  QComboBox* scalaDisegno() const { return scalaDisegno_; }

 signals:
  // pulisciDisegno() has run.
  void disegnoPulito();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Made active again after "Gestione cantieri" blanked it: the view drawn again.
  void changeEvent(QEvent* event) override;
  JobBinding jobBinding() const override { return JobBinding::Reread; }
  // Another job opened: the area tool, the popups, the pointer's label and
  // lines, the markers, the storey's labels and the drawing of the job before
  // are dropped, so that nothing shows or saves them over; the opening's
  // storey selection draws the new job.
  void openJobChanged() override;
  // Storeys saved: the selected storey's height and count, and the area
  // tool's weight while its box shows the weight read, as stored now.
  void rowsChanged(const db::ChangedTables& tables) override;

 private:
  void buildToolbar(QWidget* central);
  void buildRows(QWidget* central);
  void buildMenus();
  void connectDrawing();
  void layoutDrawing();
  void setHint(QWidget* control, const QString& hint);
  void bareSurface();
  // A list's item chosen from code or by the user: the row, then `handler` once.
  void choose(QListWidget* list, int index, void (Centro::*handler)());
  void setBox(QCheckBox* box, bool ticked, const std::function<void()>& click);
  void mostraCoordinate();
  void buildPannelloBaricentro(QWidget* central);
  // The area tool's panel in the drawing area's upper right corner.
  void collocaPannelloBaricentro();
  // Runs a 3D view with the busy pointer and ProgressBar1; reports a failed store.
  void vista3D(const std::function<db::Status(const Avanzamento&)>& view);
  // Runs a drawing with ProgressBar1 shown from 0 and the surface painted once,
  // at the end; the bar shows its final state, then hides.
  void conAvanzamento(const std::function<void(ui::PacedProgress&)>& draw);
  // The free vertex of a press on the bare drawing.
  void aggiungiVerticeLibero(QPointF world);
  // Empties List2, List3 and List11.
  void svuotaListe();
  // The lists, the result labels and boxes ("0") of "Reset"; no valid result.
  void svuotaRisultati();
  // One transaction writing what is typed in the floor window (when loaded),
  // then the four values of the panel into the job's Piano rows (all of
  // them, or storey `piano`); false after a reported failure, which writes
  // nothing. A weight typed over one another window changed since it was
  // read is refused, naming the storey.
  bool scriviValoriPiano(std::optional<std::int64_t> piano);
  // The weight box, while it shows the weight read, and the weight read
  // follow the weight stored now on the storey the tool read it on. Throws db::Error.
  void rileggiPeso();
  // WiPiano as stored now on the storey (NULL without the storey). Throws db::Error.
  db::Value pesoOra(std::int64_t piano) const;
  // Label6 and Label7: the storey's height and the job's storey count, or
  // "Piano inesistente". Throws db::Error.
  void mostraDatiPiano(std::int64_t storey);
  // The column or beam editor on the selected storey, shown (nothing without a storey).
  void apriEditorePiano(const std::function<editors::MemberEditor&()>& editor);
  std::int64_t job() const;
  // Runs one step of a sequence whose failing steps are skipped, each failure
  // told in a box; true when the step ran whole.
  bool step(const std::function<void()>& work) const;
  void rileggiScala();

  context::AppContext& context_;
  QListWidget* listaPiani_ = nullptr;
  QListWidget* listaViste_ = nullptr;
  QComboBox* scalaDisegno_ = nullptr;
  QLabel* label6_ = nullptr;
  QLabel* label7_ = nullptr;
  QLabel* label10_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QCheckBox* check3_ = nullptr;
  QCheckBox* check4_ = nullptr;
  std::vector<QLabel*> coordinate_;  // Label3, Label1, Label5, Label2
  QLabel* pannelloSuggerimenti_ = nullptr;
  QLabel* pannelloAreaLavoro_ = nullptr;
  QLabel* scalaMostrata_ = nullptr;  // SSPanel23: "Scala 1/" and the scale drawn
  QProgressBar* progressBar1_ = nullptr;
  QWidget* picture5_ = nullptr;
  ui::DrawingSurface* picture1_ = nullptr;
  QLineEdit* larghezzaVista_ = nullptr;  // Text22
  QLineEdit* t3_ = nullptr;
  QLineEdit* t4_ = nullptr;
  QLineEdit* t5_ = nullptr;
  // The area tool.
  QWidget* picture2_ = nullptr;
  QRadioButton* option1_ = nullptr;
  QRadioButton* option2_ = nullptr;
  QLabel* label12_ = nullptr;
  QLabel* label13_ = nullptr;
  QListWidget* list11_ = nullptr;
  QListWidget* list2_ = nullptr;
  QListWidget* list3_ = nullptr;
  QLineEdit* text4_ = nullptr;
  QLineEdit* text5_ = nullptr;
  QLineEdit* text7_ = nullptr;
  QLineEdit* text8_ = nullptr;
  // "Gestione cantieri" blanked the view: the next activation draws it again.
  bool disegnoDaRifare_ = false;
  // A "Calcola" gave a valid area and centre of mass, not reset since.
  bool risultatoValido_ = false;
  // The storey the area tool started on and its WiPiano as read there, then as saved.
  std::optional<job::StoreyWeight> pesoLetto_;
  // The job's scale as read: the one the job opened with, then the one this
  // window stored, or the one stored when its save was refused.
  std::optional<db::Value> scalaLetta_;
  QHash<QObject*, QString> hints_;
  ui::Pen pen_;
  double textSize_ = 8.25;
  double templateSide_ = 0.4;
};

}  // namespace structure

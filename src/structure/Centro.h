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

#include "model/StructureView.h"
#include "ui/Drawing.h"
#include "ui/Overlay.h"
#include "ui/Windows.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace model {
class AppContext;
class StoreyEditor;
}  // namespace model
namespace ui {
class DrawingSurface;
}

namespace structure {

// The structure window of the open job: the storey list, the view list, the
// drawing area with the 2D plan (3D views to come), the drawing scale and the
// reference grid, the inspection popups of the plan's columns and beams, and
// the commands that open the editors, the frames window and the engine
// window. Every query and write concerns the open job (AppContext::openJob).
//
// The storey and view lists answer a user's click (also on the selected item)
// and every selectFloor / selectView call by running selezionaPiano() /
// disegnaVistaSelezionata() to its end before returning.
class Centro : public QMainWindow, public ui::RegisteredWindow, public model::StructureView {
  Q_OBJECT

 public:
  explicit Centro(model::AppContext& context);
  ~Centro() override;

  // ---- model::StructureView ----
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
  // Removes every label and marker of the plan, empties the drawing, hides
  // MarcaSelezione and MarcaCaricoTrave; ModoClick becomes "".
  void pulisciDisegno();
  void disegnaPianta2D();
  void disegnaPiano3D();
  void disegnaStruttura3D();

  // ---- scale and grid ----
  // A scale picked from the scale box: stored on the open job, then subScala()
  // and the 2D plan, whatever the view.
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
  // A press on column label k, before its click.
  void aggiungiVerticePilastro(int k);
  // The bare drawing (world points).
  void puntatorePiantaPremuto(Qt::MouseButton button, QPointF world);
  void puntatorePiantaMovimento(Qt::MouseButtons buttons, QPointF world);
  void puntatorePiantaRilasciato(Qt::MouseButton button, QPointF world);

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
  void setPressione(const QString& text);

  QListWidget* listaPiani() const { return listaPiani_; }
  QListWidget* listaViste() const { return listaViste_; }
  QComboBox* scalaDisegno() const { return scalaDisegno_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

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
  // The column or beam editor on the selected storey, shown (nothing without a storey).
  void apriEditorePiano(const std::function<model::StoreyEditor&()>& editor);
  std::int64_t job() const;
  // Runs one step of a sequence whose failing steps are skipped.
  void step(const std::function<void()>& work) const;

  model::AppContext& context_;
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
  QProgressBar* progressBar1_ = nullptr;
  QWidget* picture5_ = nullptr;
  ui::DrawingSurface* picture1_ = nullptr;
  QLineEdit* larghezzaVista_ = nullptr;  // Text22
  QLineEdit* t3_ = nullptr;
  QLineEdit* t4_ = nullptr;
  QLineEdit* t5_ = nullptr;
  QHash<QObject*, QString> hints_;
  ui::Pen pen_;
  double textSize_ = 8.25;
  double templateSide_ = 0.4;
};

}  // namespace structure

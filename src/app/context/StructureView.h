#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace context {

// What the job list and the editors use of the structure window of the open
// job. Plan coordinates are metres with y upwards; "top" is the upper edge.
// The structure window implements it; AppContext::structureView() reaches it.
class StructureView {
 public:
  virtual ~StructureView() = default;

  // ---- the job list's opening of a job ----

  // ListaPiani: the items "1" to "n", nothing selected.
  virtual void setFloors(int n) = 0;
  // ScalaDisegno: the drawing scale as text.
  virtual void setScaleText(const QString& text) = 0;
  // The drawing's world window from the scale box.
  virtual void subScala() = 0;
  // Selects the row of ListaPiani: the storey's number less one; -1 selects none.
  virtual void scegliRigaPiano(int row) = 0;
  // Selects the item of ListaViste: 0 "Disegna 2D Piano", 1 "Disegna 3D Piano", 2 "Disegna 3D Struttura".
  virtual void selectView(int index) = 0;
  virtual void setCaption(const QString& caption) = 0;
  // Shown maximised and brought to the front, also when it was shown already.
  virtual void showInFront() = 0;

  // ---- what the editors use ----

  // Disegna_Struttura_Selezionata: clears the drawing (the click mode ends)
  // and draws the chosen view of the selected storey from the database.
  virtual void disegnaStrutturaSelezionata() = 0;
  // The number of the storey selected in ListaPiani; none when nothing is selected.
  virtual std::optional<std::int64_t> pianoSelezionato() const = 0;
  // Index of ListaViste.
  virtual int selectedView() const = 0;
  // Widths of the templates EtichettePilastri(0) and EtichetteTravi(0), which size the markers.
  virtual double columnLabelWidth() const = 0;
  virtual double beamLabelWidth() const = 0;

  // MarcaSelezione, the selection frame.
  virtual void placeMarker(double left, double top, double width, double height) = 0;
  virtual void setMarkerVisible(bool visible) = 0;
  virtual bool markerVisible() const = 0;
  // Its left, top, width and height.
  virtual QRectF markerRect() const = 0;

  // MarcaCaricoTrave, the beam-load marker of the frames window: its upper-left corner.
  virtual void placeLoadMarker(double left, double top) = 0;
  virtual void setLoadMarkerVisible(bool visible) = 0;

  // ListaInfoElemento: cleared, then the lines appended.
  virtual void setInfoLines(const QStringList& lines) = 0;
  virtual void setInfoVisible(bool visible) = 0;

  // EtichettePilastri(index), the column labels of the plan.
  virtual QSizeF columnLabelSize(int index) const = 0;
  virtual void moveColumnLabel(int index, double left, double top) = 0;
  // EtichettaPuntatore, the hover label.
  virtual void hidePointerLabel() = 0;

  // ---- what the engine window uses ----

  // Starts the floor area and centre-of-mass tool on the selected storey.
  virtual void CalcolaAreaBaric() = 0;
};

}  // namespace context

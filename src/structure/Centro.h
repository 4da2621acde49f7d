#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "ui/Windows.h"

class QComboBox;
class QListWidget;

namespace model {
class AppContext;
}
namespace ui {
class DrawingSurface;
}

namespace structure {

// The structure window of the open job. For now it keeps what the job list
// gives it (floors, scale, selected floor and view) and an empty drawing; the
// floor plan and the 3D views come with the structure window's own work.
class Centro : public QMainWindow, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit Centro(model::AppContext& context);

  // ListaPiani: the items "1" to "n", nothing selected.
  void setFloors(int n);
  QStringList floors() const;
  // ScalaDisegno: the drawing scale as text.
  void setScaleText(const QString& text);
  QString scaleText() const;
  // The drawing's world window from the scale box.
  void subScala();
  int subScalaRuns() const { return subScalaRuns_; }
  // Index in ListaPiani (floor - 1); -1 when none is selected.
  void selectFloor(int index);
  int selectedFloor() const;
  QString selectedFloorText() const;
  // Index in ListaViste: 0 "Disegna 2D Piano", 1 "Disegna 3D Piano", 2 "Disegna 3D Struttura".
  void selectView(int index);
  int selectedView() const;
  // Menu "Gestione cantieri": empties the drawing and shows the job list again.
  void apriGestioneCantieri();

  ui::DrawingSurface& drawingSurface() const { return *picture1_; }

 private:
  model::AppContext& context_;
  QListWidget* listaPiani_;
  QComboBox* scalaDisegno_;
  QListWidget* listaViste_;
  ui::DrawingSurface* picture1_;
  int subScalaRuns_ = 0;
};

}  // namespace structure

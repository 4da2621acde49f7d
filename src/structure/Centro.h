#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "model/StructureView.h"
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

// The structure window of the open job. For now a placeholder: it keeps what
// the job list and the editors give it (floors, scale, selected floor and
// view, the selection frame, the information list, moved column labels) and
// counts the redraws; the drawing stays empty until the floor plan and the 3D
// views come with the structure window's own work.
class Centro : public QMainWindow, public ui::RegisteredWindow, public model::StructureView {
  Q_OBJECT

 public:
  explicit Centro(model::AppContext& context);

  // model::StructureView
  void setFloors(int n) override;
  void setScaleText(const QString& text) override;
  void subScala() override;
  void selectFloor(int index) override;
  void selectView(int index) override;
  void setCaption(const QString& caption) override;
  void showInFront() override;
  void disegnaStrutturaSelezionata() override;
  std::optional<int> selectedFloor() const override;
  int selectedView() const override;
  double columnLabelWidth() const override;
  double beamLabelWidth() const override;
  void placeMarker(double left, double top, double width, double height) override;
  void setMarkerVisible(bool visible) override;
  bool markerVisible() const override { return markerVisible_; }
  void setInfoLines(const QStringList& lines) override { infoLines_ = lines; }
  void setInfoVisible(bool visible) override { infoVisible_ = visible; }
  QSizeF columnLabelSize(int index) const override;
  void moveColumnLabel(int index, double left, double top) override;
  void hidePointerLabel() override { ++pointerLabelHides_; }

  // What the placeholder keeps.
  QStringList floors() const;
  QString scaleText() const;
  int subScalaRuns() const { return subScalaRuns_; }
  int redraws() const { return redraws_; }
  QRectF markerRect() const { return markerRect_; }  // left, top, width, height as given
  const QStringList& infoLines() const { return infoLines_; }
  bool infoVisible() const { return infoVisible_; }
  // Where moveColumnLabel put label `index` (left, top); none when never moved.
  std::optional<QPointF> columnLabelPlace(int index) const;
  int pointerLabelHides() const { return pointerLabelHides_; }

  // Menu "Gestione cantieri": empties the drawing and shows the job list again.
  void apriGestioneCantieri();

  ui::DrawingSurface& drawingSurface() const { return *picture1_; }

 private:
  // Width of a label template: 0,3 m on paper at scale 1:150, following the scale box.
  double labelTemplateWidth() const;

  model::AppContext& context_;
  QListWidget* listaPiani_;
  QComboBox* scalaDisegno_;
  QListWidget* listaViste_;
  ui::DrawingSurface* picture1_;
  int subScalaRuns_ = 0;
  int redraws_ = 0;
  QRectF markerRect_;
  bool markerVisible_ = false;
  QStringList infoLines_;
  bool infoVisible_ = false;
  QMap<int, QPointF> labelPlaces_;
  int pointerLabelHides_ = 0;
};

}  // namespace structure

#pragma once

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "app/context/AppContext.h"
#include "app/context/StructureView.h"

namespace modeltest {

// A structure view that records what it is asked (one line per call of the
// job list's operations and of the redraw) and keeps the state the editors set.
// Wire it with wire(context); the view has no window to unload.
class RecordingStructureView : public context::StructureView {
 public:
  // The context is held by reference, so it must outlive this view.
  explicit RecordingStructureView(context::AppContext& context) : context_(context) {}

  // The first hook hands out this view and sets `loaded` on each call. The second hook reports
  // `loaded`, so it stays false until some code has asked the context for the view.
  void wire() {
    context_.setViewHooks<context::StructureView>({[this]() -> context::StructureView& {
                                                     loaded = true;
                                                     return *this;
                                                   },
                                                   [this] { return loaded; }});
  }

  void setFloors(int n) override {
    calls << QStringLiteral("setFloors %1").arg(n);
    floors = n;
  }
  void setScaleText(const QString& text) override { calls << QStringLiteral("setScaleText ") + text; }
  void subScala() override { calls << QStringLiteral("subScala"); }
  void scegliRigaPiano(int row) override {
    calls << QStringLiteral("scegliRigaPiano %1").arg(row);
    // Rows are zero-based and floors one-based. The floor is kept only for a row below the count
    // last given to setFloors. After setFloors(3), row 2 gives floor 3, while row 3 or -1 gives
    // nullopt.
    floor = row >= 0 && row < floors ? std::optional<std::int64_t>(row + 1) : std::nullopt;
  }
  void selectView(int index) override {
    calls << QStringLiteral("selectView %1").arg(index);
    view = index;
  }
  void setCaption(const QString& caption) override { calls << QStringLiteral("setCaption ") + caption; }
  void showInFront() override { calls << QStringLiteral("showInFront"); }
  // Each redraw is logged and counted, then calls termina() on the context's modiClick() before
  // returning.
  void disegnaStrutturaSelezionata() override {
    calls << QStringLiteral("disegnaStrutturaSelezionata");
    ++redraws;
    context_.modiClick().termina();
  }
  std::optional<std::int64_t> pianoSelezionato() const override { return floor; }
  int selectedView() const override { return view; }
  double columnLabelWidth() const override { return columnWidth; }
  double beamLabelWidth() const override { return beamWidth; }
  void placeMarker(double left, double top, double width, double height) override {
    marker = QRectF(left, top, width, height);
    ++markerPlacements;
  }
  void setMarkerVisible(bool visible) override { markerShown = visible; }
  bool markerVisible() const override { return markerShown; }
  QRectF markerRect() const override { return marker; }
  void placeLoadMarker(double left, double top) override { loadMarker = QPointF(left, top); }
  void setLoadMarkerVisible(bool visible) override { loadMarkerShown = visible; }
  void setInfoLines(const QStringList& lines) override { info = lines; }
  void setInfoVisible(bool visible) override { infoShown = visible; }
  // An index without a preset entry in labelSizes reports 0.3 x 0.5.
  QSizeF columnLabelSize(int index) const override { return labelSizes.value(index, QSizeF(0.3, 0.5)); }
  void moveColumnLabel(int index, double left, double top) override { labelPlaces.insert(index, QPointF(left, top)); }
  void hidePointerLabel() override { ++pointerLabelHides; }
  void CalcolaAreaBaric() override { calls << QStringLiteral("CalcolaAreaBaric"); }

  // One entry per logged call, in call order, so tests can compare the whole sequence.
  QStringList calls;
  bool loaded = false;
  int floors = 0;
  std::optional<std::int64_t> floor;
  // Stays -1 until selectView is called.
  int view = -1;
  int redraws = 0;
  // Returned by columnLabelWidth() and beamLabelWidth(); tests may change them before the editors
  // read them.
  double columnWidth = 0.4;
  double beamWidth = 0.4;
  QRectF marker;
  int markerPlacements = 0;
  bool markerShown = false;
  QPointF loadMarker;
  bool loadMarkerShown = false;
  QStringList info;
  bool infoShown = false;
  QMap<int, QSizeF> labelSizes;
  QMap<int, QPointF> labelPlaces;
  int pointerLabelHides = 0;

 private:
  context::AppContext& context_;
};

}  // namespace modeltest

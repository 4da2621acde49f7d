#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace context {
class AppContext;
}

namespace structure {

class Centro;

// The pointer's lines in the drawing's overlay: the crosshair and the rubber band.
inline constexpr int kLineH = 0;
inline constexpr int kLineV = 1;
inline constexpr int kLine4 = 2;

// The pointer tools on the bare drawing of the structure window: the green
// crosshair and, with "Coord" ticked, the pointer's coordinates; a drag
// measures, with the rubber band and its length; each release keeps what is
// drawn, and SSCommand5 drops what was drawn since. A press in "Calc_Area_Libera"
// is a vertex of the area tool first.
class PuntatorePianta : public QObject {
  Q_OBJECT

 public:
  PuntatorePianta(Centro& centro, context::AppContext& context, QWidget* central);

  // The bare drawing (world points), any button. A press records the point in
  // T3, T4 and sets T5; a move shows the crosshair, the coordinates and, while
  // pressed, the rubber band and the distance; the release keeps what is drawn.
  void puntatorePiantaPremuto(Qt::MouseButton button, QPointF world);
  void puntatorePiantaMovimento(Qt::MouseButtons buttons, QPointF world);
  void puntatorePiantaRilasciato(Qt::MouseButton button, QPointF world);  // then strumentoRilasciato
  // SSCommand5: drops what was drawn since the last keep.
  void pulisceUltimaAzione();
  // No button held any more: a measurement in progress ends.
  void fineMisura();

  // "Coord" (Check3): the coordinate read-out shown; a setter runs the box's click.
  bool coord() const;
  void setCoord(bool ticked);
  // T5: "1" while a button is held on the drawing.
  QString pressione() const;
  // T3, T4: the last press, as box texts; other commands read them too.
  QLineEdit* xPremuto() const { return xPremuto_; }
  QLineEdit* yPremuto() const { return yPremuto_; }

 signals:
  // The end of a release on the bare drawing: the tool of the tool code works on.
  void strumentoRilasciato(QPointF world);

 private:
  void mostraCoordinate();

  Centro& centro_;
  context::AppContext& context_;
  QCheckBox* coord_ = nullptr;              // Check3
  std::vector<QLabel*> letturaCoordinate_;  // Label3 "X", Label1 (x), Label5 "Y", Label2 (y)
  QLineEdit* xPremuto_ = nullptr;           // T3
  QLineEdit* yPremuto_ = nullptr;           // T4
  QLineEdit* premuto_ = nullptr;            // T5
};

}  // namespace structure

#pragma once

#include <QObject>
#include <QPointF>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QWidget;

namespace context {
class AppContext;
}

namespace structure {

class Centro;

// The pointer's lines in the drawing's overlay: the crosshair and the rubber band.
inline constexpr int kLineH = 0;
inline constexpr int kLineV = 1;
inline constexpr int kLineMisura = 2;

// The pointer tools on the bare drawing of the structure window: the green
// crosshair and, with "Coord" ticked, the pointer's coordinates; a drag
// measures, with the rubber band and its length; each release keeps what is
// drawn, and SSCommand5 drops what was drawn since. A press in the free area
// mode (ModoClick::CalcAreaLibera) is a vertex of the area tool first.
class PuntatorePianta : public QObject {
  Q_OBJECT

 public:
  PuntatorePianta(Centro& centro, context::AppContext& context, QWidget* central);

  // The bare drawing (world points), any button. A press records its point
  // and holds the button; a move shows the crosshair, the coordinates and, while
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
  // A button held on the drawing since a press there: a measurement in progress.
  bool pulsantePremuto() const { return pressione_ && pressione_->tenuta; }
  // The point of the last press on the bare drawing (none before the first);
  // other commands measure from it too.
  std::optional<QPointF> puntoPremuto() const {
    return pressione_ ? std::optional(pressione_->punto) : std::nullopt;
  }

 signals:
  // The end of a release on the bare drawing: the tool of the tool code works on.
  void strumentoRilasciato(QPointF world);

 private:
  void mostraCoordinate();

  Centro& centro_;
  context::AppContext& context_;
  QCheckBox* coord_ = nullptr;              // Check3
  std::vector<QLabel*> letturaCoordinate_;  // Label3 "X", Label1 (x), Label5 "Y", Label2 (y)
  // The last press on the bare drawing (none before the first), and whether
  // its button is still held.
  struct Pressione {
    QPointF punto;
    bool tenuta = true;
  };
  std::optional<Pressione> pressione_;
};

}  // namespace structure

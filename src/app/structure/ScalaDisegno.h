#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "app/db/Value.h"

class QComboBox;
class QWidget;

namespace context {
class AppContext;
}

namespace structure {

class Centro;

// The drawing scale of the structure window: the scale box ScalaDisegno
// (Combo3) under its heading, the scale stored on the open job, and the
// world window the box's scale gives the drawing area (SubScala). A scale
// picked from the box's list, or typed and confirmed (Enter, or leaving the
// box, or a click on the plan), is stored and drawn; the box completes
// nothing that is typed.
class ScalaDisegno : public QObject {
  Q_OBJECT

 public:
  ScalaDisegno(Centro& centro, context::AppContext& context, QWidget* central);

  QComboBox* casella() const { return casella_; }
  QString scaleText() const;
  void setScaleText(const QString& text);
  // The world window of the box's scale; a text that is no scale shows and
  // gives 200.
  void subScala();
  // A scale picked or typed in the box: stored on the open job over the one
  // read, then subScala() and the 2D plan, whatever the view. A text that is
  // no scale is refused, saying why, and the box shows the scale drawn again.
  void impostaScalaDisegno();
  // A press on `pianta` (the drawn plan) settles the scale typed first
  // (eventFilter); installed after the plan's own tools, so that it runs before them.
  void seguiClicSullaPianta(QWidget& pianta);
  // Another job opened: the scale read is the one it opens with (a scale not
  // stored was settled before: stored or dropped).
  void dimenticaScalaLetta() {
    scalaLetta_.reset();
    nonSalvata_.reset();
  }
  // A scale drawn whose save failed, stored now (the box's text, as a
  // confirmation stores it); false when it still is not, told.
  [[nodiscard]] bool salvaScala();
  // That scale dropped, or a scale typed and not confirmed: the box and the
  // drawing take the scale stored.
  void scartaScala();
  // Before the window goes or the open job changes: a scale typed in the box
  // and not yet confirmed (no Return, the focus still in the box) is asked
  // about as every typed value ("Salvare le modifiche?" naming `finestra`):
  // Sì stores it as a confirmation does, No puts back the scale drawn,
  // Annulla keeps it typed. False when the window stays with it.
  [[nodiscard]] bool chiediScalaDigitata(const QString& finestra);
  // Typed by the user and not confirmed: a text other than the scale drawn.
  bool digitataInSospeso() const;

 protected:
  // Return in the box confirms the scale typed. A press on the plan while a
  // scale typed in the box waits: the scale is applied or refused first, and
  // the click, made on the plan drawn before, goes no further.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // After a refused save: the scale stored now is the one a next pick goes over.
  void rileggiScala();
  // A text typed and confirmed: set as a pick is, unless it is the scale drawn.
  void scalaDigitata();

  Centro& centro_;
  context::AppContext& context_;
  QComboBox* casella_ = nullptr;
  // The job's scale as read: the one the job opened with, then the one this
  // window stored, or the one stored when its save was refused.
  std::optional<db::Value> scalaLetta_;
  // The release of a press that applied the scale typed, which goes no further either.
  bool rilascioTrattenuto_ = false;
  // Drawn but not stored, its save having failed: the next confirmation,
  // even of the same text, or salvaScala stores it.
  std::optional<double> nonSalvata_;
  // "Salvare le modifiche?" is up: the box losing the focus to it confirms nothing.
  bool chiedendo_ = false;
};

}  // namespace structure

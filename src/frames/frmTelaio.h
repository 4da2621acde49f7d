#pragma once

#include <QMainWindow>
#include <QStringList>

#include "db/RecordSet.h"
#include "ui/Windows.h"

namespace model {
class AppContext;
}

namespace frames {

// The frames window "Gestione telai". For now a placeholder: its frame cursor
// CursoreTelai is real, while the grid layout and the elevation drawing only
// record that they were asked for.
class frmTelaio : public QMainWindow, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit frmTelaio(model::AppContext& context);

  db::RecordSet& cursoreTelai() { return cursoreTelai_; }
  // Lays out the frames grid.
  void Repos();
  // Draws the frame at the current row of CursoreTelai.
  void Disegna_Telaio();

  // The operations asked of the placeholder, in order ("Repos", "Disegna_Telaio").
  const QStringList& calls() const { return calls_; }

 protected:
  // Hides the beam-load marker of the structure window, when that is loaded.
  void unloading() override;

 private:
  model::AppContext& context_;
  db::RecordSet cursoreTelai_;
  QStringList calls_;
};

}  // namespace frames

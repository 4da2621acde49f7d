#pragma once

#include <QMainWindow>

#include "app/ui/Windows.h"

class QListWidget;

namespace context {
class AppContext;
}

namespace editors {

// The column deletion "PILASTRI": the list of the column numbers clicked on the
// plan in the click mode ModoClick::SelPil, and the deletion of the selected one on
// every storey of the open job with the renumbering of columns, beams and spans.
class SelPil : public QMainWindow, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit SelPil(context::AppContext& context);

  // A column label clicked on the plan: its number at the end of the list.
  void addColumn(int numPilastro);

  // "Pulisci Lista": empties the list after a question.
  void pulisciLista();
  // "Elimina Pilastro".
  void eliminaPilastro();

 protected:
  void load() override;
  // Another job opened: dropped with the other job's column numbers (its
  // "Cancella Pilastri" ends there).
  JobBinding jobBinding() const override { return JobBinding::Unload; }
  // Closed while its click mode lasts: the mode ends, and the plan is drawn
  // again without what the picks showed on it (the frame, the popup).
  void unloading() override;

 private:
  // Deletes column n with its beams and spans and renumbers, all in one
  // transaction. Throws db::Error (nothing written then).
  void deleteAndRenumber(std::int64_t job, std::int64_t n);

  context::AppContext& context_;
  QListWidget* list1_;
};

}  // namespace editors

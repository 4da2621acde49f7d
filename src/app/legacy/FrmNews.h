#pragma once

#include <QListWidget>
#include <QMainWindow>

#include "app/ui/Windows.h"

namespace context {
class AppContext;
}

namespace legacy {

// The report window of the external engine run: one item of List1 per line
// of the engine's report; "File" > "Stampa" prints them, "Chiudi" unloads the
// window. Whoever fills it shows it maximised.
class FrmNews : public QMainWindow, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit FrmNews(context::AppContext& context);

  QListWidget* list1() const { return list1_; }
  // Prints every item of List1, one line each; nothing without items. A
  // failed print says nothing; with no printer the list goes to a PDF, which
  // is told.
  void stampaElenco();

 private:
  context::AppContext& context_;
  QListWidget* list1_;
};

}  // namespace legacy

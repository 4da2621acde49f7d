#pragma once

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/db/RecordSet.h"
#include "app/ui/Bindings.h"
#include "app/ui/FieldBinding.h"
#include "app/ui/RecordSetModel.h"
#include "app/ui/Windows.h"

class QLineEdit;
class QListWidget;
class QTableView;

namespace context {
class AppContext;
}

namespace legacy {

// "ELIMINAZIONE PILASTRI": deletes a column of the open job on every storey
// with its beams and spans, and renumbers the job's columns 1, 2, 3 ...
// carrying the new numbers into beams and spans, in two separate commands.
// It asks nothing and leaves the names of beams and spans as they are.
// Nothing shows the window.
class frmDelPil : public QMainWindow, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit frmDelPil(context::AppContext& context);
  ~frmDelPil() override;

  // Command1: the column typed in Text1, with the spans and beams ending on
  // it, on every storey, in one transaction; then "Fatto".
  void cancellaPilastro();
  // Command2: the renumbering in one transaction; then "Fatto".
  void rinumeraPilastri();

  db::RecordSet& data1() { return travi_.records; }
  db::RecordSet& data2() { return pilastri_.records; }

 protected:
  // Another job opened: dropped with the other job's rows and the column typed.
  JobBinding jobBinding() const override { return JobBinding::Unload; }

 private:
  // The whole number in Text1; otherwise the message and nullopt.
  std::optional<std::int64_t> numeroPilastro();

  context::AppContext& context_;
  ui::BoundGrid travi_;     // Data1 in DBGrid1: the beams the deletion works on
  ui::BoundGrid pilastri_;  // Data2 in DBGrid2: the columns the renumbering works on
  std::unique_ptr<ui::FieldBinding> text2_;
  QLineEdit* text1_ = nullptr;
  QListWidget* list1_ = nullptr;
};

}  // namespace legacy

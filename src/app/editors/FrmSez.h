#pragma once

#include <QMainWindow>
#include <memory>
#include <vector>

#include "app/context/Controls.h"
#include "app/db/RecordSet.h"
#include "app/ui/Bindings.h"
#include "app/ui/FieldBinding.h"
#include "app/ui/RecordSetModel.h"
#include "app/ui/Windows.h"

class QFrame;
class QLabel;
class QTableView;

namespace context {
class AppContext;
}

namespace editors {

// The section window "SEZIONI": the section types in a grid and in three
// boxes, with a sketch of the current one. Loaded hidden by the first touch;
// nothing here shows it. Its cursor CursoreSezioni is the section cursor of
// the engine-input writer: every move of it redraws the sketch (MostraSezione),
// also while the window is hidden.
class FrmSez : public QMainWindow, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit FrmSez(context::AppContext& context);
  ~FrmSez() override;

  db::RecordSet& cursoreSezioni() { return data1_; }

  // Grid captions and widths, then the sketch from the Base and Altezza box
  // texts (0 when not a number): wider than high, higher than wide, or square.
  void mostraSezione();
  // Stores what was typed into the current section (grid cell or box); a
  // refused value is reported.
  [[nodiscard]] bool memorizzaSospesi() override;
  void scartaSospesi() override { context::controls::scartaDigitatiInGriglia(dbGrid1_, data1_); }

 protected:
  void load() override;
  // Section types saved elsewhere ("SEZIONI TIPO", say): shown as stored,
  // what is typed here kept.
  void rowsChanged(const db::ChangedTables& tables) override;

 private:
  db::RecordSet data1_;
  ui::Bindings bindings_;
  std::vector<std::unique_ptr<ui::FieldBinding>> fields_;
  ui::RecordSetModel griglia_;
  QTableView* dbGrid1_ = nullptr;
  QFrame* shape1_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label5_ = nullptr;
  int moveListener_ = 0;
};

}  // namespace editors

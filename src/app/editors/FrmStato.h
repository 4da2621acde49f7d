#pragma once

#include <QWidget>

#include "app/db/RecordSet.h"
#include "app/ui/Windows.h"

namespace context {
class AppContext;
}

namespace editors {

// CursoriAusiliari: four spare cursors for single look-ups of the windows
// (a column or a beam by ID, by storey, by storey and number).
// Each user sets its own record source and refreshes before reading; the
// design sources are "Pilastro", "Trave", "Trave" and "Pilastro". Its face,
// shown by a hidden button of the structure window: two unbound grids and
// read-only boxes with the presence of Data1's and Data2's current rows and
// Data2's AssRif.
class FrmStato : public QWidget, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit FrmStato(context::AppContext& context);

  db::RecordSet& data1() { return data1_; }
  db::RecordSet& data2() { return data2_; }
  db::RecordSet& data3() { return data3_; }
  db::RecordSet& data4() { return data4_; }

 protected:
  // Another job opened: dropped with the other job's look-ups.
  JobBinding jobBinding() const override { return JobBinding::Unload; }

 private:
  db::RecordSet data1_;
  db::RecordSet data2_;
  db::RecordSet data3_;
  db::RecordSet data4_;
};

}  // namespace editors

#pragma once

#include <QMainWindow>

#include "app/context/Controls.h"
#include "app/db/RecordSet.h"
#include "app/ui/Bindings.h"
#include "app/ui/RecordSetModel.h"
#include "app/ui/Windows.h"

class QTableView;

namespace context {
class AppContext;
}

namespace editors {

// The section-type list "SEZIONI TIPO": number, base and height of the
// section types, base and height edited in the grid, a new section added
// (no row is deleted), and the check of the transposed sections of the open
// job. A section's number is the key the columns and beams name it by: it is
// chosen, never typed, and a new section takes the next free one, so that
// the grid keeps its order while it is edited.
class SezTipo : public QMainWindow, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit SezTipo(context::AppContext& context);
  ~SezTipo() override;

  db::RecordSet& data1() { return data1_; }

  // The structure window's menu "Sezioni Tipo": every section type by number,
  // shown modeless; a failed read is told and shows nothing.
  void open();
  // FormattaGrigliaSezioniTipo: captions and widths of the three columns, the number locked.
  void formattaGrigliaSezioniTipo();
  // "Nuova sezione": what is typed stored, then a section of the current
  // one's sides numbered after the greatest (job::addSection), made current
  // on its base to be typed; a refusal says why.
  void nuovaSezione();

 protected:
  void load() override;
  [[nodiscard]] bool memorizzaSospesi() override;
  void scartaSospesi() override { context::controls::scartaDigitatiInGriglia(dbGrid1_, data1_); }
  // Section types saved elsewhere: shown as stored, what is typed here kept.
  void rowsChanged(const db::ChangedTables& tables) override;

 private:
  context::AppContext& context_;
  db::RecordSet data1_;
  ui::Bindings bindings_;
  ui::RecordSetModel griglia_;
  QTableView* dbGrid1_ = nullptr;
  int resetListener_ = 0;
};

}  // namespace editors

/*
 * Four RecordSets over the open job's Pilastro and Trave rows, whose sources are fixed when the
 * window is built. Two unbound one-column grids are placed but never filled here. Three read-only
 * boxes follow the current rows of Data1 and Data2; Data3 and Data4 have no widgets.
 */
#include "app/editors/FrmStato.h"

#include <QLineEdit>
#include <QTableWidget>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/job/Sources.h"
#include "app/ui/WindowUtils.h"

namespace editors {

namespace controls = context::controls;

namespace {

// An unbound grid with one heading.
QTableWidget* griglia(QWidget* parent, const char* name, const QString& heading, int left) {
  // No rows: the grid only shows its heading.
  auto* grid = new QTableWidget(0, 1, parent);
  grid->setObjectName(name);
  grid->setHorizontalHeaderLabels({heading});
  grid->setGeometry(ui::twipsRect(left, 120, 2295, 1815));
  return grid;
}

}  // namespace

FrmStato::FrmStato(context::AppContext& context)
    : data1_(context.database(), job::rowsOfJob("Pilastro", context.openJobId())),
      data2_(context.database(), job::rowsOfJob("Trave", context.openJobId())),
      data3_(context.database(), job::rowsOfJob("Trave", context.openJobId())),
      data4_(context.database(), job::rowsOfJob("Pilastro", context.openJobId())) {
  setWindowTitle(QStringLiteral("frmstato"));
  setFixedSize(ui::twipsRect(0, 0, 4935, 2895).size());
  griglia(this, "MSFlexGrid1", QStringLiteral("Pilastro"), 120);
  griglia(this, "MSFlexGrid2", QStringLiteral("Trave"), 2520);
  // The boxes show the current rows of their record sets; nothing is typed in them.
  auto box = [this](const char* name, int left, db::RecordSet& records, const char* field) {
    QLineEdit* b = controls::textBox(this, name, left, 2040, 1095, 285);
    b->setReadOnly(true);
    // An empty box when the record set has no current row.
    auto show = [b, &records, field] {
      b->setText(records.hasCurrent() ? QString::fromStdString(records.text(field)) : QString());
    };
    // Hooked to both moves and resets, so a requery or a new source also updates the box; the
    // listener ids are not kept.
    records.onCurrentChanged(show);
    records.onReset(show);
  };
  box("Text3", 120, data1_, "Presente");
  box("Text6", 2520, data2_, "Presente");
  box("Text7", 3720, data2_, "AssRif");
}

}  // namespace editors

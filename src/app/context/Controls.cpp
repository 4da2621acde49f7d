/*
 * Builds the job list's and editors' controls at design places given in twips, converted by
 * ui::twipsRect, and handles what is typed in a grid's cell editor. A grid is two widgets: a
 * raised caption label on top and the table view below it, sharing one design rectangle.
 * memorizzaEditorCella hands typed text to the model, and scaartaEditorCella and
 * scartaDigitatiInGriglia drop it, closing the open editor and then the records' pending edits.
 */
#include "app/context/Controls.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "app/db/RecordSet.h"
#include "app/ui/RecordSetModel.h"
#include "app/ui/WindowUtils.h"

namespace context::controls {

namespace {

// Pixel height of a grid's caption bar, taken from the grid's design height: a place 200 px high
// gives an 18 px bar over a 182 px table.
constexpr int kCaptionBarPx = 18;

}  // namespace

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(ui::twipsRect(left, top, width, height));
  return l;
}

void testoAllargatoASinistra(QLabel& label, const QString& text, const QRect& design) {
  label.setText(text);
  // The label grows only to the left: design x=100, width 80 and a hint of 120 give x=60, width
  // 120, so the right edge stays at 180.
  const int width = std::max(design.width(), label.sizeHint().width());
  label.setGeometry(design.x() + design.width() - width, design.y(), width, design.height());
}

QLineEdit* textBox(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setGeometry(ui::twipsRect(left, top, width, height));
  return box;
}

QPushButton* pictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture, int left, int top,
                           int width, int height) {
  return pictureButton(parent, name, parent->style()->standardIcon(picture), left, top, width, height);
}

QPushButton* pictureButton(QWidget* parent, const char* name, const QIcon& picture, int left, int top, int width,
                           int height) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  b->setGeometry(ui::twipsRect(left, top, width, height));
  b->setIcon(picture);
  // The icon is 6 px smaller than the button's shorter side: a 30×24 button gets an 18×18 icon.
  const int side = std::min(b->width(), b->height()) - 6;
  b->setIconSize(QSize(side, side));
  return b;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setGeometry(ui::twipsRect(left, top, width, height));
  return b;
}

QTableView* grid(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height) {
  const QRect place = ui::twipsRect(left, top, width, height);
  auto* bar = new QLabel(caption, parent);
  bar->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
  bar->setAlignment(Qt::AlignCenter);
  bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
  bar->setGeometry(place.x(), place.y(), place.width(), kCaptionBarPx);

  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setGeometry(place.x(), place.y() + kCaptionBarPx, place.width(), place.height() - kCaptionBarPx);
  view->verticalHeader()->setDefaultSectionSize(18);
  return view;
}

bool memorizzaEditorCella(QTableView* grid) {
  // A RecordSetModel commits its own pending cell text and reports refusals itself; any other
  // model gets the line editor's text through setData.
  if (auto* model = qobject_cast<ui::RecordSetModel*>(grid->model())) return model->memorizzaCella();
  const QModelIndex cell = grid->currentIndex();
  if (auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell))) {
    return grid->model()->setData(cell, editor->text(), Qt::EditRole);
  }
  // With no open editor there is nothing to hand over, so it counts as stored.
  return true;
}

void scartaEditorCella(QTableView* grid) {
  if (grid == nullptr) return;
  // A text the grid refused would otherwise open its editor again.
  if (auto* model = qobject_cast<ui::RecordSetModel*>(grid->model())) model->scartaRifiutati();
  const QModelIndex cell = grid->currentIndex();
  if (QWidget* editor = grid->indexWidget(cell)) {
    // Emitting closeEditor without a commitData first closes the editor and leaves its text out of
    // the model.
    emit grid->itemDelegateForIndex(cell)->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void scartaDigitatiInGriglia(QTableView* grid, db::RecordSet& records) {
  // Both layers are dropped: the text still in the open editor, and the edits already handed to
  // the records.
  scartaEditorCella(grid);
  records.cancelUpdate();
}

}  // namespace context::controls

#include "app/ui/EditorCellaGriglia.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/ui/FlexGrid.h"
#include "app/ui/WindowUtils.h"

namespace ui {

namespace {

// The box keeps every key it is given: none reaches the grid below it and
// moves its cell. Esc, Enter, Up and Down go to the editor's key handling.
class CellBox : public QLineEdit {
 public:
  CellBox(QWidget* parent, EditorCellaGriglia& editor) : QLineEdit(parent), editor_(editor) {}

 protected:
  // Tab and Shift+Tab (with Ctrl too) leave the cell for the window's next
  // control: the text goes into its cell first, so the cell shows it at once.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        editor_.esceConTab(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
        return true;
      }
    }
    return QLineEdit::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Escape:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Up:
      case Qt::Key_Down:
        editor_.tastoEditGriglia(event->key());
        break;
      default:
        QLineEdit::keyPressEvent(event);
        break;
    }
    event->accept();
  }

 private:
  EditorCellaGriglia& editor_;
};

}  // namespace

EditorCellaGriglia::EditorCellaGriglia(FlexGrid& grid, const QString& boxName)
    : QObject(&grid), grid_(grid), box_(new CellBox(grid.viewport(), *this)) {
  box_->setObjectName(boxName);
  box_->setFrame(false);
  QPalette yellow = box_->palette();
  yellow.setColor(QPalette::Base, QColor(255, 255, 192));
  box_->setPalette(yellow);
  box_->hide();
  connect(box_, &QLineEdit::textChanged, this, &EditorCellaGriglia::textChanged);
  connect(&grid, &FlexGrid::characterTyped, this, &EditorCellaGriglia::apriEditGriglia);
  connect(&grid, &FlexGrid::editKeyPressed, this, [this] { apriEditGriglia(0); });
  connect(&grid, &FlexGrid::doubleClicked, this, [this] { apriEditGriglia(0); });
  connect(&grid, &FlexGrid::pasteKeyPressed, this, &EditorCellaGriglia::incolla);
  connect(&grid, &FlexGrid::gotFocus, this, &EditorCellaGriglia::confermaEditCella);
  connect(&grid, &FlexGrid::leaveCell, this, [this] {
    if (!ritorno_ && !confermaEditCella()) ritorno_ = true;
  });
  // A refused text keeps its cell: the grid moves on when its cell is left,
  // and is taken back here.
  connect(&grid, &FlexGrid::enterCell, this, [this] {
    if (!ritorno_) return;
    if (grid_.row() != row_ || grid_.col() != col_) grid_.setCurrentCell(row_, col_);
    ritorno_ = false;
    box_->setGeometry(grid_.cellRect());
    box_->setFocus();
  });
}

void EditorCellaGriglia::apriEditGriglia(int code) {
  if (code == 0 || code == '\r') {
    apri(grid_.text(grid_.row(), grid_.col()));
  } else if (code == '\b' || code == 127) {
    apri(QString());
  } else if (code < 0 || code >= ' ') {
    apri(QString(QChar(char16_t(code))));
  }
}

void EditorCellaGriglia::incolla() {
  const std::optional<QString> copiato = primaCellaCopiata();
  if (copiato && apri(*copiato)) confermaEditCella();
}

bool EditorCellaGriglia::apri(const QString& text) {
  if (open_) {
    // What is being typed is never replaced by the cell's text: on its own
    // cell the box stays as it is, and elsewhere it is ended first (a text
    // the check refuses keeping it there).
    if ((grid_.row() == row_ && grid_.col() == col_) || !confermaEditCella()) {
      box_->setFocus();
      return false;
    }
  }
  if (!grid_.isEditable(grid_.row(), grid_.col())) return false;
  box_->setFont(grid_.font());
  box_->setText(text);
  box_->setCursorPosition(int(text.size()));
  if (grid_.fillStyle() == 0 && (grid_.rowSel() != grid_.row() || grid_.colSel() != grid_.col())) {
    grid_.setSelectionEnd(grid_.row(), grid_.col());
  }
  row_ = grid_.row();
  col_ = grid_.col();
  detto_.reset();
  box_->setGeometry(grid_.cellRect());
  open_ = true;
  box_->show();
  box_->raise();
  box_->setFocus();
  return true;
}

bool EditorCellaGriglia::confermaEditCella() {
  if (!open_) return true;
  if (controllando_) return false;
  QString testo = box_->text();
  const bool giaDetto = rifiutiNellaCella_ && detto_ == testo;
  if (controllo_ && !giaDetto) {
    // The box has the focus while the check's message shows, so that the
    // focus coming back to the grid does not check the text again.
    box_->setFocus();
    controllando_ = true;
    const std::optional<QString> accettato = controllo_(row_, col_, testo);
    controllando_ = false;
    if (!accettato) {
      detto_ = testo;
      return false;
    }
    testo = *accettato;
  }
  open_ = false;
  if (giaDetto && !grid_.isMarkedRefused(row_, col_)) primaDelRifiuto_[{row_, col_}] = grid_.text(row_, col_);
  if (!giaDetto) primaDelRifiuto_.erase({row_, col_});
  grid_.setText(row_, col_, testo);
  if (giaDetto) grid_.markRefused(row_, col_);
  // Hiding the focused box would hand the focus to whatever control comes next.
  if (box_->hasFocus()) grid_.setFocus();
  box_->hide();
  emit editEnded();
  return true;
}

void EditorCellaGriglia::annullaEdit() {
  const bool aperto = open_;
  open_ = false;
  ritorno_ = false;
  detto_.reset();
  if (const auto prima = primaDelRifiuto_.find({row_, col_}); aperto && prima != primaDelRifiuto_.end()) {
    if (grid_.isMarkedRefused(row_, col_)) grid_.setText(row_, col_, prima->second);
    primaDelRifiuto_.erase(prima);
  }
  if (box_->hasFocus()) grid_.setFocus();
  box_->hide();
  if (aperto) emit editEnded();
}

std::optional<QString> EditorCellaGriglia::primaDelRifiuto(int row, int col) const {
  if (!grid_.isMarkedRefused(row, col)) return std::nullopt;
  const auto prima = primaDelRifiuto_.find({row, col});
  return prima != primaDelRifiuto_.end() ? prima->second : grid_.text(row, col);
}

void EditorCellaGriglia::rimettiRifiuto(int row, int col, const QString& testo, const QString& prima) {
  grid_.setText(row, col, testo);
  grid_.markRefused(row, col);
  primaDelRifiuto_[{row, col}] = prima;
}

bool EditorCellaGriglia::rifiutoDetto() const { return open_ && detto_ == box_->text(); }

void EditorCellaGriglia::riapri(const QString& testo, bool detto) {
  if (apri(testo) && detto) detto_ = testo;
}

void EditorCellaGriglia::esceConTab(bool indietro) {
  if (!confermaEditCella()) return;
  QKeyEvent tab(QEvent::KeyPress, indietro ? Qt::Key_Backtab : Qt::Key_Tab,
                indietro ? Qt::ShiftModifier : Qt::NoModifier);
  QCoreApplication::sendEvent(&grid_, &tab);
}

void EditorCellaGriglia::tastoEditGriglia(int key) {
  switch (key) {
    case Qt::Key_Escape:
      annullaEdit();
      grid_.setFocus();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!confermaEditCella()) break;
      grid_.setFocus();
      break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      if (!confermaEditCella()) break;
      grid_.setFocus();
      const int target = grid_.row() + (key == Qt::Key_Up ? -1 : 1);
      if (target >= grid_.fixedRows() && target < grid_.rows()) grid_.setCurrentCell(target, grid_.col());
      break;
    }
    default:
      break;
  }
}

}  // namespace ui

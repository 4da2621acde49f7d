#pragma once

#include <QIcon>
#include <QRect>
#include <QString>
#include <QStyle>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace db {
class RecordSet;
}

// Controls of the job list and the editors, placed at their design place and
// size in twips (left, top, width, height) inside `parent`.
namespace context::controls {

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height);
// The label shows `text` at its design place (pixels); a text longer than the
// place widens it to the left, its right edge kept, so that it shows whole.
void testoAllargatoASinistra(QLabel& label, const QString& text, const QRect& design);
QLineEdit* textBox(QWidget* parent, const char* name, int left, int top, int width, int height);
// A button showing only a picture (a standard icon of the style, or one of ours).
QPushButton* pictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap picture, int left, int top,
                           int width, int height);
QPushButton* pictureButton(QWidget* parent, const char* name, const QIcon& picture, int left, int top, int width,
                           int height);
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height);
// A bound grid with its caption bar above the column headers, both within the given place.
QTableView* grid(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height);
// What is being typed in the grid's open cell editor becomes the cell's pending
// edit (the editor itself hands it over only when it loses the focus). False
// when the grid refused the text (it has said why and keeps it in the cell),
// or holds one it refused before, which it tells again (RecordSetModel::memorizzaCella).
bool memorizzaEditorCella(QTableView* grid);
// The grid's open cell editor closed with what is typed in it dropped: the
// user chose not to save it.
void scartaEditorCella(QTableView* grid);
// What is typed in a bound grid dropped, the user having chosen not to save
// it (a window's scartaSospesi): its open cell editor and its records' pending edits.
void scartaDigitatiInGriglia(QTableView* grid, db::RecordSet& records);

}  // namespace context::controls

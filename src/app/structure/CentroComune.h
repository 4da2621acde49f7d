#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>

#include "app/db/Value.h"
#include "app/job/Records.h"

class QCheckBox;
class QLabel;
class QWidget;

namespace ui {
class Dialogs;
}

// What the parts of the structure window share: the kinds of control they
// place (at their design place in twips), the text a number shows in a box,
// and a step whose failure is told.
namespace structure {

// The window's small face (7.5 points).
QFont testoPiccolo();

// A sunken panel with its caption centred.
QLabel* pannello(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height);

// A check box of the second row, as wide as its caption.
QCheckBox* casellaDiControllo(QWidget* parent, const char* name, const QString& caption, bool ticked, int left);

// A value as a box shows it ("2,5"; "" for none).
QString testoCasella(const db::Value& v);
QString testoCasella(double v);
QString testoCasella(std::int64_t v);
QString testoCasella(const job::Number& v);
QString testoCasella(const job::Whole& v);

// Runs one step of a sequence whose failing steps are skipped, each failure
// told in a box; true when the step ran whole.
bool passo(ui::Dialogs& dialogs, const std::function<void()>& lavoro);

}  // namespace structure

/*
 * Helpers shared by the parts of the structure window. One gives the small font, two build
 * labelled controls placed from twip coordinates, one set turns values into box text, and `passo`
 * runs a step. Every `testoCasella` overload ends in `db::boxText` on a `db::Value`. `passo`
 * catches only `std::exception`, reports it through the given dialogs, and returns false.
 * Exceptions of other types propagate.
 */
#include "app/structure/CentroComune.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <exception>

#include "app/context/Controls.h"
#include "app/db/NumberText.h"
#include "app/ui/Bindings.h"
#include "app/ui/WindowUtils.h"

namespace structure {

QFont testoPiccolo() {
  QFont font = QApplication::font();
  font.setPointSizeF(7.5);
  return font;
}

QLabel* pannello(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height) {
  QLabel* p = context::controls::label(parent, caption, left, top, width, height);
  p->setObjectName(name);
  p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  p->setAlignment(Qt::AlignCenter);
  return p;
}

QCheckBox* casellaDiControllo(QWidget* parent, const char* name, const QString& caption, bool ticked, int left) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setChecked(ticked);
  // The design's width, or the caption's where the font needs more.
  const QRect design = ui::twipsRect(left, 720, caption.size() * 105 + 300, 240);
  // The larger of the design width and the size hint's width is used, so the caption is not
  // clipped when the current font is wider than the design allows.
  box->setGeometry(design.x(), design.y(), std::max(design.width(), box->sizeHint().width()), design.height());
  return box;
}

QString testoCasella(const db::Value& v) { return QString::fromStdString(db::boxText(v)); }
QString testoCasella(double v) { return testoCasella(db::Value(v)); }
QString testoCasella(std::int64_t v) { return testoCasella(db::Value(v)); }
// `job::Number` and `job::Whole` are first turned into a `db::Value` by `job::valueOf`, so they
// format exactly as plain values do.
QString testoCasella(const job::Number& v) { return testoCasella(job::valueOf(v)); }
QString testoCasella(const job::Whole& v) { return testoCasella(job::valueOf(v)); }

// Returns true only when `lavoro` returns normally.
bool passo(ui::Dialogs& dialogs, const std::function<void()>& lavoro) {
  try {
    lavoro();
    return true;
  } catch (const std::exception& e) {
    ui::reportFailure(dialogs, e);
    return false;
  }
}

}  // namespace structure

// Every caption of the windows opened from the structure window shows whole:
// the window's title on its bar, and each label's and button's text at its place.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include "FinestreDelCentro.h"
#include "app/ui/WindowUtils.h"

namespace {

class Didascalie : public finestretest::FinestreDelCentro {
 protected:
  // The desktop shows the program's name after each title.
  Didascalie() { QApplication::setApplicationDisplayName(QStringLiteral("Brelvox")); }
  ~Didascalie() override { QApplication::setApplicationDisplayName(QString()); }

  static void interi(QWidget& finestra) {
    EXPECT_GE(finestra.width(), ui::larghezzaTitolo(finestra.windowTitle())) << finestra.windowTitle().toStdString();
    for (QWidget* w : finestra.findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      QString testo;
      int serve = 0;
      if (auto* l = qobject_cast<QLabel*>(w); l != nullptr && !l->wordWrap() && l->pixmap().isNull()) {
        testo = l->text();
        serve = l->fontMetrics().horizontalAdvance(testo) + 2 * l->margin() + 2 * l->frameWidth();
      }
      if (auto* b = qobject_cast<QAbstractButton*>(w); b != nullptr && b->icon().isNull()) {
        testo = b->text();
        serve = b->fontMetrics().horizontalAdvance(QString(testo).remove(QLatin1Char('&'))) + 4;
      }
      if (testo.isEmpty() || testo.contains(QLatin1Char('\n'))) continue;
      EXPECT_LE(serve, w->width()) << w->objectName().toStdString() << " \"" << testo.toStdString() << "\"";
    }
  }
};

TEST_F(Didascalie, EveryCaptionShowsWhole) {
  for (const Comando& c : comandi()) {
    SCOPED_TRACE(c.voce);
    interi(apriCon(c));
  }
}

}  // namespace

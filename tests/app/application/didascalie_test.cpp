// Every caption of the windows opened from the structure window shows whole:
// the window's title on its bar, and each label's and button's text at its place.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <functional>

#include "app/editors/CoordPil.h"
#include "app/editors/FrmPil.h"
#include "app/editors/SelPil.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/frames/frmTelaio.h"
#include "app/ui/WindowUtils.h"
#include "support/qt/ModelFixture.h"

namespace {

class Didascalie : public modeltest::ModelTest {
 protected:
  Didascalie() {
    QApplication::setApplicationDisplayName(QStringLiteral("Brelvox"));  // the desktop shows it after each title
    apri(jobOf("Scuola", 2, 3, 2));
    centro().showInFront();
  }
  ~Didascalie() override { QApplication::setApplicationDisplayName(QString()); }
  void comando(const char* name) { centro().findChild<QAction*>(QString::fromLatin1(name))->trigger(); }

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
  const struct {
    const char* comando;
    std::function<QWidget&()> finestra;
  } casi[] = {
      {"MnuPilastri", [this]() -> QWidget& { return context.windows().get<editors::FrmPil>(); }},
      {"MnuTravi", [this]() -> QWidget& { return context.windows().get<editors::frmTrave>(); }},
      {"mnuSezioniTipo", [this]() -> QWidget& { return context.windows().get<editors::SezTipo>(); }},
      {"mnuModifCoordPil", [this]() -> QWidget& { return context.windows().get<editors::CoordPil>(); }},
      {"mnuCacellaPilastri", [this]() -> QWidget& { return context.windows().get<editors::SelPil>(); }},
      {"MnuPiani", [this]() -> QWidget& { return piani(); }},
      {"MnuTelai", [this]() -> QWidget& { return context.windows().get<frames::frmTelaio>(); }},
      {"MnuRisult", [this]() -> QWidget& { return context.windows().get<enginewindow::FormQuenzar>(); }},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.comando);
    if (std::string(c.comando) == "mnuCacellaPilastri") dialogs.expectInfo("Cliccare sui Pilastri da Eliminare");
    if (std::string(c.comando) == "mnuModifCoordPil") {
      dialogs.expectInfo("Cliccare sul pilastro per modificare le coordinate BarX e BarY");
    }
    comando(c.comando);
    dialogs.verifyAllUsed();
    interi(c.finestra());
  }
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <sqlite3.h>
#include <string>

#include "model/AppContext.h"
#include "model/GestCantiere.h"
#include "structure/Centro.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/ScriptedDialogs.h"
#include "ui/DrawingSurface.h"

namespace structuretest {

inline const QString kScritturaFallita = QStringLiteral("Errore nella scrittura del database: operazione annullata.");

// Scripted dialogs that also run `onPrompt` when a box shows (to see what is on screen then).
class Dialogs : public testsupport::ScriptedDialogs {
 public:
  std::function<void()> onPrompt;

 protected:
  bool message(ui::PromptKind kind, const QString& text, const QString& title, ui::Icon icon) override {
    if (onPrompt) onPrompt();
    return ScriptedDialogs::message(kind, text, title, icon);
  }
};

// A data folder and database of the test's own, scripted dialogs, the
// application context with the structure window wired as the application does.
class CentroTest : public testing::Test {
 protected:
  CentroTest() { context.wireStructureWindow<structure::Centro>(); }

  db::Database& db() { return tdb.db(); }
  structure::Centro& centro() { return context.windows().get<structure::Centro>(); }
  model::GestCantiere& lista() { return context.windows().get<model::GestCantiere>(); }

  std::int64_t job(const std::string& name, int storeys = 3, int nX = 2, int nY = 2) {
    return testsupport::JobBuilder(db()).name(name).storeys(storeys).grid(nX, nY).build();
  }
  // Opens the job from the job list, as the user does.
  void apri(std::int64_t job) {
    lista().aggiornaArchivio();
    ASSERT_TRUE(lista().archive().gotoKey(job));
    lista().apriCantiere();
    ASSERT_TRUE(context.openJob());
  }

  // A control of the structure window by its name; fails the test when missing.
  template <class T = QWidget>
  T* control(const char* name) {
    T* found = centro().findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(nullptr, found) << name;
    return found;
  }
  QString label(const char* name) { return control<QLabel>(name)->text(); }
  QAction* item(const char* name) { return control<QAction>(name); }

  // A trigger that makes a write fail: refuse("BEFORE UPDATE ON Trave").
  void refuse(const std::string& when) {
    const std::string sql = "CREATE TRIGGER rifiuta " + when + " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END";
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db().handle(), sql.c_str(), nullptr, nullptr, nullptr)) << sql;
  }

  // The pointer on the drawing at a world point.
  void mouse(QEvent::Type type, QPointF world, Qt::MouseButton button = Qt::LeftButton) {
    ui::DrawingSurface& s = centro().drawingSurface();
    const QPointF at = s.toPixel(world);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, at, s.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&s, &event);
  }
  void clickAt(QPointF world) {
    mouse(QEvent::MouseButtonPress, world);
    mouse(QEvent::MouseButtonRelease, world);
  }
  void hoverAt(QPointF world) { mouse(QEvent::MouseMove, world); }

  testsupport::TempDatabase tdb;
  Dialogs dialogs;
  model::AppContext context{tdb.db(), dialogs, tdb.paths()};
};

}  // namespace structuretest

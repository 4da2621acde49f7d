#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <cstdint>
#include <sqlite3.h>
#include <string>

#include "legacy/Installa.h"
#include "model/AppContext.h"
#include "model/GestCantiere.h"
#include "structure/Centro.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/ScriptedDialogs.h"

namespace legacytest {

inline const QString kScritturaFallita = QStringLiteral("Errore nella scrittura del database: operazione annullata.");

// A data folder and database of the test's own, scripted dialogs, and the
// application context wired as the application wires it, legacy hooks included.
class LegacyTest : public testing::Test {
 protected:
  LegacyTest() {
    context.wireStructureWindow<structure::Centro>();
    legacy::installa(context);
  }

  db::Database& db() { return tdb.db(); }
  structure::Centro& centro() { return context.windows().get<structure::Centro>(); }
  model::GestCantiere& lista() { return context.windows().get<model::GestCantiere>(); }

  std::int64_t job(const std::string& name, int storeys = 1, int nX = 2, int nY = 2) {
    return testsupport::JobBuilder(db()).name(name).storeys(storeys).grid(nX, nY).build();
  }
  // Opens the job from the job list, as the user does.
  void apri(std::int64_t job) {
    lista().aggiornaArchivio();
    ASSERT_TRUE(lista().archive().gotoKey(job));
    lista().apriCantiere();
    ASSERT_TRUE(context.openJob());
  }

  // A control of a window by its name; fails the test when missing.
  template <class T = QWidget>
  T* control(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(nullptr, found) << name;
    return found;
  }
  template <class T = QWidget>
  T* control(const char* name) {
    return control<T>(centro(), name);
  }

  // A trigger that makes a write fail: refuse("BEFORE UPDATE ON Trave").
  void refuse(const std::string& when) {
    const std::string sql = "CREATE TRIGGER rifiuta " + when + " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END";
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db().handle(), sql.c_str(), nullptr, nullptr, nullptr)) << sql;
  }

  testsupport::TempDatabase tdb;
  testsupport::ScriptedDialogs dialogs;
  model::AppContext context{tdb.db(), dialogs, tdb.paths()};
};

}  // namespace legacytest

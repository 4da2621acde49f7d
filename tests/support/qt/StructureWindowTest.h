#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/application/Collegamento.h"
#include "app/application/GestCantiere.h"
#include "app/context/AppContext.h"
#include "app/structure/Centro.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"
#include "support/qt/AttesaBloccoProva.h"
#include "support/qt/ScriptedDialogs.h"
#include "support/qt/ScrittureRifiutate.h"

namespace testsupport {

// A data folder and database of the test's own, scripted dialogs, and the
// application context with the windows wired as the application wires them
// (the database's lock waits tied to the event loop, shorter).
template <class Dialogs = ScriptedDialogs>
class StructureWindowTest : public testing::Test {
 protected:
  StructureWindowTest() {
    legaAttesaBloccoProva(tdb.db());
    application::collegaFinestre(context);
  }

  db::Database& db() { return tdb.db(); }
  structure::Centro& centro() { return context.windows().template get<structure::Centro>(); }
  application::GestCantiere& lista() { return context.windows().template get<application::GestCantiere>(); }

  std::int64_t jobOf(const std::string& name, int storeys, int nX, int nY) {
    return JobBuilder(db()).name(name).storeys(storeys).grid(nX, nY).build();
  }
  // Opens the job from the job list, as the user does.
  void apri(std::int64_t job) {
    lista().aggiornaArchivio();
    ASSERT_TRUE(lista().archive().gotoKey(job));
    lista().apriCantiere();
    ASSERT_TRUE(context.openJob());
  }
  void refuse(const std::string& when) { testsupport::refuse(db(), when); }

  TempDatabase tdb;
  Dialogs dialogs;
  context::AppContext context{tdb.db(), dialogs, tdb.paths()};
};

}  // namespace testsupport

// The start-up hold on the data folder: a second program on it is told so and stops.
#include <gtest/gtest.h>

#include <sstream>

#include "app/application/BloccoCartella.h"
#include "support/CartellaProva.h"
#include "support/db/TempDatabase.h"
#include "support/qt/ScriptedDialogs.h"

namespace {

TEST(BloccoCartella, ASecondProgramIsToldTheFolderIsInUseAndOpensNothing) {
  testsupport::CartellaProva base;
  const db::AppPaths paths(base.percorso() / "dati");
  std::ostringstream errori;

  testsupport::ScriptedDialogs nessunMessaggio;
  const std::optional<db::FolderLock> primo = application::bloccaCartellaDati(paths, nessunMessaggio, errori);
  ASSERT_TRUE(primo);
  EXPECT_EQ("", errori.str());

  const std::string cartella = (base.percorso() / "dati").string();
  testsupport::ScriptedDialogs dialogs;
  dialogs.expectInfo(QStringLiteral("Brelvox è già aperto sulla cartella dei dati ") +
                     QString::fromStdString(cartella) + QStringLiteral("."));
  EXPECT_FALSE(application::bloccaCartellaDati(paths, dialogs, errori));
  EXPECT_EQ("brelvox: cartella dei dati già in uso da un altro Brelvox: " + cartella + "\n", errori.str());
  EXPECT_FALSE(std::filesystem::exists(base.percorso() / "dati" / "Dati.db"));
}

}  // namespace

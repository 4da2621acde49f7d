// What a start says, in its box and on standard error: one text for one
// cause, whichever file or read meets it.
#include <gtest/gtest.h>

#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app/application/AperturaDatabase.h"
#include "app/application/BloccoCartella.h"
#include "support/CartellaProva.h"
#include "support/SenzaPrivilegi.h"
#include "support/db/LetturaGuasta.h"
#include "support/qt/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;

// Dialogs that record every box, expected or not.
class BoxDetti : public testsupport::ScriptedDialogs {
 public:
  QStringList testi;

 protected:
  bool message(ui::PromptKind, const QString& text, const QString&, ui::Icon) override {
    testi.append(text);
    return true;
  }
};

// The start on `paths`, as the program makes it: its boxes, its standard
// error, and whether it goes on.
struct Detto {
  QStringList box;
  std::string errori;
  bool avviato = false;
};
Detto avvia(const db::AppPaths& paths) {
  BoxDetti dialogs;
  Detto detto;
  std::ostringstream errori;
  if (const std::optional<db::FolderLock> lock = application::bloccaCartellaDati(paths, dialogs, errori))
    detto.avviato = application::apriDatabase(paths, *lock, dialogs, errori) != nullptr;
  detto.errori = errori.str();
  detto.box = dialogs.testi;
  return detto;
}

// Standard error's line of the box `box`: one text, the box's a sentence of its own.
std::string riga(const QString& box) {
  std::string testo = box.toStdString();
  testo.front() = char(std::tolower(static_cast<unsigned char>(testo.front())));
  return "brelvox: " + testo + "\n";
}

QString apertoInSolaLettura(const fs::path& database, const char* perche) {
  return QString::fromStdString("Il database " + database.string() + " è aperto in sola lettura: " + perche +
                                ". Le modifiche non potranno essere salvate.");
}
QString nonAperto(const fs::path& file, const char* perche) {
  return QString::fromStdString("Impossibile aprire o creare il database " + file.string() + ": " + perche);
}

// Where a case runs: in a process bound by file modes, or in a mount
// namespace of its own, where the data folder is mounted read-only.
enum class Dove { SenzaPrivilegi, DiscoInSolaLettura };

TEST(ParoleDellAvvio, OgniCausaHaUnTestoNelBoxESuErroriParolaPerParola) {
  using Percorso = const fs::path&;
  static constexpr auto creaDatabase = [](Percorso home) { db::Database::open(home / "Dati.db").reset(); };
  const struct {
    const char* nome;
    Dove dove;
    std::function<void(Percorso)> prepara;  // given the data folder, made
    std::function<QString(Percorso)> box;   // given the data folder
    bool avviato;
  } casi[] = {
      {"Dati.db di sola lettura", Dove::SenzaPrivilegi,
       [&](Percorso home) {
         creaDatabase(home);
         fs::permissions(home / "Dati.db", fs::perms::owner_read);
       },
       [](Percorso home) { return apertoInSolaLettura(home / "Dati.db", "il file è di sola lettura"); }, true},
      {"cartella 0500", Dove::SenzaPrivilegi,
       [&](Percorso home) {
         creaDatabase(home);
         fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
       },
       [](Percorso home) {
         return apertoInSolaLettura(home / "Dati.db", "la cartella che lo contiene è di sola lettura");
       },
       true},
      {"disco in sola lettura", Dove::DiscoInSolaLettura, creaDatabase,
       [](Percorso home) { return apertoInSolaLettura(home / "Dati.db", "il disco è montato in sola lettura"); },
       true},
      {"disco in sola lettura senza database", Dove::DiscoInSolaLettura, [](Percorso) {},
       [](Percorso home) { return nonAperto(home / "Dati.db", "il disco è montato in sola lettura"); }, false},
      // The same refusal of the system, on the lock file and on the folder above.
      {"file di blocco inaccessibile", Dove::SenzaPrivilegi,
       [](Percorso home) {
         creaDatabase(home);
         std::ofstream(home / "brelvox.lock").close();
         fs::permissions(home / "brelvox.lock", fs::perms::none);
       },
       [](Percorso home) {
         return QString::fromStdString("Impossibile bloccare la cartella dei dati con il file " +
                                       (home / "brelvox.lock").string() + ": accesso negato");
       },
       false},
      {"cartella dei dati irraggiungibile", Dove::SenzaPrivilegi,
       [](Percorso home) { fs::permissions(home.parent_path(), fs::perms::owner_write); },
       [](Percorso home) {
         return QString::fromStdString("Impossibile bloccare la cartella dei dati con il file " +
                                       (home / "brelvox.lock").string() +
                                       ": la cartella dei dati non si può usare: " + home.string() +
                                       ": accesso negato");
       },
       false},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    testsupport::CartellaProva cartella;
    const fs::path home = cartella.percorso() / "sopra" / "home";
    fs::create_directories(home);
    caso.prepara(home);
    const auto prova = [&] {
      if (caso.dove == Dove::DiscoInSolaLettura) {
        ASSERT_TRUE(testsupport::montaSuSeStessa(home)) << std::strerror(errno);
        ASSERT_TRUE(testsupport::rimontaInSolaLettura(home)) << std::strerror(errno);
      }
      const QString box = caso.box(home);
      const Detto detto = avvia(db::AppPaths(home));
      EXPECT_EQ(detto.box, QStringList{box});
      EXPECT_EQ(detto.errori, riga(box));
      EXPECT_EQ(detto.avviato, caso.avviato);
    };
    std::string perche;
    const testsupport::EsitoSenzaPrivilegi esito = caso.dove == Dove::SenzaPrivilegi
                                                       ? testsupport::eseguiSenzaPrivilegi(prova)
                                                       : testsupport::eseguiInSpazioDeiMount(prova, &perche);
    fs::permissions(home.parent_path(), fs::perms::owner_all);
    fs::permissions(home, fs::perms::owner_all);
    if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) {
      std::cout << "[ SKIPPED  ] " << caso.nome << ": no such process here " << perche << '\n';
      continue;
    }
    EXPECT_EQ(esito, testsupport::EsitoSenzaPrivilegi::Riuscito);
  }
}

// A disk's I/O error is said as one, whichever of the start's reads of
// Dati.db meets it: never as a damaged file.
TEST(ParoleDellAvvio, UnErroreDiLetturaEDettoTaleQualunqueLetturaColpisca) {
  testsupport::CartellaProva cartella;
  const db::AppPaths paths(cartella.percorso());
  db::Database::open(paths.database()).reset();
  const QString box = nonAperto(paths.database(), "errore di lettura o scrittura sul disco");
  int letture = 0;
  {
    const testsupport::LetturaGuasta nessuna(0);
    ASSERT_TRUE(avvia(paths).avviato);
    letture = nessuna.letture();
  }
  ASSERT_GT(letture, 2);
  int fermati = 0;
  for (int guasta = 1; guasta <= letture; ++guasta) {
    SCOPED_TRACE("lettura " + std::to_string(guasta) + " di " + std::to_string(letture));
    Detto detto;
    {
      const testsupport::LetturaGuasta guasto(guasta);
      detto = avvia(paths);
    }
    // A read the start can do without (the stamp's digest) leaves it going on, saying nothing.
    if (detto.avviato && detto.box.isEmpty()) continue;
    ++fermati;
    EXPECT_FALSE(detto.avviato);
    EXPECT_EQ(detto.box, QStringList{box});
    EXPECT_EQ(detto.errori, riga(box));
  }
  EXPECT_GT(fermati, letture / 2);
}

}  // namespace

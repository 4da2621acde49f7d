#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "support/db/AltroProgramma.h"
#include "support/db/DiscoPieno.h"
#include "support/db/TempDatabase.h"
#include "support/qt/ScrittureRifiutate.h"

namespace testsupport {

// What makes a save fail, for as long as it lasts, and what the window says.
struct Guasto {
  const char* nome;
  QString avviso;  // the box of a failed save whose typed values are kept
  std::function<void()> inizia, finisce;
  QString lettura = {};  // the box of a read that fails too, if any
};

// The three faults of a save that are no fault of the value, on the test's
// database: another program holding it past the wait, a full disk, the data
// folder moved. A fault begun is ended by the test, or at the latest when
// this object goes.
class GuastiSalvataggio {
 public:
  explicit GuastiSalvataggio(TempDatabase& tdb) {
    const std::filesystem::path cartella = tdb.folder();
    const std::filesystem::path altrove = cartella.string() + "-altrove";
    guasti_ = {
        {"another program's lock", digitatiConservati(tdb.db(), "il database è in uso da un altro programma"),
         [this, &tdb] { blocco_.emplace(tdb.paths().database()); }, [this] { blocco_.reset(); },
         letturaInUso(tdb.db())},
        {"a full disk", digitatiConservati(tdb.db(), "disco pieno"), [this] { disco_.emplace(); },
         [this] { disco_.reset(); }},
        {"the folder moved", digitatiConservatiCartellaSpostata(tdb.db()),
         [cartella, altrove] { std::filesystem::rename(cartella, altrove); },
         [cartella, altrove] { std::filesystem::rename(altrove, cartella); }},
    };
  }
  GuastiSalvataggio(const GuastiSalvataggio&) = delete;
  GuastiSalvataggio& operator=(const GuastiSalvataggio&) = delete;

  const std::vector<Guasto>& tutti() const { return guasti_; }

 private:
  std::optional<LockOfAnotherProgram> blocco_;
  std::optional<DiscoPieno> disco_;
  std::vector<Guasto> guasti_;
};

}  // namespace testsupport

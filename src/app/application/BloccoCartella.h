#pragma once

#include <optional>
#include <ostream>

#include "app/db/AppPaths.h"
#include "app/db/FolderLock.h"
#include "app/ui/Dialogs.h"

namespace application {

// The start-up hold on the data folder, taken before anything in it is opened
// or written: two programs on one folder would overwrite each other's engine
// files and edits. When another program holds it the user is told
// "cartella dei dati già in uso da un altro Brelvox: " + folder; when the
// folder cannot be made or walked, or the lock file cannot serve (a link,
// not a regular file, another user's, another's open to others, cannot be
// opened or locked)
// "impossibile bloccare la cartella dei dati con il file " + lock file + ": "
// + reason. Either way in a box and on `errori` alike (ui::diciConBox), and
// nullopt is returned: the program then ends with exit status 1, nothing
// else opened. Nothing is thrown.
std::optional<db::FolderLock> bloccaCartellaDati(const db::AppPaths& paths, ui::Dialogs& dialogs,
                                                 std::ostream& errori);

}  // namespace application

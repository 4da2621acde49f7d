#pragma once

#include <memory>
#include <ostream>

#include "app/db/AppPaths.h"
#include "app/db/Database.h"
#include "app/db/FolderLock.h"
#include "app/ui/Dialogs.h"

namespace application {

// The start-up opening of the data folder's Dati.db (created with its schema
// when missing or empty). When the folder or the database cannot be used (a
// damaged file, a schema that is not ours, another version, a lock held too
// long by another program, a journal beside it that is a FIFO) the user is
// told "impossibile aprire o creare il database " + the file at fault
// (Dati.db or the file beside it) + ": " + the reason, in a box and on
// `errori` alike (ui::diciConBox), the file is left as it was and nullptr is
// returned: the program then ends with exit status 1. A database that can
// only be read is opened after one box saying so, and its line on `errori`
// ("Il database <path> è aperto in sola lettura: <reason>. Le modifiche non
// potranno essere salvate."); every later
// save then reports that reason; so is the database of a folder `lock` does
// not hold (one nobody can write in): no write ever begins without the lock.
// The database's waits for another program's lock are then tied to the event
// loop (ui::legaAttesaBloccoAgliEventi).
std::unique_ptr<db::Database> apriDatabase(const db::AppPaths& paths, const db::FolderLock& lock, ui::Dialogs& dialogs,
                                           std::ostream& errori);

}  // namespace application

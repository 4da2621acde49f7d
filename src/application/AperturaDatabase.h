#pragma once

#include <memory>
#include <ostream>

#include "db/AppPaths.h"
#include "db/Database.h"
#include "ui/Dialogs.h"

namespace application {

// The start-up opening of the data folder's Dati.db (created with its schema
// when missing or empty). When the folder or the database cannot be used (a
// damaged file, a schema that is not ours, another version) the user sees
// "Impossibile aprire o creare il database " + path, the reason goes to
// `errori` as "brelvox: <reason>", the file is left as it was and nullptr is
// returned: the program then ends with exit status 1.
std::unique_ptr<db::Database> apriDatabase(const db::AppPaths& paths, ui::Dialogs& dialogs, std::ostream& errori);

}  // namespace application

#include "app/application/AperturaDatabase.h"

#include <QString>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <new>
#include <string>

#include "app/ui/AttesaBlocco.h"
#include "app/ui/RigaErrori.h"
#include "base/ErroreFile.h"

namespace application {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::unique_ptr<db::Database> apriDatabase(const db::AppPaths& paths, const db::FolderLock& lock, ui::Dialogs& dialogs,
                                           std::ostream& errori) {
  std::filesystem::path file;
  std::unique_ptr<db::Database> database;
  std::string reason;
  try {
    file = paths.database();  // creates the data folder
    // Without a lock, in a folder nobody can write in, nothing is written.
    database = db::Database::open(file, lock.holds() ? db::Database::Access::ReadWrite : db::Database::Access::ReadOnly);
  } catch (const db::Error& refusal) {
    reason = db::reasonText(refusal.status());
    // The file at fault: a journal beside the database, say, rather than the database.
    if (!refusal.status().file.empty()) file = refusal.status().file;
  } catch (const base::ErroreFile& folderError) {
    // Without a data folder there is no database path: name what could not be made.
    file = folderError.file;
    reason = "la cartella dei dati non si può creare: " + folderError.motivo;
  } catch (const std::bad_alloc&) {
    reason = base::motivoDiSistema(ENOMEM);
  } catch (const std::exception&) {
    // Nothing to say beyond the file: what it holds is no text for the user.
  }
  if (!database) {
    ui::diciConBox(dialogs,
                   ui::fraseDelBox("impossibile aprire o creare il database " + base::testoPercorso(file) +
                                   (reason.empty() ? std::string() : ": " + reason)),
                   errori);
    return nullptr;
  }
  ui::legaAttesaBloccoAgliEventi(*database);
  if (const std::optional<db::Reason> readOnly = database->readOnly()) {
    db::Status why = db::Status::failure(*readOnly, {}, file.string());
    ui::diciConBox(dialogs,
                   QStringLiteral("Il database ") + q(base::testoPercorso(file)) +
                       QStringLiteral(" è aperto in sola lettura: ") + q(db::reasonText(why)) +
                       QStringLiteral(". Le modifiche non potranno essere salvate."),
                   errori);
  }
  return database;
}

}  // namespace application

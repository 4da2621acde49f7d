#include "app/application/AperturaDatabase.h"

#include <QString>
#include <exception>
#include <filesystem>

#include "app/ui/AttesaBlocco.h"

namespace application {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::unique_ptr<db::Database> apriDatabase(const db::AppPaths& paths, ui::Dialogs& dialogs, std::ostream& errori) {
  std::filesystem::path file;
  std::unique_ptr<db::Database> database;
  try {
    file = paths.database();  // creates the data folder
    database = db::Database::open(file);
  } catch (const std::exception& e) {
    std::string reason;
    if (const auto* refusal = dynamic_cast<const db::Error*>(&e)) {
      reason = db::reasonText(refusal->status());
      // The file at fault: a journal beside the database, say, rather than the database.
      if (!refusal->status().file.empty()) file = refusal->status().file;
    }
    // Without a data folder there is no database path: name what could not be made.
    if (const auto* folderError = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
      file = folderError->path1();
      reason = "la cartella dei dati non si può creare (" + folderError->code().message() + ")";
      // Said as the box says it: the library's own text repeats the reason.
      errori << "brelvox: " << folderError->path1().string() << ": " << reason << '\n';
    } else {
      errori << "brelvox: " << e.what() << '\n';
    }
    dialogs.info(QStringLiteral("Impossibile aprire o creare il database ") + q(file.string()) +
                 (reason.empty() ? QString() : QStringLiteral(": ") + q(reason)));
    return nullptr;
  }
  ui::legaAttesaBloccoAgliEventi(*database);
  if (const std::optional<db::Reason> readOnly = database->readOnly()) {
    db::Status why = db::Status::failure(*readOnly, {}, file.string());
    dialogs.info(QStringLiteral("Il database ") + q(file.string()) + QStringLiteral(" è aperto in sola lettura: ") +
                 q(db::reasonText(why)) + QStringLiteral(". Le modifiche non potranno essere salvate."));
  }
  return database;
}

}  // namespace application

/*
 * Turns why a database could not be used into short Italian texts a user can act on, and maps
 * system error numbers to those reasons. reasonText(Reason) gives the fixed words for each reason.
 * reasonText(Status) first prefers the status's own words, then falls back to its reason's words.
 * reasonOfSystemError is also used there to decide whether a system error already has words of its
 * own.
 */
#include "app/db/Status.h"

#include <cerrno>

#include "base/ErroreFile.h"

namespace db {

std::string reasonText(Reason reason) {
  switch (reason) {
    case Reason::Unknown: return {};
    case Reason::ReadOnlyFile: return "il file è di sola lettura";
    case Reason::ReadOnlyFolder: return "la cartella che lo contiene è di sola lettura";
    case Reason::ReadOnlyMount: return base::motivoDiSistema(EROFS);
    case Reason::Moved: return std::string(kDatabaseSpostato) + ": riavviare il programma";
    case Reason::Busy: return "il database è in uso da un altro programma";
    case Reason::Damaged: return "il file è danneggiato";
    case Reason::NotADatabase: return "il file non è un database di Brelvox";
    case Reason::NewerVersion: return "il database è di una versione più recente del programma";
    case Reason::UnknownSchema: return "schema non riconosciuto";
    case Reason::JobGone: return "il cantiere non esiste più nel database";
    case Reason::RowGone: return "i dati modificati non esistono più nel database";
    case Reason::NoCurrentRow: return "nessun record corrente";
    case Reason::DiskFull: return base::motivoDiSistema(ENOSPC);
    case Reason::FileTooLarge: return base::motivoDiSistema(EFBIG);
    case Reason::AccessDenied: return base::motivoDiSistema(EACCES);
    case Reason::CannotOpen: return "il file non si può aprire";
    case Reason::DiskError: return base::motivoDiSistema(EIO);
    case Reason::NotARegularFile: return std::string("il file ") + base::kNonFileRegolare;
    case Reason::SymbolicLink: return "il file è un collegamento simbolico";
    case Reason::Interrupted: return "l'operazione è durata troppo ed è stata interrotta";
    case Reason::HardLink: return "il file ha altri nomi (collegamenti fisici)";
    case Reason::OtherOwner: return base::kFileDiAltroUtente;
    case Reason::BrokenLink: return "il collegamento non porta a nessun file";
    case Reason::OpenDescriptor:
      return "il database non può essere un descrittore aperto: indicare la cartella dei dati";
    case Reason::InadmissibleValue: return "dato non ammissibile nel database";
    case Reason::ChangedElsewhere: return "i dati sono stati modificati da un'altra finestra";
  }
  // Reached only for a value outside the listed members, since every listed case returns.
  return {};
}

std::string reasonText(const Status& status) {
  // Only a write failure's why replaces the reason's words; a refused value's why is not taken
  // here.
  if (status.writeFailure() && !status.why.empty()) return status.why;
  // These name what is at fault in their message.
  const bool named = status.reason == Reason::UnknownSchema || status.reason == Reason::BrokenLink ||
                     status.reason == Reason::InadmissibleValue || status.reason == Reason::ChangedElsewhere;
  if (named && !status.message.empty()) return status.message;
  // A reason that says only what failed is followed by the system's cause.
  const bool onlyWhat = status.reason == Reason::CannotOpen || status.reason == Reason::Unknown;
  // The system's cause is added only for CannotOpen or Unknown with an error number that has no
  // reason of its own. For example, CannotOpen with EACCES maps to AccessDenied and gives just "il
  // file non si può aprire", while CannotOpen with EMFILE maps to nothing and gets the system's
  // cause appended.
  if (!onlyWhat || status.systemError == 0 || reasonOfSystemError(status.systemError, Reason::Unknown) != Reason::Unknown)
    return reasonText(status.reason);
  const std::string what = reasonText(status.reason);
  // For Reason::Unknown the reason's text is empty, so only the system's cause is given, with no
  // leading ": ".
  return (what.empty() ? std::string() : what + ": ") + base::motivoDiSistema(status.systemError);
}

Reason reasonOfSystemError(int error, Reason otherwise) {
  switch (error) {
    case EACCES:
    case EPERM: return Reason::AccessDenied;
    case ELOOP: return Reason::SymbolicLink;  // opened without following a link
    case EISDIR: return Reason::NotARegularFile;
    case ENOSPC:
    // A quota exhausted is told to the user as a full disk, in the same words as ENOSPC.
    case EDQUOT: return Reason::DiskFull;
    case EFBIG: return Reason::FileTooLarge;
    case EROFS: return Reason::ReadOnlyMount;
    case EIO: return Reason::DiskError;
    default: return otherwise;
  }
}

}  // namespace db

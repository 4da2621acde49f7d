#include "app/db/Status.h"

namespace db {

std::string reasonText(const Status& status) {
  switch (status.reason) {
    case Reason::Unknown: return {};
    case Reason::ReadOnlyFile: return "il file è di sola lettura";
    case Reason::ReadOnlyFolder: return "la cartella che lo contiene è di sola lettura";
    case Reason::Busy: return "il database è in uso da un altro programma";
    case Reason::Damaged: return "il file è danneggiato";
    case Reason::NotADatabase: return "il file non è un database di Brelvox";
    case Reason::UnknownSchema: return status.message;
    case Reason::JobGone: return "il cantiere non esiste più nel database";
    case Reason::RowGone: return "i dati modificati non esistono più nel database";
    case Reason::NoCurrentRow: return "nessun record corrente";
    case Reason::DiskFull: return "il disco è pieno";
    case Reason::AccessDenied: return "accesso al file negato";
    case Reason::CannotOpen: return "il file non si può aprire";
    case Reason::DiskError: return "errore di lettura o scrittura sul disco";
  }
  return {};
}

}  // namespace db

/*
 * Turns error numbers and file failures into the program's Italian reasons and sentences.
 * motivoDiSistema maps known errno values to fixed words and otherwise falls back to the standard
 * library's message. erroreDiSistema and erroreNonRegolare wrap that reason in an ErroreFile, and
 * fraseErroreFile builds the one "Impossibile leggere/scrivere il file" sentence from it.
 */
#include "base/ErroreFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "base/TestoMostrabile.h"

namespace base {

namespace {

// The words of the errors a file, a folder or the memory can meet.
const char* motivoItaliano(int numeroErrore) {
  // Numbers the user would read as one cause share one text (EACCES and EPERM, ENOSPC and EDQUOT,
  // EMFILE and ENFILE); any other number gives nullptr.
  switch (numeroErrore) {
    case 0: return "errore di scrittura";
    case EACCES:
    case EPERM: return "accesso negato";
    case ENOENT: return "file o cartella inesistente";
    case EIO: return "errore di lettura o scrittura sul disco";
    case ENOSPC:
    case EDQUOT: return "disco pieno";
    case EFBIG: return "file troppo grande";
    case ENOMEM: return "memoria esaurita";
    case EROFS: return "il disco è montato in sola lettura";
    case EISDIR: return "è una cartella";
    case ENOTDIR: return "non è una cartella";
    case ELOOP: return "troppi collegamenti simbolici in sequenza";
    case ENAMETOOLONG: return "nome troppo lungo";
    case EMFILE:
    case ENFILE: return "troppi file aperti";
    case EBADF: return "descrittore non utilizzabile";
    case EEXIST: return "il file esiste già";
    case ENOTEMPTY: return "la cartella non è vuota";
    case EBUSY:
    case ETXTBSY: return "file in uso";
    case EAGAIN: return "risorsa momentaneamente non disponibile";
    case EINTR: return "operazione interrotta";
    case EINVAL: return "operazione non valida";
    case EXDEV: return "i due nomi sono su dischi diversi";
    case ENXIO:
    case ENODEV: return "dispositivo inesistente";
    case EPIPE: return "chi leggeva ha chiuso il canale";
    case ESTALE: return "il file di rete non è più valido";
    case ETIMEDOUT: return "tempo scaduto";
    case EOVERFLOW: return "file troppo grande per il programma";
    case EMLINK: return "troppi collegamenti al file";
    case ENOLCK: return "nessun blocco disponibile";
    case ENOTSUP: return "operazione non supportata dal disco";
    case ENOSYS: return "operazione non disponibile nel sistema";
    default: return nullptr;
  }
}

}  // namespace

std::string motivoDiSistema(int numeroErrore) {
  if (const char* motivo = motivoItaliano(numeroErrore)) return motivo;
  // A number the table lacks still gets the generic category's description of it, after the
  // prefix.
  return "errore del sistema: " + std::generic_category().message(numeroErrore);
}

ErroreFile erroreDiSistema(const std::filesystem::path& file, int numeroErrore) {
  return ErroreFile{file, motivoDiSistema(numeroErrore), numeroErrore};
}

std::optional<ErroreFile> erroreNonRegolare(const std::filesystem::path& file, mode_t modo) {
  if (S_ISREG(modo)) return std::nullopt;
  // A folder gets a real error number, EISDIR, while any other non-regular kind gets 0 with the
  // program's own reason; regolare in Descrittore.cpp tells the two apart by that 0.
  if (S_ISDIR(modo)) return erroreDiSistema(file, EISDIR);
  return ErroreFile{file, kNonFileRegolare, 0};
}

std::string testoPercorso(const std::filesystem::path& percorso) { return nomeSuUnaRiga(percorso.native()); }

std::string fraseErroreFile(Azione azione, Inizio inizio, const std::filesystem::path& file, std::string_view motivo,
                            std::string_view tipo) {
  std::string frase = inizio == Inizio::Maiuscola ? "Impossibile " : "impossibile ";
  frase += azione == Azione::Leggere ? "leggere il file" : "scrivere il file";
  // The kind comes before the path, and each part is added with a leading space only when
  // non-empty: tipo "dati" and path a/b give "Impossibile leggere il file dati a/b".
  for (const std::string& parte : {std::string(tipo), file.empty() ? std::string() : testoPercorso(file)}) {
    if (parte.empty()) continue;
    frase += ' ';
    frase += parte;
  }
  if (!motivo.empty()) {
    frase += ": ";
    frase += motivo;
  }
  return frase;
}

std::string motivoConCollegamento(const ErroreFile& errore) {
  // With no broken link recorded, the reason is returned unchanged; otherwise the link's text
  // wraps it, e.g. target x and reason "file o cartella inesistente" give "è un collegamento a x,
  // che non porta a nessun file (file o cartella inesistente)".
  if (!errore.collegamentoInterrotto) return errore.motivo;
  return "è un collegamento a " + *errore.collegamentoInterrotto + ", che non porta a nessun file (" + errore.motivo +
         ")";
}

std::string fraseErroreFile(Azione azione, Inizio inizio, const ErroreFile& errore, std::string_view tipo) {
  // collegamentoInterrotto and the error number are not consulted here: the sentence carries
  // errore.motivo as it stands.
  return fraseErroreFile(azione, inizio, errore.file, errore.motivo, tipo);
}

}  // namespace base

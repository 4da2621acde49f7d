#include "base/ErroreFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "base/TestoMostrabile.h"

namespace base {

std::string motivoDiSistema(int numeroErrore) {
  return numeroErrore != 0 ? std::generic_category().message(numeroErrore) : "errore di scrittura";
}

ErroreFile erroreDiSistema(const std::filesystem::path& file, int numeroErrore) {
  return ErroreFile{file, motivoDiSistema(numeroErrore), numeroErrore};
}

std::optional<ErroreFile> erroreNonRegolare(const std::filesystem::path& file, mode_t modo) {
  if (S_ISREG(modo)) return std::nullopt;
  if (S_ISDIR(modo)) return erroreDiSistema(file, EISDIR);
  return ErroreFile{file, kNonFileRegolare, 0};
}

std::string testoPercorso(const std::filesystem::path& percorso) { return nomeSuUnaRiga(percorso.native()); }

std::string fraseErroreFile(Azione azione, Inizio inizio, const std::filesystem::path& file, std::string_view motivo,
                            std::string_view tipo) {
  std::string frase = inizio == Inizio::Maiuscola ? "Impossibile " : "impossibile ";
  frase += azione == Azione::Leggere ? "leggere il file" : "scrivere il file";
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
  if (!errore.collegamentoInterrotto) return errore.motivo;
  return "è un collegamento a " + *errore.collegamentoInterrotto + ", che non porta a nessun file (" + errore.motivo +
         ")";
}

std::string fraseErroreFile(Azione azione, Inizio inizio, const ErroreFile& errore, std::string_view tipo) {
  return fraseErroreFile(azione, inizio, errore.file, errore.motivo, tipo);
}

}  // namespace base

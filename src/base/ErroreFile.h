#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Why a file could not be used: the file that failed (the path, or the link
// refused on the way to it), the reason and the system's error number (0 for
// a reason of the program's own, kNonFileRegolare).
struct ErroreFile {
  std::filesystem::path file;
  std::string motivo;
  int numero = 0;
  // The text of the link that is the path's own last component, when the
  // walk followed it and found no file where it leads (a disk not mounted,
  // a link to itself): the link leads nowhere.
  std::optional<std::string> collegamentoInterrotto{};
};

// The reason given for what stands where a regular file is expected (a FIFO,
// a device, a socket).
inline constexpr const char* kNonFileRegolare = "non è un file regolare";

// The reason given for another user's file where the program would put one
// of its own, which it may not replace: the name is that user's to free.
inline constexpr const char* kFileDiAltroUtente =
    "il file appartiene a un altro utente: rimuoverlo o chiedere al suo proprietario";

// The reason of an error number (errno as a failed call left it) in the
// user's words, one text for one cause in both programs: "accesso negato",
// "file o cartella inesistente", "errore di lettura o scrittura sul disco",
// "disco pieno", "file troppo grande", "memoria esaurita", ...; a number
// without words of its own is "errore del sistema: " and the system's text
// ("errore di scrittura" for 0, a write that failed with no number).
std::string motivoDiSistema(int numeroErrore);

// The reason of `errore` as the user reads it: for a path that ends at a
// link leading nowhere (collegamentoInterrotto), "è un collegamento a
// <target>, che non porta a nessun file (<reason>)", the link being there
// though nothing is where it leads; else its reason as it stands.
std::string motivoConCollegamento(const ErroreFile& errore);

// The ErroreFile of `file` for the error number `numeroErrore`.
ErroreFile erroreDiSistema(const std::filesystem::path& file, int numeroErrore);

// Why `file`, of the mode `modo`, is no regular file to read or replace: EISDIR
// for a folder, kNonFileRegolare for anything else (a FIFO, a device, a
// socket); nullopt for a regular file.
[[nodiscard]] std::optional<ErroreFile> erroreNonRegolare(const std::filesystem::path& file, mode_t modo);

// A path as every message shows it: its bytes as they are, unless one would
// cut or garble the line (a line end, a control character) or it starts with
// a double quote; then quoted with C escapes (base::nomeSuUnaRiga), so that
// the file can still be told exactly.
std::string testoPercorso(const std::filesystem::path& percorso);

// What was being done to the file that failed.
enum class Azione { Leggere, Scrivere };
// How the sentence begins: on its own (a box's text), or inside another
// ("brelvox: ...", "Calcolo interrotto: ...").
enum class Inizio { Maiuscola, Minuscola };

// The one sentence of a file that could not be read or written:
// "Impossibile leggere il file <file>: <motivo>" ("scrivere"), the file as
// testoPercorso shows it; `tipo` names the kind of file where the window does
// ("dati": "il file dati <file>"), an empty `file` is not named (what is
// wrong is the content to be written), and an empty `motivo` leaves out the
// colon.
std::string fraseErroreFile(Azione azione, Inizio inizio, const std::filesystem::path& file,
                            std::string_view motivo = {}, std::string_view tipo = {});
// The same of `errore`: its file and its reason.
std::string fraseErroreFile(Azione azione, Inizio inizio, const ErroreFile& errore, std::string_view tipo = {});

}  // namespace base

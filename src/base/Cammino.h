#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/Descrittore.h"
#include "base/ErroreFile.h"

namespace base {

// Whether the walk follows a link that is the last component of the path.
enum class UltimoCollegamento { Segui, NonSeguire };

// Where the walk of a path ended: the folder that holds its last component,
// that component's name in it, and what stands there. Whatever the names of
// the path come to name afterwards, `cartella` is the folder the walk
// reached: a check and a write made on it and `nome` meet the same place.
struct Cammino {
  Descrittore cartella;  // O_PATH
  std::filesystem::path testoCartella;  // the path of `cartella` as the walk spelled it, links replaced by their text
  std::string nome;      // "." when the path names the folder itself
  Descrittore voce;      // what stands there, O_PATH|O_NOFOLLOW; not valid when nothing does
  struct stat info {};   // of `voce`; of the file it holds for an inherited descriptor
  int ereditato = -1;    // >= 0: the path names this descriptor the process was started with
  bool esiste() const { return voce.valido(); }
};

// Walks `percorso` one component at a time from a folder descriptor ("/" for
// an absolute path, the working folder else), never by its text again: ".."
// is the folder reached's parent. A link met anywhere (a folder's, the last
// one's) is followed only when it belongs to the user running the program or
// to root, in a folder of any owner and mode: anyone else's could send the
// walk anywhere the user may write. Otherwise the failure (EACCES) names the
// link and its owner, "collegamento simbolico dell'utente <owner>, non
// seguito", and, when others may write in the folder that holds it and the
// folder is not the user's, the folder's owner too.
// More than 40 links fail with ELOOP. A descriptor link of this process's own
// descriptor folder (/proc/<pid>/fd, /proc/<pid>/task/<tid>/fd, /proc/<tid>/fd
// of any of its threads, however the path reaches it: /dev/stdout, /dev/fd/N,
// /proc/self/fd/N, a link to one)
// names that descriptor, which must be one the process was started with
// (DescrittoriEreditati): else "Bad file descriptor". Whether a folder is
// such a descriptor folder is asked of /proc for every link followed and
// every name missing: when /proc cannot answer (it is not there, a
// descriptor cannot be had) the walk fails with the reason, rather than
// take the link for an ordinary one. A last component that
// stands for nothing is no failure (a new file), unless a link named it (a
// dangling link: "file o cartella inesistente"); a link at the path's own name
// that leads to no file (nothing there, a folder missing on the way, a loop)
// is said so by the failure's collegamentoInterrotto, its text.
[[nodiscard]] std::optional<ErroreFile> cammina(const std::filesystem::path& percorso, Cammino& cammino,
                                                UltimoCollegamento ultimo = UltimoCollegamento::Segui);

// The owner of the folder open as `cartella` when others may write in it
// and it is not the user's: anyone there could have put a link, which a
// refusal then says (collegamentoNonSeguito). Nothing otherwise.
std::optional<uid_t> cartellaAltrui(int cartella);

// Why a link of `proprietario` is not followed, as every refusal of a link
// says it, wherever it stands (on a walk, at the lock, beside the database):
// "collegamento simbolico dell'utente <name>, non seguito", and, given
// `cartella` (cartellaAltrui of the folder that holds it), " (la cartella è
// di <its owner> e altri utenti possono scrivervi)".
std::string collegamentoNonSeguito(uid_t proprietario, std::optional<uid_t> cartella = std::nullopt);

// The text of the link the walk `cammino` reached and did not follow
// (UltimoCollegamento::NonSeguire), read from the walk's own descriptor;
// nothing when no link stands there or it cannot be read.
[[nodiscard]] std::optional<std::string> testoCollegamento(const Cammino& cammino);

}  // namespace base

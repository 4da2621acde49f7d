#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace base {

// A temporary file or folder of this process. Its name comes from a pattern
// ending in "XXXXXX", made unique by the system; the object holds an flock on
// it for as long as it lives, which tells it apart from one a killed process
// left (rimuoviAbbandonati), and the termination handler
// (rimuoviTemporaneiAlSegnale) knows its path.
class Temporaneo {
 public:
  enum class Tipo { File, Cartella };

  // Makes it (a file of mode 0600, a folder of mode 0700); when that fails
  // valido() is false and errore() holds the system's error number.
  Temporaneo(Tipo tipo, std::string modello);
  // Removes it (a folder with the files in it) unless lascia() was called.
  ~Temporaneo();
  Temporaneo(const Temporaneo&) = delete;
  Temporaneo& operator=(const Temporaneo&) = delete;

  bool valido() const { return fd_ >= 0; }
  int errore() const { return errore_; }
  // The descriptor that holds the lock (close-on-exec).
  int fd() const { return fd_; }
  const std::filesystem::path& percorso() const { return percorso_; }

  // The name is no longer a temporary (a file renamed into place): the lock
  // is given up and nothing is removed.
  void lascia() noexcept;
  // Removes it now.
  void rimuovi() noexcept;

 private:
  void chiudi() noexcept;

  Tipo tipo_;
  std::filesystem::path percorso_;
  int fd_ = -1;
  int errore_ = 0;
  int voce_ = -1;  // its entry among the paths the termination handler removes
};

// Whether `nome` is `prefisso` followed by the six letters or digits that
// make a Temporaneo's name unique.
bool nomeUnico(std::string_view nome, std::string_view prefisso);

// Removes from `cartella` what killed processes left of their Temporaneo
// objects: the entries whose names `nostro` accepts that are of the kind
// `tipo` (links are never followed), owned by this user and locked by no one.
// A folder goes with what is directly inside it (links removed, not
// followed); one holding a folder stays. Nothing else is touched; failures
// are left silently.
void rimuoviAbbandonati(const std::filesystem::path& cartella, Temporaneo::Tipo tipo,
                        const std::function<bool(std::string_view)>& nostro);

// SIGINT, SIGTERM and SIGHUP (each unless ignored when this is called)
// remove every Temporaneo of the process, then end it as the signal would.
void rimuoviTemporaneiAlSegnale();

}  // namespace base

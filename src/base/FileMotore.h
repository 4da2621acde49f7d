#pragma once

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/Descrittore.h"
#include "base/LettoreTesto.h"

namespace base {

// A file of the run's table that cannot be opened, or a number that is not open.
class ErroreFileMotore : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The run's numbered text files: 1 the input data, 2 the report, 3 to 5 the
// space frame's temporary files, further numbers its per-mode files. Each is
// a stream over a descriptor the run holds (or a text in memory), read and
// written in binary; a read that fails throws base::ErroreLettura naming the
// file (FlussoDescrittore): the engine writes LF line ends itself and its readers
// accept CR LF, CR and LF. The destructor closes every file still open, so a
// run that ends by an exception leaves none behind.
class FileMotore {
 public:
  FileMotore() = default;
  FileMotore(const FileMotore&) = delete;
  FileMotore& operator=(const FileMotore&) = delete;
  ~FileMotore() = default;

  // Opens file `numero` for reading: the regular file `percorso`, opened
  // without waiting (base::apriFileRegolare). A number already open is closed
  // first.
  void apriLettura(int numero, const std::filesystem::path& percorso);
  // Opens file `numero` for reading from the descriptor `fd`, from where it
  // stands; `percorso` names it.
  void apriLettura(int numero, Descrittore fd, const std::filesystem::path& percorso);
  // Opens file `numero` for writing through the descriptor `fd`, from where
  // it stands; `percorso` names it.
  void apriScrittura(int numero, Descrittore fd, const std::filesystem::path& percorso);
  // Opens file `numero` for reading over `testo`; `percorso` names it.
  void apriTesto(int numero, std::string testo, const std::filesystem::path& percorso);

  bool aperto(int numero) const;
  std::istream& in(int numero);
  std::ostream& out(int numero);
  // The large-read reader of file `numero` (open for reading), made on first
  // use: from then on that file is read only through it.
  LettoreTesto& lettore(int numero);
  const std::filesystem::path& percorso(int numero) const;

  // Closes file `numero`; a number that is not open is skipped.
  void chiudi(int numero);
  void chiudiTutti();

 private:
  struct Voce {
    std::filesystem::path percorso;
    std::unique_ptr<std::iostream> stream;
    bool lettura = false;
    std::unique_ptr<LettoreTesto> lettore;  // on `stream`, so it goes first
  };
  void apri(int numero, Voce voce);
  Voce& voce(int numero);
  const Voce& voce(int numero) const;

  std::map<int, Voce> file_;
};

}  // namespace base

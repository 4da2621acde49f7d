#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workbench/ModelloBanco.h"

// The workbench files of the telaio/ folder: names, the line layout their
// writers share, and the one reader of their numbers.
namespace workbench {

namespace file {
std::filesystem::path data(const std::filesystem::path& cartella);
std::filesystem::path carico(const std::filesystem::path& cartella, std::int64_t k);  // Carico1, Carico2, ...
std::filesystem::path momento(const std::filesystem::path& cartella);
std::filesystem::path inf(const std::filesystem::path& cartella);  // inf.txt
std::filesystem::path nome(const std::filesystem::path& cartella);  // NOME
}  // namespace file

// One line of fields in print zones: each field is its text and one blank;
// the next field starts at the first zone column 14·j + 1 at or after the
// position reached, so fields never touch; the line ends after the last
// field's blank. {" 4", " 3", " 1"} -> " 4" + 12 blanks + " 3" + 12 blanks + " 1 ".
std::string rigaZone(const std::vector<std::string>& campi);

// Writes `righe` (each ended by LF, UTF-8) whole over `file`, through a
// temporary of its own beside it: a reader never sees half a file. Throws RifiutoBanco
// "impossibile scrivere il file <file>"; the old file then stays as it was.
void scriviFile(const std::filesystem::path& file, const std::vector<std::string>& righe);

// The whole text of `file`, read through a descriptor whose open never waits
// (a FIFO, a device); nullopt when there is no such file. A file that is there
// but cannot be read (not a regular file, a folder, a failed read) throws
// RifiutoBanco "impossibile leggere il file <file>: <reason>".
std::optional<std::string> testoSeEsiste(const std::filesystem::path& file);

// The numbers of a workbench file as one stream of fields split on commas,
// blanks, tabs and line ends; each field a number in point form (".5",
// "-40", "1E-05"). A missing field, or one that is not such a number, throws
// RifiutoBanco "impossibile leggere il file <file>"; a file that cannot be
// read throws it with the reason (testoSeEsiste), a missing one included.
class LettoreCampi {
 public:
  explicit LettoreCampi(std::filesystem::path file);
  // The fields of `testo`, read from `file`.
  LettoreCampi(std::filesystem::path file, std::string testo) : file_(std::move(file)), testo_(std::move(testo)) {}

  double numero();
  // A count of records: a whole number from 0 up.
  std::int64_t conteggio();
  const std::filesystem::path& file() const { return file_; }

 private:
  [[noreturn]] void rifiuta() const;

  std::filesystem::path file_;
  std::string testo_;
  std::size_t letti_ = 0;  // the characters of testo_ already taken
};

// `Data`: the counts, the node coordinates, the members, the supports.
DatiTelaio leggiData(const std::filesystem::path& cartella);
// `Carico`k of a frame of dati's size.
CaricoTelaio leggiCarico(const std::filesystem::path& cartella, std::int64_t k, const DatiTelaio& dati);

// `Momento`, read block after block: the end forces of every member of one
// condition, in member order.
class LettoreMomento {
 public:
  explicit LettoreMomento(const std::filesystem::path& cartella) : campi_(file::momento(cartella)) {}
  std::vector<ForzeAsta> blocco(std::int64_t numAste);

 private:
  LettoreCampi campi_;
};

// `NOME`: a text, a text and a value; the first names the frame.
struct NomeTelaio {
  std::string nome;
  std::string secondo;
  std::string valore;
};
// nullopt when there is no such file or it holds fewer than three fields; a
// file that cannot be read throws RifiutoBanco as testoSeEsiste says.
// Each line is UTF-8, else Windows-1252.
std::optional<NomeTelaio> leggiNome(const std::filesystem::path& cartella);

}  // namespace workbench

#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "base/LettoreTesto.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Esecuzione.h"

namespace spaceframe {

// The space frame's temporary files: text files in the run's private folder,
// one record per line, values separated by commas, texts in double quotes (a
// quote inside doubled), numbers in the shortest text that reads back to the
// same double (as WriteMat writes them), an empty field reading as 0. Blocks
// of engine matrices are one value per line: a vector's elements 1..n, a
// matrix row by row. Files are read strictly in the order they were written.
//
// Every create, open, write and read is checked. A file that cannot be made,
// a write that does not reach the disk (full, or beyond the file-size limit)
// ends the run as any failed write of the run does (engine::ErroreScrittura:
// the file's path and the system's reason). A file that cannot be opened for
// reading, a record or block that is short or not readable, a file used
// while not open stops the run as bad input does (kTitoloErroreCalcolo) with
// "Esecuzione interrotta: errore di lettura o scrittura del file temporaneo "
// + the file's name.

inline constexpr const char* kMatrSpa = "MATRSPA.TMP";
inline constexpr const char* kGeomSpa = "GEOMSPA.TMP";
inline constexpr const char* kCarSpa = "CARSPA.TMP";

// The stop of a temporary file that failed.
[[noreturn]] void erroreFileTemporaneo(const std::string& nome);

// A value of a record written: a number or a text.
using ValoreTemporaneo = std::variant<double, std::string>;

// A record read back: its values, numbered from 1.
class RecordTemporaneo {
 public:
  RecordTemporaneo(std::string nomeFile, std::vector<ValoreTemporaneo> valori);

  int size() const { return static_cast<int>(valori_.size()); }
  // The number in field i; a text there stops the run.
  double numero(int i) const;
  // The number in field i, which must be a whole number within int.
  int intero(int i) const;
  // The text in field i; a number there stops the run.
  const std::string& testo(int i) const;

 private:
  const ValoreTemporaneo& campo(int i) const;

  std::string nomeFile_;
  std::vector<ValoreTemporaneo> valori_;
};

// One temporary file of the run: its number in the run's file table and its
// name in the run's private folder. The handle holds no stream of its own:
// the run's file table does, and closes it on every way the run ends.
class FileTemporaneo {
 public:
  FileTemporaneo(engine::Esecuzione& run, int numero, std::string nome);

  int numero() const { return numero_; }
  const std::string& nome() const { return nome_; }
  std::filesystem::path percorso() const;

  // Creates (or empties) the file and opens it for writing.
  void apriScrittura();
  // Opens the file for reading from its start.
  void apriLettura();
  // Closes the file; a file being written is flushed and checked first.
  void chiudi();
  // Closes and deletes the file (a file that is not there is no fault).
  void elimina();

  // Writing: one record on one line; a vector or matrix block; a table of
  // whole numbers as a block.
  void scriviRecord(std::initializer_list<ValoreTemporaneo> valori);
  void scriviBlocco(const numeric::EngineMatrix& blocco);
  void scriviBlocco(const numeric::IntTable& blocco);

  // Reading: the next line as a record of exactly numeroCampi values; a block
  // into `blocco`, whose shape the caller has set from the counts read.
  RecordTemporaneo leggiRecord(int numeroCampi);
  void leggiBlocco(numeric::EngineMatrix& blocco);
  void leggiBlocco(numeric::IntTable& blocco);
  // Every number from the current line to the end of the file, in order,
  // whatever the lines they stand on; a text among them stops the run.
  std::vector<double> leggiNumeri();

 private:
  [[noreturn]] void errore() const;
  // A failed write: engine::ErroreScrittura with the reason of the error
  // number the failed call left.
  [[noreturn]] void scritturaFallita(int numeroErrore) const;
  std::ostream& uscita();
  base::LettoreTesto& ingresso();
  // The next line as exactly numeroCampi values, in valori_.
  const std::vector<ValoreTemporaneo>& leggiValori(int numeroCampi);

  engine::Esecuzione& run_;
  int numero_;
  std::string nome_;
  std::vector<ValoreTemporaneo> valori_;  // of the last line read
};

}  // namespace spaceframe

#pragma once

#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/Descrittore.h"
#include "base/LettoreTesto.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Esecuzione.h"

namespace spaceframe {

// The space frame's temporary files: text files without a name in the folder
// of the run's temporary files (engine::Esecuzione::creaFileTemporaneo), held
// open by the run, so that however the run ends they leave nothing. One
// record per line, values separated by commas, texts in double quotes (a
// quote inside doubled), numbers in the shortest text that reads back to the
// same double (as WriteMat writes them), an empty field reading as 0. Blocks
// of engine matrices are one value per line: a vector's elements 1..n, a
// matrix row by row. Files are read strictly in the order they were written.
//
// Every create, open, write and read is checked. A file that cannot be made,
// a write that does not reach the disk (full, or beyond the file-size limit)
// ends the run as any failed write of the run does (engine::ErroreScrittura:
// what the file was for, the temporary folder and the system's reason); so does
// a read that fails (an I/O error, no descriptor left to read it:
// base::ErroreLettura), since the input is not at fault. A file never
// written, a record or block that is short or not readable, a file used
// while not open stops the run as bad input does (kTitoloErroreCalcolo) with
// "Esecuzione interrotta: errore di lettura o scrittura del file temporaneo "
// + the file's name.

inline constexpr const char* kMatrSpa = "MATRSPA.TMP";
inline constexpr const char* kGeomSpa = "GEOMSPA.TMP";
inline constexpr const char* kCarSpa = "CARSPA.TMP";

// What the temporary file `nome` holds, with its name, as messages say it
// ("delle matrici dei telai (MATRSPA.TMP)"; engine::Esecuzione::fileTemporaneo).
std::string scopoFileTemporaneo(std::string_view nome);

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

// Several temporary files kept one after the other in one file without a
// name, each written whole at once and then read back (the per-mode files of
// a frame, as many as the modes): one descriptor however many they are.
class DepositoTemporaneo {
 public:
  explicit DepositoTemporaneo(engine::Esecuzione& run) : run_(run) {}
  DepositoTemporaneo(const DepositoTemporaneo&) = delete;
  DepositoTemporaneo& operator=(const DepositoTemporaneo&) = delete;

  // Its descriptor, the file made on first use (a failure names `file`, the
  // name of the file kept in it that needed it).
  int fd(std::string_view file);
  // Empties it: the files held so far can no longer be read (a read of one
  // not written since is a failed read).
  void svuota();
  // Counts the emptyings: a file kept in it is readable while this is what
  // it was when the file was written.
  unsigned generazione() const { return generazione_; }
  // Closes (and so deletes) it.
  void elimina() { fd_.chiudi(); }

 private:
  engine::Esecuzione& run_;
  base::Descrittore fd_;
  unsigned generazione_ = 0;
};

// One temporary file of the run: its number in the run's file table and its
// name, and the file itself, held by descriptor: a file of its own, or a part
// of a DepositoTemporaneo. While open, it is read or written through the
// run's file table, which closes the stream on every way the run ends.
class FileTemporaneo {
 public:
  FileTemporaneo(engine::Esecuzione& run, int numero, std::string nome);
  // A file kept in `deposito`, after the ones written before it.
  FileTemporaneo(engine::Esecuzione& run, int numero, std::string nome, DepositoTemporaneo& deposito);

  int numero() const { return numero_; }
  const std::string& nome() const { return nome_; }
  // How messages name it: it has no name in the temporary folder.
  std::filesystem::path percorso() const;
  // The descriptor of a file of its own: -1 before it is made (and for a
  // part of a DepositoTemporaneo).
  int descrittore() const { return fd_.fd(); }

  // Creates (or empties) the file and opens it for writing.
  void apriScrittura();
  // Opens the file for reading from its start.
  void apriLettura();
  // Closes the file; a file being written is flushed and checked first.
  void chiudi();
  // Closes and deletes the file (a file never made is no fault).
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
  // A descriptor of its own on `fd` for the run's file table.
  base::Descrittore copia(int fd) const;
  void apriParteScrittura();
  void apriParteLettura();

  engine::Esecuzione& run_;
  int numero_;
  std::string nome_;
  base::Descrittore fd_;                   // a file of its own, made on the first apriScrittura
  DepositoTemporaneo* deposito_ = nullptr;  // or a part of this one:
  off_t inizio_ = 0;                        // its bytes [inizio_, fine_)
  off_t fine_ = -1;                         // -1 until written whole
  unsigned generazione_ = 0;                // of the deposit, when written
  std::vector<ValoreTemporaneo> valori_;    // of the last line read
};

}  // namespace spaceframe

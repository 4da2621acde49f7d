#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/workbench/FileBanco.h"

// The frame of the interactive frame input: its counts and tables, and its
// data file and load files.
namespace legacy {

// A number as typed or read, or empty: 0 in arithmetic and comparisons,
// printed as nothing.
using Valore = std::optional<double>;
inline double num(const Valore& v) { return v.value_or(0); }

// The entries a count asks for: its whole part, from 0 to 100 000.
std::size_t voci(const Valore& conteggio);

// A table of entries 1..size(). It follows its count: resizing keeps the
// entries it holds, new ones are empty.
class Tabella {
 public:
  std::size_t size() const { return voci_.size(); }
  void ridimensiona(std::size_t n) { voci_.resize(n); }
  // Entry i, 1 <= i <= size().
  Valore& operator[](std::size_t i) { return voci_[i - 1]; }
  const Valore& operator[](std::size_t i) const { return voci_[i - 1]; }
  // The entry a number picks (rounded half to even); nullptr outside 1..size(),
  // so that the read, assignment or drawing that wanted it does nothing.
  Valore* voce(const Valore& numero);
  const Valore* voce(const Valore& numero) const;

 private:
  std::vector<Valore> voci_;
};

struct TelaioImmesso {
  std::string nome = "CARM";
  Valore NN = 0.0, NA = 0.0, NC = 0.0, NV = 0.0;  // a frame without a data file has none of anything
  Tabella X, Y, FO, FV, M;    // nodes
  Tabella E1, E2, A, I, q;    // members
  Tabella nodo, KR, KV, KH;   // restrained nodes

  std::size_t nodi() const { return X.size(); }
  std::size_t aste() const { return E1.size(); }
  std::size_t vincoli() const { return nodo.size(); }
  // The tables take the sizes of NN, NA and NV.
  void adeguaTabelle();
};

// DATA + name and CA + name + the digits of k, in `cartella`.
std::filesystem::path fileDati(const std::filesystem::path& cartella, const std::string& nome);
std::filesystem::path fileCarichi(const std::filesystem::path& cartella, const std::string& nome, double k);

// Reading of the frame's files with the workbench's reader: the numbers one
// after the other, across line ends. A field that is missing or not a number
// leaves its target as it was.
class LettoreTelaio {
 public:
  // nullopt when the file is missing; one that cannot be read (not a regular
  // file, a failed read) throws workbench::RifiutoBanco naming it and why.
  static std::optional<LettoreTelaio> apri(const std::filesystem::path& file);

  void leggi(Valore& v);
  void salta(std::size_t campi);

 private:
  explicit LettoreTelaio(std::unique_ptr<workbench::LettoreCampi> campi) : campi_(std::move(campi)) {}

  std::unique_ptr<workbench::LettoreCampi> campi_;
};

// Start-up: NN, NA, NC, the node and member records passed over, NV.
// False (nothing changed) without the file; one that cannot be read throws
// as LettoreTelaio::apri does, before anything changes.
bool leggiConteggi(TelaioImmesso& t, const std::filesystem::path& file);
// The whole data file; the tables follow the counts as they are read. As
// leggiConteggi without the file or when it cannot be read.
bool leggiDati(TelaioImmesso& t, const std::filesystem::path& file);
// A load file as stored: FO, FV, M of every node, then q of every member.
void leggiCarichi(TelaioImmesso& t, LettoreTelaio& in);

// The lines of the data file in zone form (fields at the print zones) or in
// close form (fields back to back); an empty value is written 0.
std::vector<std::string> righeDati(const TelaioImmesso& t, bool zone);
// The lines of a load file in zone form: FO, FV, M of each node, q of each member.
std::vector<std::string> righeCarichi(const TelaioImmesso& t);

// Creates or replaces `file` with the lines, each ended by LF; the reason when
// it cannot. Written whole (base::FileSostitutivo): a failure leaves the old
// file as it was, and only a regular file is replaced.
std::optional<std::string> scriviRighe(const std::filesystem::path& file, const std::vector<std::string>& righe);

}  // namespace legacy

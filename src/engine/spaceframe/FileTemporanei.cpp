/*
 * Reads and writes temporary files as text lines. A record is a line of comma-separated values:
 * numbers are written by TestoBreve, and texts are quoted with each inner quote doubled. On
 * reading, dividiRiga splits each line and the record checks its field count and value kinds, and
 * any mismatch stops the run through erroreFileTemporaneo. A FileTemporaneo either owns its own
 * descriptor, truncated on each opening for writing, or is a part of a DepositoTemporaneo. A part
 * is appended at the end of the store's shared file and is found again by its start and end
 * offsets and by the store generation it was closed in. The expected sequence is apriScrittura,
 * writes, chiudi, apriLettura, reads, chiudi.
 */
#include "engine/spaceframe/FileTemporanei.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <exception>
#include <istream>
#include <limits>
#include <optional>
#include <string_view>
#include <ostream>
#include <system_error>
#include <utility>

#include "base/FlussoDescrittore.h"
#include "base/LeggiNumero.h"
#include "base/TestoBreve.h"
#include "engine/numeric/Matrix.h"
#include "engine/numeric/NumericError.h"
#include "engine/shell/ErroreScrittura.h"
#include "engine/shell/EsecuzioneInterrotta.h"

namespace spaceframe {

namespace {

void scriviNumero(std::string& riga, double x) {
  char buf[base::kSpazioTestoBreve];
  riga.append(buf, base::TestoBreve(buf, x));
}

// For example, the text a"b is written as "a""b".
void scriviTesto(std::string& riga, const std::string& testo) {
  riga.push_back('"');
  for (char c : testo) {
    if (c == '"') riga.push_back('"');
    riga.push_back(c);
  }
  riga.push_back('"');
}

bool spazio(char c) { return c == ' ' || c == '\t'; }

// Splits a line into its values; false when it is not well formed (an
// unclosed text, text followed by anything but a comma, a number that is not
// one from end to end).
bool dividiRiga(std::string_view riga, std::vector<ValoreTemporaneo>& valori) {
  // An empty line yields a single value 0, and a trailing comma adds a final 0. For example, "1,"
  // gives 1 and 0.
  valori.clear();
  std::size_t p = 0;
  for (;;) {
    while (p < riga.size() && spazio(riga[p])) ++p;
    if (p < riga.size() && riga[p] == '"') {
      std::string testo;
      ++p;
      for (;;) {
        if (p >= riga.size()) return false;
        if (riga[p] == '"') {
          // A doubled quote inside a text stands for one quote character.
          if (p + 1 < riga.size() && riga[p + 1] == '"') {
            testo.push_back('"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        testo.push_back(riga[p++]);
      }
      while (p < riga.size() && spazio(riga[p])) ++p;
      valori.emplace_back(std::move(testo));
      if (p == riga.size()) return true;
      if (riga[p] != ',') return false;
      ++p;
      continue;
    }
    // A number field runs to the next comma.
    std::size_t fine = riga.find(',', p);
    if (fine == std::string_view::npos) fine = riga.size();
    std::size_t ultimo = fine;
    while (ultimo > p && spazio(riga[ultimo - 1])) --ultimo;
    double x = 0;  // an empty field reads as 0
    if (ultimo > p) {
      auto [q, ec] = base::LeggiNumero(riga.data() + p, riga.data() + ultimo, x);
      // The whole field, trailing blanks aside, must parse as one number.
      if (ec != std::errc() || q != riga.data() + ultimo) return false;
    }
    valori.emplace_back(x);
    if (fine == riga.size()) return true;
    p = fine + 1;
  }
}

// The value as a whole number within int; nullopt for a text or any other number.
std::optional<int> comeIntero(const ValoreTemporaneo& v) {
  // The range test is written negated so that NaN fails it too, and the cast only runs on values
  // inside int. For example, 3.0 gives 3, while 3.5 and NaN give nullopt.
  const double* x = std::get_if<double>(&v);
  if (x == nullptr || !(*x >= std::numeric_limits<int>::min() && *x <= std::numeric_limits<int>::max()) ||
      *x != std::trunc(*x))
    return std::nullopt;
  return static_cast<int>(*x);
}

}  // namespace

// For example, "OutMod7" becomes "dei risultati del modo 7 (OutMod7)". An unknown name is returned
// as it stands.
std::string scopoFileTemporaneo(std::string_view nome) {
  constexpr std::string_view kModo = "OutMod";
  std::string scopo;
  if (nome == kMatrSpa)
    scopo = "delle matrici dei telai";
  else if (nome == kGeomSpa)
    scopo = "della geometria dei telai";
  else if (nome == kCarSpa)
    scopo = "dei carichi dei telai";
  else if (nome.starts_with(kModo))
    scopo = "dei risultati del modo " + std::string(nome.substr(kModo.size()));
  return scopo.empty() ? std::string(nome) : scopo + " (" + std::string(nome) + ")";
}

void erroreFileTemporaneo(const std::string& nome) {
  engine::interrompiEsecuzione("Esecuzione interrotta: errore di lettura o scrittura del file temporaneo " + nome);
}

RecordTemporaneo::RecordTemporaneo(std::string nomeFile, std::vector<ValoreTemporaneo> valori)
    : nomeFile_(std::move(nomeFile)), valori_(std::move(valori)) {}

// Fields are numbered from 1, and an index outside 1..size() stops the run.
const ValoreTemporaneo& RecordTemporaneo::campo(int i) const {
  if (i < 1 || i > size()) erroreFileTemporaneo(nomeFile_);
  return valori_[static_cast<std::size_t>(i) - 1];
}

double RecordTemporaneo::numero(int i) const {
  const double* x = std::get_if<double>(&campo(i));
  if (x == nullptr) erroreFileTemporaneo(nomeFile_);
  return *x;
}

int RecordTemporaneo::intero(int i) const {
  const std::optional<int> n = comeIntero(campo(i));
  if (!n) erroreFileTemporaneo(nomeFile_);
  return *n;
}

const std::string& RecordTemporaneo::testo(int i) const {
  const std::string* t = std::get_if<std::string>(&campo(i));
  if (t == nullptr) erroreFileTemporaneo(nomeFile_);
  return *t;
}

// The shared file is created on first use, and every part of the store writes to this one
// descriptor.
int DepositoTemporaneo::fd(std::string_view file) {
  if (!fd_.valido()) fd_ = run_.creaFileTemporaneo(scopoFileTemporaneo(file));
  return fd_.fd();
}

// Advancing the generation makes every part closed before now unreadable until it is written
// again.
void DepositoTemporaneo::svuota() {
  ++generazione_;
  // Each part is written from the end its own seek finds (apriParteScrittura):
  // a file that cannot be emptied only grows, the next parts after the old ones.
  if (fd_.valido() && ::ftruncate(fd_.fd(), 0) != 0) return;
}

FileTemporaneo::FileTemporaneo(engine::Esecuzione& run, int numero, std::string nome)
    : run_(run), numero_(numero), nome_(std::move(nome)) {}

FileTemporaneo::FileTemporaneo(engine::Esecuzione& run, int numero, std::string nome, DepositoTemporaneo& deposito)
    : run_(run), numero_(numero), nome_(std::move(nome)), deposito_(&deposito) {}

std::filesystem::path FileTemporaneo::percorso() const { return run_.fileTemporaneo(scopoFileTemporaneo(nome_)); }

void FileTemporaneo::errore() const { erroreFileTemporaneo(nome_); }

void FileTemporaneo::scritturaFallita(int numeroErrore) const { engine::scritturaFallita(percorso(), numeroErrore); }

// Writing to a file number that is not open stops the run.
std::ostream& FileTemporaneo::uscita() {
  if (!run_.file.aperto(numero_)) errore();
  return run_.file.out(numero_);
}

base::LettoreTesto& FileTemporaneo::ingresso() {
  if (!run_.file.aperto(numero_)) errore();
  try {
    return run_.file.lettore(numero_);
  } catch (const base::ErroreFileMotore&) {
    errore();  // open for writing
  }
}

// The run's file table gets a close-on-exec duplicate, so closing that stream leaves the
// descriptor kept here open.
base::Descrittore FileTemporaneo::copia(int fd) const {
  base::Descrittore copia(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (!copia.valido()) scritturaFallita(errno);
  return copia;
}

// A standalone file is created once and truncated and rewound on every opening for writing, so
// earlier contents are discarded.
void FileTemporaneo::apriScrittura() {
  if (deposito_ != nullptr) return apriParteScrittura();
  if (!fd_.valido()) fd_ = run_.creaFileTemporaneo(scopoFileTemporaneo(nome_));
  if (::ftruncate(fd_.fd(), 0) != 0 || ::lseek(fd_.fd(), 0, SEEK_SET) != 0) scritturaFallita(errno);
  run_.file.apriScrittura(numero_, copia(fd_.fd()), percorso());
}

// Any stream still open on this number is closed first. A part starts at the current end of the
// shared file. A fine_ of -1 marks the part as unfinished, so reading it before chiudi fails.
void FileTemporaneo::apriParteScrittura() {
  const int fd = deposito_->fd(nome_);
  run_.file.chiudi(numero_);
  inizio_ = ::lseek(fd, 0, SEEK_END);
  if (inizio_ < 0) scritturaFallita(errno);
  fine_ = -1;
  run_.file.apriScrittura(numero_, copia(fd), percorso());
}

// The rewind is done on the kept descriptor before duplicating, because a duplicate shares its
// file offset, so the reader starts at byte 0.
void FileTemporaneo::apriLettura() {
  if (deposito_ != nullptr) return apriParteLettura();
  if (!fd_.valido()) errore();  // never written
  run_.file.chiudi(numero_);
  if (::lseek(fd_.fd(), 0, SEEK_SET) != 0) base::letturaFallita(percorso(), errno);
  base::Descrittore lettura(::fcntl(fd_.fd(), F_DUPFD_CLOEXEC, 0));
  if (!lettura.valido()) base::letturaFallita(percorso(), errno);
  try {
    run_.file.apriLettura(numero_, std::move(lettura), percorso());
  } catch (const base::ErroreFileMotore&) {
    errore();
  }
}

// The part must have been closed in the store's current generation. pread leaves the shared
// descriptor's offset alone, so appending to other parts is unaffected. An EINTR retries the read.
void FileTemporaneo::apriParteLettura() {
  if (fine_ < inizio_ || generazione_ != deposito_->generazione()) errore();  // not written whole since
  run_.file.chiudi(numero_);
  std::string testo(static_cast<std::size_t>(fine_ - inizio_), '\0');
  std::size_t letti = 0;
  while (letti < testo.size()) {
    const ssize_t n = ::pread(deposito_->fd(nome_), testo.data() + letti, testo.size() - letti,
                              inizio_ + static_cast<off_t>(letti));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) base::letturaFallita(percorso(), errno);
    if (n == 0) errore();  // shorter than written
    letti += static_cast<std::size_t>(n);
  }
  // The reader works from the copied bytes in memory rather than from the file.
  run_.file.apriTesto(numero_, std::move(testo), percorso());
}

// Whether the stream was open for writing is found by whether out() throws. The close happens
// before any flush failure is reported. A closed write of a part records the part's end and the
// generation it belongs to.
void FileTemporaneo::chiudi() {
  if (!run_.file.aperto(numero_)) return;
  bool scritto = false;
  bool riuscito = true;
  int numeroErrore = 0;
  try {
    std::ostream& out = run_.file.out(numero_);
    scritto = true;
    errno = 0;
    out.flush();
    riuscito = static_cast<bool>(out);
    numeroErrore = errno;
  } catch (const base::ErroreFileMotore&) {
    // Open for reading: nothing to flush.
  }
  run_.file.chiudi(numero_);
  if (!riuscito) scritturaFallita(numeroErrore);
  if (scritto && deposito_ != nullptr) {
    fine_ = ::lseek(deposito_->fd(nome_), 0, SEEK_END);
    if (fine_ < 0) scritturaFallita(errno);
    generazione_ = deposito_->generazione();
  }
}

// Resetting fine_ makes a deleted part fail any later read.
void FileTemporaneo::elimina() {
  run_.file.chiudi(numero_);
  fd_.chiudi();
  fine_ = -1;
}

// The whole line is built first and then written in a single call, so a failed write is reported
// with its errno.
void FileTemporaneo::scriviRecord(std::initializer_list<ValoreTemporaneo> valori) {
  std::string riga;
  bool primo = true;
  for (const ValoreTemporaneo& v : valori) {
    if (!primo) riga.push_back(',');
    primo = false;
    if (const double* x = std::get_if<double>(&v))
      scriviNumero(riga, *x);
    else
      scriviTesto(riga, std::get<std::string>(v));
  }
  riga.push_back('\n');
  std::ostream& out = uscita();
  errno = 0;
  out.write(riga.data(), static_cast<std::streamsize>(riga.size()));
  if (!out) scritturaFallita(errno);
}

void FileTemporaneo::scriviBlocco(const numeric::EngineMatrix& blocco) {
  std::ostream& out = uscita();
  errno = 0;
  try {
    numeric::WriteMat(blocco, out);
  } catch (const numeric::NumericError&) {
    scritturaFallita(errno);
  }
}

// Writes one integer per line, row by row, which is the shape leggiBlocco(IntTable) reads back as
// one-field records.
void FileTemporaneo::scriviBlocco(const numeric::IntTable& blocco) {
  std::ostream& out = uscita();
  std::string testo;
  char buf[16];
  for (int i = 1; i <= blocco.rows(); ++i) {
    for (int j = 1; j <= blocco.cols(); ++j) {
      const int x = blocco.isVector() ? blocco(i) : blocco(i, j);
      // The 16-byte buffer holds any int, which needs at most 11 characters.
      auto [fine, ec] = std::to_chars(buf, buf + sizeof buf, x);
      testo.append(buf, fine);
      testo.push_back('\n');
    }
  }
  errno = 0;
  out.write(testo.data(), static_cast<std::streamsize>(testo.size()));
  if (!out) scritturaFallita(errno);
}

// The returned reference is to valori_, which the next read overwrites. A missing line, a
// malformed line or a field count other than numeroCampi stops the run.
const std::vector<ValoreTemporaneo>& FileTemporaneo::leggiValori(int numeroCampi) {
  base::LettoreTesto& in = ingresso();
  std::string_view riga;
  if (!in.riga(riga) || !dividiRiga(riga, valori_) || static_cast<int>(valori_.size()) != numeroCampi) errore();
  return valori_;
}

// The values are copied into the record before valori_ can be reused.
RecordTemporaneo FileTemporaneo::leggiRecord(int numeroCampi) {
  return RecordTemporaneo(nome_, leggiValori(numeroCampi));
}

void FileTemporaneo::leggiBlocco(numeric::EngineMatrix& blocco) {
  base::LettoreTesto& in = ingresso();
  try {
    numeric::InputMat(blocco, in);
  } catch (const numeric::NumericError&) {
    errore();
  }
}

// Reads every remaining line, with any number of values per line, and any text value stops the
// run. The guasto test after the loop tells a failed read apart from a plain end of file.
std::vector<double> FileTemporaneo::leggiNumeri() {
  base::LettoreTesto& in = ingresso();
  std::vector<double> numeri;
  for (std::string_view riga; in.riga(riga);) {
    if (!dividiRiga(riga, valori_)) errore();
    for (const ValoreTemporaneo& v : valori_) {
      const double* x = std::get_if<double>(&v);
      if (x == nullptr) errore();
      numeri.push_back(*x);
    }
  }
  if (in.guasto()) errore();
  return numeri;
}

// Each entry is its own one-field record and must be a whole number within int.
void FileTemporaneo::leggiBlocco(numeric::IntTable& blocco) {
  for (int i = 1; i <= blocco.rows(); ++i) {
    for (int j = 1; j <= blocco.cols(); ++j) {
      const std::optional<int> x = comeIntero(leggiValori(1).front());
      if (!x) errore();
      if (blocco.isVector())
        blocco(i) = *x;
      else
        blocco(i, j) = *x;
    }
  }
}

}  // namespace spaceframe

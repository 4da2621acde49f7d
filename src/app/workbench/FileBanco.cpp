/*
 * Builds the workbench file paths, then reads and writes those files. Numbers come through
 * LettoreCampi, which holds a whole file's text and moves a cursor field by field, so leggiData,
 * leggiCarico and LettoreMomento::blocco must take their fields in exactly the file's order.
 * leggiCarico sizes its reading by a DatiTelaio already read. A LettoreMomento keeps one reader,
 * so each blocco call continues where the last one stopped. Every read or write failure becomes a
 * RifiutoBanco, and NOME is read apart as lines of comma-separated text fields.
 */
#include "app/workbench/FileBanco.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

#include "base/Descrittore.h"
#include "base/SostituzioneFile.h"
#include "engine/shell/Testo.h"
#include "base/ErroreFile.h"

namespace workbench {

namespace file {
namespace {
constexpr std::string_view kCarico = "Carico";
}  // namespace
std::filesystem::path data(const std::filesystem::path& cartella) { return cartella / "Data"; }
std::filesystem::path carico(const std::filesystem::path& cartella, std::int64_t k) {
  return cartella / (std::string(kCarico) + std::to_string(k));
}
std::filesystem::path momento(const std::filesystem::path& cartella) { return cartella / "Momento"; }
std::filesystem::path inf(const std::filesystem::path& cartella) { return cartella / "inf.txt"; }
std::filesystem::path nome(const std::filesystem::path& cartella) { return cartella / "NOME"; }

}  // namespace file

// A NaN fails the test below and gives 0, and infinity is clamped to the limit; 3.9 gives 3, and
// 0.5 gives 0.
std::int64_t numeroCondizioni(double numCondCarico) {
  // Beyond 2^53 a double holds no fraction; more conditions than that cannot be written anyway.
  constexpr double kLimite = 9007199254740992.0;
  if (!(numCondCarico >= 1)) return 0;
  return std::int64_t(std::floor(std::min(numCondCarico, kLimite)));
}

std::int64_t DatiTelaio::numCondizioni() const { return numeroCondizioni(numCondCarico); }

std::string rigaZone(const std::vector<std::string>& campi) {
  constexpr std::size_t kZona = 14;
  std::string riga;
  for (const std::string& campo : campi) {
    // Pads to the next multiple of 14 from the current length, adding nothing when already on one;
    // each field ends with a blank, so the next one never touches it. Example: after " 4 " (3
    // characters) it adds 11 blanks, so " 3" starts at index 14.
    if (!riga.empty()) riga.append((kZona - riga.size() % kZona) % kZona, ' ');
    riga += campo;
    riga += ' ';
  }
  return riga;
}

void scriviFile(const std::filesystem::path& file, const std::vector<std::string>& righe) {
  base::FileSostitutivo nuovo(file);
  for (const std::string& riga : righe) {
    nuovo.scrivi(riga);
    nuovo.scrivi("\n");
  }
  if (nuovo.conferma()) throw RifiutoBanco(base::fraseErroreFile(base::Azione::Scrivere, base::Inizio::Minuscola, file));
}

namespace {

bool separatore(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool cifra(char c) { return c >= '0' && c <= '9'; }

// A number in point form: [-]digits[.digits] or [-].digits, then [E[+-]digits].
std::optional<double> numeroPunto(const std::string& campo) {
  // The grammar is checked by hand before from_chars so that forms from_chars would take, such as
  // "inf", "nan" or a leading '+', are refused; "1." passes with one digit, while "." and "-" do
  // not.
  std::size_t i = 0;
  const std::size_t n = campo.size();
  if (i < n && campo[i] == '-') ++i;
  std::size_t cifre = 0;
  while (i < n && cifra(campo[i])) ++i, ++cifre;
  if (i < n && campo[i] == '.') {
    ++i;
    while (i < n && cifra(campo[i])) ++i, ++cifre;
  }
  if (cifre == 0) return std::nullopt;
  if (i < n && (campo[i] == 'E' || campo[i] == 'e')) {
    ++i;
    if (i < n && (campo[i] == '+' || campo[i] == '-')) ++i;
    std::size_t esponente = 0;
    while (i < n && cifra(campo[i])) ++i, ++esponente;
    if (esponente == 0) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  double x = 0;
  auto [fine, ec] = std::from_chars(campo.data(), campo.data() + n, x);
  // A value out of range, such as "1E999", makes from_chars report an error, so it is refused
  // rather than becoming infinity.
  if (ec != std::errc() || fine != campo.data() + n || !std::isfinite(x)) return std::nullopt;
  return x;
}

[[noreturn]] void rifiutaLettura(const base::ErroreFile& errore) {
  throw RifiutoBanco(base::fraseErroreFile(base::Azione::Leggere, base::Inizio::Minuscola, errore));
}

}  // namespace

std::optional<std::string> testoSeEsiste(const std::filesystem::path& file) {
  std::optional<std::string> testo;
  base::ErroreFile errore;
  // A false result means a read error; a missing file leaves testo as nullopt, and that is what is
  // returned.
  if (!base::leggiFileSeEsiste(file, testo, errore)) rifiutaLettura(errore);
  return testo;
}

LettoreCampi::LettoreCampi(std::filesystem::path file) : file_(std::move(file)) {
  base::ErroreFile errore;
  if (!base::leggiFileRegolare(file_, testo_, errore)) rifiutaLettura(errore);
}

void LettoreCampi::rifiuta() const { throw RifiutoBanco(base::fraseErroreFile(base::Azione::Leggere, base::Inizio::Minuscola, file_)); }

double LettoreCampi::numero() {
  // Runs of separators count as one, so ",," or ", " never yields an empty field; at the end of
  // the text the field is empty and numeroPunto refuses it, which is how a missing field is
  // reported.
  const std::size_t n = testo_.size();
  while (letti_ < n && separatore(testo_[letti_])) ++letti_;
  const std::size_t inizio = letti_;
  while (letti_ < n && !separatore(testo_[letti_])) ++letti_;
  std::optional<double> x = numeroPunto(testo_.substr(inizio, letti_ - inizio));
  if (!x) rifiuta();
  return *x;
}

std::int64_t LettoreCampi::conteggio() {
  const double x = numero();
  // "3.0" passes as 3, while -2, 2.5 and anything above 1e15 are refused, which keeps the int64
  // cast exact.
  if (x < 0 || x != std::floor(x) || x > 1e15) rifiuta();
  return std::int64_t(x);
}

DatiTelaio leggiData(const std::filesystem::path& cartella) {
  LettoreCampi in(file::data(cartella));
  DatiTelaio dati;
  const std::int64_t numNodi = in.conteggio();
  const std::int64_t numAste = in.conteggio();
  dati.numCondCarico = in.numero();
  for (std::int64_t i = 0; i < numNodi; ++i) {
    dati.x.push_back(in.numero());
    dati.y.push_back(in.numero());
  }
  for (std::int64_t j = 0; j < numAste; ++j) {
    AstaBanco a;
    a.nodo1 = in.numero();
    a.nodo2 = in.numero();
    a.base = in.numero();
    a.altezza = in.numero();
    dati.aste.push_back(a);
  }
  const std::int64_t numVincoli = in.conteggio();
  // Support node numbers are all read first; the second pass then reads ku, kv, kt for each
  // support in the same order, as the file lays them out.
  for (std::int64_t v = 0; v < numVincoli; ++v) dati.vincoli.push_back({in.numero(), 0, 0, 0});
  for (VincoloBanco& v : dati.vincoli) {
    v.ku = in.numero();
    v.kv = in.numero();
    v.kt = in.numero();
  }
  return dati;
}

CaricoTelaio leggiCarico(const std::filesystem::path& cartella, std::int64_t k, const DatiTelaio& dati) {
  LettoreCampi in(file::carico(cartella, k));
  CaricoTelaio carico;
  // The loop bounds come from dati, so a Carico file shorter than the frame needs throws, and any
  // extra fields are ignored.
  for (std::int64_t i = 0; i < dati.numNodi(); ++i) {
    carico.fo.push_back(in.numero());
    carico.fv.push_back(in.numero());
    carico.m.push_back(in.numero());
  }
  for (std::int64_t j = 0; j < dati.numAste(); ++j) carico.q.push_back(in.numero());
  return carico;
}

std::vector<ForzeAsta> LettoreMomento::blocco(std::int64_t numAste) {
  std::vector<ForzeAsta> forze;
  for (std::int64_t j = 0; j < numAste; ++j) {
    ForzeAsta f;
    // Fields are taken in the file's order m1, m2, t1, t2, n1, n2; campi_ keeps its cursor, so the
    // next call starts on the next condition's block.
    f.m1 = campi_.numero();
    f.m2 = campi_.numero();
    f.t1 = campi_.numero();
    f.t2 = campi_.numero();
    f.n1 = campi_.numero();
    f.n2 = campi_.numero();
    forze.push_back(f);
  }
  return forze;
}

namespace {

bool vuoto(char c) { return c == ' ' || c == '\t'; }

// The text fields of `NOME`: each from its first non-blank character to the
// next comma or line end, trailing blanks dropped; a field that opens with a
// double quote runs to the closing quote and may hold commas.
std::vector<std::string> campiTesto(const std::vector<std::string>& righe, std::size_t quanti) {
  std::vector<std::string> campi;
  for (const std::string& riga : righe) {
    std::size_t i = 0;
    while (campi.size() < quanti) {
      while (i < riga.size() && vuoto(riga[i])) ++i;
      // A blank line, or a line ending right after a comma, gives no further field; fields carry
      // on into the next lines until quanti are found.
      if (i >= riga.size()) break;
      std::string campo;
      // Text after the closing quote, up to the comma, is dropped: "A, B" x,C gives A, B and then
      // C. With no closing quote the field runs to the line end.
      if (riga[i] == '"') {
        const std::size_t chiusa = riga.find('"', i + 1);
        campo = riga.substr(i + 1, (chiusa == std::string::npos ? riga.size() : chiusa) - i - 1);
        i = chiusa == std::string::npos ? riga.size() : chiusa + 1;
        while (i < riga.size() && riga[i] != ',') ++i;
      } else {
        const std::size_t virgola = std::min(riga.find(',', i), riga.size());
        campo = riga.substr(i, virgola - i);
        while (!campo.empty() && vuoto(campo.back())) campo.pop_back();
        i = virgola;
      }
      campi.push_back(campo);
      if (i < riga.size()) ++i;  // the comma
    }
  }
  return campi;
}

}  // namespace

std::optional<NomeTelaio> leggiNome(const std::filesystem::path& cartella) {
  std::optional<std::string> testo = testoSeEsiste(file::nome(cartella));
  if (!testo) return std::nullopt;
  std::istringstream in(std::move(*testo));
  engine::saltaBom(in);
  std::vector<std::string> righe;
  std::string riga;
  while (engine::leggiRigaTesto(in, riga)) righe.push_back(riga);
  std::vector<std::string> campi = campiTesto(righe, 3);
  if (campi.size() < 3) return std::nullopt;
  return NomeTelaio{campi[0], campi[1], campi[2]};
}

}  // namespace workbench

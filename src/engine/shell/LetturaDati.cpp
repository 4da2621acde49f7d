/*
 * Reads the input data file one field at a time. LettoreDati takes lines first from its queue of
 * pending lines, then from the stream. It cuts each line's comment and hands out the
 * comma-separated fields through an offset into the current line. ValoreCampo and arrotondaIntero
 * turn those fields into numbers. AltriDati (look-ahead) and rimettiRiga (put-back) both fill the
 * same pending queue, so no line taken early is lost. Once the end of the data is met, fineDati_
 * stays set, and every later read from the file returns false without touching the stream.
 */
#include "engine/shell/LetturaDati.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

#include "base/FlussoDescrittore.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/Testo.h"

namespace engine {

namespace {

constexpr char kFineDati = 26;

bool bianco(char c) { return c == ' ' || c == '\t'; }

bool soloBianchi(std::string_view s) {
  for (char c : s) {
    if (!bianco(c)) return false;
  }
  return true;
}

// The line without its comment (from the first apostrophe).
std::string_view senzaCommento(std::string_view riga) { return riga.substr(0, riga.find('\'')); }

bool cifra(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The byte-order mark is skipped once, before any line is read, so it never becomes part of the
// first field.
LettoreDati::LettoreDati(std::istream& dati) : dati_(dati) { saltaBom(dati_); }

bool LettoreDati::rigaDalFile(std::string& riga, bool senzaCommento) {
  if (fineDati_) return false;
  // The end-mark line is cleared and not returned. Any lines after it are never read.
  if (!leggiRigaTesto(dati_, riga, senzaCommento ? '\'' : 0) || (!riga.empty() && riga.front() == kFineDati)) {
    fineDati_ = true;
    riga.clear();
    return false;
  }
  return true;
}

bool LettoreDati::prossimaRiga(std::string& riga, bool senzaCommento) {
  // Pending lines come first; rimettiRiga pushes to the front, so a line put back is read before
  // the lines AltriDati queued.
  if (!righeInAttesa_.empty()) {
    riga = std::move(righeInAttesa_.front());
    righeInAttesa_.pop_front();
    return true;
  }
  return rigaDalFile(riga, senzaCommento);
}

void LettoreDati::LeggiCampo(std::string& Campo) {
  if (Campo == "Inizializza") {
    rigaCorrente_.clear();
    inizio_ = 0;
    return;
  }
  Campo = LeggiCampo();
}

std::string LettoreDati::LeggiCampo() {
  // This loops because a line may be empty after its comment is cut; such a line gives no field.
  while (inizio_ >= rigaCorrente_.size()) {
    std::string riga;
    if (!prossimaRiga(riga, true)) throw EsecuzioneInterrotta(kTitoloErroreLettura, kDatiIncompleti);
    // Lines put back by rimettiRiga may still hold a comment, so the cut is made here as well.
    riga.resize(senzaCommento(riga).size());
    // The added blank keeps the field after the last comma. With "3," alone the offset would pass
    // the line's end after "3" and the next line would be loaded. With "3, " the second call
    // returns " ".
    if (!riga.empty() && riga.back() == ',') riga.push_back(' ');
    rigaCorrente_ = std::move(riga);
    inizio_ = 0;
  }
  const std::size_t virgola = rigaCorrente_.find(',', inizio_);
  if (virgola == std::string::npos) {
    // When the rest is the whole line, it is moved out rather than copied.
    std::string campo = inizio_ == 0 ? std::move(rigaCorrente_) : rigaCorrente_.substr(inizio_);
    rigaCorrente_.clear();
    inizio_ = 0;
    return campo;
  }
  std::string campo = rigaCorrente_.substr(inizio_, virgola - inizio_);
  inizio_ = virgola + 1;
  return campo;
}

double LettoreDati::campiPossibili() {
  // Each held line counts its bytes plus one. For example, "1,2" is 3 bytes and holds 3 fields,
  // within the bound of 4.
  double campi = static_cast<double>(RigaCorrente().size()) + 1;
  for (const std::string& riga : righeInAttesa_) campi += static_cast<double>(riga.size()) + 1;
  if (fineDati_) return campi;
  std::streambuf* buf = dati_.rdbuf();
  const std::streampos qui = buf->pubseekoff(0, std::ios::cur, std::ios::in);
  // A stream that cannot seek (a pipe) gives no bound, so richiediCampi refuses nothing.
  if (qui == std::streampos(-1)) return std::numeric_limits<double>::infinity();
  const std::streampos fine = buf->pubseekoff(0, std::ios::end, std::ios::in);
  // Not back where it was, the reader would go on from the end and call the data incomplete.
  if (buf->pubseekpos(qui, std::ios::in) != qui) base::letturaFallita({}, EIO);
  if (fine == std::streampos(-1)) return std::numeric_limits<double>::infinity();
  return campi + static_cast<double>(fine - qui) + 1;
}

void LettoreDati::richiediCampi(double campi) {
  if (campi > campiPossibili()) throw EsecuzioneInterrotta(kTitoloErroreLettura, kDatiIncompleti);
}

double LettoreDati::LeggiNumero() { return ValoreCampo(LeggiCampo()); }

int LettoreDati::leggiIntero() { return arrotondaIntero(LeggiNumero()); }

void LettoreDati::LeggiNumeroOTipo(double& Valore, bool& ENumero, std::string& Campo) {
  Campo = LeggiCampo();
  const std::string tipo = maiuscole(Campo);
  if (tipo == "R" || tipo == "G") {
    ENumero = false;
    return;
  }
  Valore = ValoreCampo(Campo);
  ENumero = true;
}

bool LettoreDati::AltriDati() {
  // Lines read ahead are queued rather than dropped, so the next LeggiCampo still gets them. Blank
  // lines are queued too, and LeggiCampo skips them.
  if (!soloBianchi(RigaCorrente())) return true;
  for (const std::string& riga : righeInAttesa_) {
    if (!soloBianchi(senzaCommento(riga))) return true;
  }
  std::string riga;
  while (rigaDalFile(riga, true)) {
    const bool dati = !soloBianchi(senzaCommento(riga));
    righeInAttesa_.push_back(std::move(riga));
    if (dati) return true;
  }
  return false;
}

bool LettoreDati::leggiRigaIntera(std::string& riga) { return prossimaRiga(riga, false); }

void LettoreDati::rimettiRiga(std::string riga) { righeInAttesa_.push_front(std::move(riga)); }

double ValoreCampo(std::string_view Campo) {
  std::string s;
  for (char c : Campo) {
    // Blanks are removed before parsing, so "1 2" reads as 12.
    if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
  }
  // The leading number, rewritten in the form from_chars reads.
  std::string numero;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') numero.push_back('-');
    ++i;
  }
  int cifreIntere = 0;      // significant digits before the point
  int zeriDecimali = 0;     // zeros right after the point, before any other digit
  bool altreDecimali = false;
  bool mantissa = false;
  for (; i < s.size() && cifra(s[i]); ++i) {
    numero.push_back(s[i]);
    mantissa = true;
    // Leading zeros are not counted: "007" gives 1.
    if (cifreIntere > 0 || s[i] != '0') ++cifreIntere;
  }
  if (i < s.size() && s[i] == '.') {
    numero.push_back('.');
    for (++i; i < s.size() && cifra(s[i]); ++i) {
      numero.push_back(s[i]);
      mantissa = true;
      if (s[i] != '0') altreDecimali = true;
      // For example, "0.0012" gives 2 zeros.
      if (!altreDecimali) ++zeriDecimali;
    }
  }
  if (!mantissa) return 0.0;
  long long esponente = 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    bool negativo = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativo = s[j++] == '-';
    if (j < s.size() && cifra(s[j])) {
      numero.push_back('e');
      if (negativo) numero.push_back('-');
      for (; j < s.size() && cifra(s[j]); ++j) {
        numero.push_back(s[j]);
        // The value is capped so it cannot overflow, while every digit still goes into the text
        // given to from_chars.
        if (esponente < 1'000'000'000) esponente = esponente * 10 + (s[j] - '0');
      }
      if (negativo) esponente = -esponente;
    }
  }
  double valore = 0.0;
  const auto [fine, ec] = std::from_chars(numero.data(), numero.data() + numero.size(), valore);
  if (ec == std::errc::result_out_of_range) {
    // Out of range both ways: the decimal order of magnitude tells which.
    const long long ordine =
        cifreIntere > 0 ? cifreIntere - 1 + esponente : esponente - zeriDecimali - 1;
    if (ordine > 0 && (cifreIntere > 0 || altreDecimali)) {
      interrompiEsecuzione("Esecuzione interrotta: numero troppo grande nel file dati: " +
                           std::string(Campo));
    }
    return 0.0;
  }
  // Any other parse failure reads as 0.
  if (ec != std::errc() || !std::isfinite(valore)) return 0.0;
  return valore;
}

int arrotondaIntero(double x) {
  if (std::isnan(x)) return 0;
  double r = std::round(x);
  // An exact half goes to the even neighbour: 2.5 gives 2*round(1.25) = 2, 3.5 gives 2*round(1.75)
  // = 4, and -2.5 gives -2.
  if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
  // The value is clamped before the cast, because converting a double outside the int range is
  // undefined.
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace engine

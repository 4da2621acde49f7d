#pragma once

#include <deque>
#include <istream>
#include <string>
#include <string_view>

namespace engine {

// The field reader of the input data file (file 1 of a run).
//
// The file is a stream of comma-separated fields: an apostrophe starts a
// comment that runs to the line end, empty lines (also after the comment cut)
// are skipped, a line end ends a field, a line ending with a comma gives one
// more field holding one blank, and a record may run over several lines. The
// reader keeps the unread rest of the current line (RigaCorrente) between
// calls. A line that begins with the character 26 ends the data. Lines end at
// CR LF, CR or LF; a UTF-8 byte-order mark at the start is skipped; a line that
// is not UTF-8 is read as Windows-1252. Fields are never trimmed.
//
// When a field is needed and the data are at their end, the reader stops the
// run: EsecuzioneInterrotta titled "Errore durante la lettura del file dati"
// with "Lettura dati impossibile: il File dati è incompleto".
//
// Reading is linear in the bytes read: the current line is held once, without
// its comment, and the fields are taken from it by an offset, never by
// cutting its start.
class LettoreDati {
 public:
  // Reads from `dati`, which must outlive the reader.
  explicit LettoreDati(std::istream& dati);

  // The next field. Called with Campo equal to "Inizializza" it only empties
  // RigaCorrente (pending fields are dropped) and leaves Campo as it is.
  void LeggiCampo(std::string& Campo);
  std::string LeggiCampo();

  // The next field read as a number by the leading-number rule (ValoreCampo).
  double LeggiNumero();
  // The next field as a whole number: LeggiNumero rounded half to even.
  int leggiIntero();

  // The next field into Campo; when it is, in capitals, exactly "R" or "G",
  // ENumero is false and Valore is left unchanged; otherwise Valore is its
  // number and ENumero true.
  void LeggiNumeroOTipo(double& Valore, bool& ENumero, std::string& Campo);

  // True when more data follow: RigaCorrente holds a non-blank character, or
  // a later line before the end of the data does after its comment cut. The
  // test of every load-case loop; a tail of blank and comment lines is no case.
  bool AltriDati();

  // The unread rest of the current line.
  std::string_view RigaCorrente() const { return std::string_view(rigaCorrente_).substr(inizio_); }

  // Stops the run as at the end of the data when the rest of the data cannot
  // hold `campi` more fields. Readers call it with the fewest fields the
  // records of a count take before they make tables of that count, so that a
  // count the file cannot describe costs no memory. Every field but the last
  // takes at least one byte (its comma or its line end), so the rest holds
  // at most one field more than its bytes; with a source whose size is
  // unknown (a pipe) nothing is refused.
  void richiediCampi(double campi);

  // For the header record, which reads the first item of line 1 by its own
  // rule: the next whole line as it stands (no comment cut), false at the end
  // of the data; and the text to be read next as if it were the next line.
  bool leggiRigaIntera(std::string& riga);
  void rimettiRiga(std::string riga);

 private:
  // The next line, pending or from the file; from the file without its
  // comment when senzaCommento (a comment is never held).
  bool prossimaRiga(std::string& riga, bool senzaCommento);
  bool rigaDalFile(std::string& riga, bool senzaCommento);

  std::istream& dati_;
  // An upper bound of the fields still to come (infinity when unknown).
  double campiPossibili();

  std::string rigaCorrente_;
  std::size_t inizio_ = 0;  // start of the unread rest of rigaCorrente_
  std::deque<std::string> righeInAttesa_;  // lines already taken from the file (without comment), not yet used
  bool fineDati_ = false;                  // end of the file or end-mark line met
};

// Leading-number rule of number fields: blanks, tabs and line feeds anywhere
// are ignored; then an optional sign, digits with at most one decimal point
// and an optional exponent (E or D, optional sign, digits) are taken as far as
// they go; the rest is ignored; a field that does not begin with a number
// reads 0 ("12abc" 12, "1 2" 12, "2,5" is two fields, "&H10" 0). A value
// beyond the range of a double stops the run with "Esecuzione interrotta:
// numero troppo grande nel file dati: " + the field; an underflow reads as 0
// or a denormal.
double ValoreCampo(std::string_view Campo);

// Half-to-even conversion of a value read where the target is a whole
// number (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); values beyond the int range are
// clamped to it.
int arrotondaIntero(double x);

}  // namespace engine

/*
 * Reads the response-spectrum record into ParametriSpettro, which counts from 1 and holds the kind
 * in entry 1, and prints it as a report section. LeggiSpettro reads the kind and hands off to one
 * reader per kind, and each reader fills only its own entries; kind 1 also rebuilds PeriodiTR and
 * OrdinateTR. StampaSpettro reads those same entries back, so each reader and its printer must
 * keep the same entry layout. For kind 3, entry 12 holds the soil class index 1 to 3, which the
 * printer turns back into a letter.
 */
#include "engine/shell/Spettro.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/ListaMessaggi.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/Numformat.h"
#include "engine/shell/Testo.h"

namespace engine {

using numeric::EngineMatrix;

namespace {

void log(Esecuzione& run, const std::string& riga) { base::AggiungiRiga(run.log, riga); }

std::string g(double x) { return formaGenerale(x); }

// The first character of a text (a whole UTF-8 sequence, so that a message
// never holds half a letter), in capitals.
std::string primoCarattere(std::string_view testo) {
  // An empty text gives an empty class, which the soil check then refuses.
  if (testo.empty()) return "";
  const auto c = static_cast<unsigned char>(testo.front());
  // The UTF-8 lead byte gives the sequence length: below 0xC0 it is one byte (ASCII or a stray
  // continuation byte), then two, three or four bytes. For example, "é" starts with 0xC3 and takes
  // two bytes.
  std::size_t lunghezza = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  if (lunghezza > testo.size()) lunghezza = testo.size();
  return maiuscole(testo.substr(0, lunghezza));
}

void leggiCoppie(Esecuzione& run, EngineMatrix& P, EngineMatrix& PeriodiTR, EngineMatrix& OrdinateTR) {
  log(run, "spettro di risposta assegnato con coppie T-R");
  // The count is stored in P(2) before it is checked, because StampaSpettro uses P(2) as the
  // number of pairs to print.
  const double n = P(2) = run.dati.LeggiNumero();
  log(run, "numero coppie = " + g(n));
  // !(n >= 1) also refuses NaN, and floor(n) != n refuses a count such as 2.5.
  if (!(n >= 1) || std::floor(n) != n)
    interrompiEsecuzione("Esecuzione interrotta: numero di coppie T-R non ammissibile");
  // Grown pair by pair: a count beyond the data ends in the field reader's
  // stop, not in a huge allocation.
  std::vector<double> periodi, ordinate;
  while (static_cast<double>(periodi.size()) < n) {
    periodi.push_back(run.dati.LeggiNumero());
    ordinate.push_back(run.dati.LeggiNumero());
    log(run, "T = " + g(periodi.back()) + "     R = " + g(ordinate.back()));
  }
  PeriodiTR = EngineMatrix::vector(static_cast<int>(periodi.size()));
  OrdinateTR = EngineMatrix::vector(static_cast<int>(ordinate.size()));
  for (std::size_t i = 0; i < periodi.size(); ++i) {
    PeriodiTR(static_cast<int>(i) + 1) = periodi[i];
    OrdinateTR(static_cast<int>(i) + 1) = ordinate[i];
  }
  // The order is checked after the copy, one adjacent pair at a time. Periods 0.1, 0.2, 0.2 stop
  // the run at the third pair, because equal periods are refused too.
  for (std::size_t i = 1; i < periodi.size(); ++i) {
    if (!(periodi[i] > periodi[i - 1]))
      interrompiEsecuzione("Esecuzione interrotta: ordine dei periodi delle coppie T-R non ammissibile");
  }
}

void leggiEc8(Esecuzione& run, EngineMatrix& P) {
  log(run, "spettro tipo EC8 generalizzato");
  // Eleven fields in record order fill entries 2 to 12: alfa, q, S, beta0, TB, TC, TD, k1, k2,
  // Rmin and damping.
  for (int i = 2; i <= 12; ++i) P(i) = run.dati.LeggiNumero();
  log(run, "alfa = " + g(P(2)) + "     q = " + g(P(3)));
  log(run, "S = " + g(P(4)) + "     beta0 = " + g(P(5)));
  log(run, "periodi    TB = " + g(P(6)) + "     TC = " + g(P(7)) + "     TD = " + g(P(8)));
  log(run, "esponenti  k1 = " + g(P(9)) + "     k2 = " + g(P(10)));
  log(run, "R minimo = " + g(P(11)));
  log(run, "smorzamento del telaio = " + g(P(12)) + " %");
  // The damping correction sqrt(7 / (2 + damping)) needs 2 + damping > 0.
  if (!(P(12) > -2)) interrompiEsecuzione("Esecuzione interrotta: smorzamento del telaio non ammissibile");
}

// Soil classes of the EC8 design spectrum of 1993: S, TB, TC.
struct ClasseSuolo {
  double S, TB, TC;
};
constexpr ClasseSuolo kClassiSuolo[] = {{1, 0.1, 0.4}, {1, 0.15, 0.6}, {0.9, 0.2, 0.8}};

void leggiEc8Progetto(Esecuzione& run, EngineMatrix& P) {
  P(2) = run.dati.LeggiNumero();
  P(3) = run.dati.LeggiNumero();
  const std::string suolo = run.dati.LeggiCampo();
  const std::string classe = primoCarattere(suolo);
  // Only a single-byte first character can match; its position in "ABC" is the class index from 0,
  // or npos otherwise. Example: "b soft" gives "B", position 1, P(12) = 2 and the row {1, 0.15,
  // 0.6}.
  const std::size_t posizione = classe.size() == 1 ? std::string_view("ABC").find(classe[0]) : std::string::npos;
  P(12) = posizione == std::string::npos ? 0 : static_cast<double>(posizione + 1);
  log(run, "alfa = " + g(P(2)) + "     q = " + g(P(3)));
  log(run, "tipo di suolo: " + suolo);
  // The refusal goes into the report as well as the log. It comes before the table lookup, so
  // kClassiSuolo is never indexed with npos.
  if (P(12) == 0) {
    run.report.riga("ERRORE - il tipo di suolo " + classe + " non è ammissibile");
    interrompiEsecuzione("Esecuzione interrotta: il tipo di suolo " + classe + " non è ammissibile");
  }
  const ClasseSuolo& c = kClassiSuolo[posizione];
  P(4) = c.S;
  // Entries 5 and 8 to 11 are the same for every class; only S, TB and TC come from the table.
  P(5) = 2.5;
  P(6) = c.TB;
  P(7) = c.TC;
  P(8) = 3;
  P(9) = 0.6666667;
  P(10) = 1.666667;
  P(11) = 0.2;
}

void leggiDm86(Esecuzione& run, EngineMatrix& P) {
  log(run, "DM 1986 - spettro di progetto");
  for (int i = 2; i <= 5; ++i) P(i) = run.dati.LeggiNumero();
  log(run, "grado di sismicita' S = " + g(P(2)));
  log(run, "coefficiente di fondazione epsilon = " + g(P(3)));
  log(run, "coefficiente di struttura beta = " + g(P(4)));
  log(run, "coefficiente di destinazione I = " + g(P(5)));
}

}  // namespace

void LeggiSpettro(Esecuzione& run, EngineMatrix& ParametriSpettro, EngineMatrix& PeriodiTR,
                  EngineMatrix& OrdinateTR) {
  EngineMatrix& P = ParametriSpettro;
  // The kind is stored in P(1) and echoed before it is checked, so a refused kind still appears in
  // the log.
  const double tipo = P(1) = run.dati.LeggiNumero();
  log(run, "tipo di spettro " + g(tipo));
  if (tipo == 1) {
    leggiCoppie(run, P, PeriodiTR, OrdinateTR);
  } else if (tipo == 2) {
    leggiEc8(run, P);
  } else if (tipo == 3) {
    leggiEc8Progetto(run, P);
  } else if (tipo == 4) {
    leggiDm86(run, P);
  } else {
    interrompiEsecuzione("Esecuzione interrotta: il tipo di spettro " + g(tipo) + " non è ammissibile");
  }
}

void StampaSpettro(Report& report, const EngineMatrix& ParametriSpettro, const EngineMatrix& PeriodiTR,
                   const EngineMatrix& OrdinateTR) {
  const EngineMatrix& P = ParametriSpettro;
  // These three blank lines are written for every kind, even a kind that prints nothing else.
  report.righeVuote(3);
  const double tipo = P(1);
  if (tipo == 1) {
    report.riga("SPETTRO DI RISPOSTA DEFINITO CON COPPIE T-R");
    report.righeVuote(1);
    report.riga("  T (s)   R (a meno di g)");
    report.righeVuote(1);
    // P(2) is the pair count that the kind-1 reader also used to size PeriodiTR and OrdinateTR.
    const int coppie = static_cast<int>(P(2));
    for (int i = 1; i <= coppie; ++i) {
      // The mask ends in five literal blanks, which separate the period from the ordinate on the
      // same line.
      report.scrivi(Numformat("###.###     ", PeriodiTR(i)));
      report.riga(Numformat("##.####", OrdinateTR(i)));
    }
    return;
  }
  // The three period lines are the same for kinds 2 and 3.
  const auto periodi = [&] {
    report.scrivi(Numformat("TB =##.## s       ", P(6)));
    report.scrivi(Numformat("TC =##.## s       ", P(7)));
    report.riga(Numformat("TD =##.## s", P(8)));
    report.righeVuote(1);
  };
  if (tipo == 2) {
    report.riga("SPETTRO TIPO EC8 GENERALIZZATO");
    report.righeVuote(1);
    report.scrivi(Numformat("alfa =##.### g           ", P(2)));
    report.riga(Numformat("q =##.##", P(3)));
    report.righeVuote(1);
    report.scrivi(Numformat("s =##.###         ", P(4)));
    report.riga(Numformat("beta0 =##.##", P(5)));
    report.righeVuote(1);
    periodi();
    report.scrivi(Numformat("k1 =##.######     ", P(9)));
    report.scrivi(Numformat("k2 =##.######     ", P(10)));
    report.riga(Numformat("Rmin =##.###", P(11)));
    report.righeVuote(1);
    report.riga(Numformat("smorzamento del telaio =###.## %", P(12)));
  } else if (tipo == 3) {
    report.riga("SPETTRO DI PROGETTO DELL'EC8 (1993)");
    report.righeVuote(1);
    report.scrivi("suolo ");
    // Adding 64 to the class index gives the letter back in ASCII, so 1, 2 and 3 become 'A', 'B'
    // and 'C'.
    report.scrivi(std::string(1, static_cast<char>(64 + static_cast<int>(P(12)))));
    report.scrivi(Numformat("           alfa =##.### g           ", P(2)));
    report.riga(Numformat("q =##.##", P(3)));
    report.righeVuote(1);
    report.scrivi(Numformat("s =##.###         ", P(4)));
    report.riga(Numformat("beta0 =##.##", P(5)));
    report.righeVuote(1);
    periodi();
    report.scrivi(Numformat("kd1 =##.######    ", P(9)));
    report.scrivi(Numformat("kd2 =##.######    ", P(10)));
    report.riga(Numformat("Rmin =##.###", P(11)));
  } else if (tipo == 4) {
    report.riga("SPETTRO DI PROGETTO DELLA NORMA ITALIANA (DM 86)");
    report.righeVuote(1);
    // The mask has three places and no point, so the seismicity grade prints as a whole number.
    report.riga(Numformat("grado di sismicita'  S =###", P(2)));
    report.righeVuote(1);
    report.scrivi(Numformat("epsilon =##.##     ", P(3)));
    report.scrivi(Numformat("beta =##.##     ", P(4)));
    report.riga(Numformat("I =##.##", P(5)));
  }
}

}  // namespace engine

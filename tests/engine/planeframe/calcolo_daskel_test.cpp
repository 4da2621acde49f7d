// The generic plane-frame program run through the run boundary: the order of
// the report's sections, the case rules, the refusals and the numerical stops.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/planeframe/CalcoloDaskel.h"
#include "support/CalcoloDiProva.h"

namespace {

using engine::EsitoCalcolo;
using enginetest::CalcoloDiProva;
using Righe = std::vector<std::string>;

// Splits on '\n' with getline, so a trailing newline adds no empty last element, while blank lines
// in the middle stay as empty strings.
Righe righe(const std::string& testo) {
  Righe r;
  std::istringstream in(testo);
  for (std::string riga; std::getline(in, riga);) r.push_back(riga);
  return r;
}

// The section headings of a report, in order.
Righe titoli(const std::string& report) {
  // Headings matched as whole lines; "MASSE DI PIANO   " keeps the trailing spaces the report
  // writes, so a trimmed copy would never match.
  static const char* const kTitoli[] = {"COORDINATE E VINCOLI DEI NODI",
                                        "DATI RELATIVI ALLE TRAVI",
                                        "CARICHI NODALI",
                                        "CARICHI SULLE ASTE",
                                        "MASSE DI PIANO   ",
                                        "SPOSTAMENTI E ROTAZIONI DEI NODI",
                                        "CARATTERISTICHE DI SOLLECITAZIONE NELLE ASTE",
                                        "AZIONI SUI VINCOLI ELASTICI",
                                        "AZIONI SUI VINCOLI ESTERNI",
                                        "SQUILIBRIO NEI NODI",
                                        "AZIONI SUI VINCOLI MUTUI (TRAVERSI ORIZZONTALI)",
                                        "ANALISI MODALE - inviluppo dei modi",
                                        "Il calcolo e' stato eseguito :"};
  Righe t;
  for (const std::string& riga : righe(report)) {
    // A line is a heading by exact match in kTitoli or by one of four prefixes, which cover
    // headings whose tail varies: the case number, the mode number, the spectrum heading and the
    // modulus line with its value.
    const bool titolo = std::find(std::begin(kTitoli), std::end(kTitoli), riga) != std::end(kTitoli) ||
                        riga.starts_with("SCHEMA DI CARICO N.") || riga.starts_with("ANALISI MODALE - modo") ||
                        riga.starts_with("SPETTRO") || riga.starts_with("Modulo di elasticita' normale");
    if (titolo) t.push_back(riga);
  }
  return t;
}

// A two-storey, one-bay frame with one floor link per storey; node 1 stands
// on a horizontal spring. The load cases follow.
std::string dueP(const std::string& casi, const char* unita = "SISTINT\n3E4", const char* molla = "2E5") {
  // molla is pasted right after node 1's code "C11,", so it changes only the spring; unita carries
  // both the unit system line and E, which lets UnitaTecnicheMasseComeLette pass "SISTEC\n3E5".
  return std::string("DASKEL,Telaio a due piani\n6,6,2,1\n0,0,C11,") + molla +
         "\n0,3,000\n5,3,000\n5,0,111\n0,6,000\n5,6,000\n2,3,0\n5,6,0\n" + unita + "\nR,0.3,0.5\nT,1,2,1\nT,4,3,1\nT,2,3,1\nT,2,5,1\nT,3,6,1\nT,5,6,1\n" + casi;
}

// A modal case with two modes and masses 50 and 40 on the two floor links, shared by several tests
// so their modal output can be compared.
const char* const kModale2 = "M=2,0,0\n50,40\n3,0.25,3,B\n";
// A complete static case; placed before kModale2 it pushes the modal case to number 2, which
// ModaleNonDipendeDalCasoStaticoPrecedente relies on.
const char* const kStatico = "2,1\n5,20,0,0\n2,5,-10,0\n6,0,-30\n";

// The headings printed before any case: the two data tables and the modulus line, which titoli
// picks up by its prefix.
const Righe kDati = {"COORDINATE E VINCOLI DEI NODI", "DATI RELATIVI ALLE TRAVI",
                     "Modulo di elasticita' normale =      30000  N/mm2"};

// a is taken by value so calls can be nested on temporaries and the constant tables are never
// altered.
Righe concatena(Righe a, const Righe& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The tail of a static case in full output, down to the notes heading; each test appends it after
// its own case headings.
const Righe kRisultatiStatici = {"SPOSTAMENTI E ROTAZIONI DEI NODI",
                                 "CARATTERISTICHE DI SOLLECITAZIONE NELLE ASTE",
                                 "AZIONI SUI VINCOLI ELASTICI",
                                 "AZIONI SUI VINCOLI ESTERNI",
                                 "AZIONI SUI VINCOLI MUTUI (TRAVERSI ORIZZONTALI)",
                                 "Il calcolo e' stato eseguito :"};

TEST(CalcoloDaskel, SenzaCasiSoloDati) {
  CalcoloDiProva c;
  // A comment line and a blank line give no case at all: the run completes and sends no message to
  // porta.
  ASSERT_EQ(c.esegui(dueP("' nessun caso\n\n"), engine::CalcoloDaskel), EsitoCalcolo::Completato);
  EXPECT_TRUE(c.porta.chiamate.empty());
  EXPECT_EQ(titoli(c.report()), kDati);
  // The report must still open with the program line and end on the modulus line, with nothing
  // after the data.
  EXPECT_TRUE(c.report().starts_with("Programma: DASKEL 2.0         data: 05/03/2024     ora: 14:07\n"));
  EXPECT_TRUE(c.report().ends_with("Modulo di elasticita' normale =      30000  N/mm2\n"));
}

TEST(CalcoloDaskel, CasoVuotoConsumaIlNumero) {
  CalcoloDiProva c;
  // The empty case "0,0" prints nothing yet uses number 1, so kStatico is reported as case 2.
  ASSERT_EQ(c.esegui(dueP(std::string("0,0\n") + kStatico), engine::CalcoloDaskel), EsitoCalcolo::Completato);
  Righe attesi = kDati;
  attesi.push_back("SCHEMA DI CARICO N. 2 ");
  attesi.push_back("CARICHI NODALI");
  attesi.push_back("CARICHI SULLE ASTE");
  EXPECT_EQ(titoli(c.report()), concatena(attesi, kRisultatiStatici));
  // The heading, one blank line, then the loads.
  const std::string report = c.report();
  // Checks the spacing around the case heading: blank lines before it, exactly one between it and
  // CARICHI NODALI.
  EXPECT_NE(report.find("\n\n\n\nSCHEMA DI CARICO N. 2 \n\nCARICHI NODALI\n"), std::string::npos);
}

TEST(CalcoloDaskel, ModaleEPoiStaticoSottoLoStessoNumero) {
  const Righe modale = {"SCHEMA DI CARICO N. 1  - ANALISI MODALE",
                        "MASSE DI PIANO   ",
                        "SPETTRO DI PROGETTO DELL'EC8 (1993)",
                        "ANALISI MODALE - modo 1 ",
                        "SPOSTAMENTI E ROTAZIONI DEI NODI",
                        "CARATTERISTICHE DI SOLLECITAZIONE NELLE ASTE",
                        "AZIONI SUI VINCOLI ELASTICI",
                        "AZIONI SUI VINCOLI ESTERNI",
                        "AZIONI SUI VINCOLI MUTUI (TRAVERSI ORIZZONTALI)",
                        "ANALISI MODALE - modo 2 ",
                        "SPOSTAMENTI E ROTAZIONI DEI NODI",
                        "CARATTERISTICHE DI SOLLECITAZIONE NELLE ASTE",
                        "AZIONI SUI VINCOLI ELASTICI",
                        "AZIONI SUI VINCOLI ESTERNI",
                        "AZIONI SUI VINCOLI MUTUI (TRAVERSI ORIZZONTALI)",
                        "ANALISI MODALE - inviluppo dei modi",
                        "SPOSTAMENTI E ROTAZIONI DEI NODI",
                        "CARATTERISTICHE DI SOLLECITAZIONE NELLE ASTE",
                        "AZIONI SUI VINCOLI ELASTICI",
                        "Il calcolo e' stato eseguito :"};
  const Righe statico = {"SCHEMA DI CARICO N. 1 ", "CARICHI NODALI"};
  CalcoloDiProva c;
  // "M=2,1,0" holds a modal and a static part in one case: both appear under number 1, modal
  // first; each mode prints five result tables, the envelope only three.
  ASSERT_EQ(c.esegui(dueP("M=2,1,0\n5,20,0,0\n50,40\n3,0.25,3,B\n"), engine::CalcoloDaskel),
            EsitoCalcolo::Completato);
  EXPECT_EQ(titoli(c.report()), concatena(concatena(concatena(kDati, modale), statico), kRisultatiStatici));

  // Reduced output: the mode blocks only, then the envelope.
  CalcoloDiProva ridotto;
  // With OutRid the per-mode tables disappear and only the mode headings remain; the envelope
  // keeps its tables.
  ridotto.imp.OutRid = true;
  ASSERT_EQ(ridotto.esegui(dueP(kModale2), engine::CalcoloDaskel), EsitoCalcolo::Completato);
  EXPECT_EQ(titoli(ridotto.report()),
            concatena(kDati, {"SCHEMA DI CARICO N. 1  - ANALISI MODALE", "MASSE DI PIANO   ",
                              "SPETTRO DI PROGETTO DELL'EC8 (1993)", "ANALISI MODALE - modo 1 ",
                              "ANALISI MODALE - modo 2 ", "ANALISI MODALE - inviluppo dei modi",
                              "SPOSTAMENTI E ROTAZIONI DEI NODI", "CARATTERISTICHE DI SOLLECITAZIONE NELLE ASTE",
                              "AZIONI SUI VINCOLI ELASTICI", "Il calcolo e' stato eseguito :"}));
}

// The lines of a report from the first line that starts with `da` up to the
// next "SCHEMA DI CARICO" heading (or the end).
Righe parte(const std::string& report, const std::string& da) {
  const Righe tutte = righe(report);
  // The starting line itself is left out, so headings with different case numbers do not spoil the
  // comparison.
  auto inizio = std::find_if(tutte.begin(), tutte.end(), [&](const std::string& r) { return r.starts_with(da); });
  // Returns empty when `da` is absent; the size check in the caller keeps two empty results from
  // passing as equal.
  if (inizio == tutte.end()) return {};
  // Stops at any line beginning "SCHEMA", that is the next case heading of either kind.
  auto fine = std::find_if(inizio + 1, tutte.end(), [](const std::string& r) { return r.starts_with("SCHEMA"); });
  return Righe(inizio + 1, fine);
}

TEST(CalcoloDaskel, ModaleNonDipendeDalCasoStaticoPrecedente) {
  CalcoloDiProva solo;
  ASSERT_EQ(solo.esegui(dueP(kModale2), engine::CalcoloDaskel), EsitoCalcolo::Completato);
  CalcoloDiProva dopoStatico;
  ASSERT_EQ(dopoStatico.esegui(dueP(std::string(kStatico) + kModale2), engine::CalcoloDaskel),
            EsitoCalcolo::Completato);
  const Righe modale = parte(solo.report(), "SCHEMA DI CARICO N. 1  - ANALISI MODALE");
  // Guards against a vacuous match: the modal block must actually have been found and be long.
  ASSERT_GT(modale.size(), 100u);
  // The modal block after a static case must equal the standalone one line for line, so nothing
  // from the static solution carries over.
  EXPECT_EQ(parte(dopoStatico.report(), "SCHEMA DI CARICO N. 2  - ANALISI MODALE"), modale);
}

TEST(CalcoloDaskel, UnitaTecnicheMasseComeLette) {
  CalcoloDiProva si;
  ASSERT_EQ(si.esegui(dueP(kModale2), engine::CalcoloDaskel), EsitoCalcolo::Completato);
  CalcoloDiProva st;
  ASSERT_EQ(st.esegui(dueP(kModale2, "SISTEC\n3E5", "2E4"), engine::CalcoloDaskel), EsitoCalcolo::Completato);
  // E of 3E5 kg/cm2 and a spring of 2E4 t/m make the stiffness in t a tenth
  // of the international one in kN: with a tenth of the masses read, the
  // periods are those of the international run.
  for (const std::string& report : {si.report(), st.report()}) {
    EXPECT_NE(report.find("\n      1        50.000\n      2        40.000\n"), std::string::npos);
  }
  // Keeps only the first 12 characters of each "T =" line, so the remainder of those lines may
  // differ between unit systems.
  auto periodi = [](const std::string& report) {
    Righe t;
    for (const std::string& r : righe(report))
      if (r.starts_with("T =")) t.push_back(r.substr(0, 12));
    return t;
  };
  EXPECT_EQ(periodi(st.report()), periodi(si.report()));
  // Two periods, one per mode, so the equality above is not between empty lists.
  EXPECT_EQ(periodi(si.report()).size(), 2u);
  // The technical run labels the storey forces in t.
  EXPECT_NE(st.report().find(" traverso       def.modale     forze (t)"), std::string::npos);
}

TEST(CalcoloDaskel, NoteConTaglioEWinkler) {
  // One "W" member and one "T" member; with DefTag the notes state that shear is counted for the
  // members but neglected on the Winkler one.
  const std::string dati =
      "DASKEL,Trave su suolo\n3,2,0,1\n0,0,110\n4,0,000\n8,0,010\nSISTINT\n3E4\nR,0.3,0.5\n"
      "W,1,2,1,0.8,5\nT,2,3,1\n0,1\n1,0,-10\n";
  CalcoloDiProva taglio;
  taglio.imp.DefTag = true;
  ASSERT_EQ(taglio.esegui(dati, engine::CalcoloDaskel), EsitoCalcolo::Completato);
  EXPECT_TRUE(taglio.report().ends_with(
      "\n\nIl calcolo e' stato eseguito :\n- tenendo conto della deformazione estensionale delle aste\n"
      "- tenendo conto della deformazione a taglio delle aste\n"
      "- trascurando la deformazione a taglio delle aste su suolo alla Winkler\n\n\n"));
  CalcoloDiProva senza;
  ASSERT_EQ(senza.esegui(dati, engine::CalcoloDaskel), EsitoCalcolo::Completato);
  // Without DefTag only the general shear line appears and the Winkler line is dropped.
  EXPECT_TRUE(senza.report().ends_with(
      "\n\nIl calcolo e' stato eseguito :\n- tenendo conto della deformazione estensionale delle aste\n"
      "- trascurando la deformazione a taglio delle aste\n\n\n"));
}

struct CasoInterrotto {
  const char* nome;
  std::string dati;
  const char* messaggio;
  // Input errors found while reading the tables stop before the program header, leaving only the
  // log; modal errors come after the data tables.
  bool conDati;  // the data tables were printed before the stop
};

TEST(CalcoloDaskel, InterruzioniLascianoReportELog) {
  const CasoInterrotto casi[] = {
      {"sezione", "DASKEL,T\n1,1,0,1\n0,0,111\nSISTINT\n3E4\nX,1,2\nT,1,1,1\n",
       "Esecuzione interrotta: Il codice che identifica la forma della sezione  1 non è ammissibile", false},
      {"asta", "DASKEL,T\n2,1,0,1\n0,0,111\n0,3,000\nSISTINT\n3E4\nR,0.3,0.5\nT,1,3,1\n",
       "Esecuzione interrotta: nodo inesistente per l'asta  1", false},
      {"M=0", dueP("M=0,0,0\n"), "Esecuzione interrotta: numero di modi non ammissibile", true},
      {"tre modi", dueP("M=3,0,0\n50,40\n3,0.25,3,B\n"), "Esecuzione interrotta: numero di modi non ammissibile",
       true},
      {"massa", dueP("M=1,0,0\n50,0\n3,0.25,3,B\n"), "Esecuzione interrotta: massa del traverso  2 non ammissibile",
       true},
  };
  for (const CasoInterrotto& c : casi) {
    CalcoloDiProva calcolo;
    ASSERT_EQ(calcolo.esegui(c.dati, engine::CalcoloDaskel), EsitoCalcolo::Interrotto) << c.nome;
    // Each stop sends exactly one message to porta, with a fixed title and the stop text.
    ASSERT_EQ(calcolo.porta.chiamate.size(), 1u) << c.nome;
    EXPECT_EQ(calcolo.porta.chiamate[0].titolo, "Errore durante l'esecuzione del calcolo") << c.nome;
    EXPECT_EQ(calcolo.porta.chiamate[0].testo, c.messaggio) << c.nome;
    const std::string report = calcolo.report();
    EXPECT_EQ(report.starts_with("Programma: DASKEL 2.0"), c.conDati) << c.nome;
    if (c.conDati) {
      EXPECT_EQ(titoli(report), kDati) << c.nome;
    } else {
      // Without the data tables the report is the log, beginning with the title line.
      EXPECT_TRUE(report.starts_with("intestazione: \"T\"\n")) << c.nome;
    }
  }
  // The member records are not read after an error in the section table.
  CalcoloDiProva sezione;
  sezione.esegui(casi[0].dati, engine::CalcoloDaskel);
  // No member line is logged, so reading stopped at the section table.
  EXPECT_EQ(sezione.report().find("asta 1"), std::string::npos);
}

TEST(CalcoloDaskel, ErroriNumericiFermanoConIlMessaggioDellaLibreria) {
  struct Caso {
    const char* dati;
    const char* messaggio;
  };
  // Numeric failures return ErroreNumerico and forward the library message unchanged.
  const Caso casi[] = {
      // Columns pinned at the feet and a beam pinned at both ends: the sway
      // has no stiffness.
      {"DASKEL,Labile\n4,3,1,1\n0,0,110\n0,3,000\n5,3,000\n5,0,110\n2,3,0\nSISTINT\n3E4\n"
       "R,0.3,0.5\nT,1,2,1\nP,2,3,1\nT,3,4,1\n1,0\n2,10,0,0\n",
       "ERRORE 6 in TriangK2 - valore 0 nella diagonale principale di KTT - labile: traverso 1, nodo 2 (spostamento "
       "orizzontale)"},
      {"DASKEL,Labile\n2,1,0,1\n0,0,111\n0,0,000\nSISTINT\n3E4\nR,0.3,0.5\nT,1,2,1\n1,0\n2,1,0,0\n",
       "ERRORE 1 in Geometria - asta di lunghezza nulla"},
  };
  for (const Caso& caso : casi) {
    CalcoloDiProva c;
    ASSERT_EQ(c.esegui(caso.dati, engine::CalcoloDaskel), EsitoCalcolo::ErroreNumerico) << caso.messaggio;
    ASSERT_EQ(c.porta.chiamate.size(), 1u);
    EXPECT_EQ(c.porta.chiamate[0].testo, caso.messaggio);
    // The data tables stay, then the log and the message.
    EXPECT_EQ(titoli(c.report()), kDati);
    // The report keeps the data tables, then the log ending with the last member read, then the
    // library message.
    EXPECT_TRUE(c.report().ends_with("asta tipo \"T\"       sezione tipo 1\n" + std::string(caso.messaggio) + "\n"));
  }
}

TEST(CalcoloDaskel, AstaQ8NonDaRigidezzaNeSollecitazioni) {
  // A "Q8" among the members of a stable frame: read and printed, no
  // stiffness, end forces 0.
  CalcoloDiProva c;
  ASSERT_EQ(c.esegui("DASKEL,Q8\n4,4,0,1\n0,0,111\n0,3,000\n5,3,000\n5,0,111\nSISTINT\n3E4\nR,0.3,0.5\n"
                     "T,1,2,1\nT,2,3,1\nT,3,4,1\nQ8,1,2,3,4,1,2,3,4,1\n0,1\n2,0,-20\n",
                     engine::CalcoloDaskel),
            EsitoCalcolo::Completato);
  // Member 4, the Q8, gets a row with all six end forces 0.00.
  EXPECT_NE(c.report().find("\n  4          0.00       0.00       0.00       0.00       0.00       0.00\n"),
            std::string::npos);
  // The Q8 record is echoed in the member table with its eight node fields and section "R".
  EXPECT_NE(c.report().find("\n  4     Q8    1   2   3   4   1   2   3   4    R    0.30"), std::string::npos);
}

}  // namespace

// The PLOVET driver: case semantics, report order, notes, storey stiffness,
// its stops, and the modal part that owes nothing to an earlier static case.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/numeric/NumericError.h"
#include "engine/planeframe/CalcoloPlovet.h"
#include "engine/shell/Calcolo.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "support/CartellaProva.h"
#include "support/EsecuzioneDiProva.h"
#include "support/PortaRegistrata.h"

namespace {

using enginetest::EsecuzioneDiProva;

// The mesh of the example telaio_3x2 (3 column lines, 2 storeys, code 0)
// up to its sections; the cases follow.
const std::string kTelaio3x2 =
    "PLOVET,Telaio a maglie di prova\n"
    "3,2,2,0\n"
    "11,12,13\n"
    "3.2,3.5\n"
    "5,4\n"
    "SISTINT\n"
    "30000\n"
    "R,0.3,0.5\n"
    "R,0.3,0.3\n"
    "1,1\n"
    "1,1\n"
    "2,2,2\n"
    "2,2,2\n";
const std::string kStatico = "1,0,0,1\n-20,-20\n-25,-25\n30,15\n";
const std::string kModale = "0,0,0,2\n30,35\n1,3\n0.0,0.25\n0.5,0.25\n2.0,0.08\n";

struct Esito {
  std::string report;
  std::vector<std::string> log;
  std::string fermata;  // text of the input stop, "" when the run completed
};

Esito esegui(const std::string& dati, bool DefEst = true, bool CalcRig = true, bool OutRid = false,
             bool DefTag = false) {
  EsecuzioneDiProva p(dati);
  p.impostazioni.DefEst = DefEst;
  p.impostazioni.CalcRig = CalcRig;
  p.impostazioni.OutRid = OutRid;
  p.impostazioni.DefTag = DefTag;
  p.impostazioni.FileInp = "prova.inp";
  Esito e;
  try {
    engine::CalcoloPlovet(p.run);
  } catch (const engine::EsecuzioneInterrotta& x) {
    e.fermata = x.testo();
  }
  e.report = p.report();
  e.log = p.run.log;
  return e;
}

std::vector<std::string> righe(const std::string& testo) {
  std::vector<std::string> r;
  std::istringstream in(testo);
  for (std::string riga; std::getline(in, riga);) r.push_back(riga);
  return r;
}

int conta(const std::string& testo, const std::string& riga) {
  int n = 0;
  for (const std::string& r : righe(testo)) n += r == riga;
  return n;
}

// The headings of the report (lines in capitals and the note lines), in order.
std::vector<std::string> sezioni(const std::string& testo) {
  std::vector<std::string> s;
  for (const std::string& r : righe(testo)) {
    const bool titolo = r.size() > 8 && r.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos &&
                        r.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == 0;
    if (titolo || r.rfind("Il calcolo", 0) == 0 || r.rfind("- ", 0) == 0 || r.rfind("SCHEMA", 0) == 0 ||
        r.rfind("ANALISI MODALE", 0) == 0 || r.rfind("    RIGIDEZZE", 0) == 0 || r.rfind("Impossibile", 0) == 0)
      s.push_back(r);
  }
  return s;
}

TEST(CalcoloPlovet, CasoStaticoSenzaRigidezze) {
  const Esito e = esegui(kTelaio3x2 + kStatico, true, false);
  ASSERT_EQ(e.fermata, "");
  EXPECT_EQ(righe(e.report)[0].rfind("Programma: PLOVET 2.4         data: 05/03/2024     ora: 14:07", 0), 0u);
  EXPECT_EQ(righe(e.report)[1], "File dati: prova.inp");
  EXPECT_EQ(sezioni(e.report),
            (std::vector<std::string>{"ALTEZZA DEI PIANI", "LUCI E SEZIONI DELLE TRAVI", "SEZIONI DEI PILASTRI",
                                      "TABELLA DEI TIPI DI SEZIONE", "SCHEMA DI CARICO N. 1 ", "CARICHI VERTICALI",
                                      "FORZE ORIZZONTALI", "SPOSTAMENTO ORIZZONTALE DEI TRAVERSI",
                                      "SPOSTAMENTO VERTICALE E ROTAZIONE DEI NODI",
                                      "CARATTERISTICHE DI SOLLECITAZIONE NELLE TRAVI",
                                      "CARATTERISTICHE DI SOLLECITAZIONE NEI PILASTRI", "Il calcolo e' stato eseguito :",
                                      "- tenendo conto della deformazione estensionale dei pilastri",
                                      "- trascurando la deformazione a taglio delle aste"}));
  // The loads follow the case heading at once; the report ends with the notes.
  EXPECT_NE(e.report.find("SCHEMA DI CARICO N. 1 \n\n\n\nCARICHI VERTICALI\n"), std::string::npos);
  EXPECT_TRUE(e.report.ends_with("- trascurando la deformazione a taglio delle aste\n\n\n"));
  EXPECT_EQ(e.log.back(), "traverso 1   F = 15");
}

TEST(CalcoloPlovet, CasoModaleConESenzaOutputRidotto) {
  // Three storeys, one link each; flags 0,0,0,3.
  const std::string dati =
      "PLOVET,Tre piani\n2,3,2,0\n1,2\n3,3,3.5\n5\nSISTINT\n30000\nR,0.3,0.5\nR,0.3,0.3\n"
      "1\n1\n1\n2,2\n2,2\n2,2\n"
      "0,0,0,3\n20,25,30\n1,3\n0.0,0.25\n0.5,0.25\n2.0,0.08\n";
  for (const bool OutRid : {true, false}) {
    const Esito e = esegui(dati, true, true, OutRid);
    ASSERT_EQ(e.fermata, "");
    EXPECT_EQ(conta(e.report, "SCHEMA DI CARICO N. 1  - ANALISI MODALE"), 1);
    EXPECT_EQ(conta(e.report, "MASSE DI PIANO   "), 1);
    EXPECT_EQ(conta(e.report, "SPETTRO DI RISPOSTA DEFINITO CON COPPIE T-R"), 1);
    for (const char* modo : {"ANALISI MODALE - modo 1 ", "ANALISI MODALE - modo 2 ", "ANALISI MODALE - modo 3 "})
      EXPECT_EQ(conta(e.report, modo), 1) << modo;
    EXPECT_EQ(conta(e.report, "ANALISI MODALE - inviluppo dei modi"), 1);
    EXPECT_EQ(conta(e.report, "SPOSTAMENTO VERTICALE E ROTAZIONE DEI NODI"), OutRid ? 0 : 3);
    EXPECT_EQ(conta(e.report, "SPOSTAMENTO ORIZZONTALE DEI TRAVERSI"), OutRid ? 1 : 4);
    EXPECT_EQ(conta(e.report, "CARATTERISTICHE DI SOLLECITAZIONE NEI PILASTRI"), OutRid ? 1 : 4);
    EXPECT_EQ(conta(e.report, "Il calcolo e' stato eseguito :"), 1);
    // No storey stiffness after a modal analysis.
    EXPECT_EQ(conta(e.report, "    RIGIDEZZE DEI TELAI:"), 0);
    EXPECT_NE(std::find(e.log.begin(), e.log.end(), "richiesta analisi modale, con uso di 3modi"), e.log.end());
  }
}

TEST(CalcoloPlovet, ModaleEStaticoSottoLoStessoNumeroECasoVuoto) {
  const Esito e = esegui(kTelaio3x2 + "0,0,0,0\n1,0,0,2\n-20,-20\n-25,-25\n30,35\n3,0.1,1,A\n");
  ASSERT_EQ(e.fermata, "");
  const std::vector<std::string> s = sezioni(e.report);
  std::vector<std::string> casi;
  for (const std::string& r : s)
    if (r.rfind("SCHEMA", 0) == 0) casi.push_back(r);
  EXPECT_EQ(casi, (std::vector<std::string>{"SCHEMA DI CARICO N. 2  - ANALISI MODALE", "SCHEMA DI CARICO N. 2 "}));
  EXPECT_EQ(conta(e.report, "    RIGIDEZZE DEI TELAI:"), 1);
  EXPECT_NE(std::find(e.log.begin(), e.log.end(), "    Schema di carico n. 1"), e.log.end());
  // The static part prints only the vertical loads (a fourth flag of 2 is no group).
  EXPECT_EQ(conta(e.report, "FORZE ORIZZONTALI"), 0);
  EXPECT_EQ(conta(e.report, "CARICHI VERTICALI"), 1);
}

TEST(CalcoloPlovet, NoteDiChiusura) {
  struct Caso {
    std::string dati;
    bool DefEst;
    bool DefTag;
    std::vector<std::string> note;
  };
  const std::string fondazione =
      "PLOVET,F\n2,1,1,1\n1,2\n3\n1,5,1\nSISTINT\n30000\nR,0.3,0.5\n1\n1,1\n1,1,5,1,1,5,1,1,5\n0,0,0,1\n10\n";
  const Caso casi[] = {
      {fondazione,
       true,
       true,
       {"- tenendo conto della deformazione estensionale dei pilastri",
        "- tenendo conto della deformazione a taglio di travi e pilastri",
        "- trascurando la deformazione a taglio della trave di fondazione"}},
      {kTelaio3x2 + kStatico,
       false,
       false,
       {"- trascurando la deformazione estensionale dei pilastri", "- trascurando la deformazione a taglio delle aste"}},
      {kTelaio3x2 + kStatico,
       true,
       true,
       {"- tenendo conto della deformazione estensionale dei pilastri",
        "- tenendo conto della deformazione a taglio di travi e pilastri"}},
  };
  for (const Caso& c : casi) {
    const Esito e = esegui(c.dati, c.DefEst, false, false, c.DefTag);
    ASSERT_EQ(e.fermata, "") << c.dati;
    std::vector<std::string> note;
    for (const std::string& r : righe(e.report))
      if (r.rfind("- ", 0) == 0) note.push_back(r);
    EXPECT_EQ(note, c.note) << c.dati;
  }
}

// A mesh of four column lines and two storeys whose span 2 has only beams
// without inertia (a "G" type with I = 0): two frames, one link per storey.
const std::string kDueTelai =
    "PLOVET,Due telai\n4,2,3,0\n1,2,3,4\n3,3\n5,4,5\nSISTINT\n30000\n"
    "R,0.3,0.5\nR,0.3,0.3\nG,0.05,0.04,0\n"
    "1,3,1\n1,3,1\n2,2,2,2\n2,2,2,2\n";

TEST(CalcoloPlovet, RigidezzeDiDueTelai) {
  const Esito e = esegui(kDueTelai + "0,0,0,1\n20,10\n");
  ASSERT_EQ(e.fermata, "");
  const std::vector<std::string> r = righe(e.report);
  const auto inizio = std::find(r.begin(), r.end(), "    RIGIDEZZE DEI TELAI:");
  ASSERT_NE(inizio, r.end());
  const std::vector<std::string> tabella(inizio, inizio + 11);
  EXPECT_EQ(tabella[2], "    telaio  piano       Taglio (kN)    Spost.rel. (mm)     Rigidezza (kN/mm)");
  EXPECT_EQ(tabella[4].substr(0, 16), "       1      2 ");
  EXPECT_EQ(tabella[5].substr(0, 16), "              1 ");
  EXPECT_EQ(tabella[6], "");
  EXPECT_EQ(tabella[7].substr(0, 16), "       2      2 ");
  EXPECT_EQ(tabella[8].substr(0, 16), "              1 ");
  EXPECT_EQ(tabella[9], "");
  EXPECT_EQ(tabella[10], "");
  for (int i : {4, 5, 7, 8}) EXPECT_EQ(tabella[static_cast<std::size_t>(i)].size(), 70u) << tabella[i];
}

TEST(CalcoloPlovet, SpostamentoRelativoNulloRigidezzaConPiu) {
  const Esito e = esegui(kTelaio3x2 + "0,0,0,1\n0,0\n");
  ASSERT_EQ(e.fermata, "");
  EXPECT_NE(e.report.find("    telaio  piano       Taglio (kN)    Spost.rel. (mm)     Rigidezza (kN/mm)\n"
                          "\n"
                          "       1      2              0.0            0.000             ++++++++\n"
                          "              1              0.0            0.000             ++++++++\n"
                          "\n\n\n"),
            std::string::npos)
      << e.report;
}

TEST(CalcoloPlovet, PianoConDueTrattiDiTravi) {
  // Storey 1 has two runs of beams and storey 2 none: two links on two
  // storeys, yet not one per storey.
  const std::string dati =
      "PLOVET,Due tratti\n4,2,2,0\n1,2,3,4\n3,3\n5,4,5\nSISTINT\n30000\nR,0.3,0.5\nR,0.3,0.3\n"
      "0,0,0\n1,0,1\n2,2,2,2\n2,2,2,2\n0,0,0,1\n10,20\n";
  const Esito e = esegui(dati);
  ASSERT_EQ(e.fermata, "");
  EXPECT_EQ(conta(e.report, " traverso      spostamento"), 1);
  EXPECT_EQ(conta(e.report, "Impossibile effettuare il calcolo delle rigidezze perchè il numero di piani è diverso "
                            "dal numero di traversi inestensibili"),
            1);
  EXPECT_EQ(conta(e.report, "    RIGIDEZZE DEI TELAI:"), 0);
}

struct CasoFermata {
  std::string dati;
  bool DefEst;
  std::string fermata;
  std::string ultimaRiga;
};

TEST(CalcoloPlovet, FermatePrimaDelReport) {
  const std::string sezioni = "SISTINT\n30000\nR,0.3,0.5\nR,0.3,0.3\n";
  const CasoFermata casi[] = {
      {"PLOVET,T\n0,2,2,0\n", true, "Esecuzione interrotta: numero di pilastri o di piani non ammissibile",
       "numero di tipi di sezione: 2"},
      {"PLOVET,T\n3,2,-1,0\n", true,
       "Esecuzione interrotta: numero di nodi, aste, traversi o tipi di sezione non ammissibile",
       "numero di tipi di sezione: -1"},
      {"PLOVET,T\n3,2,2,12\n", true, "Esecuzione interrotta: codice del telaio  12 non ammissibile",
       "numero di tipi di sezione: 2"},
      {"PLOVET,T\n3,2,2,1\n", false,
       "Esecuzione interrotta:  il programma non consente l'ipotesi di aste inestensibili quando esiste una trave "
       "di fondazione",
       "è presente la trave di fondazione"},
      {"PLOVET,T\n3,2,2,0\n11,12,13\n3.2,3.5\n5,4\n" + sezioni + "1,1\n1,3\n", true,
       "Esecuzione interrotta: campata 12 13piano 1sezione tipo 3  non accettabile", ""},
      {"PLOVET,T\n3,2,2,0\n11,12,13\n3.2,3.5\n5,4\n" + sezioni + "1,1\n1,1\n2,2,2\n2,0,2\n", false,
       "Esecuzione interrotta: ritto  12piano  1tipo di sezione non ammissibile", ""},
      {"PLOVET,T\n3,2,2,10\n11,12,13\n3.2,3.5\n5,4\n" + sezioni +
           "1,0,0,1,2.5,2.5\n1,0,0,1,0,0\n2,0,0,2,0,0,2,0,0\n2,0,0,2,0,0,2,0,0\n",
       true, "Esecuzione interrotta: tratti rigidi dell'asta  4 non ammissibili", ""},
  };
  for (const CasoFermata& c : casi) {
    const Esito e = esegui(c.dati + kStatico, c.DefEst);
    EXPECT_EQ(e.fermata, c.fermata) << c.dati;
    EXPECT_EQ(e.report, "") << c.dati;
    ASSERT_FALSE(e.log.empty());
    EXPECT_EQ(e.log.back(), c.ultimaRiga) << c.dati;
  }
}

TEST(CalcoloPlovet, NumeroDiModiNonAmmissibile) {
  for (const std::string modi : {"3", "2.5"}) {
    const Esito e = esegui(kTelaio3x2 + kStatico + "0,0,0," + modi + "\n30,35\n1,1\n0.5,0.25\n");
    EXPECT_EQ(e.fermata, "Esecuzione interrotta: numero di modi non ammissibile");
    // The first case is complete; nothing of the second is printed.
    EXPECT_EQ(conta(e.report, "SCHEMA DI CARICO N. 1 "), 1);
    EXPECT_EQ(e.report.find("SCHEMA DI CARICO N. 2"), std::string::npos);
    EXPECT_EQ(e.log.back(), "T = 0,5     R = 0,25");
  }
  // A mesh without beams has no floor link: no mass is read, and any number
  // of modes is refused.
  const Esito senzaTravi =
      esegui("PLOVET,T\n2,1,1,0\n1,2\n3\n5\nSISTINT\n30000\nR,0.3,0.3\n0\n1,1\n0,0,0,2\n1,1\n0.5,0.25\n");
  EXPECT_EQ(senzaTravi.fermata, "Esecuzione interrotta: numero di modi non ammissibile");
}

TEST(CalcoloPlovet, ErroriNumerici) {
  // A zero pivot keeps the routine's words and names, after them, what moves
  // freely as the mesh's drawing numbers it.
  const struct {
    const char* nome;
    std::string dati;
    const char* messaggio;
  } meccanismi[] = {
      // A link whose run holds only fully fixed nodes (a null-type beam on
      // top of no column): its motion belongs to no node.
      {"traverso di nodi fissi",
       "PLOVET,T\n2,2,2,0\n1,2\n3,3\n5\nSISTINT\n30000\nR,0.3,0.5\nR,0,0\n2\n1\n0,0\n1,1\n" + kStatico,
       "ERRORE 6 in TriangK2 - valore 0 nella diagonale principale di KTT - labile: piano 2"},
      // A beam on column lines 11 and 12 whose columns are both absent.
      {"trave senza pilastri", "PLOVET,T\n2,1,1,0\n11,12\n3\n5\nSISTINT\n30000\nR,0.3,0.5\n1\n0,0\n1,0,0,0\n-20\n",
       "ERRORE 5 in TriangK2 - valore 0 nella diagonale principale di KAA - labile: pilastro 11, piano 1 (rotazione)"},
  };
  for (const auto& m : meccanismi) {
    EsecuzioneDiProva p(m.dati);
    try {
      engine::CalcoloPlovet(p.run);
      ADD_FAILURE() << m.nome << ": no error";
    } catch (const numeric::NumericError& e) {
      EXPECT_STREQ(m.messaggio, e.what()) << m.nome;
    }
  }
  // A span of length 0, once a member of no length in the solution, is
  // refused as it is read.
  const Esito luceNulla = esegui("PLOVET,T\n2,1,1,0\n1,2\n3\n0\nSISTINT\n30000\nR,0.3,0.5\n1\n1,1\n" + kStatico);
  EXPECT_EQ(luceNulla.fermata, "Esecuzione interrotta: luce della campata  1 non ammissibile");
}

// The modal part of a report: from the modal case heading to the end,
// without the heading itself (whose case number differs).
std::string parteModale(const std::string& report) {
  const std::size_t i = report.find(" - ANALISI MODALE\n");
  return i == std::string::npos ? "" : report.substr(i);
}

TEST(CalcoloPlovet, ParteModaleIndipendenteDalCasoStaticoPrecedente) {
  for (const bool DefEst : {false, true}) {
    const Esito solo = esegui(kTelaio3x2 + kModale, DefEst);
    const Esito dopoStatico = esegui(kTelaio3x2 + kStatico + kModale, DefEst);
    ASSERT_EQ(solo.fermata, "");
    ASSERT_EQ(dopoStatico.fermata, "");
    ASSERT_NE(parteModale(solo.report), "");
    EXPECT_EQ(righe(parteModale(dopoStatico.report)), righe(parteModale(solo.report))) << "DefEst " << DefEst;
  }
}

TEST(CalcoloPlovet, FineDelCalcoloTramiteIlConfine) {
  // Through the run boundary: an error before the first case leaves a report
  // made of the log alone; a complete run writes no log.
  for (const bool errore : {true, false}) {
    testsupport::CartellaProva cartella;
    engine::ImpostazioniCalcolo imp;
    imp.FileInp = (cartella / "edif.inp").string();
    std::ofstream(imp.FileInp, std::ios::binary)
        << (errore ? "PLOVET,T\n3,2,2,21\n" : kTelaio3x2 + kStatico);
    imp.DefEst = !errore;
    enginetest::PortaRegistrata porta;
    engine::TabellaProgrammi programmi;
    programmi.RET = engine::CalcoloPlovet;
    const engine::EsitoCalcolo esito = engine::EseguiCalcolo(imp, porta, programmi);
    std::ifstream in(imp.FileOut, std::ios::binary);
    std::ostringstream report;
    report << in.rdbuf();
    if (errore) {
      EXPECT_EQ(esito, engine::EsitoCalcolo::Interrotto);
      EXPECT_EQ(report.str(),
                "intestazione: \"T\"\nnumero di pilastri: 3\nnumero di piani: 2\nnumero di tipi di sezione: 2\n"
                "è presente la trave di fondazione\n");
      ASSERT_EQ(porta.chiamate.size(), 1u);
      EXPECT_EQ(porta.chiamate[0].titolo, "Errore durante l'esecuzione del calcolo");
    } else {
      EXPECT_EQ(esito, engine::EsitoCalcolo::Completato);
      EXPECT_EQ(report.str().find("intestazione:"), std::string::npos);
      EXPECT_TRUE(porta.chiamate.empty());
    }
  }
}

}  // namespace

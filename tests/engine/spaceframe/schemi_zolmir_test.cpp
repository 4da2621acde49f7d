// The case loop of the space-frame program, its headings and data tables,
// and the temporary files across a whole run.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZolmirDiProva.h"
#include "support/CartellaProva.h"
#include "support/GuastoLettura.h"
#include "support/Processo.h"

namespace {

namespace fs = std::filesystem;
using engine::EsitoCalcolo;
using Righe = std::vector<std::string>;
using zolmirtest::CalcoloSpazialeDiProva;

const char* const kPortale = "4,3,1,0\n0,0,111\n0,3,000\n5,3,000\n5,0,111\n2,3,0\nT,1,2,1\nT,2,3,1\nT,3,4,1\n1\n";

// One storey on three portals, two along X and one along Y (along X only
// with `soloX`), then the cases.
std::string trePortali(const std::string& casi, bool soloX = false) {
  return std::string("ZOLMIR,Tre portali\n3,1,1\nG,0,0,X\nG,0,4,X\nG,0,0,") + (soloX ? "X" : "Y") +
         "\nSISTINT\n30000\nR,0.3,0.5\n" + kPortale + kPortale + kPortale + casi;
}

// Loads of the three portals: a horizontal force on node 2 of the first,
// nothing on the others.
const char* const kCarichi = "1,0\n2,10,0,0\n0,0\n0,0\n";
const char* const kModale = "2,0\n0,0,5,1\nX\n3,0.25,3,B\n";

// The lines of the case headings, storey tables, frame sections and notes.
Righe titoli(const CalcoloSpazialeDiProva& c) {
  Righe t;
  for (const std::string& r : c.righe()) {
    if (r.starts_with("SCHEMA DI CARICO N.") || r.starts_with("TELAIO N.") || r.starts_with("CARICHI ") ||
        r.starts_with("MASSE DISPOSTE") || r.starts_with("Angolo sisma") || r.starts_with("SPETTRO") ||
        r == "RISULTATI" || r.starts_with("ANALISI MODALE - modo") || r.starts_with("Sovrapposizione") ||
        r.starts_with("Il calcolo"))
      t.push_back(r);
  }
  return t;
}

const Righe kTelai = {"TELAIO N. 1 ", "TELAIO N. 2 ", "TELAIO N. 3 "};
const char* const kNote = "Il calcolo e' stato eseguito :";
// The results of a static solution: the storey motion, every frame, the notes.
const Righe kRisultati = {"RISULTATI", "TELAIO N. 1 ", "TELAIO N. 2 ", "TELAIO N. 3 ", kNote};

Righe piu(Righe a, const Righe& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SchemiZolmir, FineDeiDati) {
  const std::string casi = "1,0\n0,0,10,0,0\n1,0\n0,0,20,0,0\n";
  const Righe attesi =
      piu(piu(piu(kTelai, {"SCHEMA DI CARICO N. 1 ", "CARICHI AGENTI SULL'INSIEME SPAZIALE"}), kRisultati),
          piu({"SCHEMA DI CARICO N. 2 ", "CARICHI AGENTI SULL'INSIEME SPAZIALE"}, kRisultati));
  // Data ending right after the last storey row, or followed by blank and
  // comment lines: every case runs and the run ends normally.
  for (const std::string& coda : {std::string(), std::string("\n\n   \n' fine dei dati\n\n")}) {
    CalcoloSpazialeDiProva c;
    ASSERT_EQ(c.esegui(trePortali(casi + coda)), EsitoCalcolo::Completato) << c.report();
    EXPECT_EQ(titoli(c), attesi);
    EXPECT_TRUE(c.porta.chiamate.empty());
  }
  // Anything else that follows starts a case the data cannot complete.
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(trePortali(casi + "1\n")), EsitoCalcolo::Interrotto);
  ASSERT_EQ(c.porta.chiamate.size(), 1u);
  EXPECT_EQ(c.porta.chiamate[0].testo, "Lettura dati impossibile: il File dati è incompleto");
  EXPECT_TRUE(c.temporaneiVuota());
}

TEST(SchemiZolmir, TipoComeUltimoCampoSenzaCarichiSuiTelai) {
  // The last case is only its kind: its flag is 0, not the 1 of the case
  // before, so no frame loads are read for it.
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(trePortali(std::string("0,1\n") + kCarichi + "0")), EsitoCalcolo::Completato) << c.report();
  // Kind 0 with frame loads: the heading without "- ANALISI MODALE", and
  // only the loaded frame.
  EXPECT_EQ(titoli(c), piu(piu(kTelai, {"SCHEMA DI CARICO N. 1 ", "TELAIO N. 1 - schema di carico n. 1 ",
                                        "CARICHI NODALI"}),
                           kRisultati));
}

TEST(SchemiZolmir, TipoZeroSenzaCarichiNonStampaNulla) {
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(trePortali("0,0\n1,0\n0,0,10,0,0\n")), EsitoCalcolo::Completato) << c.report();
  EXPECT_EQ(titoli(c), piu(piu(kTelai, {"SCHEMA DI CARICO N. 2 ", "CARICHI AGENTI SULL'INSIEME SPAZIALE"}), kRisultati));
}

TEST(SchemiZolmir, StaticoConCarichiSuiTelaiUnaSolaIntestazione) {
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(trePortali(std::string("1,1\n0,0,10,0,0\n") + kCarichi)), EsitoCalcolo::Completato);
  EXPECT_EQ(titoli(c), piu(piu(kTelai, {"SCHEMA DI CARICO N. 1 ", "CARICHI AGENTI SULL'INSIEME SPAZIALE",
                                        "TELAIO N. 1 - schema di carico n. 1 ", "CARICHI NODALI"}),
                           kRisultati));
}

TEST(SchemiZolmir, ModaleConCarichiSuiTelai) {
  CalcoloSpazialeDiProva c;
  std::string modaleConCarichi = kModale;
  modaleConCarichi[2] = '1';  // "2,1"
  ASSERT_EQ(c.esegui(trePortali(modaleConCarichi + kCarichi)), EsitoCalcolo::Completato) << c.report();
  // The modal part with its notes, then the static part of the frame loads
  // under the same number, with its own heading and notes.
  const Righe modale = {"SCHEMA DI CARICO N. 1 - ANALISI MODALE", "MASSE DISPOSTE SUGLI IMPLACATI",
                        "Angolo sisma =  0 gradi", "SPETTRO DI PROGETTO DELL'EC8 (1993)",
                        "ANALISI MODALE - modo 1 ", "CARICHI AGENTI SULL'INSIEME SPAZIALE",
                        "ANALISI MODALE - modo 2 ", "CARICHI AGENTI SULL'INSIEME SPAZIALE",
                        "Sovrapposizione modale effettuata col metodo SRSS",
                        "TELAIO N. 1 - modo n. 1 ", "TELAIO N. 1 - modo n. 2 ", "TELAIO N. 1 - inviluppo dei modi",
                        "TELAIO N. 2 - modo n. 1 ", "TELAIO N. 2 - modo n. 2 ", "TELAIO N. 2 - inviluppo dei modi",
                        "TELAIO N. 3 - modo n. 1 ", "TELAIO N. 3 - modo n. 2 ", "TELAIO N. 3 - inviluppo dei modi",
                        kNote};
  EXPECT_EQ(titoli(c), piu(piu(piu(kTelai, modale), {"SCHEMA DI CARICO N. 1 ", "TELAIO N. 1 - schema di carico n. 1 ",
                                                    "CARICHI NODALI"}),
                           kRisultati));
}

TEST(SchemiZolmir, RichiestaModaleNeiCarichiDiUnTelaio) {
  // A frame's "M=n" is read and not used: more modes than the frame has
  // links pass; fewer than one mode stops the run.
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(trePortali("0,1\nM=7,1,0\n2,10,0,0\n0,0\n0,0\n")), EsitoCalcolo::Completato) << c.report();
  EXPECT_EQ(titoli(c), piu(piu(kTelai, {"SCHEMA DI CARICO N. 1 ", "TELAIO N. 1 - schema di carico n. 1 ",
                                        "CARICHI NODALI"}),
                           kRisultati));
  CalcoloSpazialeDiProva d;
  ASSERT_EQ(d.esegui(trePortali("0,1\nM=0,1,0\n2,10,0,0\n0,0\n0,0\n")), EsitoCalcolo::Interrotto);
  ASSERT_EQ(d.porta.chiamate.size(), 1u);
  EXPECT_EQ(d.porta.chiamate[0].testo, "Esecuzione interrotta: numero di modi non ammissibile");
  EXPECT_TRUE(d.temporaneiVuota());
}

TEST(SchemiZolmir, IntestazioneModale) {
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(trePortali("3,0\n1.5,-2,12.5,0.75\n90\n3,0.25,3,B\n")), EsitoCalcolo::Completato);
  const Righe r = c.righe();
  const auto it = std::find(r.begin(), r.end(), "SCHEMA DI CARICO N. 1 - ANALISI MODALE");
  ASSERT_NE(it, r.end());
  EXPECT_EQ(Righe(it - 3, it + 13),
            (Righe{"", "", "", "SCHEMA DI CARICO N. 1 - ANALISI MODALE", "", "", "MASSE DISPOSTE SUGLI IMPLACATI", "",
                   "Impalcato   Xm (m)     Ym (m)      massa (t)     rho (m)", "",
                   "     1       1.50      -2.00         12.500        0.75", "", "", "Angolo sisma = 90 gradi", "", ""}));
}

TEST(SchemiZolmir, SezioniDeiTelai) {
  // A generic frame prints its node and member tables, then the traverse
  // table; a rectangular frame of 3 storeys whose storey 2 is interrupted
  // has 4 traverses, printed from the highest down.
  const std::string ret2 = "2,3,0\n5,6\n3,3,3\n5\n1,1,1\n1,1,1,1,1,1\n1,2,3\n";
  std::string colonne;
  for (int k = 0; k < 12; ++k) colonne += k == 0 ? "1" : ",1";
  const std::string dati = std::string("ZOLMIR,Sezioni\n4,3,1\nR,0,0,X\nR,0,6,X\nR,0,0,Y\nG,15,0,Y\n") +
                           "SISTINT\n30000\nR,0.3,0.5\n" + "4,3,0\n1,2,3,4\n3,3,3\n5,5,5\n1,1,1,1,0,1,1,1,1\n" +
                           colonne + "\n1,2,2,3\n" + ret2 + ret2 +
                           "6,5,3,0\n0,0,111\n0,3,000\n0,6,000\n0,9,000\n6,0,111\n6,3,000\n"
                           "2,6,0\n3,0\n4,0\nT,1,2,1\nT,2,3,1\nT,3,4,1\nT,5,6,1\nT,2,6,1\n1,2,3\n";
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(dati), EsitoCalcolo::Completato) << c.report();
  const Righe r = c.righe();
  auto traversi = std::find(r.begin(), r.end(), "CORRISPONDENZA TRA TRAVERSI ED IMPALCATI");
  ASSERT_NE(traversi, r.end());
  EXPECT_EQ(Righe(traversi, traversi + 7),
            (Righe{"CORRISPONDENZA TRA TRAVERSI ED IMPALCATI", "", "traverso       impalcato", "    4              3",
                   "    3              2", "    2              2", "    1              1"}));
  const auto g = std::find(r.begin(), r.end(), "TELAIO N. 4 ");
  ASSERT_NE(g, r.end());
  EXPECT_EQ(*(g + 1), "");
  EXPECT_NE(std::find(g, r.end(), "COORDINATE E VINCOLI DEI NODI"), r.end());
  EXPECT_NE(std::find(g, r.end(), "DATI RELATIVI ALLE TRAVI"), r.end());
  const auto t4 = std::find(g, r.end(), "CORRISPONDENZA TRA TRAVERSI ED IMPALCATI");
  ASSERT_NE(t4, r.end());
  EXPECT_EQ(Righe(t4 - 3, t4 + 6), (Righe{"", "", "", "CORRISPONDENZA TRA TRAVERSI ED IMPALCATI", "",
                                          "traverso       impalcato", "    3              3",
                                          "    2              2", "    1              1"}));
}

// Checks, while the run goes, that its temporary files are held by the run
// without a name in the temporary folder; may take that folder away once the
// first frame is condensed.
class OsservaFile : public spaceframe::OsservatoreZolmir {
 public:
  void TelaioCondensato(const spaceframe::CalcoloZolmir& z, int) override {
    cartella = z.esecuzione().cartellaTemporanea();
    if (togliCartella) {
      fs::remove(cartella);
      return;
    }
    fileTelai = fileTelai && fs::is_empty(cartella) && testsupport::fileSenzaNome(::getpid(), cartella).size() >= 2;
  }
  void RisultatiTelaio(const spaceframe::CalcoloZolmir& z, int, int) override {
    std::error_code assente;  // the folder taken away
    const bool vuota = fs::is_empty(z.esecuzione().cartellaTemporanea(), assente);
    fileCarichi = fileCarichi && (vuota || assente);
  }

  fs::path cartella;
  bool fileTelai = true;
  bool fileCarichi = true;
  bool togliCartella = false;
};

TEST(SchemiZolmir, FileTemporaneiSenzaNomeNellaCartella) {
  CalcoloSpazialeDiProva c;
  OsservaFile osserva;
  ASSERT_EQ(c.esegui(trePortali(std::string("0,1\n") + kCarichi), &osserva), EsitoCalcolo::Completato);
  EXPECT_TRUE(osserva.fileTelai);
  EXPECT_TRUE(osserva.fileCarichi);
  EXPECT_EQ(osserva.cartella, c.temporanei());
  EXPECT_TRUE(c.temporaneiVuota());
  EXPECT_EQ(testsupport::fileSenzaNome(::getpid(), c.temporanei()), std::vector<std::string>{});
}

// The folder gone while the run holds its files: the files it holds go on
// (a static case without loads on the frames needs no other); one it has
// still to make (the frames' loads) cannot be, and the run ends as a failed
// write naming it.
TEST(SchemiZolmir, CartellaTemporaneaScomparsa) {
  CalcoloSpazialeDiProva c;
  OsservaFile osserva;
  osserva.togliCartella = true;
  EXPECT_EQ(c.esegui(trePortali("1,0\n0,0,10,0,0\n"), &osserva), EsitoCalcolo::Completato);
  EXPECT_TRUE(c.porta.chiamate.empty());

  CalcoloSpazialeDiProva d;
  ASSERT_EQ(d.esegui(trePortali(std::string("0,1\n") + kCarichi), &osserva), EsitoCalcolo::ErroreFile);
  ASSERT_EQ(d.porta.chiamate.size(), 1u);
  EXPECT_EQ(d.porta.chiamate[0].titolo, "Errore nell'aperture dei files");
  ASSERT_EQ(d.porta.rifiuti.size(), 1u);
  EXPECT_EQ(d.porta.rifiuti[0], "file temporaneo dei carichi dei telai (CARSPA.TMP), senza nome nella cartella " +
                                    d.temporanei().string() + ": file o cartella inesistente");
  EXPECT_EQ(testsupport::fileSenzaNome(::getpid(), d.temporanei()), std::vector<std::string>{});
}

// A temporary file whose read fails (the disk's I/O error) ends the run as a
// file that cannot be read, named with the system's reason, not as bad
// input: the previous report stays whole, and nothing is left behind.
TEST(SchemiZolmir, LetturaFallitaDiUnFileTemporaneo) {
  // Once the first case has read every frame back: the second reads them again.
  struct Guasto : spaceframe::OsservatoreZolmir {
    void RisultatiTelaio(const spaceframe::CalcoloZolmir& z, int telaio, int) override {
      if (telaio != 3 || guasti > 0) return;
      const fs::path& cartella = z.esecuzione().cartellaTemporanea();
      const std::string dentro = cartella.string() + "/";
      guasti = testsupport::guastaLetture([&](const std::string& f) { return f.starts_with(dentro); }, cartella);
    }
    int guasti = 0;
  } guasto;
  CalcoloSpazialeDiProva c;
  testsupport::scriviTesto(c.cartella / "edif.out", "report precedente\n");
  EXPECT_EQ(c.esegui(trePortali("1,0\n0,0,10,0,0\n1,0\n0,0,10,0,0\n"), &guasto), EsitoCalcolo::ErroreFile);
  EXPECT_GE(guasto.guasti, 2);
  ASSERT_EQ(c.porta.chiamate.size(), 1u);
  EXPECT_EQ(c.porta.chiamate[0].titolo, "Errore nell'aperture dei files");
  ASSERT_EQ(c.porta.rifiuti.size(), 1u);
  EXPECT_TRUE(c.porta.rifiuti[0].starts_with("file temporaneo ")) << c.porta.rifiuti[0];
  EXPECT_TRUE(c.porta.rifiuti[0].ends_with(".TMP), senza nome nella cartella " + c.temporanei().string() +
                                           ": è una cartella"))
      << c.porta.rifiuti[0];
  EXPECT_EQ(c.report(), "report precedente\n");
  EXPECT_TRUE(c.temporaneiVuota());
  EXPECT_EQ(testsupport::fileSenzaNome(::getpid(), c.temporanei()), std::vector<std::string>{});
}

TEST(SchemiZolmir, ImpalcatoLabileSenzaTelaiLungoY) {
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(trePortali("1,0\n0,0,10,0,0\n", true)), EsitoCalcolo::ErroreNumerico);
  ASSERT_EQ(c.porta.chiamate.size(), 1u);
  EXPECT_EQ(c.porta.chiamate[0].titolo, "Brelvox");
  // The routine's words, then the floor and the motion nothing holds.
  const std::string testo =
      "ERRORE 4 in Triang - matrice dei coefficienti A singolare - labile: impalcato 1 (spostamento in direzione Y)";
  EXPECT_EQ(c.porta.chiamate[0].testo, testo);
  EXPECT_EQ(c.porta.chiamate[0].icona, base::Icona::Nessuna);
  EXPECT_EQ(c.righe().back(), testo);
  EXPECT_TRUE(c.temporaneiVuota());
  // The next run in the same process is not touched by the failed one.
  CalcoloSpazialeDiProva d;
  EXPECT_EQ(d.esegui(trePortali("1,0\n0,0,10,0,0\n")), EsitoCalcolo::Completato);
  EXPECT_TRUE(d.porta.chiamate.empty());
}

}  // namespace

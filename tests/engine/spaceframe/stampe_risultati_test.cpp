// The result sections of the space-frame report: frame stiffness table,
// notes, CQC table, reduced output and stiffness settings, negligible
// results, technical units, and how a modal case ends.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZolmirDiProva.h"
#include "engine/shell/Numformat.h"
#include "engine/spaceframe/StampeRisultati.h"
#include "support/CartellaProva.h"
#include "support/EsecuzioneDiProva.h"
#include "support/EsempiGolden.h"
#include "support/MatriciProva.h"
#include "support/Processo.h"

namespace {

namespace fs = std::filesystem;
using engine::EsitoCalcolo;
using numeric::EngineMatrix;
using Righe = std::vector<std::string>;
using zolmirtest::CalcoloSpazialeDiProva;
using zolmirtest::RegistraRisultati;

Righe righe(const std::string& testo) { return enginetest::righeTesto(testo); }

int conta(const Righe& r, const std::string& inizio) {
  return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const std::string& x) { return x.starts_with(inizio); }));
}

// The lines from the first that equals `da` (after the first line equal to
// `dopo`, when given) up to the one before the next line beginning with
// `fino` (or the end).
Righe sezione(const Righe& r, const std::string& da, const std::string& fino, const std::string& dopo = "") {
  auto partenza = dopo.empty() ? r.begin() : std::find(r.begin(), r.end(), dopo);
  auto inizio = std::find(partenza, r.end(), da);
  if (inizio == r.end()) return {};
  auto fine = std::find_if(inizio + 1, r.end(), [&](const std::string& x) { return x.starts_with(fino); });
  return Righe(inizio, fine);
}

// A report of its own, for single sections.
struct Sezioni {
  std::string report() const { return prova.report(); }
  engine::Report& stampa() { return prova.run.report; }

  enginetest::EsecuzioneDiProva prova{""};
};

TEST(StampaRigidezzaTelaio, MaschereERigidezzaNonDefinita) {
  // Three traverses, nodes up to 6 m: a relative displacement of 0 and one
  // below 1E-15 of the height get the plus signs.
  const struct {
    bool SistInt;
    const char* unita;
  } sistemi[] = {{true, "           (kN)       (kN)       (mm)        (mm)        (kN/mm)"},
                 {false, "           (t)        (t)        (mm)        (mm)        (t/mm)"}};
  for (const auto& sistema : sistemi) {
    Sezioni s;
    elements::ModelloTelaio m;
    m.dimensionaNodi(3);
    m.NumTraversi = 3;
    m.CoordY = testsupport::vettore({0, 3, 6});
    spaceframe::StampaRigidezzaTelaio(s.stampa(), sistema.SistInt, m, testsupport::vettore({12.346, -4.5, 0}),
                                      testsupport::vettore({7.846, -4.5, 0}),
                                      testsupport::vettore({0.0012345, 0.0012345, 0.0012345 + 5e-15}),
                                      testsupport::vettore({0.0012345, 0, 5e-15}));
    EXPECT_EQ(righe(s.report()),
              (Righe{"", "Rigidezza del telaio a ciascun piano", "",
                     "piano     forza      taglio    spo.ass.    spo.rel.     rigidezza", sistema.unita,
                     "  3        0.00        0.00      1.2345      0.0000       +++++++",
                     "  2       -4.50       -4.50      1.2345      0.0000       +++++++",
                     "  1       12.35        7.85      1.2345      1.2345        6.3556"}));
  }
}

TEST(StampaRigidezzaTelaio, TelaioSenzaAltezza) {
  // No node above ordinate 0: the drifts are compared with 1 m.
  Sezioni s;
  elements::ModelloTelaio m;
  m.dimensionaNodi(2);
  m.NumTraversi = 2;
  m.CoordY = testsupport::vettore({0, -3});
  spaceframe::StampaRigidezzaTelaio(s.stampa(), true, m, testsupport::vettore({1, 1}), testsupport::vettore({2, 1}),
                                    testsupport::vettore({2e-15, 2.5e-15}), testsupport::vettore({2e-15, 5e-16}));
  const Righe r = righe(s.report());
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[5], "  2        1.00        1.00      0.0000      0.0000       +++++++");
  EXPECT_EQ(r[6], "  1        1.00        2.00      0.0000      0.0000   +++++++++++");  // 1E12 kN/mm
}

TEST(NoteCalcolo, Varianti) {
  const char* estensionale = "- tenendo conto della deformazione estensionale delle aste";
  const Righe pilastri = {"- trascurando la deformazione estensionale dei pilastri",
                          "  di telai a maglie rettangolari o trapezie"};
  const char* conTaglio = "- tenendo conto della deformazione a taglio delle aste";
  const char* winkler = "- trascurando la deformazione a taglio delle aste su suolo alla Winkler";
  const char* senzaTaglio = "- trascurando la deformazione a taglio delle aste";
  const Righe cedimenti = {"- la correttezza dei risultati ottenuti  potrebbe essere inficiata  da",
                           "  cedimenti differenziali  dovuti alla presenza di  vincoli cedevoli o",
                           "  travi di fondazione"};
  const Righe comuni = {"- trascurando la deformazione estensionale delle aste dei telai",
                        "  generici con nodi comuni ad altri telai"};
  const struct {
    bool DefEst, DefTag;
    int ret, winkler, molle;
    bool genericiComuni;
    Righe attese;  // the lines between the interaction note and "Attenzione:", then those after its note
  } casi[] = {
      {false, false, 0, 0, 0, false, {estensionale, senzaTaglio}},
      {false, false, 1, 0, 0, false, {pilastri[0], pilastri[1], senzaTaglio}},
      {true, false, 1, 0, 0, false, {estensionale, senzaTaglio}},
      {true, true, 0, 0, 0, false, {estensionale, conTaglio}},
      {true, true, 1, 1, 0, false, {estensionale, conTaglio, winkler, "+", cedimenti[0], cedimenti[1], cedimenti[2]}},
      {true, false, 0, 1, 0, false, {estensionale, senzaTaglio, "+", cedimenti[0], cedimenti[1], cedimenti[2]}},
      {false, false, 0, 0, 1, false, {estensionale, senzaTaglio, "+", cedimenti[0], cedimenti[1], cedimenti[2]}},
      // Generic frames sharing a node: axially rigid with the option clear only.
      {false, false, 0, 0, 0, true, {estensionale, comuni[0], comuni[1], senzaTaglio}},
      {false, false, 1, 0, 0, true, {pilastri[0], pilastri[1], comuni[0], comuni[1], senzaTaglio}},
      {true, false, 0, 0, 0, true, {estensionale, senzaTaglio}},
  };
  for (const auto& c : casi) {
    Sezioni s;
    s.prova.impostazioni.DefEst = c.DefEst;
    s.prova.impostazioni.DefTag = c.DefTag;
    spaceframe::NoteCalcolo(s.stampa(), s.prova.impostazioni, c.ret, c.molle, c.winkler, c.genericiComuni);
    Righe attese = {"", "", "Il calcolo e' stato eseguito :",
                    "- trascurando l'interazione tra aste di telai distinti che incidono", "  in uno stesso punto nodale"};
    auto piu = std::find(c.attese.begin(), c.attese.end(), "+");
    attese.insert(attese.end(), c.attese.begin(), piu);
    for (const char* riga : {"", "Attenzione:", "- l'effettivo sforzo normale in ciascun pilastro dello schema spaziale",
                             "  deve essere valutato  come somma  degli sforzi normali dei telai cui",
                             "  esso appartiene"})
      attese.push_back(riga);
    if (piu != c.attese.end()) attese.insert(attese.end(), piu + 1, c.attese.end());
    attese.insert(attese.end(), {"", ""});
    EXPECT_EQ(righe(s.report()), attese) << c.DefEst << c.DefTag << c.ret << c.winkler << c.molle << c.genericiComuni;
  }
}

// Two storeys on four generic portals, two of them along X, one along Y and
// one at 30 degrees; a static case and a modal case of three modes.
const char* const kPortale2 =
    "6,6,2,0\n0,0,111\n0,3,000\n0,6,000\n5,6,000\n5,3,000\n5,0,111\n2,5,0\n3,4,0\n"
    "T,1,2,1\nT,2,3,1\nT,6,5,1\nT,5,4,1\nT,2,5,1\nT,3,4,1\n1,2\n";
std::string telaiAngolati(const char* unita = "SISTINT\n30000") {
  std::string s = std::string("ZOLMIR,Telai generici\n4,2,1\nG,0,0,X\nG,0,4,X\nG,0,0,Y\nG,6,1,30\n") + unita +
                  "\nR,0.3,0.5\n";
  for (int i = 0; i < 4; ++i) s += kPortale2;
  return s + "1,0\n1.5,2,20,6,4\n1.5,2,10,3,2\n3,0\n1.5,2,12,1.2\n1.5,2,15,1.5\n30\n3,0.25,3,B\n";
}

TEST(RisultatiZolmir, UscitaRidottaERigidezze) {
  // Reduced output drops the frame sections of the modes and the CQC table,
  // never the storey prints of a mode nor the envelopes, which come out the
  // same: the per-mode files are written and combined all the same. The
  // stiffness table goes with the static results and every printed mode.
  Righe inviluppi;
  for (const bool OutRid : {false, true}) {
    for (const bool CalcRig : {false, true}) {
      CalcoloSpazialeDiProva c;
      c.imp.OutRid = OutRid;
      c.imp.CalcRig = CalcRig;
      c.imp.SovrCQC = true;
      ASSERT_EQ(c.esegui(telaiAngolati()), EsitoCalcolo::Completato);
      const Righe r = c.righe();
      const std::string quale = std::to_string(OutRid) + std::to_string(CalcRig);
      EXPECT_EQ(conta(r, "ANALISI MODALE - modo"), 3) << quale;
      EXPECT_EQ(conta(r, "CARICHI AGENTI SULL'INSIEME SPAZIALE"), 1 + 3) << quale;
      EXPECT_EQ(conta(r, "COMPONENTI DI MOVIMENTO DEGLI IMPALCATI"), 1 + 3) << quale;
      EXPECT_EQ(conta(r, "Sovrapposizione modale effettuata col metodo CQC"), 1) << quale;
      EXPECT_EQ(conta(r, "coefficienti ="), OutRid ? 0 : 1) << quale;
      EXPECT_EQ(conta(r, "TELAIO N. 1 - modo n."), OutRid ? 0 : 3) << quale;
      EXPECT_EQ(conta(r, "Rigidezza del telaio a ciascun piano"), CalcRig ? (OutRid ? 4 : 4 + 4 * 3) : 0) << quale;
      Righe inviluppo;
      for (int i = 1; i <= 4; ++i) {
        const Righe s = sezione(r, "TELAIO N. " + std::to_string(i) + " - inviluppo dei modi", "TELAIO N.");
        ASSERT_GT(s.size(), 10u) << quale << i;
        EXPECT_EQ(std::count(s.begin(), s.end(), "Rigidezza del telaio a ciascun piano"), 0) << quale << i;
        inviluppo.insert(inviluppo.end(), s.begin(), s.end());
      }
      if (inviluppi.empty()) inviluppi = inviluppo;
      EXPECT_EQ(inviluppo, inviluppi) << quale;
    }
  }
}

TEST(RisultatiZolmir, TabellaCQCECombinazione) {
  CalcoloSpazialeDiProva srss;
  ASSERT_EQ(srss.esegui(telaiAngolati()), EsitoCalcolo::Completato);
  CalcoloSpazialeDiProva cqc;
  cqc.imp.SovrCQC = true;
  RegistraRisultati r;
  ASSERT_EQ(cqc.esegui(telaiAngolati(), &r), EsitoCalcolo::Completato);
  const Righe a = srss.righe(), b = cqc.righe();
  // The two reports are the same up to the combination line.
  const auto riga = std::find(a.begin(), a.end(), "Sovrapposizione modale effettuata col metodo SRSS");
  ASSERT_NE(riga, a.end());
  const std::size_t n = static_cast<std::size_t>(riga - a.begin());
  ASSERT_GT(b.size(), n);
  // (The input path, line 2, names each run's own folder.)
  EXPECT_EQ(Righe(a.begin() + 2, riga), Righe(b.begin() + 2, b.begin() + static_cast<long>(n)));
  EXPECT_EQ(b[n], "Sovrapposizione modale effettuata col metodo CQC");

  const EngineMatrix& w2 = r.modali.at(0).Omega2;
  EngineMatrix omega = EngineMatrix::vector(3);
  for (int k = 1; k <= 3; ++k) omega(k) = std::sqrt(w2(k));
  const EngineMatrix C = spaceframe::CoeffCQC(3, omega, 0.05);
  Righe attese = {"", "smorzamento  =   5.00 %", "omega =       "};
  for (int k = 1; k <= 3; ++k) attese.back() += engine::Numformat("####.##", omega(k));
  for (int i = 1; i <= 3; ++i) {
    attese.push_back(i == 1 ? "coefficienti =" : "              ");
    for (int j = 1; j <= 3; ++j) attese.back() += engine::Numformat("###.###", C(i, j));
  }
  EXPECT_EQ(Righe(b.begin() + static_cast<long>(n) + 1, b.begin() + static_cast<long>(n) + 7), attese);
  EXPECT_EQ(b[n + 4].substr(14, 7), "  1.000");
  // The envelopes differ: the modes of this structure are close together.
  EXPECT_NE(sezione(a, "TELAIO N. 4 - inviluppo dei modi", "Il calcolo"),
            sezione(b, "TELAIO N. 4 - inviluppo dei modi", "Il calcolo"));
}

TEST(RisultatiZolmir, TrascurabiliEInviluppoDelTelaioRettangolare) {
  // quattro_telai: earthquake along X. The frames along Y have negligible
  // member forces in the static case (their traverse and stiffness tables
  // stay) and in every mode (one line for the envelope). The frames along X
  // have a negligible last mode (torsion with no participation), and still
  // get their envelope.
  CalcoloSpazialeDiProva c;
  RegistraRisultati r;
  ASSERT_EQ(c.esegui(enginetest::leggiFile(enginetest::cartellaEsempi("zolmir") / "quattro_telai.inp"), &r),
            EsitoCalcolo::Completato);
  const Righe righe = c.righe();
  EXPECT_EQ(sezione(righe, "TELAIO N. 3 ", "TELAIO N. 4", "RISULTATI"),
            (Righe{"TELAIO N. 3 ", "", "", "", "SPOSTAMENTO ORIZZONTALE DEI TRAVERSI", "",
                   " traverso      spostamento      spostamento", "              assoluto (mm)    relativo (mm)", "",
                   "    2             0.000            0.000", "    1             0.000            0.000", "",
                   "I valori delle caratteristiche della sollecitazione sono trascurabili", "",
                   "Rigidezza del telaio a ciascun piano", "",
                   "piano     forza      taglio    spo.ass.    spo.rel.     rigidezza",
                   "           (kN)       (kN)       (mm)        (mm)        (kN/mm)",
                   "  2        0.00        0.00      0.0000      0.0000       +++++++",
                   "  1        0.00        0.00      0.0000      0.0000       +++++++", "", "", ""}));
  EXPECT_EQ(sezione(righe, "TELAIO N. 3 - inviluppo dei modi", "TELAIO N. 4 - modo"),
            (Righe{"TELAIO N. 3 - inviluppo dei modi", "",
                   "I valori di deformazioni e sollecitazioni sono trascurabili", "", "", ""}));
  for (int telaio = 1; telaio <= 2; ++telaio) {
    const auto modo3 = r.di(2, 3);
    ASSERT_EQ(modo3.size(), 4u);
    EXPECT_TRUE(modo3[telaio - 1]->Trascurabile) << telaio;
    EXPECT_FALSE(r.di(2, 2)[telaio - 1]->Trascurabile) << telaio;
    const auto inviluppo = r.di(2, -1);
    ASSERT_EQ(inviluppo.size(), 2u);  // frames 3 and 4 have none
    EXPECT_FALSE(inviluppo[telaio - 1]->Trascurabile);
    const double modo2 = r.di(2, 2)[telaio - 1]->RisultatiRet.M1Travi(1, 2);
    EXPECT_NEAR(inviluppo[telaio - 1]->RisultatiRet.M1Travi(1, 2), std::abs(modo2), 1e-9 * std::abs(modo2));
  }
  const Righe inviluppo = sezione(righe, "TELAIO N. 1 - inviluppo dei modi", "TELAIO N. 2");
  EXPECT_EQ(std::count(inviluppo.begin(), inviluppo.end(), "CARATTERISTICHE DI SOLLECITAZIONE NELLE TRAVI"), 1);
}

TEST(RisultatiZolmir, UnitaTecniche) {
  // Masses as read in the table, a tenth of them in the mass matrix, as the
  // stiffness in t is a tenth of that in kN: the same structure with E =
  // 300000 kg/cm2 has the periods of E = 30000 N/mm2 and storey forces of a
  // tenth, in t.
  CalcoloSpazialeDiProva si, st;
  RegistraRisultati rsi, rst;
  ASSERT_EQ(si.esegui(telaiAngolati(), &rsi), EsitoCalcolo::Completato);
  ASSERT_EQ(st.esegui(telaiAngolati("SISTEC\n300000"), &rst), EsitoCalcolo::Completato);
  const zolmirtest::ModaleRegistrato& a = rsi.modali.at(0);
  const zolmirtest::ModaleRegistrato& b = rst.modali.at(0);
  EXPECT_EQ(a.MatriceMasseImpalcati(1, 1), 15);
  EXPECT_EQ(b.MatriceMasseImpalcati(1, 1), 1.5);
  EXPECT_EQ(b.MatriceMasseImpalcati(2, 2), 1.2);
  EXPECT_DOUBLE_EQ(b.MatriceMasseImpalcati(5, 5), 1.5 * (1.5 * 1.5 + 1.5 * 1.5 + 2 * 2));
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(a.Omega2(k) / b.Omega2(k), 1, 1e-9) << k;
  const Righe r = st.righe();
  EXPECT_EQ(conta(r, "     2       1.50       2.00         12.000        1.20"), 1);
  EXPECT_EQ(conta(r, "Impalcato   Xm (m)     Ym (m)     Fx (t)     Fy (t)     Mz (tm)"), 1 + 3);
  EXPECT_EQ(conta(r, "           (t)        (t)        (mm)        (mm)        (t/mm)"), 4 + 4 * 3);
  EXPECT_GT(conta(r, "asta      M1 (tm)    M2 (tm)     V1 (t)     V2 (t)     N1 (t)     N2 (t)"), 4);
  EXPECT_EQ(conta(r, "asta      M1 (kNm)"), 0);
  const auto fa = rsi.di(2, 1), fb = rst.di(2, 1);
  for (int j = 1; j <= 6; ++j)
    EXPECT_NEAR(fb[0]->carichiImpalcati(j), fa[0]->carichiImpalcati(j) / 10, 1e-9 * std::abs(fa[0]->carichiImpalcati(j)));
}

TEST(RisultatiZolmir, MatriceDelleMasse) {
  // A storey mass m at (x, y) with radius rho: rotational mass
  // m (rho^2 + x^2 + y^2), couplings -m y with u and m x with v; the other
  // entries stay 0.
  CalcoloSpazialeDiProva c;
  RegistraRisultati r;
  ASSERT_EQ(c.esegui(telaiAngolati(), &r), EsitoCalcolo::Completato);
  const EngineMatrix& M = r.modali.at(0).MatriceMasseImpalcati;
  EngineMatrix attesa = EngineMatrix::matrix(6, 6);
  attesa(1, 1) = attesa(3, 3) = 15;
  attesa(5, 5) = 15 * (1.5 * 1.5 + 1.5 * 1.5 + 2 * 2);
  attesa(1, 5) = attesa(5, 1) = -15 * 2;
  attesa(3, 5) = attesa(5, 3) = 15 * 1.5;
  attesa(2, 2) = attesa(4, 4) = 12;
  attesa(6, 6) = 12 * (1.2 * 1.2 + 1.5 * 1.5 + 2 * 2);
  attesa(2, 6) = attesa(6, 2) = -12 * 2;
  attesa(4, 6) = attesa(6, 4) = 12 * 1.5;
  EXPECT_EQ(M, attesa);
}

TEST(RisultatiZolmir, MassaNullaFermaIlCalcolo) {
  // A storey of mass 0, or of rho 0 (with its mass at the origin the
  // rotational mass is 0; anywhere else a point mass has none about itself
  // and the storey's mass block is singular): the eigen-solver's message ends
  // the run (exit 2 from the command line), and nothing is left in the
  // temporary folder.
  const char* const attesa = "ERRORE - le matrici non sono definite positive";
  for (const char* storey : {"1.5,2,0,1.5", "0,0,15,0", "1.5,2,15,0"}) {
    std::string dati = telaiAngolati();
    dati.replace(dati.find("1.5,2,15,1.5"), 12, storey);
    CalcoloSpazialeDiProva c;
    ASSERT_EQ(c.esegui(dati), EsitoCalcolo::ErroreNumerico) << storey;
    ASSERT_EQ(c.porta.chiamate.size(), 1u);
    EXPECT_EQ(c.porta.chiamate[0].testo, attesa);
    EXPECT_EQ(c.righe().back(), attesa);
    EXPECT_TRUE(c.temporaneiVuota());

    testsupport::CartellaProva cartella;
    fs::create_directories(cartella / "tem");
    std::ofstream(cartella / "massa.inp", std::ios::binary) << dati;
    const enginetest::UscitaQuenzar u = enginetest::eseguiQuenzar(
        cartella.percorso(), {"/TEM=" + (cartella / "tem").string(), "massa.inp"});
    EXPECT_EQ(u.codice, 2) << storey;
    EXPECT_EQ(u.err, std::string("quenzar: ") + attesa + "\n");
    EXPECT_TRUE(fs::is_empty(cartella / "tem"));
  }
}

// Watches the per-mode files while the modes run: held by the run, never
// named in the folder; may take the folder away before the second frame.
class OsservaFileModali : public spaceframe::OsservatoreZolmir {
 public:
  void RisultatiTelaio(const spaceframe::CalcoloZolmir& z, int telaio, int selettore) override {
    if (selettore <= 0) return;
    const fs::path cartella = z.esecuzione().cartellaTemporanea();
    if (!fs::exists(cartella)) return;
    presenti = presenti && fs::is_empty(cartella) && !testsupport::fileSenzaNome(::getpid(), cartella).empty();
    if (togliCartella && telaio == 1 && selettore == 1) fs::remove(cartella);
  }
  bool presenti = true;
  bool togliCartella = false;
};

// The per-mode files live as long as the case; the folder gone meanwhile
// takes nothing from the run, which holds them.
TEST(RisultatiZolmir, FileModaliSenzaNomeTenutiDallEsecuzione) {
  CalcoloSpazialeDiProva c;
  OsservaFileModali osserva;
  ASSERT_EQ(c.esegui(telaiAngolati(), &osserva), EsitoCalcolo::Completato);
  EXPECT_TRUE(osserva.presenti);
  EXPECT_TRUE(c.temporaneiVuota());
  CalcoloSpazialeDiProva d;
  OsservaFileModali senzaCartella;
  senzaCartella.togliCartella = true;
  ASSERT_EQ(d.esegui(telaiAngolati(), &senzaCartella), EsitoCalcolo::Completato);
  const Righe a = c.righe(), b = d.righe();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_TRUE(std::equal(a.begin() + 2, a.end(), b.begin() + 2));  // but for the input's name
  EXPECT_EQ(testsupport::fileSenzaNome(::getpid(), d.temporanei()), std::vector<std::string>{});
}

}  // namespace

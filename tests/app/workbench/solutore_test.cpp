// The workbench solver through its files: known frames, the band against a
// dense solve, the edge cases of assembly and supports, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "TelaioProva.h"
#include "app/db/NumberText.h"
#include "app/workbench/CalcoloBanco.h"
#include "app/workbench/FileBanco.h"
#include "app/workbench/SolutoreTelaio.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/numeric/SolSist.h"
#include "support/CartellaProva.h"

namespace {

using namespace workbench;
using workbenchtest::contenuto;
using workbenchtest::ListatoProva;
using workbenchtest::scrivi;
using workbenchtest::portale;
using workbenchtest::Telaio;

// One analysis as the tests see it: the outcome, the listed lines, the end forces read back from
// Momento, and condition 1 solved again without the rounding that the file applies.
struct Analisi {
  EsitoAnalisi esito;
  ListatoProva lista;
  std::vector<ForzeAsta> momento;  // every line of Momento, condition after condition
  RisultatoCondizione primo;       // condition 1, unrounded
};

Analisi analizza(const Telaio& t, const std::filesystem::path& cartella) {
  Analisi a;
  a.esito = calcolaDatiTelaio(t.griglie, cartella, a.lista);
  // On a refusal nothing is read back, and the other fields keep their defaults.
  if (!a.esito) return a;
  const DatiTelaio dati = leggiData(cartella);
  LettoreMomento momento(cartella);
  // Momento holds one block of numAste lines per condition, read in order, so members follow one
  // another within each condition.
  for (std::int64_t k = 1; k <= dati.numCondizioni(); ++k) {
    for (const ForzeAsta& f : momento.blocco(dati.numAste())) a.momento.push_back(f);
  }
  if (dati.numCondizioni() > 0) {
    // The modulus text is parsed again here and dereferenced without a check; this point is
    // reached only after the analysis has accepted it.
    a.primo = SolutoreTelaio(dati, *db::parseLocale(t.griglie.moduloElastico)).risolvi(leggiCarico(cartella, 1, dati));
  }
  return a;
}

// Compares the six end forces in the order m1, m2, t1, t2, n1, n2; the 0.0051 tolerance allows for
// the two-decimal rounding of Momento.
void attese(const ForzeAsta& f, std::vector<double> m1m2t1t2n1n2, const char* dove) {
  const std::vector<double> letti = {f.m1, f.m2, f.t1, f.t2, f.n1, f.n2};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(m1m2t1t2n1n2[i], letti[i], 0.0051) << dove << " field " << i;
}

// A vertical cantilever 300 cm tall with a 30 × 50 section: its foot at node 1 is held by a rigid
// support, and its head at node 2 carries the horizontal force fo and the vertical force fv.
Telaio mensola(const std::string& fo, const std::string& fv) {
  Telaio t;
  t.nodo("0", "0").nodo("0", "300", fo, fv).asta("1", "2", "30", "50").vincolo("1");
  return t;
}

TEST(CalcolaDatiTelaio, CantileverUnderAHorizontalAndAnAxialForce) {
  testsupport::CartellaProva cartella;
  Analisi a = analizza(mensola("1000", ""), cartella.percorso());
  ASSERT_TRUE(a.esito) << a.esito.descrizione;
  // Two nodes with three unknowns each make a band of 6.
  EXPECT_EQ(6, SolutoreTelaio::rigidezza(leggiData(cartella.percorso()), 250000).larghezza());
  // With I = 30 × 50³ / 12 = 312500 and E = 250000, bending alone gives PL³/3EI = 1000 × 300³ / (3
  // × 250000 × 312500) = 0.1152 and a rotation of PL²/2EI = 5.76e-4. The expected values are
  // slightly larger; giving the support twice, further down, brings the deflection to 0.115200.
  EXPECT_NEAR(-0.11521152, a.primo.orizzontale(2), 1e-8);
  EXPECT_NEAR(-5.760288e-4, a.primo.rotazione(2), 1e-10);
  ASSERT_EQ(1u, a.momento.size());
  // The foot moment is 1000 × 300 = 300000, and the shear equals the load at both ends.
  EXPECT_NEAR(300000, a.momento[0].m1, 0.005);
  EXPECT_NEAR(1000, a.momento[0].t1, 0.005);
  EXPECT_NEAR(1000, a.momento[0].t2, 0.005);
  ASSERT_EQ(1u, a.primo.reazioni.size());
  EXPECT_NEAR(-1000, a.primo.reazioni[0].orizzontale, 0.5);

  a = analizza(mensola("", "1000"), cartella.percorso());
  ASSERT_TRUE(a.esito) << a.esito.descrizione;
  // The axial shortening is PL/EA = 1000 × 300 / (250000 × 1500) = 8e-4, with no bending or shear.
  EXPECT_NEAR(-8.0008e-4, a.primo.verticale(2), 1e-9);
  attese(a.momento[0], {0, 0, 0, 0, -1000, -1000}, "axial");
}

TEST(CalcolaDatiTelaio, FixedBeamUnderAUniformLoad) {
  testsupport::CartellaProva cartella;
  Telaio t;
  // The fifth member value is a uniform load, here 1 per cm over 100 cm, and both ends are held.
  t.nodo("0", "0").nodo("100", "0").asta("1", "2", "20", "30", "100").vincolo("1").vincolo("2");
  const Analisi a = analizza(t, cartella.percorso());
  ASSERT_TRUE(a.esito) << a.esito.descrizione;
  // The end moments sit just under qL²/12 = 833.33 and the end shears equal qL/2 = 50, so each
  // support takes half of the load of 100.
  attese(a.momento[0], {-833.29, 833.29, -50, 50, 0, 0}, "beam");
  EXPECT_NEAR(-50, a.primo.reazioni[0].verticale, 0.005);
  EXPECT_NEAR(-50, a.primo.reazioni[1].verticale, 0.005);
}

TEST(CalcolaDatiTelaio, PortalFrame) {
  testsupport::CartellaProva cartella;
  const Analisi a = analizza(portale(), cartella.percorso());
  ASSERT_TRUE(a.esito) << a.esito.descrizione;
  // The portal lists three members: two columns, then the beam.
  ASSERT_EQ(3u, a.momento.size());
  attese(a.momento[0], {80485.64, 72634.12, 510.40, 510.40, -332.71, -332.71}, "column 1");
  attese(a.momento[1], {78161.22, 68719.02, 489.60, 489.60, 232.71, 232.71}, "column 2");
  attese(a.momento[2], {-72634.12, -68719.02, -332.71, -232.71, 489.60, 489.60}, "beam");
}

TEST(CalcolaDatiTelaio, EveryConditionIsSolvedAndWrittenToMomento) {
  testsupport::CartellaProva cartella;
  Telaio t = portale();
  // Both conditions carry the same loads, so the second block of Momento repeats the first.
  const Analisi a = analizza(t.condizioni("2"), cartella.percorso());
  ASSERT_TRUE(a.esito) << a.esito.descrizione;
  ASSERT_EQ(6u, a.momento.size());
  EXPECT_EQ(a.momento[0].m1, a.momento[3].m1);
  EXPECT_EQ(a.momento[2].n2, a.momento[5].n2);
  const std::string momento = contenuto(file::momento(cartella.percorso()));
  // One line per member per condition: 2 × 3 = 6.
  EXPECT_EQ(6, std::count(momento.begin(), momento.end(), '\n'));
  // Fields are 14 wide and a positive value keeps a blank where the sign would be. The decimal
  // separator is a point and trailing zeros are dropped (510.40 becomes " 510.4"). The line ends
  // with a blank before the newline.
  EXPECT_EQ(" 80485.64" + std::string(5, ' ') + " 72634.12" + std::string(5, ' ') + " 510.4" + std::string(8, ' ') +
                " 510.4" + std::string(8, ' ') + "-332.71" + std::string(7, ' ') + "-332.71 \n",
            momento.substr(0, momento.find('\n') + 1));
}

TEST(RigaMomento, RoundsToTwoDecimalsWithoutMinusZero) {
  // Half a hundredth rounds away from zero (-0.005 gives "-.01"). Values that round to zero, -0.0
  // included, print " 0", and a zero integer part is left out (" .5").
  EXPECT_EQ(" 12.35" + std::string(8, ' ') + "-45" + std::string(11, ' ') + " .5" + std::string(11, ' ') + " 0" +
                std::string(12, ' ') + " 0" + std::string(12, ' ') + "-.01 ",
            rigaMomento({12.3456, -45, 0.5, -0.004, -0.0, -0.005}));
}

TEST(CalcolaDatiTelaio, NoConditionListsTheTitleAndEmptiesMomento) {
  testsupport::CartellaProva cartella;
  // A stale Momento shows that zero conditions still rewrite the file.
  scrivi(file::momento(cartella.percorso()), "old");
  Telaio t = portale();
  t.vincolo("1", "0", "0", "0");  // the stiffness is never factorised
  const Analisi a = analizza(t.condizioni("0"), cartella.percorso());
  ASSERT_TRUE(a.esito);
  // Only the title is listed, with no condition block after it.
  EXPECT_EQ(righeTitolo(), a.lista.righe);
  EXPECT_EQ("", contenuto(file::momento(cartella.percorso())));
}

// A dense copy of the stiffness solved by LU gives what the band gives.
TEST(SolutoreTelaio, TheBandSolvesLikeADenseMatrix) {
  testsupport::CartellaProva cartella;
  Telaio t;
  // One storey on five column lines: feet 1..5, heads 6..10, so columns span 5 nodes.
  for (int c = 0; c < 5; ++c) t.nodo(std::to_string(400 * c), "0");
  // Only the heads carry loads: a horizontal 1500 at the first, a vertical -800 at the third and a
  // third load value of 35 at the fifth.
  for (int c = 0; c < 5; ++c) t.nodo(std::to_string(400 * c), "320", c == 0 ? "1500" : "", c == 2 ? "-800" : "", c == 4 ? "35" : "");
  for (int c = 1; c <= 5; ++c) {
    // Each column joins foot c to head c + 5, spanning five node numbers; the heads are then
    // joined by beams 60 high.
    t.asta(std::to_string(c), std::to_string(c + 5), "30", "40");
    t.vincolo(std::to_string(c));
  }
  for (int c = 6; c <= 9; ++c) t.asta(std::to_string(c), std::to_string(c + 1), "30", "60");
  creaFileTelaio(t.griglie, cartella.percorso());
  const DatiTelaio dati = leggiData(cartella.percorso());
  const CaricoTelaio carico = leggiCarico(cartella.percorso(), 1, dati);

  const BandaRigidezza k = SolutoreTelaio::rigidezza(dati, 250000);
  // A column from node c to c + 5 covers 6 nodes of 3 unknowns each, hence 18.
  ASSERT_EQ(18, k.larghezza());
  const int n = int(k.ordine());
  numeric::EngineMatrix densa = numeric::EngineMatrix::matrix(n, n);
  numeric::EngineMatrix p = numeric::EngineMatrix::vector(n);
  for (int i = 1; i <= n; ++i) {
    // Entries within 17 of the diagonal are copied into both halves of the dense copy; everything
    // further out stays zero.
    for (int j = i; j <= std::min<int>(n, i + 17); ++j) densa(i, j) = densa(j, i) = k(i, j);
  }
  // There are three unknowns per node, in the order rotation, vertical, horizontal. The right-hand
  // side takes the moment, vertical and horizontal loads with their signs reversed, matching what
  // the band solver returns in d.
  for (int i = 1; i <= 10; ++i) {
    p(3 * i - 2) = -carico.m[std::size_t(i - 1)];
    p(3 * i - 1) = -carico.fv[std::size_t(i - 1)];
    p(3 * i) = -carico.fo[std::size_t(i - 1)];
  }
  numeric::IntTable pivot = numeric::IntTable::vector(n);
  // Triang factorises the dense copy in place with pivoting, and Risolve then overwrites p with
  // the solution.
  numeric::Triang(densa, pivot);
  numeric::Risolve(densa, p, pivot);

  const RisultatoCondizione ris = SolutoreTelaio(dati, 250000).risolvi(carico);
  // The tolerance is relative, 1e-9, with a tiny absolute floor so that unknowns near zero do not
  // fail on round-off.
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(p(i), ris.d[std::size_t(i - 1)], 1e-9 * std::fabs(p(i)) + 1e-15) << i;
  // The head really moves, so the comparison is not between two vectors of zeros.
  EXPECT_GT(std::fabs(ris.orizzontale(6)), 1e-3);
}

// The same frame numbered level by level and with its levels shuffled (wider
// band, members from a higher to a lower node) gives the same end forces.
TEST(SolutoreTelaio, TheNumberingChangesTheBandNotTheResult) {
  auto telaio = [](const std::vector<int>& numero) {  // numero[level * 3 + line] = node number
    Telaio t;
    std::vector<std::vector<std::string>> righe(9);
    for (int livello = 0; livello < 3; ++livello) {
      for (int linea = 0; linea < 3; ++linea) {
        const bool carico = livello > 0 && linea == 0;
        righe[std::size_t(numero[std::size_t(livello * 3 + linea)] - 1)] = {
            "0", "", std::to_string(500 * linea), std::to_string(300 * livello), carico ? "1000" : "", "", ""};
      }
    }
    t.griglie.nodi = righe;
    auto n = [&](int livello, int linea) { return std::to_string(numero[std::size_t(livello * 3 + linea)]); };
    for (int livello = 1; livello < 3; ++livello) {
      for (int linea = 0; linea < 3; ++linea) t.asta(n(livello - 1, linea), n(livello, linea), "30", "50");
      // Beams are 60 high and carry a load of 2000.
      for (int linea = 0; linea < 2; ++linea) t.asta(n(livello, linea), n(livello, linea + 1), "30", "60", "2000");
    }
    for (int linea = 0; linea < 3; ++linea) t.vincolo(n(0, linea));
    return t;
  };
  testsupport::CartellaProva a, b;
  const Analisi livelli = analizza(telaio({1, 2, 3, 4, 5, 6, 7, 8, 9}), a.percorso());
  // Levels 1 and 2 swap their numbers, so a column runs from node 1 up to node 7, or from 7 down
  // to 4.
  const Analisi linee = analizza(telaio({1, 2, 3, 7, 8, 9, 4, 5, 6}), b.percorso());
  ASSERT_TRUE(livelli.esito && linee.esito);
  // Numbered level by level, a column spans 4 node numbers: 4 × 3 = 12. Shuffled, node 1 to node 7
  // spans 7: 7 × 3 = 21.
  EXPECT_EQ(12, SolutoreTelaio::rigidezza(leggiData(a.percorso()), 250000).larghezza());
  EXPECT_EQ(21, SolutoreTelaio::rigidezza(leggiData(b.percorso()), 250000).larghezza());
  ASSERT_EQ(livelli.momento.size(), linee.momento.size());
  // Momento lists the members in the same order in both runs, so the forces are compared line by
  // line.
  for (std::size_t j = 0; j < livelli.momento.size(); ++j) {
    const ForzeAsta& f = livelli.momento[j];
    attese(linee.momento[j], {f.m1, f.m2, f.t1, f.t2, f.n1, f.n2}, "member");
  }
}

TEST(SolutoreTelaio, TwoMembersBetweenTheSameNodesActAsOneOfDoubleWidth) {
  testsupport::CartellaProva a, b;
  // The same loads, with a second identical member between nodes 1 and 2.
  Telaio doppio = mensola("1000", "500");
  doppio.asta("1", "2", "30", "50");
  Telaio largo;
  largo.nodo("0", "0").nodo("0", "300", "1000", "500").asta("1", "2", "60", "50").vincolo("1");
  const Analisi due = analizza(doppio, a.percorso());
  const Analisi una = analizza(largo, b.percorso());
  ASSERT_TRUE(due.esito && una.esito);
  // The area and inertia of a rectangle grow linearly with its width, so two 30-wide members
  // stiffen like one 60 wide and the displacements match.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(una.primo.d[i], due.primo.d[i], 1e-9 * std::fabs(una.primo.d[i])) << i;
  // The wide member's moment is the sum of the two; 0.011 allows for the rounding of two Momento
  // values.
  EXPECT_NEAR(una.momento[0].m1, due.momento[0].m1 + due.momento[1].m1, 0.011);
}

TEST(SolutoreTelaio, SupportsAddUpAndAZeroAddsNothing) {
  testsupport::CartellaProva a, b, c;
  Telaio due = mensola("1000", "1000");
  // Node 2 gets two springs of 500 and one of 0, to be compared with a single spring of 1000.
  due.vincolo("2", "500", "0", "0").vincolo("2", "500", "0", "0").vincolo("2", "0", "0", "0");
  Telaio una = mensola("1000", "1000");
  una.vincolo("2", "1000", "0", "0");
  const Analisi x = analizza(due, a.percorso());
  const Analisi y = analizza(una, b.percorso());
  ASSERT_TRUE(x.esito && y.esito);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(y.primo.d[i], x.primo.d[i], 1e-9 * std::fabs(y.primo.d[i])) << i;
  // Reactions are listed per support entry, with index 0 for the foot; the two springs of 500
  // share what the spring of 1000 takes.
  EXPECT_NEAR(y.primo.reazioni[1].orizzontale, x.primo.reazioni[1].orizzontale + x.primo.reazioni[2].orizzontale, 1e-6);
  // The zero spring still has its own entry, with a reaction of exactly 0.
  EXPECT_EQ(0, x.primo.reazioni[3].orizzontale);

  // A rigid support given twice: the penalty twice, the reactions still balance the load.
  Telaio rigido = mensola("1000", "");
  rigido.vincolo("1");
  const Analisi z = analizza(rigido, c.percorso());
  ASSERT_TRUE(z.esito);
  // Each of the two entries reports its own share; only their sum has to balance the load of 1000.
  EXPECT_NEAR(-1000, z.primo.reazioni[0].orizzontale + z.primo.reazioni[1].orizzontale, 1e-3);
  EXPECT_NEAR(-0.115200, z.primo.orizzontale(2), 1e-6);
}

TEST(CalcolaDatiTelaio, RefusalsStopTheAnalysisAndKeepMomento) {
  struct Caso {
    const char* descrizione;
    void (*guasta)(Telaio&);
    std::string messaggio;
    bool listaPulita;  // the listing was emptied before the refusal
    bool titolo;       // and the title block listed
  };
  // A cell that is not a number is refused before the listing is touched. A bad modulus is refused
  // after clearing but before the title, and every other refusal comes after the title is listed.
  // "1.500" is refused as a number, and so is "2,5" as a node number.
  const std::vector<Caso> casi = {
      {"cell", [](Telaio& t) { t.griglie.nodi[0][2] = "1.500"; },
       "valore non numerico nella griglia nodi, riga 1, colonna Xnodo", false, false},
      {"modulus", [](Telaio& t) { t.modulo("abc"); }, "modulo elastico non ammissibile", true, false},
      {"modulus 0", [](Telaio& t) { t.modulo("0"); }, "modulo elastico non ammissibile", true, false},
      {"modulus <0", [](Telaio& t) { t.modulo("-250000"); }, "modulo elastico non ammissibile", true, false},
      {"end node", [](Telaio& t) { t.griglie.aste[1][5] = "5"; }, "nodo inesistente per l'asta 2", true, true},
      {"end node 0", [](Telaio& t) { t.griglie.aste[2][4] = "0"; }, "nodo inesistente per l'asta 3", true, true},
      {"end node 2,5", [](Telaio& t) { t.griglie.aste[0][4] = "2,5"; }, "nodo inesistente per l'asta 1", true, true},
      {"support", [](Telaio& t) { t.griglie.vincoli[1][0] = "9"; }, "nodo inesistente per il vincolo 2", true, true},
      {"same node", [](Telaio& t) { t.griglie.aste[2][5] = "3"; }, "asta 3 di lunghezza nulla", true, true},
      {"same point", [](Telaio& t) { t.nodo("0", "300").asta("3", "5", "30", "30"); }, "asta 4 di lunghezza nulla", true, true},
      {"no support", [](Telaio& t) { t.griglie.vincoli.clear(); }, "rigidezza non positiva al nodo 4: struttura labile o vincoli insufficienti", true, true},
      {"free node", [](Telaio& t) { t.nodo("900", "0").vincolo("5", "0", "-1", "0"); }, "rigidezza non positiva al nodo 5: struttura labile o vincoli insufficienti", true, true},
      {"width 0", [](Telaio& t) { t.griglie.aste[0][1] = "0"; }, "base dell'asta 1 non ammissibile", true, true},
      {"height <0", [](Telaio& t) { t.griglie.aste[2][2] = "-50"; }, "altezza dell'asta 3 non ammissibile", true, true},
      {"spring <0", [](Telaio& t) { t.vincolo("3", "0", "0", "-5"); }, "rigidezza alla rotazione del vincolo 3 non ammissibile", true, true},
      {"spring -0,5", [](Telaio& t) { t.griglie.vincoli[1][1] = "-0,5"; }, "rigidezza alla traslazione orizzontale del vincolo 2 non ammissibile", true, true},
  };
  for (const Caso& c : casi) {
    testsupport::CartellaProva cartella;
    // A stale Momento that must survive every refusal, with no temporary file left beside it.
    scrivi(file::momento(cartella.percorso()), "old");
    Telaio t = portale();
    c.guasta(t);
    ListatoProva lista;
    lista.righe = {"previous"};
    const EsitoAnalisi esito = calcolaDatiTelaio(t.griglie, cartella.percorso(), lista);
    EXPECT_FALSE(esito.ok) << c.descrizione;
    EXPECT_EQ(c.messaggio, esito.descrizione) << c.descrizione;
    EXPECT_EQ("old", contenuto(file::momento(cartella.percorso()))) << c.descrizione;
    EXPECT_TRUE(testsupport::temporaneiDi(file::momento(cartella.percorso())).empty()) << c.descrizione;
    const std::vector<std::string> attese =
        !c.listaPulita ? std::vector<std::string>{"previous"} : c.titolo ? righeTitolo() : std::vector<std::string>{};
    EXPECT_EQ(attese, lista.righe) << c.descrizione;
  }
}

TEST(CalcolaDatiTelaio, AMomentoThatCannotBeWrittenIsRefused) {
  testsupport::CartellaProva cartella;
  // A non-empty directory at Momento's path makes the file impossible to write.
  std::filesystem::create_directories(file::momento(cartella.percorso()) / "occupied");
  ListatoProva lista;
  const EsitoAnalisi esito = calcolaDatiTelaio(portale().griglie, cartella.percorso(), lista);
  EXPECT_FALSE(esito.ok);
  EXPECT_EQ("impossibile scrivere il file " + file::momento(cartella.percorso()).string(), esito.descrizione);
  // The failed write leaves no temporary file behind.
  EXPECT_TRUE(testsupport::temporaneiDi(file::momento(cartella.percorso())).empty());
}

}  // namespace

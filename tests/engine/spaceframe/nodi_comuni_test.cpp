// Frames sharing the vertical motion of a node where a member rests with no
// column under it: the load reaches the ground through the frames that carry
// it, the shared node passes the same force to both sides, and the record is
// refused by name when it does not fit the frames.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZolmirDiProva.h"

namespace {

using engine::EsitoCalcolo;
using zolmirtest::CalcoloSpazialeDiProva;
using zolmirtest::RegistraRisultati;

std::string esempio(const char* nome) {
  std::ifstream in(std::filesystem::path(BRELVOX_SOURCE_DIR) / "examples" / "zolmir" / nome, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The vertical reactions of one case's frames at their supports, split into
// those at the ground (ordinate 0) and those above it.
struct Reazioni {
  double aTerra = 0;
  double inAria = 0;
};

Reazioni reazioni(const RegistraRisultati& r, int schema) {
  Reazioni somma;
  for (const zolmirtest::RisultatoTelaio* t : r.di(schema, 0)) {
    const elements::ModelloTelaio& m = t->modello;
    for (int nodo = 1; nodo <= m.NumNodi; ++nodo) {
      if (m.TabellaGdl(nodo, 2) != 0) continue;  // moves vertically: no support
      (m.CoordY(nodo) == 0 ? somma.aTerra : somma.inAria) += m.SquilibrioNodi(nodo, 2);
    }
  }
  return somma;
}

// The rows of the shared nodes' force table of the k-th static solution.
std::vector<std::string> tabellaForze(const std::vector<std::string>& righe, int k) {
  std::vector<std::string> v;
  for (std::size_t i = 0; i < righe.size(); ++i) {
    if (righe[i] != "FORZE VERTICALI NEI NODI COMUNI" || --k > 0) continue;
    for (std::size_t j = i + 4; j < righe.size() && !righe[j].empty(); ++j) v.push_back(righe[j]);
    break;
  }
  return v;
}

TEST(NodiComuni, IlPilastroSullaTravePortaATerraTuttoIlCarico) {
  const std::string dati = esempio("pilastro_su_trave.inp");
  RegistraRisultati osservati;
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(dati, &osservati), EsitoCalcolo::Completato) << c.report();
  // Case 3: 20 kN/m on 34 beams of 4 m, all of it at the feet, none in the air.
  const Reazioni r = reazioni(osservati, 3);
  EXPECT_NEAR(std::abs(r.aTerra), 2720, 1E-6);
  EXPECT_EQ(r.inAria, 0);
  // The column gives its foot force to the Y beam: the same force, opposite
  // on the two frames, as the column's own axial force at its foot.
  const std::vector<std::string> forze = tabellaForze(c.righe(), 3);
  ASSERT_EQ(forze.size(), 2u);
  EXPECT_EQ(forze[0], "     1          2         5          4.16");
  EXPECT_EQ(forze[1], "                5         5         -4.16");
  const elements::ModelloTelaio& x = osservati.di(3, 0)[1]->modello;
  EXPECT_NEAR(x.N1(4), -4.16, 0.005);  // column 5-6 of frame 2

  // The same building with the foot fixed vertically, as the frames were
  // written before: a support 3 m up takes part of the load.
  std::string vecchio = dati;
  vecchio.replace(vecchio.find("6,3,2,0,1\n"), 10, "6,3,2\n");
  vecchio.replace(vecchio.find("2,2,5,5,5\n"), 10, "");
  vecchio.replace(vecchio.find("4,3,000\n"), 8, "4,3,010\n");
  RegistraRisultati prima;
  CalcoloSpazialeDiProva c2;
  ASSERT_EQ(c2.esegui(vecchio, &prima), EsitoCalcolo::Completato) << c2.report();
  EXPECT_GT(std::abs(reazioni(prima, 3).inAria), 100);
  EXPECT_TRUE(tabellaForze(c2.righe(), 1).empty());
}

TEST(NodiComuni, Rifiuti) {
  // Two portals along X and one along Y, each of one storey; the record names
  // node 2 of frame 1 and node 3 of frame 3.
  const std::string portale = "4,3,1,0\n0,0,111\n0,3,000\n5,3,000\n5,0,111\n2,3,0\nT,1,2,1\nT,2,3,1\nT,3,4,1\n1\n";
  const auto dati = [&](const std::string& comuni, const std::string& p1, const std::string& conteggi) {
    return "ZOLMIR,Tre portali\n" + conteggi + "\nG,0,0,X\nG,0,4,X\nG,0,0,Y\nSISTINT\n30000\nR,0.3,0.5\n" + comuni +
           p1 + portale + portale + "1,0\n0,0,10,0,0\n";
  };
  // A count of shared nodes beyond the records reads on into the frames,
  // and stops at the first field that names no frame.
  struct Caso {
    std::string comuni, p1, testo, conteggi = "3,1,1,0,1";
  };
  const std::string fermo = "Esecuzione interrotta: ";
  const Caso casi[] = {
      {"1,1,2\n", portale, fermo + "numero di nodi del nodo comune  1 non ammissibile"},
      {"2,1,2,4,3\n", portale, fermo + "telaio  4 inesistente del nodo comune  1"},
      {"2,1,0,3,3\n", portale, fermo + "nodo  0 inesistente del nodo comune  1"},
      {"2,1,2,1,2\n", portale, fermo + "nodo  2 del telaio  1 ripetuto del nodo comune  1"},
      {"2,1,2,1,3\n", portale,
       fermo + "due nodi del telaio  1 del nodo comune  1: i nodi di un nodo comune sono di telai distinti"},
      {"2,1,7,3,3\n", portale, fermo + "nodo  7 del telaio  1 (nodo comune  1) inesistente"},
      {"2,1,1,3,3\n", portale, fermo + "nodo  1 del telaio  1 (nodo comune  1) vincolato verticalmente"},
      {"-2,1,2,3,3\n", portale, fermo + "numero di nodi del nodo comune  1 non ammissibile"},
      {"2,-1,2,3,3\n", portale, fermo + "telaio -1 inesistente del nodo comune  1"},
      {"2,1,-2,3,3\n", portale, fermo + "nodo -2 inesistente del nodo comune  1"},
      {"2,1,2,3,3\n2,3,3,2,2\n", portale, fermo + "nodo  3 del telaio  3 ripetuto del nodo comune  2", "3,1,1,0,2"},
      {"2,1,1E12,3,3\n", portale, fermo + "nodo  2147483647 del telaio  1 (nodo comune  1) inesistente"},
      {"99999,1,2,3,3\n", portale, fermo + "telaio  4 inesistente del nodo comune  1"},
      {"", portale, fermo + "telaio  0 inesistente del nodo comune  1"},
      {"2,1,2,3,3\n", portale, fermo + "telaio  0 inesistente del nodo comune  2", "3,1,1,0,2147483647"},
      {"", portale, fermo + "numero di nodi comuni a piu' telai non ammissibile", "3,1,1,0,-1"},
  };
  for (const Caso& caso : casi) {
    CalcoloSpazialeDiProva c;
    EXPECT_EQ(c.esegui(dati(caso.comuni, caso.p1, caso.conteggi)), EsitoCalcolo::Interrotto) << caso.comuni;
    ASSERT_EQ(c.porta.chiamate.size(), 1u) << caso.comuni;
    EXPECT_EQ(c.porta.chiamate[0].testo, caso.testo) << caso.comuni;
    EXPECT_TRUE(c.temporaneiVuota()) << caso.comuni;
  }
  // The same record on free nodes runs, and lists the node in the data.
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(dati("2,1,2,3,2\n", portale, "3,1,1,0,1")), EsitoCalcolo::Completato) << c.report();
  const std::vector<std::string> r = c.righe();
  const auto titolo = std::find(r.begin(), r.end(), "NODI COMUNI A PIU' TELAI (spostamento verticale condiviso)");
  ASSERT_NE(titolo, r.end());
  EXPECT_EQ(std::vector<std::string>(titolo + 2, titolo + 6),
            (std::vector<std::string>{"nodo comune   telaio     nodo", "", "     1          1         2",
                                      "                3         2"}));
}

// The nodes of a record stand at one point, in plan by their frames'
// positions and directions and in level, within half a millimetre; else
// the run stops on the record, whichever switch. Node 2 of the portal along
// X at y 0 stands at (0, 0) 3 m up; so does node 2 of the portal along Y at
// x 0, node 3 at (0, 5), node 1 at (0, 0) on the ground.
TEST(NodiComuni, INodiDiUnRecordStannoInUnSoloPunto) {
  const std::string portale = "4,3,1,0\n0,0,111\n0,3,000\n5,3,000\n5,0,111\n2,3,0\nT,1,2,1\nT,2,3,1\nT,3,4,1\n1\n";
  const auto lontano = [](int nodo) {
    return "Esecuzione interrotta: nodo  " + std::to_string(nodo) +
           " del telaio  3 (nodo comune  1) non coincidente con il nodo  2 del telaio  1: i nodi di un nodo comune "
           "stanno in uno stesso punto, in pianta e in quota entro 0,5 mm";
  };
  const struct {
    const char* xY;  // the x of the frame along Y
    const char* comune;
    int nodoLontano;  // 0: it runs
  } casi[] = {
      {"0", "2,1,2,3,2", 0},       {"0.0004", "2,1,2,3,2", 0}, {"0.0006", "2,1,2,3,2", 2},
      {"0", "2,1,2,3,3", 3},       {"0", "2,1,2,3,1", 1},
  };
  for (const bool nc : {false, true}) {
    for (const auto& caso : casi) {
      SCOPED_TRACE(std::string(caso.xY) + " " + caso.comune + (nc ? " /NC" : ""));
      const std::string dati = std::string("ZOLMIR,Tre portali\n3,1,1,0,1\nG,0,0,X\nG,0,4,X\nG,") + caso.xY +
                               ",0,Y\nSISTINT\n30000\nR,0.3,0.5\n" + caso.comune + "\n" + portale + portale +
                               portale + "1,0\n0,0,10,0,0\n";
      CalcoloSpazialeDiProva c;
      c.imp.NodiComuni = nc;
      if (caso.nodoLontano == 0) {
        EXPECT_EQ(c.esegui(dati), EsitoCalcolo::Completato) << c.report();
        continue;
      }
      EXPECT_EQ(c.esegui(dati), EsitoCalcolo::Interrotto);
      ASSERT_EQ(c.porta.chiamate.size(), 1u);
      EXPECT_EQ(c.porta.chiamate[0].testo, lontano(caso.nodoLontano));
    }
  }
}

// An input that carries the tie of every common node itself, the areas of
// the columns both directions hold divided among the frames and their shear
// areas whole (A/chi above A), runs as it is; /NC, which would divide them
// again, refuses it, naming the section. A section of members one frame
// alone holds is the input's own, whatever its shear area (a beam made stiff
// in shear): the tie leaves it whole, and the input runs.
TEST(NodiComuni, UnInputGiaLegatoNonSiLegaDueVolte) {
  const auto portale = [](int pilastri, int trave) {
    const std::string p = std::to_string(pilastri), t = std::to_string(trave);
    return "4,3,1,0\n0,0,111\n0,3,000\n5,3,000\n5,0,111\n2,3,0\nT,1,2," + p + "\nT,2,3," + t + "\nT,3,4," + p +
           "\n1\n";
  };
  const std::string diviso = "G,0.075,0.125,0.003125", rettangolo = "R,0.3,0.5", rigidaATaglio = "G,0.15,1000,0.003125";
  const struct {
    const char* come;
    std::string sezioni;
    int pilastri, trave;
    int rifiutata;  // the section /NC refuses, 0: it runs
  } casi[] = {
      {"ogni asta divisa", diviso + "\n" + rettangolo, 1, 1, 1},
      {"i pilastri divisi", rettangolo + "\n" + diviso, 2, 1, 2},
      {"la trave rigida a taglio", rettangolo + "\n" + rigidaATaglio, 1, 2, 0},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.come);
    const std::string p = portale(caso.pilastri, caso.trave);
    const std::string dati = "ZOLMIR,Tre portali\n3,1,2,0,1\nG,0,0,X\nG,0,4,X\nG,0,0,Y\nSISTINT\n30000\n" +
                             caso.sezioni + "\n2,1,2,3,2\n" + p + p + p + "1,0\n0,0,10,0,0\n";
    CalcoloSpazialeDiProva senza;
    EXPECT_EQ(senza.esegui(dati), EsitoCalcolo::Completato) << senza.report();
    CalcoloSpazialeDiProva con;
    con.imp.NodiComuni = true;
    if (caso.rifiutata == 0) {
      EXPECT_EQ(con.esegui(dati), EsitoCalcolo::Completato) << con.report();
    } else {
      EXPECT_EQ(con.esegui(dati), EsitoCalcolo::Interrotto);
      ASSERT_EQ(con.porta.chiamate.size(), 1u);
      EXPECT_EQ(con.porta.chiamate[0].testo,
                "Esecuzione interrotta: la sezione  " + std::to_string(caso.rifiutata) +
                    " ha l'area a taglio maggiore dell'area, come una sezione già divisa tra i telai dei nodi "
                    "comuni: l'opzione dei nodi comuni (/NC, NODICOMUNI=TRUE) la dividerebbe di nuovo; eseguire "
                    "questo input senza l'opzione");
    }
    // With inextensible columns the option is ignored, and the input runs.
    CalcoloSpazialeDiProva rigidi;
    rigidi.imp.NodiComuni = true;
    rigidi.imp.DefEst = false;
    EXPECT_EQ(rigidi.esegui(dati), EsitoCalcolo::Completato) << rigidi.report();
  }
}

// /NDE keeps a generic frame that shares a node rigid along its members'
// axes inside the engine; its data echo prints each member's own area.
TEST(NodiComuni, LEcoDeiDatiStampaLAreaPropriaDelleAste) {
  CalcoloSpazialeDiProva c;
  c.imp.DefEst = false;
  ASSERT_EQ(c.esegui(esempio("pilastro_su_trave.inp")), EsitoCalcolo::Completato) << c.report();
  const std::vector<std::string> r = c.righe();
  int tabelle = 0;
  for (auto riga = std::find(r.begin(), r.end(), "DATI RELATIVI ALLE TRAVI"); riga != r.end();
       riga = std::find(riga + 1, r.end(), "DATI RELATIVI ALLE TRAVI")) {
    ++tabelle;
    bool area = false;
    for (auto a = riga; a != r.end() && *a != "CORRISPONDENZA TRA TRAVERSI ED IMPALCATI"; ++a) {
      EXPECT_EQ(a->find('+'), std::string::npos) << *a;
      area = area || a->find("0.1600") != std::string::npos;
    }
    EXPECT_TRUE(area);  // a column of 0.40 x 0.40
  }
  EXPECT_EQ(tabelle, 2);  // the two generic frames
}

// With inextensible columns a generic frame that shares a node keeps its
// members rigid along their axes, as the other frames' columns are; with
// extensible ones it shortens them as every generic frame does. Three
// one-storey portals, the shared node on top of a column of two of them,
// swayed along X: the column's axial force is the same either way, its
// shortening all but gone, and only the inextensible run's notes say so.
TEST(NodiComuni, ConPilastriInestensibiliITelaiGenericiComuniNonSiAccorciano) {
  const std::string portale = "4,3,1,0\n0,0,111\n0,3,000\n5,3,000\n5,0,111\n2,3,0\nT,1,2,1\nT,2,3,1\nT,3,4,1\n1\n";
  const std::string dati = "ZOLMIR,Tre portali\n3,1,1,0,1\nG,0,0,X\nG,0,4,X\nG,0,0,Y\nSISTINT\n30000\nR,0.3,0.5\n"
                           "2,1,2,3,2\n" +
                           portale + portale + portale + "1,0\n0,0,10,0,0\n";
  const std::vector<std::string> note = {"- trascurando la deformazione estensionale delle aste dei telai",
                                         "  generici con nodi comuni ad altri telai"};
  struct Esito {
    double abbassamento = 0, sforzo = 0;
    bool conNote = false;
  };
  const auto esegui = [&](bool DefEst) {
    RegistraRisultati osservati;
    CalcoloSpazialeDiProva c;
    c.imp.DefEst = DefEst;
    EXPECT_EQ(c.esegui(dati, &osservati), EsitoCalcolo::Completato) << c.report();
    const elements::ModelloTelaio& m = osservati.di(1, 0)[0]->modello;
    const std::vector<std::string> r = c.righe();
    const bool conNote = std::search(r.begin(), r.end(), note.begin(), note.end()) != r.end();
    return Esito{m.VettoreSoluzione(m.TabellaGdl(2, 2)), m.N1(1), conNote};
  };
  const Esito estensibili = esegui(true);
  const Esito rigidi = esegui(false);
  ASSERT_GT(std::abs(estensibili.abbassamento), 0);
  EXPECT_LT(std::abs(rigidi.abbassamento), 1E-5 * std::abs(estensibili.abbassamento));
  EXPECT_GT(std::abs(rigidi.sforzo), 0.1);
  EXPECT_NEAR(rigidi.sforzo, estensibili.sforzo, 0.01 * std::abs(estensibili.sforzo));
  EXPECT_FALSE(estensibili.conNote);
  EXPECT_TRUE(rigidi.conNote);
}

// With every node common to two frames shared, a rectangular-mesh frame's
// nodes stand from its first column line on: its foundation beam's left
// cantilever lies before the point of its list. The example's four frames
// on a foundation grid meet at the four corner columns, on both floors, and
// nowhere else: not where two cantilevers' ends would fall if the frames
// started at them.
// The input's records grown by the nodes found are listed once, after the
// frames' data: not the records alone in the general data first, under the
// same title with fewer nodes.
TEST(NodiComuni, ConTuttiINodiComuniLElencoEUnoSolo) {
  CalcoloSpazialeDiProva c;
  c.imp.NodiComuni = true;
  ASSERT_EQ(c.esegui(esempio("pilastro_su_trave.inp")), EsitoCalcolo::Completato) << c.report();
  const std::vector<std::string> r = c.righe();
  const std::string titolo = "NODI COMUNI A PIU' TELAI (spostamento verticale condiviso)";
  EXPECT_EQ(std::count(r.begin(), r.end(), titolo), 1);
  const auto elenco = std::find(r.begin(), r.end(), titolo);
  ASSERT_NE(elenco, r.end());
  // The input's record keeps its number 1.
  EXPECT_EQ(*(elenco + 4), "     1          2         5");
  EXPECT_TRUE(std::find(r.begin(), r.end(), "TELAIO N. 1 ") < elenco);
}

TEST(NodiComuni, ITelaiRettangolariConSbalziSiIncontranoAiPilastri) {
  CalcoloSpazialeDiProva c;
  c.imp.NodiComuni = true;
  ASSERT_EQ(c.esegui(esempio("graticcio.inp")), EsitoCalcolo::Completato) << c.report();
  const std::vector<std::string> r = c.righe();
  const auto titolo = std::find(r.begin(), r.end(), "NODI COMUNI A PIU' TELAI (spostamento verticale condiviso)");
  ASSERT_NE(titolo, r.end());
  std::vector<std::string> nodi;
  for (auto riga = titolo + 4; riga != r.end() && !riga->empty(); ++riga) nodi.push_back(*riga);
  // Line 1 of two on floor 1 is node 5 of its frame, line 2 node 6; on floor 2, 7 and 8.
  EXPECT_EQ(nodi, (std::vector<std::string>{
                      "     1          1         5", "                3         5",
                      "     2          1         6", "                4         5",
                      "     3          2         5", "                3         6",
                      "     4          2         6", "                4         6",
                      "     5          1         7", "                3         7",
                      "     6          1         8", "                4         7",
                      "     7          2         7", "                3         8",
                      "     8          2         8", "                4         8"}));
}

// A stop asked for at any step of a run with shared nodes (each frame read and
// condensed, the storeys' sparse system, every case: static, frame loads,
// modal) ends it with no report and no temporary file, and is never taken
// for a mechanism; the run not stopped completes. The shared nodes of the
// input's record, and those /NC finds on the grid.
TEST(NodiComuni, UnArrestoAOgniPassoNonLasciaNulla) {
  struct PortaArrestabile : enginetest::PortaRegistrata {
    std::atomic<bool> annulla{false};
    int passi = 0;
    int arrestoAl = 0;  // 0: never
    const std::atomic<bool>* richiestaAnnullamento() override { return &annulla; }
    void passo() {
      if (++passi == arrestoAl) annulla = true;
    }
    void NotificaFase(engine::FaseCalcolo, int, int) override { passo(); }
    void NotificaAvanzamento(int, int) override { passo(); }
  };
  for (const bool nelloSpazio : {false, true}) {
    SCOPED_TRACE(nelloSpazio ? "/NC" : "the input's record");
    int passi = 0;
    for (int arresto = 0; arresto == 0 || arresto <= passi; ++arresto) {
      SCOPED_TRACE("stop at step " + std::to_string(arresto));
      CalcoloSpazialeDiProva c;
      c.imp.NodiComuni = nelloSpazio;
      c.imp.FileInp = (c.cartella / "edif.inp").string();
      std::ofstream(c.imp.FileInp, std::ios::binary) << esempio("pilastro_su_trave.inp");
      PortaArrestabile porta;
      porta.arrestoAl = arresto;
      engine::TabellaProgrammi programmi;
      programmi.SPA = [](engine::Esecuzione& run) { spaceframe::CalcoloZolmir(run).Esegui(); };
      const EsitoCalcolo esito = engine::EseguiCalcolo(c.imp, porta, programmi);
      EXPECT_TRUE(c.temporaneiVuota());
      EXPECT_TRUE(porta.chiamate.empty()) << porta.chiamate.front().testo;
      if (arresto == 0) {
        ASSERT_EQ(esito, EsitoCalcolo::Completato);
        passi = porta.passi;
        ASSERT_GT(passi, 10);
        continue;
      }
      EXPECT_EQ(esito, EsitoCalcolo::Annullato);
      EXPECT_FALSE(std::filesystem::exists(c.cartella / "edif.out"));
    }
  }
}

}  // namespace

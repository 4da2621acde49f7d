// The records of a generic plane frame: what each reader stores and echoes,
// and every refusal with its text and the last echo line before it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/planeframe/RecordTelaioGenerico.h"
#include "engine/planeframe/SoluzioneTelaioPiano.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/RecordComuni.h"
#include "support/EsecuzioneDiProva.h"

namespace {

using elements::ModelloTelaio;
using engine::EsecuzioneInterrotta;
using enginetest::EsecuzioneDiProva;
using Log = std::vector<std::string>;

using enginetest::interruzione;

// The last echoed line, or "" when nothing was echoed. It shows how far a reader got before it
// stopped.
std::string ultimaRiga(const engine::Esecuzione& run) { return run.log.empty() ? "" : run.log.back(); }

// Members take the third and fourth values as ModuloE and ModuloG.
constexpr engine::ModuliElastici kModuli{30000, 13500, 3e7, 1.35e7};

// Four nodes of a 5 m x 3 m portal and two section types ("R" and "G"), read
// by the readers, ready for member records.
ModelloTelaio nodiESezioni(const char* codiceNodo2 = "000") {
  // Section "G" has 0 as its third field, and with DefTag on a member of section 2 is refused for
  // its shear area.
  EsecuzioneDiProva p(std::string("0,0,111\n0,3,") + codiceNodo2 + "\n5,3,000\n5,0,111\nR,0.3,0.5\nG,0.2,0,0.004");
  ModelloTelaio m;
  engine::LeggiNodi(p.run, 4, m);
  // With zero links nothing is read or echoed, and NumTraversi becomes 0.
  engine::LeggiTraversi(p.run, 0, m);
  engine::LeggiSezioni(p.run, 2, m);
  return m;
}

// The portal with its floor link {2, 3} (or no link) and three "T" members,
// numbered, assembled and condensed: ready for load cases.
ModelloTelaio portale(const char* codiceNodo2 = "000", bool conTraverso = true) {
  // Code "100" on node 2 leaves the link without a DOF of its own. With conTraverso false the link
  // record is dropped and 0 links are read.
  EsecuzioneDiProva p(std::string("0,0,111\n0,3,") + codiceNodo2 + "\n5,3,000\n5,0,111\n" +
                      (conTraverso ? "2,3,0\n" : "") + "R,0.3,0.5\nT,1,2,1\nT,2,3,1\nT,3,4,1");
  ModelloTelaio m;
  engine::LeggiNodi(p.run, 4, m);
  engine::LeggiTraversi(p.run, conTraverso ? 1 : 0, m);
  engine::LeggiSezioni(p.run, 1, m);
  engine::LeggiAste(p.run, 3, m, kModuli, false);
  engine::PreparaTelaioPiano(p.notifiche, m, false);
  return m;
}

TEST(LeggiDimensioni, QuattroConteggi) {
  // 3.5 becomes 4 and 2.5 becomes 2, so a half goes to the even count.
  EsecuzioneDiProva p("4,3.5,1,2.5");
  const engine::DimensioniTelaio d = engine::LeggiDimensioni(p.run);
  EXPECT_EQ(d.NumNodi, 4);
  EXPECT_EQ(d.NumAste, 4);
  EXPECT_EQ(d.NumTraversi, 1);
  EXPECT_EQ(d.NumTipiSezione, 2);
  EXPECT_EQ(p.run.log, (Log{"numero di nodi: 4", "numero di aste: 4",
                            "numero di traversi orizzontali inestensibili: 1", "numero di tipi di sezione: 2"}));
}

TEST(LeggiDimensioni, ConteggioNegativoDopoLEco) {
  for (const char* testo : {"-1,3,1,1", "4,-3,1,1", "4,3,-1,1", "4,3,1,-1"}) {
    EsecuzioneDiProva p(testo);
    EXPECT_EQ(interruzione([&] { engine::LeggiDimensioni(p.run); }),
              "Esecuzione interrotta: numero di nodi, aste, traversi o tipi di sezione non ammissibile")
        << testo;
    // The refusal comes only after all four echo lines.
    EXPECT_EQ(p.run.log.size(), 4u) << testo;
  }
}

TEST(LeggiDimensioni, ConteggioAssurdoFinisceNeiDati) {
  // Nothing is allocated from the count: the data simply end.
  EsecuzioneDiProva p("2000000000,1,0,0\n0,0,111");
  const engine::DimensioniTelaio d = engine::LeggiDimensioni(p.run);
  ModelloTelaio m;
  try {
    engine::LeggiNodi(p.run, d.NumNodi, m);
    FAIL();
  } catch (const EsecuzioneInterrotta& e) {
    EXPECT_EQ(e.titolo(), "Errore durante la lettura del file dati");
    EXPECT_EQ(e.testo(), "Lettura dati impossibile: il File dati è incompleto");
  }
  // The node count stays small instead of taking the 2000000000 asked for.
  EXPECT_LE(m.NumNodi, 64);
}

TEST(LeggiNodi, CodiciECostanti) {
  // Codes are uppercased. One constant is read for each "C" and stored at the C's position, so
  // "1C0" with 5000 gives constant 2 = 5000 and constant 1 = 0. A fourth character, as in "1101",
  // is accepted, and the echo writes decimals with a comma.
  EsecuzioneDiProva p("0,0,111\n0,3.5,1c0,5000\n5,3,ccc,1,2,3\n5,0,1101\n");
  ModelloTelaio m;
  engine::LeggiNodi(p.run, 4, m);
  EXPECT_EQ(m.NumNodi, 4);
  EXPECT_EQ(m.ConMolle, 1);
  EXPECT_EQ(m.CodiceVincolo(2), "1C0");
  EXPECT_EQ(m.CodiceVincolo(3), "CCC");
  EXPECT_EQ(m.CodiceVincolo(4), "1101");
  EXPECT_EQ(m.CoordY(2), 3.5);
  EXPECT_EQ(m.CoordX(4), 5);
  EXPECT_EQ(m.CostantiMolle(2, 1), 0);
  EXPECT_EQ(m.CostantiMolle(2, 2), 5000);
  EXPECT_EQ(m.CostantiMolle(3, 1), 1);
  EXPECT_EQ(m.CostantiMolle(3, 3), 3);
  EXPECT_EQ(p.run.log, (Log{"nodo 1   x = 0   y = 0   vincolo 111", "nodo 2   x = 0   y = 3,5   vincolo 1C0",
                            "      costante elastica 2 = 5000", "nodo 3   x = 5   y = 3   vincolo CCC",
                            "      costante elastica 1 = 1", "      costante elastica 2 = 2",
                            "      costante elastica 3 = 3", "nodo 4   x = 5   y = 0   vincolo 1101"}));

  EsecuzioneDiProva senzaMolle("0,0,111");
  // A fresh read resets ConMolle and the node count.
  engine::LeggiNodi(senzaMolle.run, 1, m);
  EXPECT_EQ(m.ConMolle, 0);
  EXPECT_EQ(m.NumNodi, 1);
}

struct CasoRifiuto {
  const char* testo;
  const char* messaggio;
  const char* ultimaRiga;
};

TEST(LeggiNodi, CodiceNonAmmesso) {
  // Each code is echoed, then checked character by character. "11" fails at element 3, a leading
  // blank at element 1 and "X" at element 2. In "C2C" the constant of the first C is read and
  // echoed before the "2" is refused.
  const CasoRifiuto casi[] = {
      {"0,0,111\n0,3,11", "Esecuzione interrotta: Elemento  3 del codice vincolo nodo  2 non ammissibile ",
       "nodo 2   x = 0   y = 3   vincolo 11"},
      {"0,0, 111", "Esecuzione interrotta: Elemento  1 del codice vincolo nodo  1 non ammissibile ",
       "nodo 1   x = 0   y = 0   vincolo  111"},
      {"0,0,1x1", "Esecuzione interrotta: Elemento  2 del codice vincolo nodo  1 non ammissibile ",
       "nodo 1   x = 0   y = 0   vincolo 1X1"},
      {"0,0,C2C,7", "Esecuzione interrotta: Elemento  2 del codice vincolo nodo  1 non ammissibile ",
       "      costante elastica 1 = 7"},
  };
  for (const CasoRifiuto& c : casi) {
    EsecuzioneDiProva p(c.testo);
    ModelloTelaio m;
    EXPECT_EQ(interruzione([&] { engine::LeggiNodi(p.run, 2, m); }), c.messaggio) << c.testo;
    EXPECT_EQ(ultimaRiga(p.run), c.ultimaRiga) << c.testo;
  }
}

TEST(LeggiTraversi, ListeEChiusure) {
  ModelloTelaio m = nodiESezioni();
  // Link 2 is empty. In link 3, 2.5 becomes node 2 and 0.4 the closing 0, which leaves "9" unread.
  EsecuzioneDiProva p("2,3,0\n0\n2.5,0.4,9");
  engine::LeggiTraversi(p.run, 3, m);
  EXPECT_EQ(m.NumTraversi, 3);
  EXPECT_EQ(m.MasseTraversi.size(), 3);
  // At least links plus nodes, 3 + 4 = 7 entries, are held.
  ASSERT_GE(m.ListaTraversi.size(), 7);
  const int attesa[] = {2, 3, 0, 0, 2, 0};
  for (int p2 = 1; p2 <= 6; ++p2) EXPECT_EQ(m.ListaTraversi(p2), attesa[p2 - 1]) << p2;
  EXPECT_EQ(p.run.log, (Log{"traverso orizzontale inestensibile1 :   2 3 0",
                            "traverso orizzontale inestensibile2 :   0",
                            "traverso orizzontale inestensibile3 :   2 0"}));
  EXPECT_EQ(p.run.dati.LeggiCampo(), "9");

  EsecuzioneDiProva nessuno("7");
  engine::LeggiTraversi(nessuno.run, 0, m);
  EXPECT_TRUE(nessuno.run.log.empty());
  EXPECT_EQ(m.NumTraversi, 0);

  // Lists that repeat nodes may need more entries than links + nodes.
  EsecuzioneDiProva lunga("1,2,1,2,1,2,0");
  engine::LeggiTraversi(lunga.run, 1, m);
  // The seven entries exceed 1 link + 4 nodes = 5, and the list grows to hold them.
  EXPECT_EQ(m.ListaTraversi(6), 2);
  EXPECT_EQ(m.ListaTraversi(7), 0);
}

TEST(LeggiTraversi, NodoInesistente) {
  // Node 5 lies beyond the four nodes and -1 lies below 1.
  for (const char* testo : {"2,5,0", "2,-1,0"}) {
    ModelloTelaio m = nodiESezioni();
    EsecuzioneDiProva p(std::string("2,3,0\n") + testo);
    EXPECT_EQ(interruzione([&] { engine::LeggiTraversi(p.run, 2, m); }),
              "Esecuzione interrotta: nodo inesistente nel traverso  2")
        << testo;
    // Only the prefix is compared; link 2's echo has begun before its node is refused.
    EXPECT_EQ(ultimaRiga(p.run).substr(0, 36), "traverso orizzontale inestensibile2 ") << testo;
  }
}

struct CasoAsta {
  const char* testo;
  const char* tipo;
  std::vector<int> estremi;
  int sezione;
  Log log;
};

TEST(LeggiAste, OrdiniECampiAggiuntivi) {
  // The kind may come first or after the two end nodes. As a first field it is trimmed and
  // uppercased, and a lone "R" becomes "TR". A section of 2.5 becomes 2. "WR" reads B and K and
  // then two rigid lengths, and "Q8" reads eight end nodes.
  const CasoAsta casi[] = {
      {"T,3,4,2", "T", {3, 4}, 2, {"asta 1      estremi: -3-4", "asta tipo \"T\"       sezione tipo 2"}},
      {"3,4,t,2", "T", {3, 4}, 2, {"asta 1      estremi: -3-4", "asta tipo \"T\"       sezione tipo 2"}},
      {" c1 ,1,2,1", "C1", {1, 2}, 1, {"asta 1      estremi: -1-2", "asta tipo \"C1\"       sezione tipo 1"}},
      {"T,1,2,2.5", "T", {1, 2}, 2, {"asta 1      estremi: -1-2", "asta tipo \"T\"       sezione tipo 2"}},
      {"r,1,2,1,0.3,0.2",
       "TR",
       {1, 2},
       1,
       {"asta 1      estremi: -1-2", "asta tipo \"TR\"       sezione tipo 1",
        "   asta con tratti rigidi       sl = 0,3  tl = 0,2"}},
      {"1,2,R,1,0.3,0.2",
       "TR",
       {1, 2},
       1,
       {"asta 1      estremi: -1-2", "asta tipo \"TR\"       sezione tipo 1",
        "   asta con tratti rigidi       sl = 0,3  tl = 0,2"}},
      {"WR,1,4,1,0.8,5,0.3,0.2",
       "WR",
       {1, 4},
       1,
       {"asta 1      estremi: -1-4", "asta tipo \"WR\"       sezione tipo 1",
        "   asta su suolo alla Winkler    B = 0,8   K = 5", "   asta con tratti rigidi       sl = 0,3  tl = 0,2"}},
      {"Q8,1,2,3,4,4,3,2,1,1",
       "Q8",
       {1, 2, 3, 4, 4, 3, 2, 1},
       1,
       {"asta 1      estremi: -1-2-3-4-4-3-2-1", "asta tipo \"Q8\"       sezione tipo 1"}},
  };
  for (const CasoAsta& c : casi) {
    ModelloTelaio m = nodiESezioni();
    EsecuzioneDiProva p(c.testo);
    engine::LeggiAste(p.run, 1, m, kModuli, false);
    EXPECT_EQ(m.NumAste, 1) << c.testo;
    EXPECT_EQ(m.TipoAsta(1), c.tipo) << c.testo;
    for (std::size_t e = 0; e < c.estremi.size(); ++e)
      EXPECT_EQ(m.EstremiAsta(1, static_cast<int>(e) + 1), c.estremi[e]) << c.testo;
    EXPECT_EQ(m.SezioneAsta(1), c.sezione) << c.testo;
    EXPECT_EQ(m.ModuloE(1), 3e7) << c.testo;
    EXPECT_EQ(m.ModuloG(1), 1.35e7) << c.testo;
    EXPECT_EQ(p.run.log, c.log) << c.testo;
    // Here only "WR" sets ConWinkler, while any kind ending in "R" sets ConTrattiRigidi.
    EXPECT_EQ(m.ConWinkler, std::string(c.tipo) == "WR" ? 1 : 0) << c.testo;
    EXPECT_EQ(m.ConTrattiRigidi, std::string(c.tipo).back() == 'R' ? 1 : 0) << c.testo;
  }
  ModelloTelaio m = nodiESezioni();
  EsecuzioneDiProva p("WR,1,4,1,0.8,5,0.3,0.2");
  engine::LeggiAste(p.run, 1, m, kModuli, false);
  EXPECT_EQ(m.BWinkler(1), 0.8);
  EXPECT_EQ(m.KWinkler(1), 5);
  EXPECT_EQ(m.TrattiRigidi(1, 1), 0.3);
  EXPECT_EQ(m.TrattiRigidi(1, 2), 0.2);
}

struct CasoAstaRifiutata {
  const char* testo;
  bool DefTag;
  const char* messaggio;
  const char* ultimaRiga;
};

TEST(LeggiAste, Rifiuti) {
  const std::string tipoAsta2 = "Esecuzione interrotta: Il codice che identifica il tipo di asta per l'asta  2 non è ammissibile";
  // Each bad record is member 2, between two good ones. "TT" is taken as an end node, so "4" lands
  // as the kind. " T" in third place keeps its blank. 0.5 rounds to section 0 and 3 exceeds the
  // two types, both before node 9 is looked at. "Q8" after two ends reads no more fields. Rigid
  // lengths 2 + 1 reach the 3 m of member 1–2.
  const CasoAstaRifiutata casi[] = {
      // the kind: a first field that is no kind and no number is end node 0
      {"TT,3,4,2", false, tipoAsta2.c_str(), "asta tipo \"4\"       sezione tipo 2"},
      {"3,4, T,2", false, tipoAsta2.c_str(), "asta tipo \" T\"       sezione tipo 2"},
      // the section, tested before the end nodes
      {"T,1,2,0.5", false, "Esecuzione interrotta: Tipo di sezione inaccettabile per la trave  2",
       "asta tipo \"T\"       sezione tipo 0"},
      {"T,1,9,3", false, "Esecuzione interrotta: Tipo di sezione inaccettabile per la trave  2",
       "asta tipo \"T\"       sezione tipo 3"},
      // the member checks, once the record is complete
      {"T,1,9,1", false, "Esecuzione interrotta: nodo inesistente per l'asta  2", "asta tipo \"T\"       sezione tipo 1"},
      {"1,2,Q8,1", false, "Esecuzione interrotta: nodo inesistente per l'asta  2",
       "asta tipo \"Q8\"       sezione tipo 1"},
      {"W,1,4,1,0,5", false, "Esecuzione interrotta: costante di Winkler dell'asta  2 non ammissibile",
       "   asta su suolo alla Winkler    B = 0   K = 5"},
      {"TR,1,2,1,2,1", false, "Esecuzione interrotta: tratti rigidi dell'asta  2 non ammissibili",
       "   asta con tratti rigidi       sl = 2  tl = 1"},
      {"T,1,2,2", true, "Esecuzione interrotta: area a taglio dell'asta  2 non ammissibile",
       "asta tipo \"T\"       sezione tipo 2"},
  };
  for (const CasoAstaRifiutata& c : casi) {
    ModelloTelaio m = nodiESezioni();
    EsecuzioneDiProva p(std::string("T,1,2,1\n") + c.testo + "\nT,2,3,1");
    EXPECT_EQ(interruzione([&] { engine::LeggiAste(p.run, 3, m, kModuli, c.DefTag); }), c.messaggio) << c.testo;
    EXPECT_EQ(ultimaRiga(p.run), c.ultimaRiga) << c.testo;
    EXPECT_EQ(p.run.dati.LeggiCampo(), "T") << c.testo;  // nothing of member 3 read
  }
}

TEST(LeggiAste, Q8RifiutatoSuRichiesta) {
  ModelloTelaio m = nodiESezioni();
  EsecuzioneDiProva p("Q8,1,2,3,4,4,3,2,1,1");
  // The sixth argument, false, refuses "Q8", after both echo lines.
  EXPECT_EQ(interruzione([&] { engine::LeggiAste(p.run, 1, m, kModuli, false, false); }),
            "Esecuzione interrotta: Il codice che identifica il tipo di asta per l'asta  1 non è ammissibile");
  EXPECT_EQ(p.run.log, (Log{"asta 1      estremi: -1-2-3-4-4-3-2-1", "asta tipo \"Q8\"       sezione tipo 1"}));
}

TEST(LeggiCarichi, CasiStaticiEModali) {
  ModelloTelaio m = portale();
  {
    // Both counts come first, then the node loads, then the member loads. Each count is echoed
    // ahead of its loads.
    EsecuzioneDiProva p("1,1,2,10,0,0,2,0,-20");
    engine::LeggiCarichi(p.run, m);
    EXPECT_FALSE(m.RichiestaModale);
    EXPECT_EQ(m.NumCarichiNodali, 1);
    EXPECT_EQ(m.NumCarichiAste, 1);
    EXPECT_EQ(m.CarichiNodali(2, 1), 10);
    EXPECT_EQ(m.CarichiAste(2, 2), -20);
    EXPECT_EQ(p.run.log, (Log{"1 carichi nodali", "   nodo 2   Fx = 10   Fy = 0   M = 0",
                              "1 carichi distribuiti sulle aste", "   asta 2   px = 0   py = -20"}));
  }
  {  // a later case clears the loads of the earlier one; a fractional node or member is rounded
    // 1.5 selects node 2 but is echoed as written, and 2.4 selects member 2.
    EsecuzioneDiProva p("2,1,1.5,7,0,0,3,1,2,3,2.4,0,-3");
    engine::LeggiCarichi(p.run, m);
    EXPECT_EQ(m.CarichiNodali(1, 1), 0);
    EXPECT_EQ(m.CarichiNodali(2, 1), 7);
    EXPECT_EQ(m.CarichiNodali(3, 3), 3);
    EXPECT_EQ(m.CarichiAste(2, 2), -3);
    EXPECT_EQ(p.run.log[1], "   nodo 1,5   Fx = 7   Fy = 0   M = 0");
    EXPECT_EQ(p.run.log[4], "   asta 2   px = 0   py = -3");
  }
  {  // a later load on the same node or member replaces the earlier one
    // The second load on node 3 replaces all three components, so Fx and M return to 0.
    EsecuzioneDiProva p("2,2,3,1,1,1,3,0,5,0,1,4,4,1,0,-2");
    engine::LeggiCarichi(p.run, m);
    EXPECT_EQ(m.CarichiNodali(3, 1), 0);
    EXPECT_EQ(m.CarichiNodali(3, 2), 5);
    EXPECT_EQ(m.CarichiNodali(3, 3), 0);
    EXPECT_EQ(m.CarichiAste(1, 1), 0);
    EXPECT_EQ(m.CarichiAste(1, 2), -2);
  }
  {  // modal: the two echo lines; no count line for 0
    // A lowercase "m" is accepted and echoed as written. The two zero counts follow, and "50"
    // stays unread.
    EsecuzioneDiProva p("m=1,0,0\n50");
    engine::LeggiCarichi(p.run, m);
    EXPECT_TRUE(m.RichiestaModale);
    EXPECT_EQ(m.NumModi, 1);
    EXPECT_EQ(m.NumCarichiNodali, 0);
    EXPECT_EQ(m.NumCarichiAste, 0);
    EXPECT_EQ(p.run.log, (Log{"richiesta di analisi modale: \"m=1\"", "richiesta analisi modale con uso di 1 modi"}));
    EXPECT_EQ(p.run.dati.LeggiCampo(), "50");
  }
  {  // a blank before M makes the case static and shifts its fields
    // " M=1" is read as a node count of 0, so "0" is the member count and "7" is left.
    EsecuzioneDiProva p(" M=1,0,7");
    engine::LeggiCarichi(p.run, m);
    EXPECT_FALSE(m.RichiestaModale);
    EXPECT_EQ(m.NumModi, 1);  // kept from the earlier case
    EXPECT_EQ(m.NumCarichiNodali, 0);
    EXPECT_EQ(m.NumCarichiAste, 0);
    EXPECT_TRUE(p.run.log.empty());
    EXPECT_EQ(p.run.dati.LeggiCampo(), "7");
  }
  {  // a negative count writes its line and reads nothing
    EsecuzioneDiProva p("-1,-2,9");
    engine::LeggiCarichi(p.run, m);
    EXPECT_EQ(p.run.log, (Log{"-1 carichi nodali", "-2 carichi distribuiti sulle aste"}));
    EXPECT_EQ(p.run.dati.LeggiCampo(), "9");
  }
}

struct CasoCaricoRifiutato {
  const char* testo;
  const char* messaggio;
  const char* ultimaRiga;
};

TEST(LeggiCarichi, Rifiuti) {
  const char* modi = "Esecuzione interrotta: numero di modi non ammissibile";
  // 0.5 and 4.5 lie outside nodes 1 to 4 as written, while 1.5 was accepted above. Member 4
  // exceeds the three members. "M", "M3" and "M=0" all give 0 modes, and 2 modes exceed the one
  // link.
  const CasoCaricoRifiutato casi[] = {
      {"1,0,0.5,1,0,0", "Esecuzione interrotta: Carico inaccettabile perché applicato al nodo  0.5",
       "1 carichi nodali"},
      {"2,0,1,1,0,0,4.5,1,0,0", "Esecuzione interrotta: Carico inaccettabile perché applicato al nodo  4.5",
       "   nodo 1   Fx = 1   Fy = 0   M = 0"},
      {"0,1,4,0,-1", "Esecuzione interrotta: Carico inaccettabile perché applicato all'asta  4",
       "1 carichi distribuiti sulle aste"},
      {"0,1,-1,0,-1", "Esecuzione interrotta: Carico inaccettabile perché applicato all'asta -1",
       "1 carichi distribuiti sulle aste"},
      // the modes, checked before anything more is read
      {"M=0,0,0", modi, "richiesta analisi modale con uso di 0 modi"},
      {"M,0,0", modi, "richiesta analisi modale con uso di 0 modi"},
      {"M3,0,0", modi, "richiesta analisi modale con uso di 0 modi"},
      {"M=2,0,0", modi, "richiesta analisi modale con uso di 2 modi"},
  };
  for (const CasoCaricoRifiutato& c : casi) {
    ModelloTelaio m = portale();
    EsecuzioneDiProva p(c.testo);
    EXPECT_EQ(interruzione([&] { engine::LeggiCarichi(p.run, m); }), c.messaggio) << c.testo;
    EXPECT_EQ(ultimaRiga(p.run), c.ultimaRiga) << c.testo;
  }
  {  // a link with a node fixed horizontally has no DOF of its own
    ModelloTelaio m = portale("100");
    EsecuzioneDiProva p("M=1,0,0");
    EXPECT_EQ(interruzione([&] { engine::LeggiCarichi(p.run, m); }),
              "Esecuzione interrotta: analisi modale impossibile: traverso senza grado di libertà");
    // The refusal leaves one zero count unread.
    EXPECT_EQ(p.run.dati.LeggiCampo(), "0");
  }
  {  // no link at all
    ModelloTelaio m = portale("000", false);
    EsecuzioneDiProva p("M=1,0,0");
    // With no link, even one mode is refused.
    EXPECT_EQ(interruzione([&] { engine::LeggiCarichi(p.run, m); }), modi);
  }
}

TEST(LeggiCarichi, RichiestaModaleNonUsata) {
  // Where the request is not used, only fewer than one mode is refused: more
  // modes than links, and a link without a DOF of its own, pass.
  const char* modi = "Esecuzione interrotta: numero di modi non ammissibile";
  const struct {
    const char* codiceNodo2;
    const char* testo;
    const char* messaggio;  // nullptr: accepted
  } casi[] = {
      {"000", "M=5,1,0,2,7,0,0", nullptr},
      {"100", "M=1,1,0,2,7,0,0", nullptr},
      {"000", "M=0,0,0", modi},
      {"000", "M,0,0", modi},
      {"000", "M=-2,0,0", modi},
  };
  for (const auto& c : casi) {
    ModelloTelaio m = portale(c.codiceNodo2);
    EsecuzioneDiProva p(c.testo);
    // AlmenoUnModo selects the looser check on the modes.
    const auto leggi = [&] { engine::LeggiCarichi(p.run, m, engine::VerificaModiCarichi::AlmenoUnModo); };
    if (c.messaggio != nullptr) {
      EXPECT_EQ(interruzione(leggi), c.messaggio) << c.testo;
      continue;
    }
    leggi();
    EXPECT_TRUE(m.RichiestaModale) << c.testo;
    EXPECT_EQ(m.NumCarichiNodali, 1) << c.testo;
    EXPECT_EQ(m.CarichiNodali(2, 1), 7) << c.testo;
    // The whole record is read to its end.
    EXPECT_FALSE(p.run.dati.AltriDati()) << c.testo;
  }
}

TEST(LeggiMasseTraversi, MassePositive) {
  ModelloTelaio m = nodiESezioni();
  // Two links, one holding node 2 and one holding node 3.
  EsecuzioneDiProva traversi("2,0,3,0");
  engine::LeggiTraversi(traversi.run, 2, m);
  {
    EsecuzioneDiProva p("50,60.5");
    engine::LeggiMasseTraversi(p.run, m);
    EXPECT_EQ(m.MasseTraversi(1), 50);
    EXPECT_EQ(m.MasseTraversi(2), 60.5);
    EXPECT_EQ(p.run.log, (Log{"traverso 1   m = 50", "traverso 2   m = 60,5"}));
  }
  // A zero or negative mass for link 2 is refused after its echo line has begun.
  for (const char* testo : {"50,0", "50,-3"}) {
    EsecuzioneDiProva p(testo);
    EXPECT_EQ(interruzione([&] { engine::LeggiMasseTraversi(p.run, m); }),
              "Esecuzione interrotta: massa del traverso  2 non ammissibile")
        << testo;
    EXPECT_EQ(ultimaRiga(p.run).substr(0, 17), "traverso 2   m = ") << testo;
  }
}

}  // namespace

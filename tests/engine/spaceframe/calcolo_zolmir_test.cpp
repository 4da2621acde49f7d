// The space-frame program run through the run boundary: records, refusals,
// the case loop, the data report and the temporary files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZolmirDiProva.h"

namespace {

namespace fs = std::filesystem;
using engine::EsitoCalcolo;
using Righe = std::vector<std::string>;
using zolmirtest::CalcoloSpazialeDiProva;

// A portal of one storey (nodes 1 and 4 fixed feet, traverse 2-3), span 5,
// height 3; `piedi` is its fourth count, `coppie` its foot pairs.
std::string portale(const std::string& piedi = "0", const std::string& coppie = "",
                    const std::string& vincoloNodo2 = "000") {
  return "4,3,1," + piedi + "\n0,0,111\n0,3," + vincoloNodo2 + "\n5,3,000\n5,0,111\n2,3,0\nT,1,2,1\nT,2,3,1\nT,3,4,1\n1\n" +
         coppie;
}

// One storey standing on three portals: two along X (y = 0 and 4), one along
// Y (x = 0). `quarto` is the fourth count with its comma, or empty.
std::string trePortali(const std::string& casi, const std::string& quarto = "", const std::string& p1 = portale(),
                       const std::string& p2 = portale(), const std::string& p3 = portale()) {
  return "ZOLMIR,Tre portali\n3,1,1," + quarto + "G,0,0,X\nG,0,4,X\nG,0,0,Y\nSISTINT\n30000\nR,0.3,0.5\n" + p1 + p2 +
         p3 + casi;
}

// A rectangular frame of one span and two storeys with the given column
// numbers and frame code; `fondazione` the foundation records when the code
// has a foundation beam (spans then carry both cantilevers).
std::string rettangolare(const std::string& ritti, int codice = 0) {
  const bool fondazione = codice % 10 == 1;
  std::string s = "2,2," + std::to_string(codice) + "\n" + ritti + "\n3,3\n" + (fondazione ? "0.5,5,0.5\n" : "5\n");
  const std::string tratti = codice >= 10 ? ",0.1,0.1" : "";
  s += "1" + tratti + ",1" + tratti + "\n";
  s += "1" + tratti + ",1" + tratti + ",1" + tratti + ",1" + tratti + "\n";
  if (fondazione) s += "1,1.2,3,1,1.2,3,1,1.2,3\n";
  return s + "1,2\n";
}

std::string esempio(const char* nome) {
  std::ifstream in(fs::path(BRELVOX_SOURCE_DIR) / "examples" / "zolmir" / nome, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool contiene(const Righe& r, const std::string& riga) { return std::find(r.begin(), r.end(), riga) != r.end(); }

int conta(const Righe& r, const std::string& inizio) {
  return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const std::string& x) { return x.starts_with(inizio); }));
}

// The rows after a heading line, up to the first blank line after them.
Righe dopo(const Righe& r, const std::string& titolo, int salta) {
  auto it = std::find(r.begin(), r.end(), titolo);
  Righe v;
  if (it == r.end()) return v;
  it += 1 + salta;
  for (; it != r.end() && !it->empty(); ++it) v.push_back(*it);
  return v;
}

TEST(CalcoloZolmir, ConteggiTreNumeriPoiTipo) {
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(esempio("quattro_telai.inp")), EsitoCalcolo::Completato);
  const Righe r = c.righe();
  EXPECT_EQ(dopo(r, "telaio   tipo    x (m)     y (m)   angolo (gradi)", 1),
            (Righe{"   1       R     0.00       0.00          0.00", "   2       R     0.00       6.00          0.00",
                   "   3       R     0.00       0.00         90.00", "   4       R     5.00       0.00         90.00"}));
  // No grid line: the placement table is followed by the section table.
  const auto tabella = std::find(r.begin(), r.end(), "TABELLA DEI TIPI DI SEZIONE");
  ASSERT_NE(tabella, r.end());
  EXPECT_EQ(*(tabella - 4), "   4       R     5.00       0.00         90.00");
  EXPECT_EQ(conta(r, "E' presente") + conta(r, "Non è presente"), 0);
  EXPECT_TRUE(c.porta.chiamate.empty());
}

TEST(CalcoloZolmir, QuartoConteggioZeroENumeroDiPiedi) {
  {
    // Grid count 0: the grid line says there is none; a generic frame's
    // fourth count 2 reads no foot pairs.
    CalcoloSpazialeDiProva c;
    ASSERT_EQ(c.esegui(trePortali("", "0,", portale("2"))), EsitoCalcolo::Completato) << c.report();
    const Righe r = c.righe();
    const auto riga = std::find(r.begin(), r.end(), "Non è presente il graticcio di travi di fondazione");
    ASSERT_NE(riga, r.end());
    EXPECT_EQ(*(riga - 1), "");
    EXPECT_EQ(*(riga - 2), "   3       G     0.00       0.00         90.00");
  }
  {
    // Grid of 6 nodes: every generic frame reads its foot pairs after its map.
    CalcoloSpazialeDiProva c;
    ASSERT_EQ(c.esegui(trePortali("", "6,", portale("2", "1,11,4,12\n"), portale("2", "1,13,4,14\n"),
                                  portale("1", "4,11\n"))),
              EsitoCalcolo::Completato)
        << c.report();
    EXPECT_TRUE(contiene(c.righe(), "E' presente un graticcio di travi di fondazione che consta di 6 nodi"));
  }
}

TEST(CalcoloZolmir, TipiEDirezioni) {
  CalcoloSpazialeDiProva c;
  const std::string dati = "ZOLMIR,T\n4,1,1\ng,0,0,x\nG,1,2,y\nG,3,4,Y \nG,-5,6.5,30\nSISTINT\n30000\nR,0.3,0.5\n" +
                           portale() + portale() + portale() + portale();
  ASSERT_EQ(c.esegui(dati), EsitoCalcolo::Completato) << c.report();
  EXPECT_EQ(dopo(c.righe(), "telaio   tipo    x (m)     y (m)   angolo (gradi)", 1),
            (Righe{"   1       G     0.00       0.00          0.00", "   2       G     1.00       2.00         90.00",
                   "   3       G     3.00       4.00          0.00", "   4       G    -5.00       6.50         30.00"}));
}

struct Rifiuto {
  const char* nome;
  std::string dati;
  std::string testo;
  std::string ultimaRiga;  // the last line of the log, at the end of the report
  bool DefEst = true;
};

TEST(CalcoloZolmir, Rifiuti) {
  const std::string base = "ZOLMIR,R\n";
  const std::string sezioni = "SISTINT\n30000\nR,0.3,0.5\n";
  const std::string conteggi = "Esecuzione interrotta: numero di telai, impalcati, tipi di sezione o nodi del graticcio non ammissibile";
  const std::vector<Rifiuto> casi = {
      {"telai", base + "0,1,1,0\n", conteggi, "numero di nodi del graticcio di travi di fondazione 0"},
      {"impalcati", base + "1,0,1,G,0,0,X\n", conteggi, "numero di nodi del graticcio di travi di fondazione "},
      {"sezioni", base + "1,1,-1,0\n", conteggi, "numero di nodi del graticcio di travi di fondazione 0"},
      {"graticcio", base + "1,1,1,-2\n", conteggi, "numero di nodi del graticcio di travi di fondazione -2"},
      {"tipo", base + "2,1,1\nG,0,0,X\nR ,1,2,Y\n",
       "Esecuzione interrotta: Il codice R  che identifica la tipologia del telaio  2 non è ammissibile",
       "   Tipo: R    x = 1   y = 2   Direzione (o angolo) = Y"},
      {"conteggi G", base + "1,1,1\nG,0,0,X\n" + sezioni + "4,-3,1,0\n",
       "Esecuzione interrotta: numero di nodi, aste, traversi o tipi di sezione non ammissibile",
       "Nodi appartenenti al graticcio di fondazione 0"},
      {"piedi G", base + "1,1,1\nG,0,0,X\n" + sezioni + "4,3,1,-1\n",
       "Esecuzione interrotta: numero di nodi, aste, traversi o tipi di sezione non ammissibile",
       "Nodi appartenenti al graticcio di fondazione -1"},
      {"conteggi R", base + "1,1,1\nR,0,0,X\n" + sezioni + "0,2,0\n",
       "Esecuzione interrotta: numero di pilastri o di piani non ammissibile", "numero di piani: 2"},
      {"codice R", base + "1,1,1\nR,0,0,X\n" + sezioni + "2,2,5\n",
       "Esecuzione interrotta: codice del telaio  5 non ammissibile", "numero di piani: 2"},
      {"Q8", base + "1,1,1\nG,0,0,X\n" + sezioni + "8,1,0,0\n0,0,111\n1,0,000\n2,0,000\n3,0,000\n3,1,000\n2,1,000\n1,1,000\n0,1,000\nQ8,1,2,3,4,5,6,7,8,1\n",
       "Esecuzione interrotta: Il codice che identifica il tipo di asta per l'asta  1 non è ammissibile",
       "asta tipo \"Q8\"       sezione tipo 1"},
      {"impalcato del traverso", base + "1,2,1\nG,0,0,X\n" + sezioni + "4,3,1,0\n0,0,111\n0,3,000\n5,3,000\n5,0,111\n2,3,0\nT,1,2,1\nT,2,3,1\nT,3,4,1\n3\n",
       "Esecuzione interrotta: Il numero d'ordine  3dell'impalcato corrispondente al traverso  1 non è accettabile",
       "traverso 1 appartenente all'impalcato 3"},
      {"nodo del piede", base + "1,1,1,2\nG,0,0,X\n" + sezioni + portale("1", "5,11\n"),
       "Esecuzione interrotta: nodo inesistente per il piede del ritto  11", "il nodo 5è il piede del ritto N° 11"},
      {"ritto del piede", base + "1,1,1,2\nG,0,0,X\n" + sezioni + portale("1", "4,-1\n"),
       "Esecuzione interrotta: numero del ritto -1 non ammissibile", "il nodo 4è il piede del ritto N° -1"},
      {"ritto della maglia", base + "1,2,1,2\nR,0,0,X\n" + sezioni + rettangolare("1,0"),
       "Esecuzione interrotta: numero del ritto  0 non ammissibile", "ritto 2   numerazione in carpenteria 0"},
      {"graticcio pieno", base + "1,2,1,1\nR,0,0,X\n" + sezioni + rettangolare("1,2"),
       "Esecuzione interrotta: il ritto  2 eccede il numero di nodi del graticcio di fondazione",
       "ritto 2   numerazione in carpenteria 2"},
      {"traverso senza gdl", trePortali("", "", portale("0", "", "100")),
       "Esecuzione interrotta: traverso  1 del telaio  1 senza grado di libertà", "traverso 1 appartenente all'impalcato 1"},
      {"modi oltre 3n", trePortali("4,0\n0,0,5,1\nX\n3,0.25,3,B\n"), "Esecuzione interrotta: numero di modi non ammissibile",
       "richiesta analisi modale, con uso di 4modi"},
      {"modi negativi", trePortali("-1,0\n0,0,5,1\nX\n3,0.25,3,B\n"), "Esecuzione interrotta: numero di modi non ammissibile",
       "richiesta analisi modale, con uso di -1modi"},
      {"Winkler senza DefEst", base + "1,1,1\nG,0,0,X\n" + sezioni + "3,2,1,0\n0,0,000\n5,0,000\n0,3,000\n1,3,0\nW,1,2,1,1,3\nT,1,3,1\n1\n",
       "Esecuzione interrotta:  il programma non consente l'ipotesi di aste inestensibili quando esiste una trave di fondazione",
       "asta tipo \"T\"       sezione tipo 1", false},
      {"trave di fondazione senza DefEst", base + "1,2,1\nR,0,0,X\n" + sezioni + rettangolare("1,2", 1),
       "Esecuzione interrotta:  il programma non consente l'ipotesi di aste inestensibili quando esiste una trave di fondazione",
       "", false},
  };
  for (const Rifiuto& caso : casi) {
    CalcoloSpazialeDiProva c;
    c.imp.DefEst = caso.DefEst;
    EXPECT_EQ(c.esegui(caso.dati), EsitoCalcolo::Interrotto) << caso.nome;
    ASSERT_EQ(c.porta.chiamate.size(), 1u) << caso.nome;
    EXPECT_EQ(c.porta.chiamate[0].titolo, "Errore durante l'esecuzione del calcolo") << caso.nome;
    EXPECT_EQ(c.porta.chiamate[0].testo, caso.testo) << caso.nome;
    EXPECT_EQ(c.porta.chiamate[0].icona, base::Icona::Esclamazione) << caso.nome;
    const Righe r = c.righe();
    ASSERT_FALSE(r.empty()) << caso.nome;
    EXPECT_EQ(r.back(), caso.ultimaRiga) << caso.nome;
    EXPECT_TRUE(c.temporaneiVuota()) << caso.nome;
  }
}

TEST(CalcoloZolmir, RighePrimaDelRifiuto) {
  // The echo lines of the general data, as the log at the end of the report shows them.
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui("ZOLMIR,Eco\n2,1,1\nr,1.5,0,y\nX,0,2e-5,30\n"), EsitoCalcolo::Interrotto);
  const Righe r = c.righe();
  ASSERT_GE(r.size(), 9u);
  const Righe coda(r.end() - 9, r.end());
  EXPECT_EQ(coda, (Righe{"intestazione: \"Eco\"", "numero di telai: 2", "numero di impalcati: 1",
                         "numero di tipi di sezione: 1", "numero di nodi del graticcio di travi di fondazione ",
                         "Telaio: 1", "   Tipo: R   x = 1,5   y = 0   Direzione (o angolo) = y", "Telaio: 2",
                         "   Tipo: X   x = 0   y = 2E-05   Direzione (o angolo) = 30"}))
      << c.report();
}

}  // namespace

namespace {

TEST(CalcoloZolmir, RigheDiEcoDeiRecordSpaziali) {
  // A generic frame on the grid with its foot pairs, a rectangular frame with
  // foundation beam and rigid ends, then the storey data of a static and of a
  // modal case, read step by step.
  zolmirtest::ZolmirDiProva z("ZOLMIR,E\n2,2,1,3,G,0,0,X\nR,0,5,Y\nSISTINT\n30000\nR,0.3,0.5\n" +
                              portale("2", "1,7,4,8.5\n") + rettangolare("7,9", 11) +
                              "1,0\n2.5,-1,10,0,3\n0,0,20,0,0\n2,0\n0,1,5,2\n1.5,2,6,0\ny\n3,0.25,3,B\n");
  for (int i = 1; i <= 2; ++i) {
    z.telaio.LeggiTelaio(i, z.Graticcio);
    z.telaio.GeneraTelaio();
    z.telaio.LeggiCorrispondenzaImpalcati(z.Graticcio);
  }
  spaceframe::SchemaDiCarico c(z.datiGenerali.NumImpalcati());
  for (int tipo : {1, 2}) {
    c.leggiTipoSchema(z.prova.run);
    ASSERT_EQ(c.TipoSchema(), tipo);
    c.LeggiImpalcati(z.prova.run);
  }
  const Righe& log = z.prova.run.log;
  // Each group of lines stands in the log, one after the other.
  const auto segue = [&](const Righe& righe) {
    EXPECT_NE(std::search(log.begin(), log.end(), righe.begin(), righe.end()), log.end()) << righe.front();
  };
  segue({"numero di telai: 2", "numero di impalcati: 2", "numero di tipi di sezione: 1",
         "numero di nodi del graticcio di travi di fondazione 3", "Telaio: 1",
         "   Tipo: G   x = 0   y = 0   Direzione (o angolo) = X", "Telaio: 2",
         "   Tipo: R   x = 0   y = 5   Direzione (o angolo) = Y"});
  segue({"numero di nodi: 4", "numero di aste: 3", "numero di traversi orizzontali inestensibili: 1",
         "Nodi appartenenti al graticcio di fondazione 2"});
  segue({"traverso 1 appartenente all'impalcato 1", "il nodo 1è il piede del ritto N° 7",
         "il nodo 4è il piede del ritto N° 8,5"});
  segue({"numero di pilastri: 2", "numero di piani: 2", "e' presente la trave di fondazione",
         "si considerano tratti rigidi agli estremi delle aste"});
  segue({"traverso 1 appartenente all'impalcato 1", "traverso 2 appartenente all'impalcato 2", "impalcato 2",
         "  x0 = 2,5   y0 = -1", "impalcato 1", "  x0 = 0   y0 = 0",
         "richiesta analisi modale, con uso di 2modi", "impalcato 2", "  x0 = 0   y0 = 1 Massa = 5   rho = 2",
         "impalcato 1", "  x0 = 1,5   y0 = 2 Massa = 6   rho = 0", "Direzione (o angolo) sisma = y"});
  EXPECT_EQ(c.AngoloSisma(), 90);
  EXPECT_EQ(c.MzImpalcato()(2), 3);
  EXPECT_EQ(c.FxImpalcato()(1), 20);
  // Column 8.5 is taken as 8 (halves to even); 7 and 9 join from the mesh.
  EXPECT_EQ(z.Graticcio.riempiti(), 3);
  EXPECT_EQ(spaceframe::CercaNodoGraticcio(8, z.Graticcio), 2);
  EXPECT_EQ(spaceframe::CercaNodoGraticcio(9, z.Graticcio), 3);
}

TEST(CalcoloZolmir, TelaiRettangolariSenzaTraveSulGraticcio) {
  // Fixed feet give the grid no stiffness: the storeys are solved as without
  // a grid, with no message.
  std::string dati = esempio("quattro_telai.inp");
  dati.replace(dati.find("4,2,1\n"), 6, "4,2,1,4\n");
  CalcoloSpazialeDiProva c;
  ASSERT_EQ(c.esegui(dati), EsitoCalcolo::Completato) << c.report();
  EXPECT_TRUE(c.porta.chiamate.empty());
  EXPECT_TRUE(contiene(c.righe(), "E' presente un graticcio di travi di fondazione che consta di 4 nodi"));
}

}  // namespace

// Missing columns under axially rigid columns, through the command-line
// program. With /NDE every member end is held vertically, as if a column ran
// down from it to the foot; a missing column (section 0 or a section type of
// zero size) that would hold up a column or beam above it must stop the run,
// or the load above it goes into a support that is not there. Every run that
// goes on carries the vertical loads down: storey by storey, its column axial
// forces add up to the loads applied at that level and above.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CartellaProva.h"
#include "support/Processo.h"
#include "support/SforziPilastri.h"

namespace {

namespace fs = std::filesystem;

using testsupport::cercaRiga;
using testsupport::kTabellaPilastri;
using testsupport::righeReport;
using testsupport::sforziPilastri;
using testsupport::verificaEquilibrio;

const std::string kPrefissoContinuita = "Esecuzione interrotta: ritto ";
const std::string kContinuita = "tipo di sezione non ammissibile";

struct Esito {
  int codice = -1;
  std::string err;
  std::string report;
};

// One run of quenzar on `dati` with `interruttore` (/DE or /NDE).
Esito calcola(const std::string& dati, const std::string& interruttore) {
  testsupport::CartellaProva cartella;
  const fs::path input = cartella / "dati.inp";
  const fs::path report = cartella / "dati.out";
  std::ofstream(input, std::ios::binary) << dati;
  const testsupport::EsitoProcesso u =
      testsupport::eseguiProcesso({QUENZAR_BIN, interruttore, "/OUT=" + report.string(), input.string()});
  return {u.codice, u.err, testsupport::leggiFile(report)};
}

// ---------------------------------------------------------------------------
// Meshes generated from a seed.

enum class Asta { Presente, Nulla, Zero };

// Section types of every generated file: 1 beams, 2 columns, 3 the null type.
const char* const kTipiSezione = "R,0.3,0.5\nR,0.3,0.3\nR,0.00,0.00\n";

int sezione(Asta a, int presente) { return a == Asta::Presente ? presente : a == Asta::Nulla ? 3 : 0; }

std::string numero(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string riga(const std::vector<std::string>& campi) {
  std::string r;
  for (const std::string& c : campi) r += (r.empty() ? "" : ",") + c;
  return r + "\n";
}

// A rectangular mesh of n column lines and p storeys (column line j, storey
// s, span j between lines j and j + 1, all from 1).
struct Maglia {
  int n = 0;
  int p = 0;
  std::vector<double> luci;                 // [span - 1]
  std::vector<double> altezze;              // [storey - 1]
  std::vector<std::vector<Asta>> travi;     // [storey - 1][span - 1]
  std::vector<std::vector<Asta>> pilastri;  // [storey - 1][column line - 1]
  std::vector<std::vector<double>> py;      // [storey - 1][span - 1]: beam load, kN/m
  std::vector<std::vector<double>> fy;      // [storey - 1][column line - 1]: force at the column's head, kN
  bool forzeNodali = false;                 // the load record has the nodal forces

  Asta& trave(int j, int s) { return travi[s - 1][j - 1]; }
  Asta& pilastro(int j, int s) { return pilastri[s - 1][j - 1]; }
  bool conTrave(int j, int s) const { return j >= 1 && j <= n - 1 && travi[s - 1][j - 1] == Asta::Presente; }
  bool conPilastro(int j, int s) const { return s >= 1 && s <= p && pilastri[s - 1][j - 1] == Asta::Presente; }
  // A node no member touches is held whole and takes no load.
  bool toccato(int j, int s) const {
    return conTrave(j - 1, s) || conTrave(j, s) || conPilastro(j, s) || conPilastro(j, s + 1);
  }

  std::vector<double> carichiLivelli() const {
    std::vector<double> carichi(static_cast<std::size_t>(p));
    for (int s = 1; s <= p; ++s) {
      double& c = carichi[static_cast<std::size_t>(s) - 1];
      for (int j = 1; j <= n - 1; ++j)
        if (conTrave(j, s)) c += py[s - 1][j - 1] * luci[j - 1];
      for (int j = 1; j <= n; ++j)
        if (forzeNodali && toccato(j, s)) c += fy[s - 1][j - 1];
    }
    return carichi;
  }

  // One floor link per run of adjacent beams of a level whose section number
  // is not 0, right-most first: the storey of each.
  std::vector<int> pianiTraversi() const {
    std::vector<int> piani;
    for (int s = 1; s <= p; ++s)
      for (int j = n - 1; j >= 1; --j)
        if (travi[s - 1][j - 1] != Asta::Zero && (j == n - 1 || travi[s - 1][j] == Asta::Zero)) piani.push_back(s);
    return piani;
  }

  // Heights (top storey first) and spans.
  std::string altezzeELuci() const {
    std::vector<std::string> h, l;
    for (int s = p; s >= 1; --s) h.push_back(numero(altezze[s - 1]));
    for (double x : luci) l.push_back(numero(x));
    return riga(h) + riga(l);
  }

  std::string numerazione() const {
    std::vector<std::string> r;
    for (int j = 1; j <= n; ++j) r.push_back(numero(j));
    return riga(r);
  }

  // Beam sections, then column sections, top storey first.
  std::string sezioni() const {
    std::string t;
    for (int s = p; s >= 1; --s) {
      std::vector<std::string> r;
      for (Asta a : travi[s - 1]) r.push_back(numero(sezione(a, 1)));
      t += riga(r);
    }
    for (int s = p; s >= 1; --s) {
      std::vector<std::string> r;
      for (Asta a : pilastri[s - 1]) r.push_back(numero(sezione(a, 2)));
      t += riga(r);
    }
    return t;
  }

  // One load record: the py of the present beams, then (with forzeNodali)
  // the force at every node a member touches, top storey first.
  std::string carichi() const {
    std::string t = forzeNodali ? "1,0,1,0\n" : "1,0,0,0\n";
    for (int s = p; s >= 1; --s) {
      std::vector<std::string> r;
      for (int j = 1; j <= n - 1; ++j)
        if (conTrave(j, s)) r.push_back(numero(py[s - 1][j - 1]));
      if (!r.empty()) t += riga(r);
    }
    if (!forzeNodali) return t;
    for (int s = p; s >= 1; --s) {
      std::vector<std::string> r;
      for (int j = 1; j <= n; ++j)
        if (toccato(j, s)) r.push_back(numero(fy[s - 1][j - 1]));
      if (!r.empty()) t += riga(r);
    }
    return t;
  }
};

// Members that reach no column foot through other members are taken out:
// with extensible columns they would float, and the engine could not solve the
// frame.
void togliNonSostenute(Maglia& m) {
  std::vector<std::vector<bool>> sostenuto(static_cast<std::size_t>(m.p) + 1, std::vector<bool>(m.n + 1, false));
  for (int j = 1; j <= m.n; ++j) sostenuto[0][j] = true;
  const auto unisci = [&](bool presente, int j1, int s1, int j2, int s2) {
    if (!presente || sostenuto[s1][j1] == sostenuto[s2][j2]) return false;
    sostenuto[s1][j1] = sostenuto[s2][j2] = true;
    return true;
  };
  for (bool cambiato = true; cambiato;) {
    cambiato = false;
    for (int s = 1; s <= m.p; ++s) {
      for (int j = 1; j <= m.n; ++j) cambiato |= unisci(m.conPilastro(j, s), j, s - 1, j, s);
      for (int j = 1; j <= m.n - 1; ++j) cambiato |= unisci(m.conTrave(j, s), j, s, j + 1, s);
    }
  }
  for (int s = 1; s <= m.p; ++s) {
    for (int j = 1; j <= m.n; ++j)
      if (!sostenuto[s][j] && m.conPilastro(j, s)) m.pilastro(j, s) = Asta::Nulla;
    for (int j = 1; j <= m.n - 1; ++j)
      if (!sostenuto[s][j] && m.conTrave(j, s)) m.trave(j, s) = Asta::Nulla;
  }
}

// A run of null beams whose nodes no member touches would be a floor link
// without a node, which the engine cannot solve: its beams get section 0.
void togliTraversiVuoti(Maglia& m) {
  for (int s = 1; s <= m.p; ++s) {
    for (int inizio = 1; inizio <= m.n - 1;) {
      if (m.trave(inizio, s) == Asta::Zero) {
        ++inizio;
        continue;
      }
      int fine = inizio;
      while (fine + 1 <= m.n - 1 && m.trave(fine + 1, s) != Asta::Zero) ++fine;
      bool toccato = false;
      for (int j = inizio; j <= fine + 1; ++j) toccato |= m.toccato(j, s);
      if (!toccato)
        for (int j = inizio; j <= fine; ++j) m.trave(j, s) = Asta::Zero;
      inizio = fine + 1;
    }
  }
}

// A mesh of 2 to 4 column lines and p storeys; with `assenze` about one
// member in three is missing, as a null section or as section 0.
Maglia generaMaglia(std::mt19937& g, int p, bool assenze, bool forzeNodali) {
  const auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
  const double luci[] = {3, 4, 4.5, 5, 6};
  const double altezze[] = {3, 3.2, 3.5};
  const auto asta = [&] {
    if (!assenze || tra(1, 3) > 1) return Asta::Presente;
    return tra(0, 1) == 0 ? Asta::Nulla : Asta::Zero;
  };
  Maglia m;
  m.n = tra(2, 4);
  m.p = p;
  m.forzeNodali = forzeNodali;
  for (int j = 1; j <= m.n - 1; ++j) m.luci.push_back(luci[tra(0, 4)]);
  for (int s = 1; s <= p; ++s) {
    m.altezze.push_back(altezze[tra(0, 2)]);
    m.travi.emplace_back();
    m.pilastri.emplace_back();
    m.py.emplace_back();
    m.fy.emplace_back();
    for (int j = 1; j <= m.n - 1; ++j) {
      m.travi.back().push_back(asta());
      m.py.back().push_back(-tra(5, 40));
    }
    for (int j = 1; j <= m.n; ++j) {
      m.pilastri.back().push_back(asta());
      m.fy.back().push_back(tra(0, 1) == 0 ? 0 : -tra(1, 20));
    }
  }
  m.pilastro(1, 1) = Asta::Presente;  // never a mesh without members
  togliNonSostenute(m);
  togliTraversiVuoti(m);
  return m;
}

std::string filePlovet(const Maglia& m) {
  return "PLOVET,Maglia generata\n" + riga({numero(m.n), numero(m.p), "3", "0"}) + m.numerazione() +
         m.altezzeELuci() + "SISTINT\n30000\n" + kTipiSezione + m.sezioni() + m.carichi();
}

// A space frame of five rectangular frames of p storeys on three full ones
// (two along Y and one along X, so that every storey is held) and two with
// members missing; one case of the frames' beam loads.
struct Edificio {
  std::vector<Maglia> telai;
  std::vector<std::string> posizioni;

  std::string file() const {
    const int p = telai[0].p;
    std::string t = "ZOLMIR,Telai generati\n" + riga({numero(static_cast<double>(telai.size())), numero(p), "3"});
    for (const std::string& posizione : posizioni) t += posizione + "\n";
    t += std::string("SISTINT\n30000\n") + kTipiSezione;
    for (const Maglia& m : telai) {
      t += riga({numero(m.n), numero(p), "0"}) + m.numerazione() + m.altezzeELuci() + m.sezioni();
      std::vector<std::string> piani;
      for (int s : m.pianiTraversi()) piani.push_back(numero(s));
      if (!piani.empty()) t += riga(piani);
    }
    t += "0,1\n";
    for (const Maglia& m : telai) t += m.carichi();
    return t;
  }
};

Edificio generaEdificio(std::mt19937& g, int p) {
  Edificio e;
  e.posizioni = {"R,0,0,X", "R,0,6,X", "R,0,0,Y", "R,5,0,Y", "R,2.5,0,Y"};
  for (bool assenze : {true, false, false, false, true}) e.telai.push_back(generaMaglia(g, p, assenze, false));
  return e;
}

// A stop of the continuity check names a column that is missing in `maglie`.
void verificaFermata(const Esito& e, const std::vector<Maglia>& maglie) {
  const std::size_t i = e.err.find(kPrefissoContinuita);
  ASSERT_NE(i, std::string::npos) << e.err;
  ASSERT_NE(e.err.find(kContinuita), std::string::npos) << e.err;
  int j = 0;
  int s = 0;
  ASSERT_EQ(std::sscanf(e.err.c_str() + i, "Esecuzione interrotta: ritto %dpiano %d", &j, &s), 2) << e.err;
  bool mancante = false;
  for (const Maglia& m : maglie) mancante |= j >= 1 && j <= m.n && s >= 1 && s <= m.p && !m.conPilastro(j, s);
  EXPECT_TRUE(mancante) << e.err;
}

class TelaiGenerati : public ::testing::TestWithParam<unsigned> {};

TEST_P(TelaiGenerati, OgniCalcoloSiFermaOPortaICarichiVerticali) {
  std::mt19937 g(GetParam());
  const Maglia maglia = generaMaglia(g, std::uniform_int_distribution<int>(1, 3)(g), true, true);
  const Edificio edificio = generaEdificio(g, std::uniform_int_distribution<int>(1, 3)(g));
  const std::string plovet = filePlovet(maglia);
  const std::string zolmir = edificio.file();
  for (const char* interruttore : {"/DE", "/NDE"}) {
    const bool DefEst = std::string(interruttore) == "/DE";
    {
      SCOPED_TRACE(std::string("PLOVET ") + interruttore + "\n" + plovet);
      const Esito e = calcola(plovet, interruttore);
      if (!DefEst && e.codice == 1) {
        verificaFermata(e, {maglia});
      } else {
        ASSERT_EQ(e.codice, 0) << e.err;
        const std::vector<std::string> r = righeReport(e.report);
        const std::size_t tabella = cercaRiga(r, kTabellaPilastri);
        ASSERT_LT(tabella, r.size());
        verificaEquilibrio(sforziPilastri(r, tabella), maglia.carichiLivelli(), "maglia");
      }
    }
    SCOPED_TRACE(std::string("ZOLMIR ") + interruttore + "\n" + zolmir);
    const Esito e = calcola(zolmir, interruttore);
    if (!DefEst && e.codice == 1) {
      verificaFermata(e, {edificio.telai[0], edificio.telai[4]});
      continue;
    }
    ASSERT_EQ(e.codice, 0) << e.err;
    const std::vector<std::string> r = righeReport(e.report);
    std::size_t i = cercaRiga(r, "RISULTATI");
    for (std::size_t t = 0; t < edificio.telai.size(); ++t) {
      const std::string telaio = "TELAIO N. " + std::to_string(t + 1) + " ";
      i = cercaRiga(r, telaio, i);
      ASSERT_LT(i, r.size()) << telaio;
      const std::size_t fine = std::min(cercaRiga(r, "TELAIO N. " + std::to_string(t + 2) + " ", i),
                                        cercaRiga(r, "Il calcolo e' stato eseguito :", i));
      const std::size_t tabella = cercaRiga(r, kTabellaPilastri, i);
      // Forces all below half a hundredth are replaced by one line.
      verificaEquilibrio(tabella < fine ? sforziPilastri(r, tabella) : testsupport::SforziPerPiano{},
                         edificio.telai[t].carichiLivelli(), telaio);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Semi, TelaiGenerati, ::testing::Range(1u, 41u));

// ---------------------------------------------------------------------------
// Fixed cases.

// Three column lines 4.5 m apart and two storeys, the beams of storey 1
// present and unloaded: `travi2` the beam sections of storey 2 and `carichi2`
// their loads, `pilastri` the column sections of storey 2 then storey 1.
std::string treRitti(const std::string& travi2, const std::string& pilastri, const std::string& carichi2) {
  return "PLOVET,Tre ritti\n3,2,3,0\n1,2,3\n3,3\n4.5,4.5\nSISTINT\n30000\n" + std::string(kTipiSezione) + travi2 +
         "\n1,1\n" + pilastri + "\n1,0,0,0\n" + carichi2 + "\n0,0\n";
}

struct CasoFisso {
  const char* descrizione;
  std::string dati;
  const char* interruttore;
  const char* fermata;  // "" the run goes on
  std::vector<double> carichiLivelli;
};

TEST(PilastroMancante, SottoUnPilastroOUnaTraveFermaIlCalcoloConAsteInestensibili) {
  const std::string nulloInMezzo = treRitti("1,1", "2,2,2\n2,3,2", "-20,-20");
  const std::string cimaNulla = treRitti("1,3", "2,2,3\n2,2,2", "-20");
  const CasoFisso casi[] = {
      {"sezione nulla in mezzo", nulloInMezzo, "/NDE",
       "Errore durante l'esecuzione del calcolo: Esecuzione interrotta: ritto  2piano  1tipo di sezione non "
       "ammissibile\n",
       {}},
      {"sezione nulla in mezzo", nulloInMezzo, "/DE", "", {0, -180}},
      {"sezione 0 in mezzo", treRitti("1,1", "2,2,2\n2,0,2", "-20,-20"), "/NDE",
       "Errore durante l'esecuzione del calcolo: Esecuzione interrotta: ritto  2piano  1tipo di sezione non "
       "ammissibile\n",
       {}},
      // The top of line 3, with no beam beside it at its storey or above.
      {"cima nulla senza travi accanto", cimaNulla, "/NDE", "", {0, -90}},
      {"cima nulla senza travi accanto", cimaNulla, "/DE", "", {0, -90}},
  };
  for (const CasoFisso& c : casi) {
    SCOPED_TRACE(std::string(c.descrizione) + " " + c.interruttore);
    const Esito e = calcola(c.dati, c.interruttore);
    if (*c.fermata != '\0') {
      EXPECT_EQ(e.codice, 1);
      EXPECT_EQ(e.err, c.fermata);
      continue;
    }
    ASSERT_EQ(e.codice, 0) << e.err;
    const std::vector<std::string> r = righeReport(e.report);
    const std::size_t tabella = cercaRiga(r, kTabellaPilastri);
    ASSERT_LT(tabella, r.size());
    verificaEquilibrio(sforziPilastri(r, tabella), c.carichiLivelli, c.descrizione);
  }
}

// Four frames of one span and two storeys; frame 1 has three column lines and
// its middle column of storey 1 has the null section, as the frames window
// writes a missing column.
TEST(PilastroMancante, NelTelaioDiUnEdificioFermaIlCalcoloConAsteInestensibili) {
  std::string dati = "ZOLMIR,Quattro telai\n4,2,3\nR,0,0,X\nR,0,6,X\nR,0,0,Y\nR,5,0,Y\nSISTINT\n30000\n";
  dati += kTipiSezione;
  dati += "3,2,0\n1,2,3\n3,3\n2.5,2.5\n1,1\n1,1\n2,2,2\n2,3,2\n1,2\n";
  dati += "2,2,0\n3,4\n3,3\n5\n1\n1\n2,2\n2,2\n1,2\n";
  dati += "2,2,0\n1,3\n3,3\n6\n1\n1\n2,2\n2,2\n1,2\n";
  dati += "2,2,0\n2,4\n3,3\n6\n1\n1\n2,2\n2,2\n1,2\n";
  dati += "0,1\n1,0,0,0\n-20,-20\n-20,-20\n1,0,0,0\n0\n0\n1,0,0,0\n0\n0\n1,0,0,0\n0\n0\n";

  const Esito rigido = calcola(dati, "/NDE");
  EXPECT_EQ(rigido.codice, 1);
  EXPECT_EQ(rigido.err,
            "Errore durante l'esecuzione del calcolo: Esecuzione interrotta: ritto  2piano  1tipo di sezione non "
            "ammissibile\n");

  const Esito estensibile = calcola(dati, "/DE");
  ASSERT_EQ(estensibile.codice, 0) << estensibile.err;
  const std::vector<std::string> r = righeReport(estensibile.report);
  const std::size_t tabella = cercaRiga(r, kTabellaPilastri, cercaRiga(r, "TELAIO N. 1 ", cercaRiga(r, "RISULTATI")));
  ASSERT_LT(tabella, r.size());
  verificaEquilibrio(sforziPilastri(r, tabella), {-100, -100}, "telaio 1");
}

}  // namespace

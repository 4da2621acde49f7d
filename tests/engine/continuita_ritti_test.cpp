// Missing columns under axially rigid columns, through the command-line
// program. With /NDE every member end is held vertically, as if a column ran
// down from it to the foot; a missing column (section 0 or a section type of
// zero size) that would hold up a column or beam above it must stop the run,
// on the first such column and on no other, or the load above it goes into a
// support that is not there. Every run that goes on carries the vertical
// loads down: storey by storey, its column axial forces add up to the loads
// applied at that level and above.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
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

// Section types of every generated file: 1 beams and foundation segments, 2
// columns, 3 the null type.
const char* const kTipiSezione = "R,0.3,0.5\nR,0.3,0.3\nR,0.00,0.00\n";

std::string fermata(const std::string& messaggio) {
  return "quenzar: errore durante l'esecuzione del calcolo: Esecuzione interrotta: " + messaggio + "\n";
}
std::string fermataContinuita(int j, int s) {
  return fermata("ritto  " + std::to_string(j) + "piano  " + std::to_string(s) + "tipo di sezione non ammissibile");
}
const std::string kFermataFondazione =
    fermata(" il programma non consente l'ipotesi di aste inestensibili quando esiste una trave di fondazione");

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
// s, span j between lines j and j + 1, all from 1), with rigid ends and a
// foundation beam (segments k = 0..n, the first and last the cantilevers) as
// its frame code says.
struct Maglia {
  int n = 0;
  int p = 0;
  int codice = 0;                           // 0, 10 (rigid ends), 1 (foundation beam), 21 (both, ends on it too)
  int tratti = 0;                           // 0, 1 or 2: the rigid-ends mode of the code
  bool fondazione = false;
  std::vector<double> luci;                 // [span - 1]
  std::vector<double> sbalzi;               // the cantilevers, left and right
  std::vector<Asta> tronchi;                // [segment]
  std::vector<double> pyTronchi;            // [segment]: load, kN/m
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
  bool conTronco(int k) const { return fondazione && k >= 0 && k <= n && tronchi[k] == Asta::Presente; }
  // A node no member touches is held whole and takes no load.
  bool toccato(int j, int s) const {
    return conTrave(j - 1, s) || conTrave(j, s) || conPilastro(j, s) || conPilastro(j, s + 1);
  }
  // Foundation node k (0..n + 1, column line k's foot for 1..n) likewise.
  bool toccatoFondazione(int k) const {
    return conTronco(k - 1) || conTronco(k) || (k >= 1 && k <= n && conPilastro(k, 1));
  }
  // What keeps column line j's foot up: the ground, or a present segment.
  bool piedeSostenuto(int j) const { return !fondazione || conTronco(j - 1) || conTronco(j); }

  // The first column, storeys from the bottom and lines from the left, that
  // is missing under a present column or beside a present beam at its storey
  // or above: with inextensible columns the run stops on it.
  std::optional<std::pair<int, int>> interruzione() const {
    for (int s = 1; s <= p; ++s) {
      for (int j = 1; j <= n; ++j) {
        bool caricato = false;
        for (int k = s; k <= p; ++k) caricato |= conPilastro(j, k + 1) || conTrave(j - 1, k) || conTrave(j, k);
        if (!conPilastro(j, s) && caricato) return std::pair{j, s};
      }
    }
    return std::nullopt;
  }
  // The refusal of this mesh's block with inextensible columns; "" none.
  std::string fermataRigida() const {
    if (fondazione) return kFermataFondazione;
    const auto guasto = interruzione();
    return guasto ? fermataContinuita(guasto->first, guasto->second) : "";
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

  // Heights (top storey first) and spans, between the cantilevers with a
  // foundation beam.
  std::string altezzeELuci() const {
    std::vector<std::string> h, l;
    for (int s = p; s >= 1; --s) h.push_back(numero(altezze[s - 1]));
    if (fondazione) l.push_back(numero(sbalzi[0]));
    for (double x : luci) l.push_back(numero(x));
    if (fondazione) l.push_back(numero(sbalzi[1]));
    return riga(h) + riga(l);
  }

  std::string numerazione() const {
    std::vector<std::string> r;
    for (int j = 1; j <= n; ++j) r.push_back(numero(j));
    return riga(r);
  }

  // Beam sections, then column sections, top storey first, then the
  // foundation segments; a member of a section number other than 0 has its
  // two rigid ends after it where the mode asks for them.
  std::string sezioni() const {
    const auto asta = [](std::vector<std::string>& r, Asta a, int presente, bool conTratti) {
      r.push_back(numero(sezione(a, presente)));
      if (conTratti && a != Asta::Zero) r.insert(r.end(), {"0.2", "0.1"});
    };
    std::string t;
    for (int s = p; s >= 1; --s) {
      std::vector<std::string> r;
      for (Asta a : travi[s - 1]) asta(r, a, 1, tratti != 0);
      t += riga(r);
    }
    for (int s = p; s >= 1; --s) {
      std::vector<std::string> r;
      for (Asta a : pilastri[s - 1]) asta(r, a, 2, tratti != 0);
      t += riga(r);
    }
    if (!fondazione) return t;
    std::vector<std::string> r;
    for (Asta a : tronchi) {
      asta(r, a, 1, false);
      r.insert(r.end(), {"1.2", "3"});
      if (tratti == 2 && a != Asta::Zero) r.insert(r.end(), {"0.2", "0.1"});
    }
    return t + riga(r);
  }

  // One load record: the py of the present beams and segments, then (with
  // forzeNodali) the force at every node a member touches, top storey first;
  // the foundation's own loads reach no column.
  std::string carichi() const {
    std::string t = forzeNodali ? "1,0,1,0\n" : "1,0,0,0\n";
    for (int s = p; s >= 1; --s) {
      std::vector<std::string> r;
      for (int j = 1; j <= n - 1; ++j)
        if (conTrave(j, s)) r.push_back(numero(py[s - 1][j - 1]));
      if (!r.empty()) t += riga(r);
    }
    std::vector<std::string> r;
    for (int k = 0; k <= n; ++k)
      if (conTronco(k)) r.push_back(numero(pyTronchi[k]));
    if (!r.empty()) t += riga(r);
    if (!forzeNodali) return t;
    for (int s = p; s >= 1; --s) {
      std::vector<std::string> r;
      for (int j = 1; j <= n; ++j)
        if (toccato(j, s)) r.push_back(numero(fy[s - 1][j - 1]));
      if (!r.empty()) t += riga(r);
    }
    r.clear();
    for (int k = 0; k <= n + 1 && fondazione; ++k)
      if (toccatoFondazione(k)) r.push_back("-7");
    if (!r.empty()) t += riga(r);
    return t;
  }
};

// Members that reach no column foot through other members are taken out:
// with extensible columns they would float, and the engine could not solve the
// frame.
void togliNonSostenute(Maglia& m) {
  std::vector<std::vector<bool>> sostenuto(static_cast<std::size_t>(m.p) + 1, std::vector<bool>(m.n + 1, false));
  for (int j = 1; j <= m.n; ++j) sostenuto[0][j] = m.piedeSostenuto(j);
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

enum class Assenze {
  Nessuna,
  Ovunque,         // about one member in three missing, as a null section or as section 0
  NonSottoCarico,  // the same, then every column under a present column or beam put back
};

// A mesh of 2 to 4 column lines and p storeys, of one of `codici`.
Maglia generaMaglia(std::mt19937& g, int p, Assenze assenze, bool forzeNodali, const std::vector<int>& codici) {
  const auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
  const double luci[] = {3, 4, 4.5, 5, 6};
  const double altezze[] = {3, 3.2, 3.5};
  const auto asta = [&] {
    if (assenze == Assenze::Nessuna || tra(1, 3) > 1) return Asta::Presente;
    return tra(0, 1) == 0 ? Asta::Nulla : Asta::Zero;
  };
  Maglia m;
  m.n = tra(2, 4);
  m.p = p;
  m.codice = codici[static_cast<std::size_t>(tra(0, static_cast<int>(codici.size()) - 1))];
  m.tratti = m.codice == 10 ? 1 : m.codice == 21 ? 2 : 0;
  m.fondazione = m.codice == 1 || m.codice == 21;
  m.forzeNodali = forzeNodali;
  for (int j = 1; j <= m.n - 1; ++j) m.luci.push_back(luci[tra(0, 4)]);
  m.sbalzi = {1, 1.5};
  for (int k = 0; k <= m.n; ++k) {
    m.tronchi.push_back(asta());
    m.pyTronchi.push_back(-tra(5, 20));
  }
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
  m.tronchi[1] = Asta::Presente;      // nor one whose columns stand on nothing
  togliNonSostenute(m);
  togliTraversiVuoti(m);
  if (assenze == Assenze::NonSottoCarico)
    while (const auto guasto = m.interruzione()) m.pilastro(guasto->first, guasto->second) = Asta::Presente;
  return m;
}

std::string filePlovet(const Maglia& m) {
  return "PLOVET,Maglia generata\n" + riga({numero(m.n), numero(m.p), "3", numero(m.codice)}) + m.numerazione() +
         m.altezzeELuci() + "SISTINT\n30000\n" + kTipiSezione + m.sezioni() + m.carichi();
}

// A space frame of p storeys: first a generic frame of two columns, whose
// block the rectangular ones are read after, then five rectangular frames,
// three full ones (two along Y and one along X, so that every storey is held)
// and two with members missing; one case of the frames' loads.
struct Edificio {
  int p = 0;
  std::vector<Maglia> telai;
  std::vector<std::string> posizioni;

  std::string telaioGenerico() const {
    std::string t = riga({numero(2 * p + 2), numero(3 * p), numero(p), "0"}) + "0,0,111\n4,0,111\n";
    for (int s = 1; s <= p; ++s) t += riga({"0", numero(3 * s), "000"}) + riga({"4", numero(3 * s), "000"});
    for (int s = 1; s <= p; ++s) t += riga({numero(2 * s + 1), numero(2 * s + 2), "0"});
    for (int s = 1; s <= p; ++s) {
      t += riga({"T", numero(s == 1 ? 1 : 2 * s - 1), numero(2 * s + 1), "2"});
      t += riga({"T", numero(s == 1 ? 2 : 2 * s), numero(2 * s + 2), "2"});
      t += riga({"T", numero(2 * s + 1), numero(2 * s + 2), "1"});
    }
    std::vector<std::string> piani;
    for (int s = 1; s <= p; ++s) piani.push_back(numero(s));
    return t + riga(piani);
  }

  std::string file() const {
    std::string t = "ZOLMIR,Telai generati\n" + riga({numero(static_cast<double>(telai.size() + 1)), numero(p), "3"});
    t += "G,1,3,X\n";
    for (const std::string& posizione : posizioni) t += posizione + "\n";
    t += std::string("SISTINT\n30000\n") + kTipiSezione + telaioGenerico();
    for (const Maglia& m : telai) {
      t += riga({numero(m.n), numero(p), numero(m.codice)}) + m.numerazione() + m.altezzeELuci() + m.sezioni();
      std::vector<std::string> piani;
      for (int s : m.pianiTraversi()) piani.push_back(numero(s));
      if (!piani.empty()) t += riga(piani);
    }
    t += "0,1\n" + riga({"0", numero(p)});
    for (int s = 1; s <= p; ++s) t += riga({numero(3 * s), "0", "-10"});
    for (const Maglia& m : telai) t += m.carichi();
    return t;
  }

  // With inextensible columns the first rectangular frame that breaks the
  // continuity stops the run.
  std::string fermataRigida() const {
    for (const Maglia& m : telai)
      if (const std::string f = m.fermataRigida(); !f.empty()) return f;
    return "";
  }
};

Edificio generaEdificio(std::mt19937& g, int p, Assenze assenze) {
  Edificio e;
  e.p = p;
  e.posizioni = {"R,0,0,X", "R,0,6,X", "R,0,0,Y", "R,5,0,Y", "R,2.5,0,Y"};
  for (Assenze a : {assenze, Assenze::Nessuna, Assenze::Nessuna, Assenze::Nessuna, assenze})
    e.telai.push_back(generaMaglia(g, p, a, false, {0, 10}));
  return e;
}

// A run stops exactly where `attesa` says (exit 1 and that message) or, with
// `attesa` empty, completes.
void verificaEsito(const Esito& e, const std::string& attesa) {
  if (attesa.empty()) {
    ASSERT_EQ(e.codice, 0) << e.err;
  } else {
    EXPECT_EQ(e.codice, 1);
    EXPECT_EQ(e.err, attesa);
  }
}

class TelaiGenerati : public ::testing::TestWithParam<unsigned> {};

TEST_P(TelaiGenerati, OgniCalcoloSiFermaDoveDeveOPortaICarichiVerticali) {
  std::mt19937 g(GetParam());
  const auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
  const auto assenze = [&] { return tra(0, 1) == 0 ? Assenze::Ovunque : Assenze::NonSottoCarico; };
  const Maglia maglia = generaMaglia(g, tra(1, 3), assenze(), true, {0, 10, 1, 21});
  const Edificio edificio = generaEdificio(g, tra(1, 3), assenze());
  const std::string plovet = filePlovet(maglia);
  const std::string zolmir = edificio.file();
  for (const char* interruttore : {"/DE", "/NDE"}) {
    const bool DefEst = std::string(interruttore) == "/DE";
    {
      SCOPED_TRACE(std::string("PLOVET ") + interruttore + "\n" + plovet);
      const std::string attesa = DefEst ? "" : maglia.fermataRigida();
      const Esito e = calcola(plovet, interruttore);
      verificaEsito(e, attesa);
      if (attesa.empty()) {
        const std::vector<std::string> r = righeReport(e.report);
        const std::size_t tabella = cercaRiga(r, kTabellaPilastri);
        ASSERT_LT(tabella, r.size());
        verificaEquilibrio(sforziPilastri(r, tabella), maglia.carichiLivelli(), "maglia");
      }
    }
    SCOPED_TRACE(std::string("ZOLMIR ") + interruttore + "\n" + zolmir);
    const std::string attesa = DefEst ? "" : edificio.fermataRigida();
    const Esito e = calcola(zolmir, interruttore);
    verificaEsito(e, attesa);
    if (!attesa.empty()) continue;
    const std::vector<std::string> r = righeReport(e.report);
    std::size_t i = cercaRiga(r, "RISULTATI");
    for (std::size_t t = 0; t < edificio.telai.size(); ++t) {
      // The generic frame is frame 1.
      const std::string telaio = "TELAIO N. " + std::to_string(t + 2) + " ";
      i = cercaRiga(r, telaio, i);
      ASSERT_LT(i, r.size()) << telaio;
      const std::size_t fine = std::min(cercaRiga(r, "TELAIO N. " + std::to_string(t + 3) + " ", i),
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

// Three column lines 4.5 m apart and two storeys: `travi` the beam sections
// and `carichi` the loads of the present beams, `pilastri` the column
// sections, each storey 2 then storey 1.
std::string treRitti(const std::string& travi, const std::string& pilastri, const std::string& carichi) {
  return "PLOVET,Tre ritti\n3,2,3,0\n1,2,3\n3,3\n4.5,4.5\nSISTINT\n30000\n" + std::string(kTipiSezione) + travi +
         "\n" + pilastri + "\n1,0,0,0\n" + carichi + "\n";
}

struct CasoFisso {
  const char* descrizione;
  std::string dati;
  const char* interruttore;
  const char* fermata;  // "" the run goes on
  std::vector<double> carichiLivelli;
};

TEST(PilastroMancante, SottoUnPilastroOUnaTraveFermaIlCalcoloConAsteInestensibili) {
  const std::string nulloInMezzo = treRitti("1,1\n1,1", "2,2,2\n2,3,2", "-20,-20\n0,0");
  const std::string cimaNulla = treRitti("1,3\n1,1", "2,2,3\n2,2,2", "-20\n0,0");
  const CasoFisso casi[] = {
      {"sezione nulla in mezzo", nulloInMezzo, "/NDE",
       "quenzar: errore durante l'esecuzione del calcolo: Esecuzione interrotta: ritto  2piano  1tipo di sezione non "
       "ammissibile\n",
       {}},
      {"sezione nulla in mezzo", nulloInMezzo, "/DE", "", {0, -180}},
      {"sezione 0 in mezzo", treRitti("1,1\n1,1", "2,2,2\n2,0,2", "-20,-20\n0,0"), "/NDE",
       "quenzar: errore durante l'esecuzione del calcolo: Esecuzione interrotta: ritto  2piano  1tipo di sezione non "
       "ammissibile\n",
       {}},
      // Column 3 of storey 2 on the missing one of storey 1, with no beam
      // beside either: the null beams keep both floor links whole, so the
      // column is held sideways and only the column above stops the run.
      {"pilastro sopra una sezione nulla", treRitti("1,3\n1,3", "2,2,2\n2,2,3", "-20\n-20"), "/NDE",
       "quenzar: errore durante l'esecuzione del calcolo: Esecuzione interrotta: ritto  3piano  1tipo di sezione non "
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
            "quenzar: errore durante l'esecuzione del calcolo: Esecuzione interrotta: ritto  2piano  1tipo di sezione non "
            "ammissibile\n");

  const Esito estensibile = calcola(dati, "/DE");
  ASSERT_EQ(estensibile.codice, 0) << estensibile.err;
  const std::vector<std::string> r = righeReport(estensibile.report);
  const std::size_t tabella = cercaRiga(r, kTabellaPilastri, cercaRiga(r, "TELAIO N. 1 ", cercaRiga(r, "RISULTATI")));
  ASSERT_LT(tabella, r.size());
  verificaEquilibrio(sforziPilastri(r, tabella), {-100, -100}, "telaio 1");
}

}  // namespace

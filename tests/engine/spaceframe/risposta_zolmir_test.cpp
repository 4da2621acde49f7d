// Whole space-frame runs seen through the observer: equilibrium of the frames
// with the storey loads (static cases and modes), the modal identities, the
// frame response to the storey and grid motion, and its edge cases.
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZolmirDiProva.h"
#include "engine/elements/CasoModale.h"
#include "engine/numeric/Matrix.h"
#include "support/EsempiGolden.h"

namespace {

using engine::EsitoCalcolo;
using numeric::EngineMatrix;
using zolmirtest::CalcoloSpazialeDiProva;
using zolmirtest::RegistraRisultati;
using zolmirtest::RisultatoTelaio;

constexpr double kPi = 3.14159265358979;

std::string esempio(const char* nome) {
  return enginetest::leggiFile(enginetest::cartellaEsempi("zolmir") / nome);
}

// A generic portal of two storeys, 5 m wide, 3 m storeys, feet fixed, one
// traverse per storey (traverse t on storey t).
const char* const kPortale2 =
    "6,6,2,0\n0,0,111\n0,3,000\n0,6,000\n5,6,000\n5,3,000\n5,0,111\n2,5,0\n3,4,0\n"
    "T,1,2,1\nT,2,3,1\nT,6,5,1\nT,5,4,1\nT,2,5,1\nT,3,4,1\n1,2\n";

// Four generic portals of two storeys: two along X, one along Y and one at
// 30 degrees, so that the storeys translate and turn together.
std::string telaiAngolati(const std::string& casi) {
  std::string s = "ZOLMIR,Telai generici\n4,2,1\nG,0,0,X\nG,0,4,X\nG,0,0,Y\nG,6,1,30\nSISTINT\n30000\nR,0.3,0.5\n";
  for (int i = 0; i < 4; ++i) s += kPortale2;
  return s + casi;
}
const char* const kCasiAngolati =
    "1,0\n1.5,2,20,6,4\n1.5,2,10,3,2\n"
    "3,0\n1.5,2,12,1.2\n1.5,2,15,1.5\n30\n3,0.25,3,B\n";

struct Prova {
  std::string nome;
  std::string dati;
  std::vector<std::string> interruttori;  // unused by runs in process; for the report tests
};

std::vector<Prova> prove() {
  return {{"quattro_telai", esempio("quattro_telai.inp"), {}},
          {"graticcio", esempio("graticcio.inp"), {}},
          {"angolati", telaiAngolati(kCasiAngolati), {}}};
}

double massimoAssoluto(const EngineMatrix& a) {
  double m = 0;
  for (int i = 1; i <= a.rows(); ++i)
    for (int j = 1; j <= a.cols(); ++j) m = std::max(m, std::abs(a.isVector() ? a(i) : a(i, j)));
  return m;
}

// Frame by frame, their storey actions add up to the storey loads of the
// result (storey rows) and to nothing on the grid rows.
void verificaEquilibrio(const RegistraRisultati& r, int schema, int selettore, const std::string& quale) {
  const std::vector<const RisultatoTelaio*> telai = r.di(schema, selettore);
  ASSERT_FALSE(telai.empty()) << quale;
  const EngineMatrix& attesi = telai.front()->carichiImpalcati;
  EngineMatrix somma = EngineMatrix::vector(telai.front()->forzeSugliImpalcati.size());
  for (const RisultatoTelaio* t : telai)
    for (int j = 1; j <= somma.size(); ++j) somma(j) += t->forzeSugliImpalcati(j);
  const double scala = std::max(1.0, massimoAssoluto(attesi));
  for (int j = 1; j <= somma.size(); ++j)
    EXPECT_NEAR(somma(j), j <= attesi.size() ? attesi(j) : 0.0, 1e-9 * scala) << quale << " riga " << j;
}

TEST(EquilibrioZolmir, ForzeDeiTelaiSugliImpalcati) {
  for (const Prova& p : prove()) {
    CalcoloSpazialeDiProva c;
    RegistraRisultati r;
    ASSERT_EQ(c.esegui(p.dati, &r), EsitoCalcolo::Completato) << p.nome << c.report();
    verificaEquilibrio(r, 1, 0, p.nome + " statico");
    for (int k = 1; k <= 3; ++k) verificaEquilibrio(r, 2, k, p.nome + " modo " + std::to_string(k));

    for (const RisultatoTelaio& t : r.risultati) {
      if (t.selettore < 0) continue;
      const elements::ModelloTelaio& m = t.modello;
      const std::string quale = p.nome + " telaio " + std::to_string(t.telaio) + " sel " + std::to_string(t.selettore);
      // The shear at traverse 1 is the sum of the traverse forces, the last
      // traverse's shear its own force.
      double somma = 0;
      for (int k = 1; k <= m.NumTraversi; ++k) somma += t.ForzaTraverso(k);
      const double scala = std::max(1.0, massimoAssoluto(t.ForzaTraverso));
      EXPECT_NEAR(t.TaglioTraverso(1), somma, 1e-12 * scala) << quale;
      EXPECT_EQ(t.TaglioTraverso(m.NumTraversi), t.ForzaTraverso(m.NumTraversi)) << quale;
      // The x-unbalances of the nodes of one traverse add up to zero.
      int q = 1;
      for (int k = 1; k <= m.NumTraversi; ++k, ++q) {
        double squilibrio = 0;
        for (; m.ListaTraversi(q) != 0; ++q) squilibrio += m.SquilibrioNodi(m.ListaTraversi(q), 1);
        EXPECT_NEAR(squilibrio, 0, 1e-9 * scala) << quale << " traverso " << k;
      }
    }
  }
}

// The report's storey forces and the "forza" column of every frame's
// stiffness table, by case, mode (0 static), frame and storey.
struct ForzeStampate {
  std::map<std::tuple<int, int, int>, std::pair<double, double>> impalcati;  // (case, mode, storey) -> Fx, Fy
  std::map<std::tuple<int, int, int, int>, double> telai;                    // (case, mode, frame, storey) -> forza
};

// The leading numbers of a table row (a field of '+' ends them).
std::vector<double> numeri(const std::string& riga) {
  std::istringstream in(riga);
  std::vector<double> v;
  for (std::string p; in >> p && p.find('+') == std::string::npos;) v.push_back(std::stod(p));
  return v;
}

ForzeStampate leggiForze(const std::vector<std::string>& r) {
  ForzeStampate f;
  int caso = 0, modo = 0, telaio = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const std::string& riga = r[i];
    if (riga.starts_with("SCHEMA DI CARICO N.")) {
      caso = std::stoi(riga.substr(19));
      modo = 0;
    } else if (riga.starts_with("ANALISI MODALE - modo")) {
      modo = std::stoi(riga.substr(21));
    } else if (riga.starts_with("TELAIO N.")) {
      telaio = std::stoi(riga.substr(9));
      const std::size_t m = riga.find("- modo n.");
      if (m != std::string::npos) modo = std::stoi(riga.substr(m + 9));
    } else if (riga == "CARICHI AGENTI SULL'INSIEME SPAZIALE") {
      for (i += 4; i < r.size() && !r[i].empty(); ++i) {
        const std::vector<double> v = numeri(r[i]);
        f.impalcati[{caso, modo, static_cast<int>(v[0])}] = {v[3], v[4]};
      }
    } else if (riga == "Rigidezza del telaio a ciascun piano") {
      for (i += 4; i < r.size() && !r[i].empty(); ++i) {
        const std::vector<double> v = numeri(r[i]);
        f.telai[{caso, modo, telaio, static_cast<int>(v[0])}] = v[1];
      }
    }
  }
  return f;
}

TEST(EquilibrioZolmir, ForzeStampatePerPiano) {
  // In the examples frames 1 and 2 stand along X, 3 and 4 along Y, traverse
  // t on storey t: per storey the printed forces of the X frames add up to
  // the printed Fx and those of the Y frames to Fy, at print precision.
  for (const char* nome : {"quattro_telai.inp", "graticcio.inp"}) {
    CalcoloSpazialeDiProva c;
    ASSERT_EQ(c.esegui(esempio(nome)), EsitoCalcolo::Completato) << nome;
    const ForzeStampate f = leggiForze(c.righe());
    EXPECT_EQ(f.impalcati.size(), 2u * 4u) << nome;  // the static case and three modes
    EXPECT_EQ(f.telai.size(), 4u * 2u * 4u) << nome;
    for (const auto& [chiave, forze] : f.impalcati) {
      const auto [caso, modo, piano] = chiave;
      const auto forza = [&, caso = caso, modo = modo, piano = piano](int telaio) {
        return f.telai.at({caso, modo, telaio, piano});
      };
      EXPECT_NEAR(forza(1) + forza(2), forze.first, 0.0151) << nome << " " << caso << " " << modo << " " << piano;
      EXPECT_NEAR(forza(3) + forza(4), forze.second, 0.0151) << nome << " " << caso << " " << modo << " " << piano;
    }
  }
}

TEST(ModaleZolmir, IdentitaModali) {
  for (const Prova& p : prove()) {
    CalcoloSpazialeDiProva c;
    RegistraRisultati r;
    ASSERT_EQ(c.esegui(p.dati, &r), EsitoCalcolo::Completato) << p.nome;
    ASSERT_EQ(r.modali.size(), 1u) << p.nome;
    const zolmirtest::ModaleRegistrato& m = r.modali[0];
    const EngineMatrix& K = m.MatriceSpazialeCondensata;
    const EngineMatrix& M = m.MatriceMasseImpalcati;
    const int n3 = K.rows();
    const int n = n3 / 3;
    for (int k = 1; k <= 3; ++k) {
      EngineMatrix phi = EngineMatrix::vector(n3), Kphi = phi, Mphi = phi;
      for (int i = 1; i <= n3; ++i) phi(i) = m.ModiPropri(i, k);
      numeric::ProdottoMat(K, phi, Kphi);
      numeric::ProdottoMat(M, phi, Mphi);
      const double scala = massimoAssoluto(Kphi);
      double massa = 0, partecipazione = 0;
      for (int i = 1; i <= n3; ++i) {
        EXPECT_NEAR(Kphi(i), m.Omega2(k) * Mphi(i), 1e-8 * scala) << p.nome << " modo " << k << " riga " << i;
        massa += phi(i) * Mphi(i);
        const double r = i <= n ? std::cos(kPi * m.AngoloSisma / 180) : i <= 2 * n ? std::sin(kPi * m.AngoloSisma / 180) : 0;
        partecipazione += Mphi(i) * r;
      }
      EXPECT_NEAR(massa, 1, 1e-10) << p.nome << " modo " << k;
      EXPECT_NEAR(m.Partecipazione(k), partecipazione, 1e-10 * std::max(1.0, std::abs(partecipazione))) << p.nome;
    }
    // Ascending eigenvalues.
    EXPECT_LE(m.Omega2(1), m.Omega2(2)) << p.nome;
    EXPECT_LE(m.Omega2(2), m.Omega2(3)) << p.nome;
  }
}

// The storey and frame part of an input (everything before its cases).
std::string struttura(const Prova& p) {
  if (p.nome == "angolati") return telaiAngolati("");
  const std::size_t fine = p.dati.find("' Schema 1");
  return p.dati.substr(0, fine);
}

// Equal up to 1E-8 of the larger table, or up to `rumore` (the rounding
// noise of results that are nil in exact arithmetic).
void vicini(const EngineMatrix& a, const EngineMatrix& b, double rumore, const std::string& quale) {
  ASSERT_EQ(a.rows(), b.rows()) << quale;
  ASSERT_EQ(a.cols(), b.cols()) << quale;
  const double tolleranza = std::max({rumore, 1e-8 * massimoAssoluto(a), 1e-8 * massimoAssoluto(b)});
  for (int i = 1; i <= a.rows(); ++i) {
    if (a.isVector()) {
      EXPECT_NEAR(a(i), b(i), tolleranza) << quale << " " << i;
      continue;
    }
    for (int j = 1; j <= a.cols(); ++j) EXPECT_NEAR(a(i, j), b(i, j), tolleranza) << quale << " " << i << "," << j;
  }
}

TEST(ModaleZolmir, OgniModoComeUnaSoluzioneStatica) {
  // The frame results of mode k equal those of a static case whose storey
  // forces are the mode's, M phi_k A_k, whose solution is the mode's storey
  // motion: every mode starts from zero frame loads, whatever the previous
  // mode, frame or case (the grid example has a case with frame loads before
  // its modes), and the grid follows the storeys alone.
  for (const Prova& p : prove()) {
    if (p.nome == "quattro_telai") continue;
    CalcoloSpazialeDiProva c;
    RegistraRisultati modale;
    ASSERT_EQ(c.esegui(p.dati, &modale), EsitoCalcolo::Completato) << p.nome;
    const zolmirtest::ModaleRegistrato& m = modale.modali.at(0);
    const int n = modale.NumImpalcati;
    for (int k = 1; k <= 3; ++k) {
      std::string caso = "1,0\n";
      for (int j = n; j >= 1; --j)
        caso += "0,0," + zolmirtest::numeroEsatto(m.forzeModali(j, k)) + "," +
                zolmirtest::numeroEsatto(m.forzeModali(n + j, k)) + "," +
                zolmirtest::numeroEsatto(m.forzeModali(2 * n + j, k)) + "\n";
      CalcoloSpazialeDiProva s;
      RegistraRisultati statico;
      ASSERT_EQ(s.esegui(struttura(p) + caso, &statico), EsitoCalcolo::Completato) << p.nome << s.report();
      const std::vector<const RisultatoTelaio*> a = modale.di(m.schema, k);
      const std::vector<const RisultatoTelaio*> b = statico.di(1, 0);
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string quale = p.nome + " modo " + std::to_string(k) + " telaio " + std::to_string(i + 1);
        vicini(a[i]->VettoreSpaziale, b[i]->VettoreSpaziale, 1e-14, quale + " VettoreSpaziale");
        vicini(a[i]->modello.VettoreSoluzione, b[i]->modello.VettoreSoluzione, 1e-14, quale + " VettoreSoluzione");
        vicini(a[i]->modello.M1, b[i]->modello.M1, 1e-9, quale + " M1");
        vicini(a[i]->modello.N2, b[i]->modello.N2, 1e-9, quale + " N2");
        vicini(a[i]->ForzaTraverso, b[i]->ForzaTraverso, 1e-9, quale + " ForzaTraverso");
        vicini(a[i]->modello.SquilibrioNodi, b[i]->modello.SquilibrioNodi, 1e-9, quale + " SquilibrioNodi");
      }
    }
  }
}

// One storey on four portals of one storey each, symmetric about the plan
// origin: along X at y = -2 and y = 2, along Y at x = -3 and x = 3.
const char* const kPortale = "4,3,1,0\n0,0,111\n0,3,000\n5,3,000\n5,0,111\n2,3,0\nT,1,2,1\nT,2,3,1\nT,3,4,1\n1\n";
std::string quattroPortaliSimmetrici(const std::string& casi) {
  std::string s = "ZOLMIR,Simmetrico\n4,1,1\nG,-2.5,-2,X\nG,-2.5,2,X\nG,-3,-2.5,Y\nG,3,-2.5,Y\nSISTINT\n30000\nR,0.3,0.5\n";
  for (int i = 0; i < 4; ++i) s += kPortale;
  return s + casi;
}

TEST(RispostaZolmir, ImpalcatoCheRuotaSoltanto) {
  // A torque alone turns the storey about the origin: a frame along X at
  // y = 2 moves by -2 theta along its plane, one along Y at x = 3 by +3 theta.
  CalcoloSpazialeDiProva c;
  RegistraRisultati r;
  ASSERT_EQ(c.esegui(quattroPortaliSimmetrici("1,0\n0,0,0,0,12\n"), &r), EsitoCalcolo::Completato) << c.report();
  const std::vector<const RisultatoTelaio*> t = r.di(1, 0);
  ASSERT_EQ(t.size(), 4u);
  const EngineMatrix& V = t[0]->VettoreSpaziale;
  const double theta = V(3);
  ASSERT_GT(std::abs(theta), 1e-6);
  EXPECT_NEAR(V(1), 0, 1e-12 * std::abs(theta));
  EXPECT_NEAR(V(2), 0, 1e-12 * std::abs(theta));
  EXPECT_NEAR(t[0]->SpostamentiAssoluti(1), 2 * theta, 1e-12);
  EXPECT_NEAR(t[1]->SpostamentiAssoluti(1), -2 * theta, 1e-12);
  EXPECT_NEAR(t[2]->SpostamentiAssoluti(1), -3 * theta, 1e-12);
  EXPECT_NEAR(t[3]->SpostamentiAssoluti(1), 3 * theta, 1e-12);
  // The frames' torques about the origin make up the 12 applied.
  verificaEquilibrio(r, 1, 0, "torsione");
}

TEST(RispostaZolmir, ForzeDiPianoOppureCarichiDeiTelai) {
  // "1,0": the floors carry the storey forces only, the frames' reduced
  // loads are zero. "0,1" after it: the storey vector starts from zero, so
  // the frames' storey actions add up to nothing, though a column load of
  // frame 1 makes the floor hold it.
  const std::string casi = "1,0\n0,0,10,0,0\n0,1\n0,1,1,4,0\n0,0\n0,0\n0,0\n";
  CalcoloSpazialeDiProva c;
  RegistraRisultati r;
  ASSERT_EQ(c.esegui(quattroPortaliSimmetrici(casi), &r), EsitoCalcolo::Completato) << c.report();
  for (const RisultatoTelaio* t : r.di(1, 0)) {
    EXPECT_EQ(massimoAssoluto(t->VettoreInterno), 0);
    EXPECT_EQ(massimoAssoluto(t->modello.CarichiNodali), 0);
  }
  verificaEquilibrio(r, 1, 0, "1,0");
  verificaEquilibrio(r, 2, 0, "0,1");
  const std::vector<const RisultatoTelaio*> t = r.di(2, 0);
  EXPECT_NE(massimoAssoluto(t[0]->VettoreInterno), 0);
  EXPECT_GT(std::abs(t[0]->ForzaTraverso(1)), 0.1);
  EXPECT_GT(std::abs(t[1]->ForzaTraverso(1)), 0.1);
}

TEST(RispostaZolmir, PiediSulGraticcio) {
  // Every foot settles with the grid node of its column and turns by
  // s rot x - c rot y of it: frames along X and along Y that share a column
  // see the same settlement; the feet keep no unbalance.
  CalcoloSpazialeDiProva c;
  RegistraRisultati r;
  ASSERT_EQ(c.esegui(esempio("graticcio.inp"), &r), EsitoCalcolo::Completato);
  const int n3 = 3 * r.NumImpalcati;
  int piedi = 0;
  for (const RisultatoTelaio& t : r.risultati) {
    if (t.selettore < 0) continue;
    const elements::ModelloTelaio& m = t.modello;
    const double a = t.AngoloTelaio * kPi / 180;
    const double scala = std::max(1e-9, massimoAssoluto(t.VettoreSpaziale));
    for (int j = 1; j <= m.TabellaPiedi.size(); ++j) {
      const elements::Piede& piede = m.TabellaPiedi(j);
      const int e = spaceframe::CercaNodoGraticcio(piede.NumeroRitto, r.graticcio);
      ASSERT_GT(e, 0);
      const spaceframe::NodoGraticcio& nodo = r.graticcio(e);
      ASSERT_GT(piede.GdlAbbassamento, 0);
      ASSERT_GT(piede.GdlRotazione, 0);
      const int v = m.TabellaGdl(piede.NodoPiede, 2);
      const int rot = m.TabellaGdl(piede.NodoPiede, 3);
      EXPECT_NEAR(m.VettoreSoluzione(v), t.VettoreSpaziale(n3 + nodo.GdlAbbassamento), 1e-12 * scala);
      EXPECT_NEAR(m.VettoreSoluzione(rot),
                  std::sin(a) * t.VettoreSpaziale(n3 + nodo.GdlRotazioneX) -
                      std::cos(a) * t.VettoreSpaziale(n3 + nodo.GdlRotazioneY),
                  1e-12 * scala);
      const double forze = std::max(1.0, massimoAssoluto(t.ForzaTraverso));
      EXPECT_NEAR(m.SquilibrioNodi(piede.NodoPiede, 2), 0, 1e-9 * forze);
      EXPECT_NEAR(m.SquilibrioNodi(piede.NodoPiede, 3), 0, 1e-9 * forze);
      ++piedi;
    }
  }
  EXPECT_EQ(piedi, 4 * 2 * 4);  // four frames of two feet, the static case and three modes
  // The settlement is not nil: the grid does move.
  EXPECT_GT(massimoAssoluto(r.di(1, 0)[0]->VettoreSpaziale), 1e-4);
}

TEST(RispostaZolmir, PiediSenzaGdlEGraticcioIncompleto) {
  // A grid of 6 records of which the frames fill 4. Feet with a settlement
  // and no rotation DOF (frame 1, "1C1": the rotation stays -1), with a
  // rotation and no settlement DOF (frame 2, "110"), with none (frame 3,
  // "111"), with both (frame 4, "1CC"); the springs keep the grid from
  // settling freely. The records left empty and the DOFs no frame stiffens
  // are inactive: they stay 0, and no message comes.
  const auto portale = [](const char* piede, int ritto1, int ritto2) {
    return std::string("4,3,1,2\n0,0,") + piede + "\n0,3,000\n5,3,000\n5,0," + piede +
           "\n2,3,0\nT,1,2,1\nT,2,3,1\nT,3,4,1\n1\n1," + std::to_string(ritto1) + "\n4," + std::to_string(ritto2) +
           "\n";
  };
  const std::string dati = "ZOLMIR,Piedi\n4,1,1,6\nG,0,0,X\nG,0,5,X\nG,0,0,Y\nG,5,0,Y\nSISTINT\n30000\nR,0.3,0.5\n" +
                           portale("1C1,1E5", 1, 2) + portale("110", 3, 4) + portale("111", 1, 3) +
                           portale("1CC,1E5,1E4", 2, 4) + "1,0\n2.5,2.5,10,4,1\n2,0\n2.5,2.5,8,2\nX\n3,0.25,3,B\n";
  CalcoloSpazialeDiProva c;
  RegistraRisultati r;
  ASSERT_EQ(c.esegui(dati, &r), EsitoCalcolo::Completato) << c.porta.chiamate.at(0).testo;
  EXPECT_TRUE(c.porta.chiamate.empty());
  verificaEquilibrio(r, 1, 0, "statico");
  verificaEquilibrio(r, 2, 1, "modo 1");
  verificaEquilibrio(r, 2, 2, "modo 2");
  EXPECT_EQ(r.graticcio.riempiti(), 4);
  for (const RisultatoTelaio& t : r.risultati) {
    EXPECT_EQ(t.VettoreSpaziale.size(), 3 + 12);  // records 5 and 6, never filled, take no place
    EXPECT_EQ(t.VettoreSpaziale(3 + 7), 0);                                      // column 3 settles on no frame
  }
  const std::vector<const RisultatoTelaio*> s = r.di(1, 0);
  EXPECT_GT(s[0]->modello.TabellaPiedi(1).GdlAbbassamento, 0);
  EXPECT_EQ(s[0]->modello.TabellaPiedi(1).GdlRotazione, -1);
  EXPECT_EQ(s[1]->modello.TabellaPiedi(1).GdlAbbassamento, 0);
  EXPECT_GT(s[1]->modello.TabellaPiedi(1).GdlRotazione, 0);
  EXPECT_EQ(s[2]->modello.NumGdlCondensati, 1);
  // The grid moves: the settlement of column 1 (record 1) is not nil.
  EXPECT_NE(s[0]->VettoreSpaziale(3 + 1), 0);
}

TEST(RispostaZolmir, TraversoVuoto) {
  // Frame 2 along X has its storey-2 beam of a null section type and no
  // storey-2 columns: its level-2 nodes hold no member, so traverse 2 lists
  // none. It takes no floor action and no force, and still moves with its
  // storey.
  const std::string pieno = "2,2,0\n1,2\n3,3\n5\n1,1\n1,1,1,1\n1,2\n";
  const std::string vuoto = "2,2,0\n3,4\n3,3\n5\n2,1\n0,0,1,1\n1,2\n";
  const std::string dati = "ZOLMIR,Traverso vuoto\n4,2,2\nR,0,0,X\nR,0,6,X\nR,0,0,Y\nR,5,0,Y\nSISTINT\n30000\n"
                           "R,0.3,0.5\nG,0,0,0\n" +
                           pieno + vuoto + "2,2,0\n1,3\n3,3\n6\n1,1\n1,1,1,1\n1,2\n" +
                           "2,2,0\n2,4\n3,3\n6\n1,1\n1,1,1,1\n1,2\n" + "1,0\n2.5,3,20,5,6\n2.5,3,10,0,0\n";
  CalcoloSpazialeDiProva c;
  RegistraRisultati r;
  ASSERT_EQ(c.esegui(dati, &r), EsitoCalcolo::Completato) << c.porta.chiamate.at(0).testo;
  const RisultatoTelaio& t = *r.di(1, 0)[1];
  ASSERT_EQ(t.modello.NumTraversi, 2);
  int q = 1;
  while (t.modello.ListaTraversi(q) != 0) ++q;
  EXPECT_EQ(t.modello.ListaTraversi(q + 1), 0);  // traverse 2: no node
  EXPECT_EQ(t.ForzaTraverso(2), 0);
  const EngineMatrix& V = t.VettoreSpaziale;
  EXPECT_NEAR(t.SpostamentiAssoluti(2), V(2) - 6 * V(6), 1e-15);
  EXPECT_NE(t.SpostamentiAssoluti(2), 0);
  verificaEquilibrio(r, 1, 0, "traverso vuoto");
}

}  // namespace

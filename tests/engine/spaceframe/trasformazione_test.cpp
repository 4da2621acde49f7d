// The rows that tie a frame's condensed DOFs to the storeys and the grid.
#include "engine/spaceframe/TrasformazioneTelaio.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "support/ErroreNumerico.h"

namespace {

using elements::Piede;
using elements::Tabella;
using spaceframe::TermineTrasformazione;

std::vector<std::pair<int, double>> termini(const spaceframe::RigaTrasformazione& riga) {
  std::vector<std::pair<int, double>> v;
  for (const TermineTrasformazione& t : riga) v.emplace_back(t.posizione, t.coefficiente);
  return v;
}

TEST(TrasformazioneTelaio, TraversiEPiedi) {
  // Two storeys, a grid of two nodes: columns 8 (DOFs 1-3) and 4 (DOFs 4-6).
  spaceframe::TabellaGraticcio g(2);
  spaceframe::RegistraNodoGraticcio(8, g);
  spaceframe::RegistraNodoGraticcio(4, g);
  numeric::IntTable impalcati = numeric::IntTable::vector(2);
  impalcati(1) = 2;
  impalcati(2) = 2;
  Tabella<Piede> piedi;
  spaceframe::AggiungiPiedeTelaio(piedi, 1, 4, true);
  piedi(1).GdlAbbassamento = 3;
  piedi(1).GdlRotazione = 4;
  spaceframe::AggiungiPiedeTelaio(piedi, 2, 8, false);
  piedi(2).GdlRotazione = 5;

  const auto t = spaceframe::trasformazioneTelaio(30, 2, 5, 2, 2, impalcati, 5, piedi, g);
  const double a = 30 * 3.14159265358979 / 180;
  EXPECT_EQ(t.c, std::cos(a));
  EXPECT_EQ(t.s, std::sin(a));
  EXPECT_EQ(t.r, 2 * std::sin(a) - 5 * std::cos(a));
  ASSERT_EQ(t.NumGdlCondensati(), 5);
  using V = std::vector<std::pair<int, double>>;
  // Both traverses on storey 2: u at 2, v at 4, rotation at 6.
  EXPECT_EQ(termini(t.riga(1)), (V{{2, t.c}, {4, t.s}, {6, t.r}}));
  EXPECT_EQ(termini(t.riga(2)), termini(t.riga(1)));
  // Grid DOF g sits at 3n + g = 6 + g.
  EXPECT_EQ(termini(t.riga(3)), (V{{6 + 4, 1.0}}));
  EXPECT_EQ(termini(t.riga(4)), (V{{6 + 5, t.s}, {6 + 6, -t.c}}));
  EXPECT_EQ(termini(t.riga(5)), (V{{6 + 2, t.s}, {6 + 3, -t.c}}));
}

TEST(TrasformazioneTelaio, AngoliRetti) {
  const Tabella<Piede> piedi;
  const spaceframe::TabellaGraticcio g;
  numeric::IntTable impalcati = numeric::IntTable::vector(1);
  impalcati(1) = 1;
  const auto x = spaceframe::trasformazioneTelaio(0, 7, 5, 3, 1, impalcati, 1, piedi, g);
  EXPECT_EQ(x.c, 1);
  EXPECT_EQ(x.s, 0);
  EXPECT_EQ(x.r, -5);
  // At 90 degrees the cosine is a tiny residue, kept as it is.
  const auto y = spaceframe::trasformazioneTelaio(90, 3, 0, 3, 1, impalcati, 1, piedi, g);
  EXPECT_EQ(y.s, 1);
  EXPECT_NE(y.c, 0);
  EXPECT_LT(std::fabs(y.c), 1e-14);
  EXPECT_EQ(y.r, 3);
}

TEST(TrasformazioneTelaio, PiedeSenzaNodoDiGraticcio) {
  spaceframe::TabellaGraticcio g(1);
  spaceframe::RegistraNodoGraticcio(8, g);
  Tabella<Piede> piedi;
  spaceframe::AggiungiPiedeTelaio(piedi, 1, 5, true);
  piedi(1).GdlAbbassamento = 1;
  EXPECT_EQ(testsupport::testoErrore(
                [&] { spaceframe::trasformazioneTelaio(0, 0, 0, 1, 0, numeric::IntTable{}, 1, piedi, g); }),
            "Errore in FormaMatSpa non è stato trovato un pilastro");
}

}  // namespace

// The diagram geometry: stations, offsets, sides, conditions, maxima and the
// member marker's placements.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TelaioProva.h"
#include "app/workbench/CalcoloBanco.h"
#include "app/workbench/DiagrammaTelaio.h"
#include "support/CartellaProva.h"

namespace {

using namespace workbench;
using workbenchtest::ListatoProva;
using workbenchtest::portale;

TEST(StazioniAsta, EveryTwentyCentimetresAndTheEnd) {
  // Reference stations every 20 cm from da to a, a included when it falls on a step.
  auto passi = [](double da, double a) {
    std::vector<double> v;
    for (double x = da; x <= a; x += 20) v.push_back(x);
    return v;
  };
  // For a 305 cm member the station at 300 is dropped and the end takes its place; for 310 both
  // 300 and 310 stay; for exactly 300 the end is not repeated.
  std::vector<double> l305 = passi(0, 280), l310 = passi(0, 300);
  l305.push_back(305);
  l310.push_back(310);
  EXPECT_EQ(passi(0, 300), stazioniAsta(300));
  EXPECT_EQ(l305, stazioniAsta(305));
  EXPECT_EQ(l310, stazioniAsta(310));
  // A 5 cm member keeps only its end; a 10 cm member keeps 0 and its end.
  EXPECT_EQ((std::vector<double>{5}), stazioniAsta(5));
  EXPECT_EQ((std::vector<double>{0, 10}), stazioniAsta(10));
  // A member as long as a stored coordinate may make it: a bounded number of stations, the end last.
  for (const double l : {20000.0, 2e6, 1e12, 1e300}) {
    const std::vector<double> s = stazioniAsta(l);
    EXPECT_LE(s.size(), 1001u) << l;
    EXPECT_EQ(l, s.back()) << l;
  }
  // 20000 / 20 = 1000 steps, plus the station at 0, gives 1001.
  EXPECT_EQ(1001u, stazioniAsta(20000).size());  // every 20 cm up to 200 m
  // An infinite length gives no stations at all.
  EXPECT_TRUE(stazioniAsta(HUGE_VAL).empty());
}

// The hatch lines of a diagram: the lines that start on the member's axis and stand across it.
std::vector<PrimitivaDiagramma> tratteggio(const std::vector<PrimitivaDiagramma>& d, double xa, double ya, double xb,
                                           double yb) {
  std::vector<PrimitivaDiagramma> out;
  for (const PrimitivaDiagramma& p : d) {
    // cross is zero when the segment starts on the axis line, and along is zero when the segment
    // stands perpendicular to the axis; points are left out.
    const double cross = (xb - xa) * (p.y1 - ya) - (yb - ya) * (p.x1 - xa);
    const double along = (xb - xa) * (p.x2 - p.x1) + (yb - ya) * (p.y2 - p.y1);
    if (!p.punto && std::fabs(cross) < 1e-9 && std::fabs(along) < 1e-9) out.push_back(p);
  }
  return out;
}

TEST(DisegnaDiagrammaAsta, PointOutlineAndHatchOfAConstantMoment) {
  ForzeAsta f;
  f.m1 = 2000 * 100;  // 2000 kgm, no shear, no load
  // Member length 40 gives stations 0, 20 and 40. 2000 kgm at force scale 2000 and length scale
  // 100 draws 100 cm off the axis, so y goes from 300 to 200.
  const std::vector<PrimitivaDiagramma> d = disegnaDiagrammaAsta(100, 300, 140, 300, f, 0, Grandezza::Momento, 100, 2000);
  // Stations 0, 20, 40: the point, then per station (outline,) hatch.
  EXPECT_EQ((std::vector<PrimitivaDiagramma>{{true, 100, 300, 100, 300},
                                             {false, 100, 300, 100, 200},
                                             {false, 100, 200, 120, 200},
                                             {false, 120, 300, 120, 200},
                                             {false, 120, 200, 140, 200},
                                             {false, 140, 300, 140, 200}}),
            d);
}

TEST(DisegnaDiagrammaAsta, AxialForceAtFiveTimesTheScaleOnTheRightOfAColumn) {
  ForzeAsta f;
  f.n1 = 10000;
  const auto d = disegnaDiagrammaAsta(100, 0, 100, 300, f, 0, Grandezza::SforzoNormale, 100, 2000);
  const auto h = tratteggio(d, 100, 0, 100, 300);
  // A 300 cm column has the 16 stations 0, 20, …, 300.
  ASSERT_EQ(16u, h.size());
  for (const PrimitivaDiagramma& p : h) {
    EXPECT_DOUBLE_EQ(200, p.x2);  // 10000 x 100 / 10000 to the right
    EXPECT_DOUBLE_EQ(p.y1, p.y2);
  }
}

TEST(DisegnaDiagrammaAsta, ShearAndLoadFollowTheMemberDirection) {
  ForzeAsta f;
  f.t1 = -1000;
  f.m1 = 0;
  // q 10 kg/cm along a beam drawn left to right: the shear grows by 10 per cm.
  const auto d = disegnaDiagrammaAsta(100, 0, 300, 0, f, 10, Grandezza::Taglio, 100, 2000);
  const auto h = tratteggio(d, 100, 0, 300, 0);
  // A 200 cm beam has 11 stations; at x = 0 the shear is -1000, so y2 = -(-1000) x 100 / 2000 =
  // 50.
  ASSERT_EQ(11u, h.size());
  for (const PrimitivaDiagramma& p : h) {
    const double x = p.x1 - 100;
    EXPECT_NEAR(-(-1000 + 10 * x) * 100 / 2000, p.y2, 1e-9) << x;
  }
  // The moment under the load is a parabola of 20 cm chords, with M(x) = M1 - T1 x - q x²/2.
  f.m1 = 50000;
  const auto m = tratteggio(disegnaDiagrammaAsta(100, 0, 300, 0, f, 10, Grandezza::Momento, 100, 2000), 100, 0, 300, 0);
  for (const PrimitivaDiagramma& p : m) {
    const double x = p.x1 - 100;
    // The moment in kg·cm is divided by 100 to give kgm. At x = 100: 50000 + 100000 - 50000 =
    // 100000, which is 1000 kgm, so y2 = -50.
    EXPECT_NEAR(-(50000 + 1000 * x - 5 * x * x) / 100 * 100 / 2000, p.y2, 1e-9) << x;
  }
}

TEST(DisegnaDiagrammaAsta, ABeamEnteredTheOtherWayShowsItsDiagramOnTheOtherSide) {
  ForzeAsta f;
  f.m1 = 100000;
  const auto avanti = tratteggio(disegnaDiagrammaAsta(100, 300, 600, 300, f, 0, Grandezza::Momento, 100, 2000), 100,
                                 300, 600, 300);
  const auto indietro = tratteggio(disegnaDiagrammaAsta(600, 300, 100, 300, f, 0, Grandezza::Momento, 100, 2000),
                                   600, 300, 100, 300);
  for (const auto& p : avanti) EXPECT_DOUBLE_EQ(250, p.y2);   // below
  for (const auto& p : indietro) EXPECT_DOUBLE_EQ(350, p.y2);  // above
  // A member of zero length draws nothing.
  EXPECT_TRUE(disegnaDiagrammaAsta(5, 5, 5, 5, f, 0, Grandezza::Momento, 100, 2000).empty());
}

TEST(DiagrammaTelaio, EveryConditionDrawsTheFrameAndItsDiagramsAgain) {
  testsupport::CartellaProva cartella;
  workbenchtest::Telaio t = portale();
  ListatoProva lista;
  ASSERT_TRUE(calcolaDatiTelaio(t.condizioni("1").griglie, cartella.percorso(), lista));
  const auto una = diagrammaTelaio(cartella.percorso(), Grandezza::Momento, 100, 2000);
  // The frame's three members first, at X + 100.
  ASSERT_GT(una.size(), 3u);
  // The members come first, in grid order, with X shifted by 100 and Y unchanged; the diagram then
  // starts with a point at the first member's start.
  EXPECT_EQ((PrimitivaDiagramma{false, 100, 0, 100, 300}), una[0]);
  EXPECT_EQ((PrimitivaDiagramma{false, 600, 0, 600, 300}), una[1]);
  EXPECT_EQ((PrimitivaDiagramma{false, 100, 300, 600, 300}), una[2]);
  EXPECT_EQ((PrimitivaDiagramma{true, 100, 0, 100, 0}), una[3]);

  ASSERT_TRUE(calcolaDatiTelaio(t.condizioni("2").griglie, cartella.percorso(), lista));
  const auto due = diagrammaTelaio(cartella.percorso(), Grandezza::Momento, 100, 2000);
  // Two conditions draw the whole picture twice, and each half equals the single-condition
  // picture.
  ASSERT_EQ(2 * una.size(), due.size());
  EXPECT_EQ(una, std::vector<PrimitivaDiagramma>(due.begin(), due.begin() + std::ptrdiff_t(una.size())));
  EXPECT_EQ(una, std::vector<PrimitivaDiagramma>(due.begin() + std::ptrdiff_t(una.size()), due.end()));

  ASSERT_TRUE(calcolaDatiTelaio(t.condizioni("0").griglie, cartella.percorso(), lista));
  // With zero conditions nothing is drawn, not even the frame.
  EXPECT_TRUE(diagrammaTelaio(cartella.percorso(), Grandezza::Taglio, 100, 2000).empty());
}

TEST(DiagrammaTelaio, AShortMomentoIsAReadFailure) {
  testsupport::CartellaProva cartella;
  ListatoProva lista;
  ASSERT_TRUE(calcolaDatiTelaio(portale().griglie, cartella.percorso(), lista));
  // Rewriting Momento with too few values makes diagrammaTelaio throw RifiutoBanco naming that
  // file.
  workbenchtest::scrivi(cartella / "Momento", " 1 2 3 4 5 6\n");
  try {
    diagrammaTelaio(cartella.percorso(), Grandezza::Momento, 100, 2000);
    FAIL() << "no refusal";
  } catch (const RifiutoBanco& r) {
    EXPECT_EQ("impossibile leggere il file " + (cartella / "Momento").string(), std::string(r.what()));
  }
}

TEST(CalcolaMaxCoordinate, LargestCoordinatesNeverBelowZero) {
  EXPECT_DOUBLE_EQ(0, calcolaMaxCoordinate({}).maxX);
  // A cell reads as a number typed anywhere: a lone point is the decimal
  // separator, a point that could group thousands is no number (0).
  const MassimiCoordinate m = calcolaMaxCoordinate({{"0", "1", "-40", "-10"},
                                                    {"0", "2", "250,5", "abc"},
                                                    {"0", "3", "260.5", "300"},
                                                    {"0", "4", "1.250", "2.000"},
                                                    {"0", "5"}});
  // 260.5 beats the 250.5 read from "250,5"; "1.250", "2.000" and "abc" count as 0, so the 300 of
  // row 3 is the largest Y.
  EXPECT_DOUBLE_EQ(260.5, m.maxX);
  EXPECT_DOUBLE_EQ(300, m.maxY);
  // Negative coordinates alone leave the maximum at 0.
  EXPECT_DOUBLE_EQ(0, calcolaMaxCoordinate({{"0", "1", "-40", "-10"}}).maxY);
}

std::vector<std::string> rigaAsta(const std::string& q, const std::string& x1, const std::string& y1,
                                  const std::string& x2, const std::string& y2) {
  // Cells 6–9 of a member row hold the two end coordinates after the load in cell 3.
  return {"1", "30", "50", q, "1", "2", x1, y1, x2, y2};
}

TEST(PosizioniCaricoAsta, BeamColumnAndCellsThatAreNotNumbers) {
  // The beam from (0, 300) to (500, 300): marker at midspan shifted by 100 (350), strip from x 100
  // spanning 500 with its top at 300 + 12, label at 300 + 2.5 x 12 = 330 showing the load as
  // typed.
  const auto trave = posizioniCaricoAsta(rigaAsta("2500,5", "0", "300", "500", "300"), 12);
  ASSERT_TRUE(trave.has_value());
  EXPECT_TRUE(trave->trave);
  EXPECT_DOUBLE_EQ(350, trave->iconaLeft);
  EXPECT_DOUBLE_EQ(300, trave->iconaTop);
  EXPECT_DOUBLE_EQ(100, trave->strisciaLeft);
  EXPECT_DOUBLE_EQ(500, trave->strisciaWidth);
  EXPECT_DOUBLE_EQ(312, trave->strisciaTop);
  EXPECT_DOUBLE_EQ(100, trave->etichettaLeft);
  EXPECT_DOUBLE_EQ(330, trave->etichettaTop);
  EXPECT_EQ("Kg. 2500,5", trave->etichetta);

  // A column gets its marker at its middle, (0 + 100, 150), and no strip.
  const auto pilastro = posizioniCaricoAsta(rigaAsta("", "0", "0", "0", "300"), 12);
  ASSERT_TRUE(pilastro.has_value());
  EXPECT_FALSE(pilastro->trave);
  EXPECT_DOUBLE_EQ(100, pilastro->iconaLeft);
  EXPECT_DOUBLE_EQ(150, pilastro->iconaTop);

  // A coordinate that is not a number, or a row missing its last coordinate, gives no placement.
  EXPECT_FALSE(posizioniCaricoAsta(rigaAsta("10", "x", "0", "0", "300"), 12).has_value());
  EXPECT_FALSE(posizioniCaricoAsta({"1", "30", "50", "10", "1", "2", "0", "0", "0"}, 12).has_value());
}

}  // namespace

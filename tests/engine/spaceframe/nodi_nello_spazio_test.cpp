// The nodes common to the frames found from their geometry: the points two
// frames stand on within half a millimetre, merged with the input's records,
// the points held fixed or on the grid left out, and the members two frames
// hold side by side counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spaceframe/NodiNelloSpazio.h"

namespace {

using spaceframe::NodoComune;
using spaceframe::TelaioNelloSpazio;

// A frame's model of nodes (x along the frame, height, restraint) and
// members (end nodes).
struct Nodo {
  double x, y;
  const char* vincolo;
};
elements::ModelloTelaio modello(const std::vector<Nodo>& nodi, const std::vector<std::pair<int, int>>& aste) {
  elements::ModelloTelaio m;
  m.dimensionaNodi(static_cast<int>(nodi.size()));
  m.dimensionaAste(static_cast<int>(aste.size()));
  for (int n = 1; n <= m.NumNodi; ++n) {
    m.CoordX(n) = nodi[std::size_t(n - 1)].x;
    m.CoordY(n) = nodi[std::size_t(n - 1)].y;
    m.CodiceVincolo(n) = nodi[std::size_t(n - 1)].vincolo;
  }
  for (int a = 1; a <= m.NumAste; ++a) {
    m.EstremiAsta(a, 1) = aste[std::size_t(a - 1)].first;
    m.EstremiAsta(a, 2) = aste[std::size_t(a - 1)].second;
  }
  return m;
}

std::string testo(const std::vector<NodoComune>& nodi) {
  std::string t;
  for (const NodoComune& comune : nodi) {
    t += "[";
    for (const auto& n : comune) t += " " + std::to_string(n.telaio) + "," + std::to_string(n.nodo);
    t += " ]";
  }
  return t;
}

// A portal along X at y = 0 (columns at x = 0 and 4, 3 m high) and two
// frames along Y through its columns, one with a beam to y = 5; the second
// Y frame's line 0.4 mm off x = 4, so its nodes still stand on the portal's.
struct Portale {
  elements::ModelloTelaio x = modello({{0, 0, "111"}, {0, 3, "000"}, {4, 3, "000"}, {4, 0, "111"}},
                                      {{1, 2}, {2, 3}, {4, 3}});
  elements::ModelloTelaio y1 = modello({{0, 0, "111"}, {0, 3, "000"}}, {{1, 2}});
  elements::ModelloTelaio y2 = modello({{0, 0, "111"}, {0, 3, "000"}, {5, 3, "000"}, {5, 0, "111"}},
                                       {{1, 2}, {2, 3}, {4, 3}});
  std::vector<TelaioNelloSpazio> telai() const {
    return {{1, 0, 0, 0, &x}, {2, 0, 0, 90, &y1}, {3, 4.0004, 0, 90, &y2}};
  }
};

TEST(NodiNelloSpazio, IPuntiDiDueTelaiSiUnisconoAiRecordSenzaRipeterli) {
  const Portale p;
  // The feet are held by every frame: no shared node there.
  EXPECT_EQ("[ 1,2 2,2 ][ 1,3 3,2 ]", testo(spaceframe::trovaNodiNelloSpazio(p.telai(), {}).nodi));
  // A record of the input keeps its place and takes in the point's other
  // nodes; the one it already names is not named again.
  EXPECT_EQ("[ 3,2 1,3 ][ 1,2 2,2 ]", testo(spaceframe::trovaNodiNelloSpazio(p.telai(), {{{3, 2}, {1, 3}}}).nodi));
  EXPECT_EQ("[ 2,2 1,2 ][ 1,3 3,2 ]", testo(spaceframe::trovaNodiNelloSpazio(p.telai(), {{{2, 2}}}).nodi));
  // The columns two frames hold count twice; the beams and the Y frame's
  // own column once.
  const auto telaiPerAsta = spaceframe::trovaNodiNelloSpazio(p.telai(), {}).telaiPerAsta;
  EXPECT_EQ((std::vector<std::vector<int>>{{2, 1, 2}, {2}, {2, 1, 1}}), telaiPerAsta);
}

// Two portals along X at y = 0 and 4, one along Y at x = 0 joining their
// first columns: a member counts the frames that hold it from the same
// point to the same point, by both its ends, whatever point either end
// shares with other frames. The Y beam runs between two shared points and
// is its frame's alone; each column it joins is held by two frames.
TEST(NodiNelloSpazio, UnAstaContaITelaiCheLaTengonoDaEntrambiGliEstremi) {
  const auto portale = [](double luce) {
    return modello({{0, 0, "111"}, {0, 3, "000"}, {luce, 3, "000"}, {luce, 0, "111"}}, {{1, 2}, {2, 3}, {3, 4}});
  };
  const elements::ModelloTelaio x = portale(5), y = portale(4);
  const std::vector<TelaioNelloSpazio> telai = {{1, 0, 0, 0, &x}, {2, 0, 4, 0, &x}, {3, 0, 0, 90, &y}};
  const spaceframe::NodiNelloSpazio trovati = spaceframe::trovaNodiNelloSpazio(telai, {});
  EXPECT_EQ("[ 1,2 3,2 ][ 2,2 3,3 ]", testo(trovati.nodi));
  EXPECT_EQ((std::vector<std::vector<int>>{{2, 1, 1}, {2, 1, 1}, {2, 1, 2}}), trovati.telaiPerAsta);
}

TEST(NodiNelloSpazio, UnPuntoFissoOSulGraticcioOLontanoNonECondiviso) {
  Portale p;
  p.y2.CodiceVincolo(2) = "010";  // held vertically in one of its frames
  elements::Piede piede;
  piede.NodoPiede = 2;
  p.y1.TabellaPiedi.ridimensiona(1);
  p.y1.TabellaPiedi(1) = piede;  // on the foundation grid
  EXPECT_EQ("", testo(spaceframe::trovaNodiNelloSpazio(p.telai(), {}).nodi));
  // A column ending there is each frame's own, as without the option: a
  // frame whose node is free there would stand on a column of half its area.
  EXPECT_EQ((std::vector<std::vector<int>>{{1, 1, 1}, {1}, {1, 1, 1}}),
            spaceframe::trovaNodiNelloSpazio(p.telai(), {}).telaiPerAsta);

  Portale lontano;
  std::vector<TelaioNelloSpazio> telai = lontano.telai();
  telai[2].x = 4.0006;  // beyond half a millimetre
  EXPECT_EQ("[ 1,2 2,2 ]", testo(spaceframe::trovaNodiNelloSpazio(telai, {}).nodi));
  EXPECT_EQ((std::vector<int>{2, 1, 1}), spaceframe::trovaNodiNelloSpazio(telai, {}).telaiPerAsta[0]);
}

}  // namespace

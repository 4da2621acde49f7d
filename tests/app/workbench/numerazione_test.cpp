// Nodes and members of a regular frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/workbench/NumerazioneTelaio.h"

namespace {

using workbench::numeraNodiAste;
using workbench::NumerazioneTelaio;

// Member m's ends as the lists give them, leading blank included.
std::pair<std::string, std::string> asta(const NumerazioneTelaio& n, std::size_t m) {
  // Members are numbered from 1; at() throws for a number past the end instead of reading beyond
  // it.
  return {n.inizio.at(m - 1), n.fine.at(m - 1)};
}

TEST(NumeraNodiAste, ThreeStoreysOnFiveLines) {
  // Three storeys on five column lines give 5 × (3 + 1) = 20 nodes. Each storey adds 5 columns and
  // 4 beams, so there are 3 × 9 = 27 members.
  const NumerazioneTelaio n = numeraNodiAste(3, 5);
  EXPECT_EQ("Nodi n. 20          Aste n. 27", n.didascalia);
  EXPECT_EQ(20, n.numNodi);
  EXPECT_EQ(27, n.numAste);
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(P("1", " 6"), asta(n, 1));
  EXPECT_EQ(P("5", " 10"), asta(n, 5));
  EXPECT_EQ(P("6", "7"), asta(n, 6));
  EXPECT_EQ(P("9", "10"), asta(n, 9));
  EXPECT_EQ(P("6", " 11"), asta(n, 10));
  EXPECT_EQ(P("11", "12"), asta(n, 15));
  EXPECT_EQ(P("19", "20"), asta(n, 27));
  // There are 15 column feet, one per column, and the last one is node 15.
  ASSERT_EQ(15u, n.piedi.size());
  EXPECT_EQ("15", n.piedi.back());
  EXPECT_EQ(" 20", n.teste.back());
  EXPECT_EQ((std::vector<std::string>{"6", "7", "8", "9", "11", "12", "13", "14", "16", "17", "18", "19"}), n.inizioTravi);
  EXPECT_EQ("20", n.fineTravi.back());
  EXPECT_EQ("27", n.aste.back());
  EXPECT_EQ(27u, n.aste.size());
  // Column ends carry their blank, beam ends none.
  for (std::size_t m = 1; m <= 27; ++m) EXPECT_EQ((m - 1) % 9 < 5, n.fine[m - 1][0] == ' ') << m;
}

TEST(NumeraNodiAste, SmallAndEmptyFrames) {
  struct Caso {
    double p, v;
    std::vector<std::pair<std::string, std::string>> aste;
    std::string didascalia;
  };
  // Fractional counts are cut to whole ones: 1.9 storeys on 2.5 lines number like 1 storey on 2
  // lines, with 4 nodes and 3 members. Zero storeys still give one level of nodes, while zero or
  // negative lines give no nodes at all.
  const std::vector<Caso> casi = {
      {3, 1, {{"1", " 2"}, {"2", " 3"}, {"3", " 4"}}, "Nodi n. 4          Aste n. 3"},
      {2, 2, {{"1", " 3"}, {"2", " 4"}, {"3", "4"}, {"3", " 5"}, {"4", " 6"}, {"5", "6"}}, "Nodi n. 6          Aste n. 6"},
      {0, 4, {}, "Nodi n. 4          Aste n. 0"},
      {2, 0, {}, "Nodi n. 0          Aste n. 0"},
      {-1, -3, {}, "Nodi n. 0          Aste n. 0"},
      {1.9, 2.5, {{"1", " 3"}, {"2", " 4"}, {"3", "4"}}, "Nodi n. 4          Aste n. 3"},
  };
  for (const Caso& c : casi) {
    const NumerazioneTelaio n = numeraNodiAste(c.p, c.v);
    std::vector<std::pair<std::string, std::string>> aste;
    for (std::size_t m = 1; m <= n.inizio.size(); ++m) aste.push_back(asta(n, m));
    EXPECT_EQ(c.aste, aste) << c.p << " " << c.v;
    EXPECT_EQ(c.didascalia, n.didascalia) << c.p << " " << c.v;
    EXPECT_EQ(n.aste.size(), n.fine.size());
  }
}

TEST(NumeraNodiAste, LargeFramesCountBeyondSixteenBits) {
  // 200 storeys on 100 lines give 100 × 201 = 20100 nodes and 200 × (100 + 99) = 39800 members,
  // more than a 16-bit count can hold.
  const NumerazioneTelaio n = numeraNodiAste(200, 100);
  EXPECT_EQ(200 * 100 + 200 * 99, n.numAste);
  EXPECT_EQ(n.numAste, std::int64_t(n.inizio.size()));
  EXPECT_EQ("Nodi n. 20100          Aste n. 39800", n.didascalia);
}

}  // namespace

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Nodes and members of a regular frame of P storeys on V column lines: node
// f·V + c is column line c at level f (level 0 the feet); storey f takes its
// V columns, then the V − 1 beams of its top level.
namespace workbench {

struct NumerazioneTelaio {
  std::vector<std::string> piedi;       // List1: foot node of each column
  std::vector<std::string> teste;       // List2: head node, after one blank
  std::vector<std::string> inizioTravi;  // List3
  std::vector<std::string> fineTravi;    // List4
  std::vector<std::string> aste;         // List5: 1..M
  std::vector<std::string> inizio;       // List6: start node of member m at m − 1
  std::vector<std::string> fine;         // List7: end node (a column's with its blank)
  std::int64_t numNodi = 0;
  std::int64_t numAste = 0;
  // "Nodi n. 20          Aste n. 27"
  std::string didascalia;
};

// P and V count by their whole part; P or V below 1 gives no members (N = V
// for P = 0).
NumerazioneTelaio numeraNodiAste(double p, double v);

}  // namespace workbench

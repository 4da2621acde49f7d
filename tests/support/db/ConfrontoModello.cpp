/*
 * Compares the report's floor motions with the model's, scheme by scheme and floor by floor,
 * collecting a message for each component outside its tolerance. It also tracks two relative
 * figures for components along the scheme's floor forces: the worst excess beyond tolerance and
 * the largest deviation beyond rounding.
 */
#include "support/db/ConfrontoModello.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace testsupport {

std::string testoFisso(double x, int decimali) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(decimali);
  s << x;
  return s.str();
}

Confronto confronta(const ModelloEdificio& m, const Moti& report) {
  Confronto c;
  const double R = m.raggio;
  for (std::size_t s = 0; s < 3; ++s) {
    const std::vector<MotoPiano>& attesi = m.moti[s];
    if (report[s].size() != attesi.size()) {
      c.scarti.push_back("schema " + std::to_string(s + 1) + ": la relazione ha " + std::to_string(report[s].size()) +
                         " piani, il modello " + std::to_string(attesi.size()));
      continue;
    }
    double scala = 0;
    // A rotation counts as its displacement at distance R; with a largest motion of 10, pavimento
    // is 0.003 + 0.02 = 0.023.
    for (const MotoPiano& a : attesi) scala = std::max({scala, std::abs(a.vx), std::abs(a.vy), std::abs(a.rot) * R});
    const double pavimento = 0.003 + 0.002 * scala;
    for (std::size_t k = 0; k < attesi.size(); ++k) {
      // schemaDellaForza 0 and 1 pick Vx in scheme 1 and Vy in scheme 2; 3 matches no scheme index
      // (0 to 2), so rotations never feed peggiore or scostamento.
      const struct {
        const char* nome;
        double modello, relazione, braccio;
        std::size_t schemaDellaForza;  // the scheme whose floor forces act along it
      } voci[] = {{"Vx", attesi[k].vx, report[s][k].vx, 1, 0},
                  {"Vy", attesi[k].vy, report[s][k].vy, 1, 1},
                  {"rotaz.x1000", attesi[k].rot, report[s][k].rot, R, 3}};
      for (const auto& v : voci) {
        const double scarto = std::abs(v.relazione - v.modello) * v.braccio;
        // With modello 2.0, braccio 1 and pavimento 0.023, ammesso is 0.04 + 0.023 + 0.0005 =
        // 0.0635.
        const double ammesso = 0.02 * std::abs(v.modello) * v.braccio + pavimento + 0.0005 * v.braccio;
        const std::string dove = "schema " + std::to_string(s + 1) + ", piano " + std::to_string(k + 1) + ": " +
                                 v.nome + " " + testoFisso(v.relazione) + " nella relazione, " +
                                 testoFisso(v.modello, 4) + " nel modello";
        if (scarto > ammesso) c.scarti.push_back(dove);
        // The sway along the floor forces: how much softer or stiffer the written building is.
        if (scarto > ammesso && v.schemaDellaForza == s && scarto > c.peggiore * std::abs(v.modello)) {
          c.peggiore = scarto / std::abs(v.modello);
          c.dove = dove;
        }
        // 0.0005 is half a unit of the report's third decimal, the most that rounding alone can
        // explain.
        const double oltreArrotondamento = std::max(0.0, scarto - 0.0005);
        if (v.schemaDellaForza == s && std::abs(v.modello) >= 0.1 &&
            oltreArrotondamento > c.scostamento * std::abs(v.modello)) {
          c.scostamento = oltreArrotondamento / std::abs(v.modello);
          c.doveScostamento = dove;
        }
      }
    }
  }
  return c;
}

}  // namespace testsupport

// A whole DASKEL run in-process on a generated generic frame of 40 storeys x
// 10 bays (11 column lines, one floor link per floor: 451 nodes, 840
// members): read, print the data, assemble and condense once, one static
// case (a horizontal force per floor, every beam loaded) and one modal case
// of 10 modes with full results, the report written to a temporary folder.
// Target: under 0.5 s on one core.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/planeframe/CalcoloDaskel.h"
#include "engine/shell/Calcolo.h"
#include "support/CartellaProva.h"

namespace {

constexpr int kPiani = 40;
constexpr int kCampate = 10;
constexpr int kFili = kCampate + 1;

int nodo(int livello, int filo) { return livello * kFili + filo + 1; }

std::string telaioGenerato() {
  const int nodi = (kPiani + 1) * kFili;
  const int aste = kPiani * kFili + kPiani * kCampate;
  std::string s = "DASKEL,Telaio generato di " + std::to_string(kPiani) + " piani\n";
  s += std::to_string(nodi) + "," + std::to_string(aste) + "," + std::to_string(kPiani) + ",2\n";
  for (int l = 0; l <= kPiani; ++l)
    for (int f = 0; f < kFili; ++f)
      s += std::to_string(6 * f) + "," + std::to_string(3 * l) + (l == 0 ? ",111\n" : ",000\n");
  for (int l = 1; l <= kPiani; ++l) {
    for (int f = 0; f < kFili; ++f) s += std::to_string(nodo(l, f)) + ",";
    s += "0\n";
  }
  s += "SISTINT\n3E4\nR,0.6,0.6\nR,0.3,0.6\n";
  for (int l = 1; l <= kPiani; ++l)
    for (int f = 0; f < kFili; ++f)
      s += "T," + std::to_string(nodo(l - 1, f)) + "," + std::to_string(nodo(l, f)) + ",1\n";
  for (int l = 1; l <= kPiani; ++l)
    for (int f = 0; f < kCampate; ++f)
      s += "T," + std::to_string(nodo(l, f)) + "," + std::to_string(nodo(l, f + 1)) + ",2\n";
  // Static case: a horizontal force at the first node of every floor, 30 kN/m on every beam.
  s += std::to_string(kPiani) + "," + std::to_string(kPiani * kCampate) + "\n";
  for (int l = 1; l <= kPiani; ++l) s += std::to_string(nodo(l, 0)) + "," + std::to_string(3 * l) + ",0,0\n";
  for (int a = kPiani * kFili + 1; a <= aste; ++a) s += std::to_string(a) + ",0,-30\n";
  // Modal case: 10 modes, 150 t per floor, EC8 1993 spectrum on soil B.
  s += "M=10,0,0\n";
  for (int l = 1; l <= kPiani; ++l) s += "150\n";
  s += "3,0.35,3,B\n";
  return s;
}

// Boxes and notifications go nowhere.
class PortaSilenziosa : public engine::PortaCalcolo {
 public:
  void messaggio(const std::string&, const std::string&, base::Icona) override { ++messaggi; }
  std::string ScegliProgramma() override { return "GEN"; }
  int messaggi = 0;
};

void BM_CalcoloDaskel(benchmark::State& state) {
  testsupport::CartellaProva cartella;
  engine::ImpostazioniCalcolo impostazioni;
  impostazioni.FileInp = (cartella / "telaio.inp").string();
  std::ofstream(impostazioni.FileInp, std::ios::binary) << telaioGenerato();
  engine::TabellaProgrammi programmi;
  programmi.GEN = engine::CalcoloDaskel;
  PortaSilenziosa porta;
  for (auto _ : state) {
    impostazioni.FileOut = (cartella / "telaio.out").string();
    if (engine::EseguiCalcolo(impostazioni, porta, programmi) != engine::EsitoCalcolo::Completato) {
      state.SkipWithError("the run did not complete");
      break;
    }
  }
}
BENCHMARK(BM_CalcoloDaskel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// A whole PLOVET run in-process on a generated rectangular mesh of 50
// storeys x 20 column lines, code 0 (1022 nodes, 1950 members, one floor
// link per storey): read, print the data, generate, assemble and condense
// once, one static case (every beam loaded, a horizontal force per storey)
// and one modal case of 10 modes with full results, the report written to a
// temporary folder. Target: under 0.5 s on one core.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/Calcolo.h"
#include "engine/CalcoloPlovet.h"
#include "engine/PortaRegistrata.h"
#include "support/CartellaProva.h"

namespace {

constexpr int kPiani = 50;
constexpr int kPilastri = 20;

// `n` copies of `campo`, comma-separated, on one line.
std::string riga(int n, const std::string& campo) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i > 0 ? "," : "") + campo;
  return s + "\n";
}

std::string magliaGenerata() {
  std::string s = "PLOVET,Maglia generata di " + std::to_string(kPiani) + " piani\n";
  s += std::to_string(kPilastri) + "," + std::to_string(kPiani) + ",2,0\n";
  for (int j = 1; j <= kPilastri; ++j) s += std::to_string(j) + (j < kPilastri ? "," : "\n");
  s += riga(kPiani, "3.2");
  s += riga(kPilastri - 1, "6");
  s += "SISTINT\n3E4\nR,0.6,0.6\nR,0.3,0.6\n";
  for (int p = 0; p < kPiani; ++p) s += riga(kPilastri - 1, "2");
  for (int p = 0; p < kPiani; ++p) s += riga(kPilastri, "1");
  // Static case: 30 kN/m on every beam, 3 kN per storey level (link kPiani first).
  s += "1,0,0,1\n";
  for (int p = 0; p < kPiani; ++p) s += riga(kPilastri - 1, "-30");
  for (int t = kPiani; t >= 1; --t) s += std::to_string(3 * t) + "\n";
  // Modal case: 10 modes, 300 t per storey, EC8 1993 spectrum on soil B.
  s += "0,0,0,10\n";
  s += riga(kPiani, "300");
  s += "3,0.35,3,B\n";
  return s;
}

void BM_CalcoloPlovet(benchmark::State& state) {
  testsupport::CartellaProva cartella;
  engine::ImpostazioniCalcolo impostazioni;
  impostazioni.FileInp = (cartella / "maglia.inp").string();
  std::ofstream(impostazioni.FileInp, std::ios::binary) << magliaGenerata();
  engine::TabellaProgrammi programmi;
  programmi.RET = engine::CalcoloPlovet;
  enginetest::PortaRegistrata porta;
  for (auto _ : state) {
    impostazioni.FileOut = (cartella / "maglia.out").string();
    if (engine::EseguiCalcolo(impostazioni, porta, programmi) != engine::EsitoCalcolo::Completato) {
      state.SkipWithError("the run did not complete");
      break;
    }
  }
}
BENCHMARK(BM_CalcoloPlovet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

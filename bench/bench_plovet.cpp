// Whole PLOVET runs in-process on generated rectangular meshes, code 0 (one
// floor link per storey, storeys of 3.2 m, spans of 6 m), the report written
// to a temporary folder:
// - BM_CalcoloPlovet: 50 storeys x 20 column lines (1022 nodes, 1950
//   members): read, print the data, generate, assemble and condense once, one
//   static case (every beam loaded, a horizontal force per storey) and one
//   modal case of 10 modes with full results. Target: under 0.5 s on one core.
// - BM_PlovetStatico: 200 storeys x 30 column lines, the static case alone.
//   Target: under 0.15 s on one core.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/planeframe/CalcoloPlovet.h"
#include "engine/shell/Calcolo.h"
#include "support/CartellaProva.h"
#include "support/PortaRegistrata.h"

namespace {

// `n` copies of `campo`, comma-separated, on one line.
std::string riga(int n, const std::string& campo) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i > 0 ? "," : "") + campo;
  return s + "\n";
}

std::string magliaGenerata(int piani, int pilastri, bool modale) {
  std::string s = "PLOVET,Maglia generata di " + std::to_string(piani) + " piani\n";
  s += std::to_string(pilastri) + "," + std::to_string(piani) + ",2,0\n";
  for (int j = 1; j <= pilastri; ++j) s += std::to_string(j) + (j < pilastri ? "," : "\n");
  s += riga(piani, "3.2");
  s += riga(pilastri - 1, "6");
  s += "SISTINT\n3E4\nR,0.6,0.6\nR,0.3,0.6\n";
  for (int p = 0; p < piani; ++p) s += riga(pilastri - 1, "2");
  for (int p = 0; p < piani; ++p) s += riga(pilastri, "1");
  // Static case: 30 kN/m on every beam, 3 kN per storey level (link `piani` first).
  s += "1,0,0,1\n";
  for (int p = 0; p < piani; ++p) s += riga(pilastri - 1, "-30");
  for (int t = piani; t >= 1; --t) s += std::to_string(3 * t) + "\n";
  // Modal case: 10 modes, 300 t per storey, EC8 1993 spectrum on soil B.
  if (modale) {
    s += "0,0,0,10\n";
    s += riga(piani, "300");
    s += "3,0.35,3,B\n";
  }
  return s;
}

void eseguiRipetuto(benchmark::State& state, const std::string& dati) {
  testsupport::CartellaProva cartella;
  engine::ImpostazioniCalcolo impostazioni;
  impostazioni.FileInp = (cartella / "maglia.inp").string();
  std::ofstream(impostazioni.FileInp, std::ios::binary) << dati;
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

void BM_CalcoloPlovet(benchmark::State& state) { eseguiRipetuto(state, magliaGenerata(50, 20, true)); }
BENCHMARK(BM_CalcoloPlovet)->Unit(benchmark::kMillisecond);

void BM_PlovetStatico(benchmark::State& state) { eseguiRipetuto(state, magliaGenerata(200, 30, false)); }
BENCHMARK(BM_PlovetStatico)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

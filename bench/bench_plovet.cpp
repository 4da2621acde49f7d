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
#include "support/DatiGenerati.h"
#include "support/PortaRegistrata.h"

namespace {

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

void BM_CalcoloPlovet(benchmark::State& state) { eseguiRipetuto(state, testsupport::magliaPlovet(50, 20, true)); }
BENCHMARK(BM_CalcoloPlovet)->Unit(benchmark::kMillisecond);

void BM_PlovetStatico(benchmark::State& state) { eseguiRipetuto(state, testsupport::magliaPlovet(200, 30, false)); }
BENCHMARK(BM_PlovetStatico)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

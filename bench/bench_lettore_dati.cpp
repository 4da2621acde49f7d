// The field reader on one line of 64 K, 1 M and 16 M number fields (about 8
// bytes each): reading is linear in the bytes read, so the time per byte
// stays within 2x across the three. And a whole DASKEL run of the example
// portal with a comment line of 64 MiB after its header, against the same run
// without it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/planeframe/CalcoloDaskel.h"
#include "engine/shell/Calcolo.h"
#include "engine/shell/LetturaDati.h"
#include "support/CartellaProva.h"
#include "support/PortaRegistrata.h"

namespace {

std::string rigaDiCampi(std::int64_t campi) {
  std::string riga;
  riga.reserve(static_cast<std::size_t>(campi) * 8);
  for (std::int64_t i = 0; i < campi; ++i) riga += i + 1 < campi ? "-1.5E3," : "-1.5E3\n";
  return riga;
}

void BM_LettoreDatiRigaLunga(benchmark::State& state) {
  const std::string riga = rigaDiCampi(state.range(0));
  for (auto _ : state) {
    std::istringstream in(riga);
    engine::LettoreDati dati(in);
    double somma = 0;
    for (std::int64_t i = 0; i < state.range(0); ++i) somma += dati.LeggiNumero();
    benchmark::DoNotOptimize(somma);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(riga.size()));
}
BENCHMARK(BM_LettoreDatiRigaLunga)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// The DASKEL example, with a comment line of `imbottitura` bytes after line 1.
void BM_CalcoloDaskelConCommentoLungo(benchmark::State& state) {
  std::ifstream esempio(std::filesystem::path(BRELVOX_SOURCE_DIR) / "examples" / "daskel" / "portale.inp",
                        std::ios::binary);
  std::ostringstream s;
  s << esempio.rdbuf();
  std::string dati = s.str();
  const std::size_t dopoIntestazione = dati.find('\n') + 1;
  dati.insert(dopoIntestazione, "'" + std::string(static_cast<std::size_t>(state.range(0)), 'x') + "\r\n");

  testsupport::CartellaProva cartella;
  engine::ImpostazioniCalcolo impostazioni;
  impostazioni.FileInp = (cartella / "portale.inp").string();
  std::ofstream(impostazioni.FileInp, std::ios::binary) << dati;
  engine::TabellaProgrammi programmi;
  programmi.GEN = engine::CalcoloDaskel;
  enginetest::PortaRegistrata porta;
  for (auto _ : state) {
    impostazioni.FileOut = (cartella / "portale.out").string();
    if (engine::EseguiCalcolo(impostazioni, porta, programmi) != engine::EsitoCalcolo::Completato) {
      state.SkipWithError("the run did not complete");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(dati.size()));
}
BENCHMARK(BM_CalcoloDaskelConCommentoLungo)->Arg(0)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

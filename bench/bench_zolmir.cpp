// A whole ZOLMIR run in-process on a generated space frame of 30 storeys: 8
// rectangular-mesh frames along X and 8 along Y, each of 6 spans (7 column
// lines), code 0: read, print the data, condense every frame, assemble on the
// rigid floors, keep the frames in the temporary files, one static case
// (storey forces) and one modal case of 12 modes combined by CQC with full
// per-mode results, the report written to a temporary folder. Target: under
// 2 s on one core.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Calcolo.h"
#include "engine/PortaRegistrata.h"
#include "spaceframe/CalcoloZolmir.h"
#include "support/CartellaProva.h"

namespace {

constexpr int kPiani = 30;
constexpr int kPilastri = 7;
constexpr int kTelaiPerDirezione = 8;

// `n` copies of `campo`, comma-separated, on one line.
std::string riga(int n, const std::string& campo) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i > 0 ? "," : "") + campo;
  return s + "\n";
}

// One frame of 6 spans of 6 m and kPiani storeys of 3.2 m, every beam and
// column present, traverse t on storey t.
std::string telaio() {
  std::string s = std::to_string(kPilastri) + "," + std::to_string(kPiani) + ",0\n";
  for (int j = 1; j <= kPilastri; ++j) s += std::to_string(j) + (j < kPilastri ? "," : "\n");
  s += riga(kPiani, "3.2");
  s += riga(kPilastri - 1, "6");
  for (int p = 0; p < kPiani; ++p) s += riga(kPilastri - 1, "2");
  for (int p = 0; p < kPiani; ++p) s += riga(kPilastri, "1");
  for (int t = 1; t <= kPiani; ++t) s += std::to_string(t) + (t < kPiani ? "," : "\n");
  return s;
}

std::string strutturaGenerata() {
  std::string s = "ZOLMIR,Struttura generata di " + std::to_string(kPiani) + " piani\n";
  s += std::to_string(2 * kTelaiPerDirezione) + "," + std::to_string(kPiani) + ",2\n";
  for (int i = 0; i < kTelaiPerDirezione; ++i) s += "R,0," + std::to_string(5 * i) + ",X\n";
  for (int i = 0; i < kTelaiPerDirezione; ++i) s += "R," + std::to_string(5 * i) + ",0,Y\n";
  s += "SISTINT\n3E4\nR,0.6,0.6\nR,0.3,0.6\n";
  const std::string blocco = telaio();
  for (int i = 0; i < 2 * kTelaiPerDirezione; ++i) s += blocco;
  // Static case: storey forces growing with height, off the centre.
  s += "1,0\n";
  for (int k = kPiani; k >= 1; --k) s += "18,17," + std::to_string(10 * k) + "," + std::to_string(4 * k) + ",50\n";
  // Modal case: 12 modes, 400 t per storey, EC8 1993 spectrum on soil B, CQC.
  s += "12,0\n";
  for (int k = kPiani; k >= 1; --k) s += "18,17,400,11\n";
  s += "X\n3,0.35,3,B\n";
  return s;
}

void BM_CalcoloZolmir(benchmark::State& state) {
  testsupport::CartellaProva cartella;
  std::filesystem::create_directories(cartella / "tem");
  engine::ImpostazioniCalcolo impostazioni;
  impostazioni.SovrCQC = true;
  impostazioni.FileInp = (cartella / "spaziale.inp").string();
  impostazioni.CartellaTemp = (cartella / "tem").string();
  std::ofstream(impostazioni.FileInp, std::ios::binary) << strutturaGenerata();
  engine::TabellaProgrammi programmi;
  programmi.SPA = spaceframe::EseguiCalcoloZolmir;
  enginetest::PortaRegistrata porta;
  for (auto _ : state) {
    impostazioni.FileOut = (cartella / "spaziale.out").string();
    if (engine::EseguiCalcolo(impostazioni, porta, programmi) != engine::EsitoCalcolo::Completato) {
      state.SkipWithError("the run did not complete");
      break;
    }
  }
}
BENCHMARK(BM_CalcoloZolmir)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Whole ZOLMIR runs in-process on generated space frames of rectangular-mesh
// frames (code 0, 6 spans: 7 column lines, storeys of 3.2 m), the report
// written to a temporary folder:
// - BM_CalcoloZolmir: 30 storeys, 8 frames along X and 8 along Y, one static
//   case (storey forces) and one modal case of 12 modes combined by CQC with
//   full per-mode results. Target: under 2 s on one core.
// - BM_ZolmirGriglia/statico and /modale: 120 storeys on a 7 x 7 column grid
//   (7 frames each way, 6 m apart), one static case, or one modal case of 10
//   modes by CQC. Targets: 0.3 s static, 1 s modal, on one core.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/shell/Calcolo.h"
#include "engine/spaceframe/CalcoloZolmir.h"
#include "support/CartellaProva.h"
#include "support/PortaRegistrata.h"

namespace {

constexpr int kPilastri = 7;

struct Struttura {
  int piani;
  int telaiPerDirezione;
  int passoTelai;  // m between parallel frames
  bool statico;    // a static case of storey forces
  int modi;        // a modal case of this many modes (0: none)
};

// `n` copies of `campo`, comma-separated, on one line.
std::string riga(int n, const std::string& campo) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i > 0 ? "," : "") + campo;
  return s + "\n";
}

// One frame of 6 spans of 6 m, every beam and column present, traverse t on
// storey t.
std::string telaio(int piani) {
  std::string s = std::to_string(kPilastri) + "," + std::to_string(piani) + ",0\n";
  for (int j = 1; j <= kPilastri; ++j) s += std::to_string(j) + (j < kPilastri ? "," : "\n");
  s += riga(piani, "3.2");
  s += riga(kPilastri - 1, "6");
  for (int p = 0; p < piani; ++p) s += riga(kPilastri - 1, "2");
  for (int p = 0; p < piani; ++p) s += riga(kPilastri, "1");
  for (int t = 1; t <= piani; ++t) s += std::to_string(t) + (t < piani ? "," : "\n");
  return s;
}

std::string strutturaGenerata(const Struttura& g) {
  const int n = g.piani;
  std::string s = "ZOLMIR,Struttura generata di " + std::to_string(n) + " piani\n";
  s += std::to_string(2 * g.telaiPerDirezione) + "," + std::to_string(n) + ",2\n";
  for (int i = 0; i < g.telaiPerDirezione; ++i) s += "R,0," + std::to_string(g.passoTelai * i) + ",X\n";
  for (int i = 0; i < g.telaiPerDirezione; ++i) s += "R," + std::to_string(g.passoTelai * i) + ",0,Y\n";
  s += "SISTINT\n3E4\nR,0.6,0.6\nR,0.3,0.6\n";
  const std::string blocco = telaio(n);
  for (int i = 0; i < 2 * g.telaiPerDirezione; ++i) s += blocco;
  // Static case: storey forces growing with height, off the centre.
  if (g.statico) {
    s += "1,0\n";
    for (int k = n; k >= 1; --k) s += "18,17," + std::to_string(10 * k) + "," + std::to_string(4 * k) + ",50\n";
  }
  // Modal case: 400 t per storey, EC8 1993 spectrum on soil B.
  if (g.modi > 0) {
    s += std::to_string(g.modi) + ",0\n";
    for (int k = n; k >= 1; --k) s += "18,17,400,11\n";
    s += "X\n3,0.35,3,B\n";
  }
  return s;
}

void eseguiRipetuto(benchmark::State& state, const Struttura& struttura) {
  testsupport::CartellaProva cartella;
  std::filesystem::create_directories(cartella / "tem");
  engine::ImpostazioniCalcolo impostazioni;
  impostazioni.SovrCQC = true;
  impostazioni.FileInp = (cartella / "spaziale.inp").string();
  impostazioni.CartellaTemp = (cartella / "tem").string();
  std::ofstream(impostazioni.FileInp, std::ios::binary) << strutturaGenerata(struttura);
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

void BM_CalcoloZolmir(benchmark::State& state) {
  eseguiRipetuto(state, {.piani = 30, .telaiPerDirezione = 8, .passoTelai = 5, .statico = true, .modi = 12});
}
BENCHMARK(BM_CalcoloZolmir)->Unit(benchmark::kMillisecond);

void BM_ZolmirGriglia(benchmark::State& state) {
  const bool modale = state.range(0) != 0;
  eseguiRipetuto(state, {.piani = 120, .telaiPerDirezione = kPilastri, .passoTelai = 6, .statico = !modale,
                         .modi = modale ? 10 : 0});
}
BENCHMARK(BM_ZolmirGriglia)->ArgName("modale")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

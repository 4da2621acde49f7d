// Whole ZOLMIR runs in-process on generated space frames of rectangular-mesh
// frames (code 0, 6 spans: 7 column lines, storeys of 3.2 m), the report
// written to a temporary folder:
// - BM_CalcoloZolmir: 30 storeys, 8 frames along X and 8 along Y, one static
//   case (storey forces) and one modal case of 12 modes combined by CQC with
//   full per-mode results. Target: under 2 s on one core.
// - BM_ZolmirGriglia/statico and /modale: 120 storeys on a 7 x 7 column grid
//   (7 frames each way, 6 m apart), one static case, or one modal case of 10
//   modes by CQC. Targets: 0.3 s static, 1 s modal, on one core.
// - BM_ZolmirNodiComuni/pilastri/piani/nc: a grid of pilastri x pilastri
//   columns (a frame along each column line of each direction, 5 m apart),
//   one static case, with "Deformabilità estensionale", without or with /NC
//   (every node two frames hold moving vertically once). Each run is a child
//   process: the time is its processor time, picco_MB its peak resident
//   memory. Target: /NC at most 10 times the processor time of the run
//   without it, and at most 4 times its peak memory. With OpenBLAS in one
//   thread the time is within it at every size; the memory only at 10 x 10:
//   at 20 x 20 x 30 the sparse factor alone (9.9 million entries, 79 MB
//   without CHOLMOD's padding) is over 4 times the 18 MB of the run without
//   /NC (docs/engine.md gives the figures). Run this one first: a child
//   counts the pages it shares with the process it was forked from.
// - BM_ZolmirNodiComuniAnnullato/ritardo_ms/piani: 20 x 20 columns with /NC,
//   its user asking the run to stop ritardo_ms after the storeys' system
//   starts (its ordering, factorization and storeys' condensation, the
//   run's longest steps without a check of their own): the time from the
//   request to the run's end, peggiore_ms the longest of the iterations.
//   Target: well under a second at 15 storeys.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/shell/Calcolo.h"
#include "engine/spaceframe/CalcoloZolmir.h"
#include "support/CartellaProva.h"
#include "support/DatiGenerati.h"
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

// One frame of `pilastri` column lines numbered from `primo` by `passo`,
// spans of `luce` m, every beam and column present, traverse t on storey t.
std::string telaio(int piani, int pilastri = kPilastri, int primo = 1, int passo = 1, const std::string& luce = "6") {
  std::string s = std::to_string(pilastri) + "," + std::to_string(piani) + ",0\n";
  for (int j = 0; j < pilastri; ++j) s += std::to_string(primo + j * passo) + (j + 1 < pilastri ? "," : "\n");
  s += riga(piani, "3.2");
  s += riga(pilastri - 1, luce);
  for (int p = 0; p < piani; ++p) s += riga(pilastri - 1, "2");
  for (int p = 0; p < piani; ++p) s += riga(pilastri, "1");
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

struct Cartella {
  testsupport::CartellaProva cartella;
  engine::ImpostazioniCalcolo impostazioni;

  explicit Cartella(const std::string& dati) {
    std::filesystem::create_directories(cartella / "tem");
    impostazioni.SovrCQC = true;
    impostazioni.FileInp = (cartella / "spaziale.inp").string();
    impostazioni.FileOut = (cartella / "spaziale.out").string();
    impostazioni.CartellaTemp = (cartella / "tem").string();
    std::ofstream(impostazioni.FileInp, std::ios::binary) << dati;
  }
  bool esegui() {
    engine::TabellaProgrammi programmi;
    programmi.SPA = spaceframe::EseguiCalcoloZolmir;
    enginetest::PortaRegistrata porta;
    return engine::EseguiCalcolo(impostazioni, porta, programmi) == engine::EsitoCalcolo::Completato;
  }
};

void eseguiRipetuto(benchmark::State& state, const Struttura& struttura) {
  Cartella c(strutturaGenerata(struttura));
  for (auto _ : state) {
    if (!c.esegui()) {
      state.SkipWithError("the run did not complete");
      break;
    }
  }
}

void BM_ZolmirNodiComuni(benchmark::State& state) {
  Cartella c(testsupport::grigliaZolmir(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  c.impostazioni.DefEst = true;
  c.impostazioni.NodiComuni = state.range(2) != 0;
  double picco = 0;
  for (auto _ : state) {
    // A child of its own: its processor time and its peak memory alone.
    const pid_t figlio = fork();
    if (figlio == 0) _exit(c.esegui() ? 0 : 1);
    int stato = 0;
    rusage uso{};
    const pid_t atteso = figlio < 0 ? figlio : wait4(figlio, &stato, 0, &uso);
    if (figlio < 0 || atteso != figlio || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0) {
      state.SkipWithError("the run did not complete");
      break;
    }
    const auto secondi = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
    state.SetIterationTime(secondi(uso.ru_utime) + secondi(uso.ru_stime));
    picco = std::max(picco, uso.ru_maxrss / 1024.0);
  }
  state.counters["picco_MB"] = picco;
}
BENCHMARK(BM_ZolmirNodiComuni)
    ->ArgNames({"pilastri", "piani", "nc"})
    ->ArgsProduct({{10}, {15}, {0, 1}})
    ->ArgsProduct({{20}, {15, 30}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A port whose user asks the run to stop `ritardo` after the storeys' system
// starts (with shared nodes: the sparse system ordered, factored, the
// storeys condensed from it).
class PortaAnnullata : public enginetest::PortaRegistrata {
 public:
  explicit PortaAnnullata(std::chrono::milliseconds ritardo) : ritardo_(ritardo) {}
  ~PortaAnnullata() override {
    if (richiedente_.joinable()) richiedente_.join();
  }
  const std::atomic<bool>* richiestaAnnullamento() override { return &richiesta_; }
  void NotificaFase(engine::FaseCalcolo fase, int /*passo*/, int /*totale*/) override {
    if (fase != engine::FaseCalcolo::SistemaImpalcati || richiedente_.joinable()) return;
    richiedente_ = std::thread([this] {
      std::this_thread::sleep_for(ritardo_);
      istante_ = std::chrono::steady_clock::now();
      richiesta_ = true;
    });
  }
  // When the stop was asked for (none: the run never reached the system).
  std::optional<std::chrono::steady_clock::time_point> richiesta() {
    if (!richiedente_.joinable()) return std::nullopt;
    richiedente_.join();
    return istante_;
  }

 private:
  std::chrono::milliseconds ritardo_;
  std::atomic<bool> richiesta_{false};
  std::chrono::steady_clock::time_point istante_;
  std::thread richiedente_;
};

void BM_ZolmirNodiComuniAnnullato(benchmark::State& state) {
  Cartella c(testsupport::grigliaZolmir(20, static_cast<int>(state.range(1))));
  c.impostazioni.DefEst = true;
  c.impostazioni.NodiComuni = true;
  double peggiore = 0;
  for (auto _ : state) {
    engine::TabellaProgrammi programmi;
    programmi.SPA = spaceframe::EseguiCalcoloZolmir;
    PortaAnnullata porta{std::chrono::milliseconds(state.range(0))};
    const engine::EsitoCalcolo esito = engine::EseguiCalcolo(c.impostazioni, porta, programmi);
    const auto fine = std::chrono::steady_clock::now();
    const auto richiesta = porta.richiesta();
    if (esito != engine::EsitoCalcolo::Annullato || !richiesta || *richiesta > fine) {
      state.SkipWithError("the run was not stopped");
      break;
    }
    const double secondi = std::chrono::duration<double>(fine - *richiesta).count();
    state.SetIterationTime(secondi);
    peggiore = std::max(peggiore, secondi * 1000);
  }
  state.counters["peggiore_ms"] = peggiore;
}
// Delays from the storeys' system's start that fall in its ordering, its
// factorization (the longest step) and the storeys' condensation, on 20 x 20
// columns of 15 and of 30 storeys.
BENCHMARK(BM_ZolmirNodiComuniAnnullato)
    ->ArgNames({"ritardo_ms", "piani"})
    ->ArgsProduct({{0, 50, 100, 150, 200, 300}, {15}})
    ->ArgsProduct({{0, 200, 400, 600, 800, 1000}, {30}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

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

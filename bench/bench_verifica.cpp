// The steps of "Verifica e risultati" (F6) on jobs of 15 storeys from the
// wizard, at 10, 100, 1,000 and 10,000 columns per storey (grids of 2 x 5,
// 10 x 10, 25 x 40 and 100 x 100), every storey with its area, centre and
// weight:
//   BM_Lettura: the job read in one transaction (job::Snapshot::read);
//   BM_Composizione: the frames the input holds, composed once for F6;
//   BM_PreVerifica: the engine window's pre-check of the job as read and composed;
//   BM_Autoverifica: the frames' check against the job (verificaComposizione);
//   BM_Scrittura: the lines of the engine input, the check included;
//   BM_Fermata: the stop the engine would make with inextensible columns;
//   BM_F6: the read, then the composition, the pre-check, the input and the
//   stop check as F6 makes them; its counters: "passi/lettura", what these
//   take against the read of the same iterations, and "passi_ms", what they
//   take in an iteration. Targets: "passi/lettura" at most 0,5 at 10,000
//   columns per storey; "passi_ms" at most 10,5 times longer there than at
//   1,000 columns per storey.
// The suite's brief pass runs the smallest job alone; the job of 10,000
// columns per storey takes about half a minute to make.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "app/frames/ComposizioneTelai.h"
#include "app/frames/ControlloDati.h"
#include "app/frames/InputTelai.h"
#include "app/job/Snapshot.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

// The grid of columns of a storey, nX x nY.
std::pair<int, int> griglia(std::int64_t pilastri) {
  switch (pilastri) {
    case 10: return {2, 5};
    case 100: return {10, 10};
    case 1000: return {25, 40};
    default: return {100, 100};
  }
}

struct Lavoro {
  explicit Lavoro(std::int64_t pilastri) {
    const auto [nX, nY] = griglia(pilastri);
    job = testsupport::JobBuilder(tdb.db()).storeys(15).grid(nX, nY).build();
    tdb.db().exec("UPDATE Cantiere SET ModuloElast = 30000 WHERE NumCantiere = ?1", {job});
    tdb.db().exec("UPDATE Piano SET Area = 1000, Xm = 60, Ym = 60, WiPiano = 10000 WHERE NumCantiere = ?1", {job});
  }
  job::Snapshot leggi() { return job::Snapshot::read(tdb.db(), job); }

  testsupport::TempDatabase tdb;
  std::int64_t job = 0;
};

// Made once per size.
std::map<std::int64_t, std::unique_ptr<Lavoro>> lavori;

Lavoro& lavoro(benchmark::State& state) {
  std::unique_ptr<Lavoro>& l = lavori[state.range(0)];
  if (!l) l = std::make_unique<Lavoro>(state.range(0));
  return *l;
}

struct SenzaAvanzamento : frames::Avanzamento {
  void inizia(int) override {}
  void passo() override {}
  void chiudi() override {}
};

// The pre-check as the engine window makes it of the job as read and composed.
std::size_t preVerifica(const frames::TelaiComposti& telai) {
  const job::Snapshot& dati = telai.dati();
  return frames::coefficientiMancanti(dati.coefficienti.value()).size() +
         frames::datiPianiMancanti(dati.piani, true).size() + frames::instabilita(telai).size() +
         frames::pilastriFuoriLinea(telai).size();
}

frames::InputTelai scrittura(const frames::TelaiComposti& telai) {
  SenzaAvanzamento avanzamento;
  return frames::componiInputTelai(telai, avanzamento);
}

void contaMembri(benchmark::State& state, const job::Snapshot& dati) {
  state.counters["pilastri"] = double(dati.pilastri.size());
  state.counters["travi"] = double(dati.travi.size());
}

void BM_Lettura(benchmark::State& state) {
  Lavoro& l = lavoro(state);
  for (auto _ : state) {
    const job::Snapshot dati = l.leggi();
    benchmark::DoNotOptimize(dati.pilastri.data());
  }
  contaMembri(state, l.leggi());
}

void BM_Composizione(benchmark::State& state) {
  const job::Snapshot dati = lavoro(state).leggi();
  for (auto _ : state) {
    const frames::TelaiComposti telai(dati);
    benchmark::DoNotOptimize(telai.telai().size());
  }
}

void BM_PreVerifica(benchmark::State& state) {
  const job::Snapshot dati = lavoro(state).leggi();
  const frames::TelaiComposti telai(dati);
  for (auto _ : state) benchmark::DoNotOptimize(preVerifica(telai));
  if (preVerifica(telai) != 0) state.SkipWithError("the pre-check lists something");
}

void BM_Autoverifica(benchmark::State& state) {
  const job::Snapshot dati = lavoro(state).leggi();
  const frames::TelaiComposti telai(dati);
  for (auto _ : state) frames::verificaComposizione(telai.cantiere(), telai.telai());
}

void BM_Scrittura(benchmark::State& state) {
  const job::Snapshot dati = lavoro(state).leggi();
  const frames::TelaiComposti telai(dati);
  for (auto _ : state) benchmark::DoNotOptimize(scrittura(telai).righe.size());
}

void BM_Fermata(benchmark::State& state) {
  const job::Snapshot dati = lavoro(state).leggi();
  const frames::TelaiComposti telai(dati);
  for (auto _ : state) benchmark::DoNotOptimize(frames::fermataInestensibile(telai).has_value());
  // A stop found early would time a part of the frames only.
  if (frames::fermataInestensibile(telai)) state.SkipWithError("the stop check stops");
}

void BM_F6(benchmark::State& state) {
  Lavoro& l = lavoro(state);
  using Orologio = std::chrono::steady_clock;
  Orologio::duration lettura{};
  Orologio::duration passi{};
  for (auto _ : state) {
    const auto inizio = Orologio::now();
    const job::Snapshot dati = l.leggi();
    const auto letto = Orologio::now();
    const frames::TelaiComposti telai(dati);
    benchmark::DoNotOptimize(preVerifica(telai));
    benchmark::DoNotOptimize(scrittura(telai).righe.size());
    benchmark::DoNotOptimize(frames::fermataInestensibile(telai).has_value());
    passi += Orologio::now() - letto;
    lettura += letto - inizio;
  }
  state.counters["passi/lettura"] = double(passi.count()) / double(lettura.count());
  state.counters["passi_ms"] = std::chrono::duration<double, std::milli>(passi).count() / double(state.iterations());
}

void dimensioni(benchmark::internal::Benchmark* b) {
  for (std::int64_t pilastri : {10, 100, 1000, 10000}) b->Arg(pilastri);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Lettura)->Apply(dimensioni);
BENCHMARK(BM_Composizione)->Apply(dimensioni);
BENCHMARK(BM_PreVerifica)->Apply(dimensioni);
BENCHMARK(BM_Autoverifica)->Apply(dimensioni);
BENCHMARK(BM_Scrittura)->Apply(dimensioni);
BENCHMARK(BM_Fermata)->Apply(dimensioni);
BENCHMARK(BM_F6)->Apply(dimensioni);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  lavori.clear();
  benchmark::Shutdown();
  return 0;
}

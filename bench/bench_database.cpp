// Opening Dati.db with 1,000 jobs (10 for a brief pass) of 15 storeys each (a 4 x 4 column grid:
// 240 columns, 360 beams and spans a job). Every open checks the schema; the
// integrity check (quick_check, a walk of every page) runs only when the file
// has no verified stamp naming its bytes. BM_AperturaDatabase is the everyday
// open of a file this program closed (target: under 100 ms);
// BM_AperturaDatabaseSenzaTimbro the first one, with the full check.
// BM_ChiusuraDatabase is the close at the end of a session (target: under
// 1 s), which runs the same check on the file as it then is before stamping it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/db/Database.h"
#include "app/db/VerifiedStamp.h"
#include "support/CartellaProva.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

std::filesystem::path databaseOfJobs(const testsupport::CartellaProva& cartella, benchmark::State& state) {
  const std::filesystem::path file = cartella.percorso() / "Dati.db";
  auto db = db::Database::open(file);
  for (int i = 1; i <= state.range(0); ++i)
    testsupport::JobBuilder(*db).name("Cantiere " + std::to_string(i)).storeys(15).grid(4, 4).build();
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1E6;
  return file;
}

void apriTimbrato(benchmark::State& state, bool senzaTimbro) {
  testsupport::CartellaProva cartella;
  const std::filesystem::path file = databaseOfJobs(cartella, state);
  for (auto _ : state) {
    if (senzaTimbro) {
      state.PauseTiming();
      std::filesystem::remove(db::verifiedStampPath(file));
      state.ResumeTiming();
    }
    auto db = db::Database::open(file);
    benchmark::DoNotOptimize(db.get());
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}

void BM_AperturaDatabase(benchmark::State& state) { apriTimbrato(state, false); }
BENCHMARK(BM_AperturaDatabase)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_AperturaDatabaseSenzaTimbro(benchmark::State& state) { apriTimbrato(state, true); }
BENCHMARK(BM_AperturaDatabaseSenzaTimbro)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ChiusuraDatabase(benchmark::State& state) {
  testsupport::CartellaProva cartella;
  const std::filesystem::path file = databaseOfJobs(cartella, state);
  for (auto _ : state) {
    state.PauseTiming();
    auto db = db::Database::open(file);
    state.ResumeTiming();
    db.reset();
  }
}
BENCHMARK(BM_ChiusuraDatabase)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

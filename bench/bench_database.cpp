// Opening Dati.db with 1,000 jobs of 15 storeys each (a 4 x 4 column grid:
// 240 columns, 360 beams and spans a job): the integrity check (quick_check)
// and the schema check run on every open. Target: under 100 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "db/Database.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

void BM_AperturaDatabase(benchmark::State& state) {
  testsupport::TempDataFolder cartella;
  const std::filesystem::path file = cartella.path() / "Dati.db";
  {
    auto db = db::Database::open(file);
    for (int i = 1; i <= state.range(0); ++i)
      testsupport::JobBuilder(*db).name("Cantiere " + std::to_string(i)).storeys(15).grid(4, 4).build();
  }
  for (auto _ : state) benchmark::DoNotOptimize(db::Database::open(file));
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1E6;
}
BENCHMARK(BM_AperturaDatabase)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

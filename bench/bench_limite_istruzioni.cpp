// What the time limit of a statement costs: a whole large job (10 storeys of
// 20 x 10 columns: 2,000 columns, 3,700 beams and spans) read as the engine
// input's writers read it (job::Snapshot) and saved again as the wizard saves
// a new one, on the same file, with the limit as the program has it
// (BM_LetturaEScritturaCantiere) and with no progress handler at all
// (BM_LetturaEScritturaCantiereSenzaLimite). Target: the first within 2 % of
// the second; compare the medians of --benchmark_repetitions=5 (with
// --benchmark_enable_random_interleaving, so that a drift of the machine
// falls on both alike).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/job/Snapshot.h"
#include "app/job/Writes.h"
#include "app/wizard/DatiStrutt.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

constexpr int kPiani = 10, kFiliX = 20, kFiliY = 10;

// The file with the job, and its tables ready to be saved again.
struct Archivio {
  Archivio() {
    testsupport::JobBuilder builder(tdb.db());
    builder.storeys(kPiani).grid(kFiliX, kFiliY);
    job = builder.build();
    struttura = builder.structure();
  }
  testsupport::TempDatabase tdb;
  std::int64_t job = 0;
  wizard::StrutturaGenerata struttura;
};

Archivio& archivio() {
  static Archivio a;
  return a;
}

void letturaEScrittura(benchmark::State& state, bool conLimite) {
  Archivio& a = archivio();
  db::Database& db = a.tdb.db();
  db.timeStatements(conLimite);
  std::size_t travi = 0;
  for (auto _ : state) {
    const job::Snapshot letto = job::Snapshot::read(db, a.job);
    travi = letto.travi.size();
    const db::Result<std::int64_t> salvato = wizard::DatiStrutt::salva(db, "Copia", a.struttura, kFiliX, kFiliY);
    state.PauseTiming();
    if (!salvato.isOk()) {
      state.SkipWithError("the save failed");
      break;
    }
    job::deleteJob(db, salvato.value);  // the file stays as large for the next pass
    state.ResumeTiming();
  }
  db.timeStatements(true);
  if (travi == 0) state.SkipWithError("the job was not read");
  state.counters["travi"] = double(travi);
}

void BM_LetturaEScritturaCantiere(benchmark::State& state) { letturaEScrittura(state, true); }
BENCHMARK(BM_LetturaEScritturaCantiere)->Unit(benchmark::kMillisecond);

void BM_LetturaEScritturaCantiereSenzaLimite(benchmark::State& state) { letturaEScrittura(state, false); }
BENCHMARK(BM_LetturaEScritturaCantiereSenzaLimite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The new-structure wizard on its largest usual job: 15 storeys on a 20 x 20
// grid (6,000 columns, 11,400 beams, 11,400 spans), driven through its
// buttons offscreen: the floors, the column grid and its lines, the page-2
// tables generated and filled, then the save into a fresh database file.
// Target: generation and save under 1 s.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <cstdlib>
#include <optional>

#include "app/application/Collegamento.h"
#include "app/context/AppContext.h"
#include "app/ui/FlexGrid.h"
#include "app/wizard/NewStrutt.h"
#include "WindowBench.h"
#include "support/db/TempDatabase.h"

namespace {

// Names the job; any other message ends the run.
class NamingDialogs : public bench::NoDialogs {
 protected:
  std::optional<QString> input(const QString&, const QString&, const QString&, std::optional<QPoint>,
                               int) override {
    return QStringLiteral("Benchmark");
  }
};

void choose(wizard::NewStrutt& w, const char* list, int value) {
  w.findChild<QListWidget*>(QString::fromLatin1(list))->setCurrentRow(value - 1);
}

void BM_CreaESalvaStruttura(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    testsupport::TempDatabase tdb;
    NamingDialogs dialogs;
    context::AppContext context(tdb.db(), dialogs, tdb.paths());
    application::collegaFinestre(context);
    wizard::NewStrutt& w = context.windows().get<wizard::NewStrutt>();
    w.open();  // as the job list opens it: the section lists read, the window shown
    state.ResumeTiming();

    choose(w, "List1", 15);
    w.creaPiani();
    w.passaAStrutturaEdificio();
    choose(w, "List2", 20);
    choose(w, "List3", 20);
    w.creaPilastri();
    w.creaFiliPilastri();
    w.creaStruttura();
    benchmark::DoNotOptimize(w.grid(7).rows());
    w.salvaStruttura();

    state.PauseTiming();
    if (tdb.db().queryValue("SELECT count(*) FROM Trave") != db::Value{std::int64_t{11400}}) std::abort();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreaESalvaStruttura)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWindowBenchmarks(argc, argv, [] {});
}

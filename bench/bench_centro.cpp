// The structure window on a big job, shown offscreen as the user has it: 15
// storeys on a grid of n x n columns (the argument; 33: 16,335 columns,
// 31,680 beams, 66 frames), opened from the job list.
//   BM_Pianta2D: "Disegna 2D Piano" chosen on storey 1 after the 3D building
//   view, until the window has painted the plan. Target: under 100 ms.
//   BM_VerificaRisultati: F6 while the 3D building view is shown: the plan
//   drawn again, the pre-check and the engine input written, until the
//   windows have painted. Target: under 1 s.
// Both should grow with the job's members only (n = 20 against n = 33).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <map>
#include <memory>

#include "app/application/Collegamento.h"
#include "app/application/GestCantiere.h"
#include "app/context/AppContext.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/structure/Centro.h"
#include "app/ui/Drawing.h"
#include "WindowBench.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

// A job with everything the analysis needs, open in the structure window.
struct Lavoro {
  explicit Lavoro(int n) {
    job = testsupport::JobBuilder(tdb.db()).storeys(15).grid(n, n).build();
    tdb.db().exec("UPDATE Cantiere SET ModuloElast = 30000 WHERE NumCantiere = ?1", {job});
    tdb.db().exec("UPDATE Piano SET Area = 1000, Xm = 60, Ym = 60, WiPiano = 10000 WHERE NumCantiere = ?1", {job});
    application::collegaFinestre(context);
    context.setProgramFolder(tdb.folder());
    context.setArgomenti({});
    application::GestCantiere& lista = context.windows().get<application::GestCantiere>();
    lista.aggiornaArchivio();
    if (!lista.archive().gotoKey(job)) std::abort();
    lista.apriCantiere();
    QApplication::processEvents();
  }
  structure::Centro& centro() { return context.windows().get<structure::Centro>(); }

  testsupport::TempDatabase tdb;
  bench::NoDialogs dialogs;
  context::AppContext context{tdb.db(), dialogs, tdb.paths()};
  std::int64_t job = 0;
};

// Built once per size; closed before the application ends.
std::map<int, std::unique_ptr<Lavoro>> lavori;

Lavoro& lavoro(int n) {
  std::unique_ptr<Lavoro>& l = lavori[n];
  if (!l) l = std::make_unique<Lavoro>(n);
  return *l;
}

// The 3D building view, shown and painted.
void vistaStruttura3D(structure::Centro& centro) {
  centro.selectView(2);
  QApplication::processEvents();
}

void BM_Pianta2D(benchmark::State& state) {
  structure::Centro& centro = lavoro(int(state.range(0))).centro();
  centro.scegliRigaPiano(0);
  for (auto _ : state) {
    state.PauseTiming();
    vistaStruttura3D(centro);
    state.ResumeTiming();

    centro.selectView(0);
    QApplication::processEvents();
  }
  state.counters["primitives"] = double(centro.areaDisegno().drawing().current().size());
}
BENCHMARK(BM_Pianta2D)->Arg(20)->Arg(33)->Unit(benchmark::kMillisecond);

void BM_VerificaRisultati(benchmark::State& state) {
  Lavoro& l = lavoro(int(state.range(0)));
  structure::Centro& centro = l.centro();
  centro.scegliRigaPiano(0);
  for (auto _ : state) {
    state.PauseTiming();
    l.context.windows().unload<enginewindow::FormQuenzar>();
    vistaStruttura3D(centro);
    state.ResumeTiming();

    centro.comandi().apriVerificaRisultati();
    QApplication::processEvents();
  }
  const auto& quenzar = l.context.windows().get<enginewindow::FormQuenzar>();
  if (!quenzar.findChild<QWidget*>(QStringLiteral("PannelloOpzioni"))->isVisible()) {
    state.SkipWithError("the input was not written");
  }
}
BENCHMARK(BM_VerificaRisultati)->Arg(20)->Arg(33)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWindowBenchmarks(argc, argv, [] { lavori.clear(); });
}

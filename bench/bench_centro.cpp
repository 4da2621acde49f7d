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
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "app/application/Collegamento.h"
#include "app/application/GestCantiere.h"
#include "app/context/AppContext.h"
#include "app/enginewindow/FormQuenzar.h"
#include "app/structure/Centro.h"
#include "app/ui/Dialogs.h"
#include "app/ui/Drawing.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

// No message is expected on a complete job.
class NoDialogs : public ui::Dialogs {
 protected:
  bool message(ui::PromptKind, const QString& text, const QString&, ui::Icon) override { fail(text); }
  std::optional<QString> input(const QString& prompt, const QString&, const QString&, std::optional<QPoint>,
                               int) override {
    fail(prompt);
  }
  void view(const QString& title, const QString&) override { fail(title); }

 private:
  [[noreturn]] static void fail(const QString& text) {
    std::fprintf(stderr, "bench_centro: unexpected message %s\n", text.toStdString().c_str());
    std::abort();
  }
};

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
  NoDialogs dialogs;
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
  centro.selectFloor(0);
  for (auto _ : state) {
    state.PauseTiming();
    vistaStruttura3D(centro);
    state.ResumeTiming();

    centro.selectView(0);
    QApplication::processEvents();
  }
  state.counters["primitives"] = double(centro.drawing().current().size());
}
BENCHMARK(BM_Pianta2D)->Arg(20)->Arg(33)->Unit(benchmark::kMillisecond);

void BM_VerificaRisultati(benchmark::State& state) {
  Lavoro& l = lavoro(int(state.range(0)));
  structure::Centro& centro = l.centro();
  centro.selectFloor(0);
  for (auto _ : state) {
    state.PauseTiming();
    l.context.windows().unload<enginewindow::FormQuenzar>();
    vistaStruttura3D(centro);
    state.ResumeTiming();

    centro.apriVerificaRisultati();
    QApplication::processEvents();
  }
  if (!l.context.windows().get<enginewindow::FormQuenzar>().pannelloOpzioni()->isVisible()) {
    state.SkipWithError("the input was not written");
  }
}
BENCHMARK(BM_VerificaRisultati)->Arg(20)->Arg(33)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  lavori.clear();
  benchmark::Shutdown();
  return 0;
}

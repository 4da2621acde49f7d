// Opening one job from the job list, as the user does (the structure window on
// its first storey, the floor, column and beam editors bound to it), in a file
// holding that job alone (1) and in one holding 999 more like it (1000): 5
// storeys of 10 x 10 columns each (500 columns, 900 beams a job). An opening
// reads only the open job's rows, so both cases should take the same time and
// memory (target: within 2x of each other). The counter MiB is the growth of
// the process's peak resident memory during the opening (Linux's peak reset).
//   BM_CambioPiano: on the job opened, the next storey chosen in the structure
//   window's list (1 to 5 and round), until the windows have painted: the
//   plan and the storey's rows in the floor, column and beam editors.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/application/Collegamento.h"
#include "app/application/GestCantiere.h"
#include "app/context/AppContext.h"
#include "app/editors/FrmPiano.h"
#include "app/editors/FrmPil.h"
#include "app/editors/frmTrave.h"
#include "app/structure/Centro.h"
#include "WindowBench.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

// A field of /proc/self/status in KiB ("VmHWM:", "VmRSS:"); 0 when unknown.
double statusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + field.size(), nullptr);
  }
  return 0;
}

// The peak resident memory starts again from the memory resident now.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Another job with the rows of `job`, in one transaction per copy.
void copyJob(db::Database& db, std::int64_t job, int copy) {
  db::Transaction transaction = db.begin();
  db.exec("INSERT INTO Cantiere (Nome, Scala, ModuloElast) SELECT 'Altro ' || ?2, Scala, ModuloElast FROM Cantiere "
          "WHERE NumCantiere = ?1",
          {job, std::int64_t(copy)});
  const db::Value other = db.queryValue("SELECT last_insert_rowid()");
  db.exec("INSERT INTO Piano SELECT ?2, NumPiano, Alt, WiPiano, Area, Xm, Ym, FxSchemaCaricoCond1, "
          "FySchemaCaricoCond1, MzSchemaCaricoCond1, FxSchemaCaricoCond2, FySchemaCaricoCond2, MzSchemaCaricoCond2 "
          "FROM Piano WHERE NumCantiere = ?1",
          {job, other});
  db.exec("INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro, BarX, BarY, Sezione, Base, Alt, Presente, "
          "InterPiano, PesoSpec, H1, H2, TopX, TopY) SELECT ?2, Piano, NumPilastro, BarX, BarY, Sezione, Base, Alt, "
          "Presente, InterPiano, PesoSpec, H1, H2, TopX, TopY FROM Pilastro WHERE NumCantiere = ?1",
          {job, other});
  db.exec("INSERT INTO Trave (NumCantiere, Piano, Trave, Sezione, Base, Alt, Presente, NumPil1, NumPil2, CaricoVert, "
          "PesoSpec, H1, H2, AssRif, Dir, TelaioN, BarX1, BarY1, BarX2, BarY2, AltPil1, AltPil2) SELECT ?2, Piano, "
          "Trave, Sezione, Base, Alt, Presente, NumPil1, NumPil2, CaricoVert, PesoSpec, H1, H2, AssRif, Dir, TelaioN, "
          "BarX1, BarY1, BarX2, BarY2, AltPil1, AltPil2 FROM Trave WHERE NumCantiere = ?1",
          {job, other});
  db.exec("INSERT INTO Telaio (NumCantiere, NumTelaio, Tipo, Direzione, NumCampate) SELECT ?2, NumTelaio, Tipo, "
          "Direzione, NumCampate FROM Telaio WHERE NumCantiere = ?1",
          {job, other});
  db.exec("INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Trave, Pil1, Pil2) SELECT ?2, "
          "NumTelaio, NumPiano, Direzione, Trave, Pil1, Pil2 FROM Campata_Telaio WHERE NumCantiere = ?1",
          {job, other});
  transaction.commit();
}

// A file of `jobs` jobs and the application on it, the job list loaded.
struct Archivio {
  explicit Archivio(int jobs) {
    job = testsupport::JobBuilder(tdb.db()).name("Cantiere aperto").storeys(5).grid(10, 10).build();
    for (int copy = 1; copy < jobs; ++copy) copyJob(tdb.db(), job, copy);
    application::collegaFinestre(context);
    context.setProgramFolder(tdb.folder());
    context.setArgomenti({});
    context.windows().get<application::GestCantiere>().aggiornaArchivio();
  }

  // The opening as the user starts it, until the windows have painted.
  void apri() {
    application::GestCantiere& lista = context.windows().get<application::GestCantiere>();
    if (!lista.archive().gotoKey(job)) std::abort();
    lista.apriCantiere();
    QApplication::processEvents();
  }
  // What an opening loads, unloaded again: the next opening starts as the first.
  void chiudi() {
    context.windows().unload<structure::Centro>();
    context.windows().unload<editors::FrmPiano>();
    context.windows().unload<editors::FrmPil>();
    context.windows().unload<editors::frmTrave>();
    QApplication::processEvents();
  }

  testsupport::TempDatabase tdb;
  bench::NoDialogs dialogs;
  context::AppContext context{tdb.db(), dialogs, tdb.paths()};
  std::int64_t job = 0;
};

// Built once per size; closed before the application ends.
std::map<int, std::unique_ptr<Archivio>> archivi;

void BM_AperturaCantiere(benchmark::State& state) {
  std::unique_ptr<Archivio>& a = archivi[int(state.range(0))];
  if (!a) a = std::make_unique<Archivio>(int(state.range(0)));
  double picco = 0;
  for (auto _ : state) {
    state.PauseTiming();
    a->chiudi();
    const double residente = statusKiB("VmRSS:");
    resetPeak();
    state.ResumeTiming();

    a->apri();

    state.PauseTiming();
    picco = std::max(picco, statusKiB("VmHWM:") - residente);
    state.ResumeTiming();
  }
  if (!a->context.openJob() || a->context.openJob()->id != a->job) state.SkipWithError("the job was not opened");
  state.counters["MiB"] = picco / 1024;
}
BENCHMARK(BM_AperturaCantiere)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CambioPiano(benchmark::State& state) {
  std::unique_ptr<Archivio>& a = archivi[1];
  if (!a) a = std::make_unique<Archivio>(1);
  a->apri();
  structure::Centro& centro = a->context.windows().get<structure::Centro>();
  int riga = 0;
  for (auto _ : state) {
    riga = (riga + 1) % 5;
    centro.scegliRigaPiano(riga);
    QApplication::processEvents();
  }
  if (centro.pianoSelezionato() != riga + 1) state.SkipWithError("the storey was not chosen");
}
BENCHMARK(BM_CambioPiano)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWindowBenchmarks(argc, argv, [] { archivi.clear(); });
}

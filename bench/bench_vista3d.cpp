// The 3D building view of a large job: 15 storeys on a 20 x 20 column grid
// (6,000 columns, 11,400 beams, stored once in a database file). One run reads
// the job, records 208,800 segments, writes and commits the derived fields of
// every column and beam, then renders the picture into a 785 x 475 image.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "app/db/Database.h"
#include "app/structure/Vista3D.h"
#include "app/ui/Drawing.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

struct Lavoro {
  testsupport::TempDatabase tdb;
  std::int64_t job = testsupport::JobBuilder(tdb.db()).storeys(15).grid(20, 20).build();
};

Lavoro& lavoro() {
  static Lavoro l;
  return l;
}

void BM_Struttura3D(benchmark::State& state) {
  db::Database& db = lavoro().tdb.db();
  const std::int64_t job = lavoro().job;
  QImage image(785, 475, QImage::Format_RGB32);
  std::size_t segments = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Every derived field out of date, so that the run writes every row.
    db.exec("UPDATE Pilastro SET H1 = NULL, H2 = NULL");
    db.exec("UPDATE Trave SET BarX1 = NULL, BarY1 = NULL, BarX2 = NULL, BarY2 = NULL, AltPil1 = NULL, AltPil2 = NULL");
    ui::Drawing drawing;
    // Scale 200: 33 x 20 m.
    drawing.setWorld(0, 20, 33, -20);
    ui::Pen pen;
    state.ResumeTiming();

    if (!structure::disegnaStruttura3D(db, job, true, pen, drawing).isOk()) state.SkipWithError("write failed");
    QPainter painter(&image);
    drawing.render(painter, image.rect());
    painter.end();
    segments = drawing.current().size();
  }
  state.counters["segments"] = double(segments);
}
BENCHMARK(BM_Struttura3D)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  lavoro();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

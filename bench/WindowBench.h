#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "app/ui/Dialogs.h"

namespace bench {

// The dialogs of a benchmark of the windows: no message is expected, and one
// ends the run, named on stderr.
class NoDialogs : public ui::Dialogs {
 protected:
  bool message(ui::PromptKind, const QString& text, const QString&, ui::Icon) override { fail(text); }
  ui::Answer choose(const QString& text, const QString&, ui::Icon) override { fail(text); }
  std::optional<QString> input(const QString& prompt, const QString&, const QString&, std::optional<QPoint>,
                               int) override {
    fail(prompt);
  }
  void view(const QString& title, const QString&) override { fail(title); }

 private:
  [[noreturn]] static void fail(const QString& text) {
    std::fprintf(stderr, "unexpected message %s\n", text.toStdString().c_str());
    std::abort();
  }
};

// The main of a benchmark of the windows: the application offscreen (unless
// the environment names a platform), the benchmarks run, then `close` ends
// what they built while the application still stands.
inline int runWindowBenchmarks(int argc, char** argv, const std::function<void()>& close) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  close();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench

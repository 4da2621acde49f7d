#pragma once

#include <QString>
#include <filesystem>
#include <vector>

#include "app/ui/FileViewer.h"

namespace testsupport {

// A viewer that keeps the file of every start (empty: no file) and what it
// was to be told at the program's end. `mancante` nonzero: the program
// cannot be started, for that reason; `erroreAvvio` nonzero: it is there but
// fails to start, for that reason.
class VisoreRegistrato : public ui::FileViewer {
 public:
  QString program() const override { return QStringLiteral("visore"); }
  int unavailable() const override { return mancante; }
  int start(const std::filesystem::path& file, Fine fine) override {
    avvii.push_back(file);
    if (erroreAvvio == 0) fini.push_back(std::move(fine));
    return erroreAvvio;
  }
  // The last program started ends with the wait status `stato` and `messaggio` on its standard error.
  void termina(int stato, const QString& messaggio = {}) {
    Fine fine = std::move(fini.back());
    fini.pop_back();
    if (fine) fine(ui::FineVisore{stato, messaggio});
  }

  int mancante = 0;
  int erroreAvvio = 0;
  std::vector<std::filesystem::path> avvii;
  std::vector<Fine> fini;
};

}  // namespace testsupport

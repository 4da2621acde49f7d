#pragma once

#include <QString>
#include <filesystem>
#include <vector>

#include "app/ui/FileViewer.h"

namespace testsupport {

// A viewer that keeps the file of every start (empty: no file). `mancante`
// nonzero: the program cannot be started, for that reason; `erroreAvvio`
// nonzero: it is there but fails to start, for that reason.
class VisoreRegistrato : public ui::FileViewer {
 public:
  QString program() const override { return QStringLiteral("visore"); }
  int unavailable() const override { return mancante; }
  int start(const std::filesystem::path& file) override {
    avvii.push_back(file);
    return erroreAvvio;
  }

  int mancante = 0;
  int erroreAvvio = 0;
  std::vector<std::filesystem::path> avvii;
};

}  // namespace testsupport

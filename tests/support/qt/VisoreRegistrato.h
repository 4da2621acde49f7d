#pragma once

#include <QStringList>
#include <vector>

#include "app/ui/FileViewer.h"

namespace testsupport {

// A viewer that keeps the argument list of every start. `disponibile` false:
// the program is not there; `avvioRiesce` false: it is there but fails to start.
class VisoreRegistrato : public ui::FileViewer {
 public:
  bool available() const override { return disponibile; }
  bool start(const QStringList& arguments) override {
    avvii.push_back(arguments);
    return avvioRiesce;
  }

  bool disponibile = true;
  bool avvioRiesce = true;
  std::vector<QStringList> avvii;
};

}  // namespace testsupport

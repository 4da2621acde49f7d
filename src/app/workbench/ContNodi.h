#pragma once

#include <QMainWindow>
#include <array>
#include <cstdint>

#include "app/context/Views.h"
#include "app/ui/Windows.h"

class QLineEdit;
class QListWidget;

namespace context {
class AppContext;
}

namespace workbench {

// The numbering window: never shown. Its two boxes give the storeys and the
// column lines of a regular frame; calcolaNodiAste() lists its nodes and
// members (numeraNodiAste) in List1..List7 and names the counts in the caption.
class ContNodi : public QMainWindow, public ui::RegisteredWindow, public context::NumberingView {
  Q_OBJECT

 public:
  explicit ContNodi(context::AppContext& context);

  QLineEdit& text2() { return *text2_; }  // "Vertici  N°"
  // List1..List7 by their number.
  QListWidget& list(int n) { return *liste_[std::size_t(n - 1)]; }

  void calcolaNodiAste();
  void mostraNumerazione(std::int64_t piani, std::int64_t linee) override;

 protected:
  // Another job opened: dropped with the numbering of the other job's frame.
  JobBinding jobBinding() const override { return JobBinding::Unload; }

 private:
  QLineEdit* text1_;
  QLineEdit* text2_;
  std::array<QListWidget*, 7> liste_{};
};

}  // namespace workbench

#pragma once

#include <QListWidget>
#include <QStringList>
#include <cstdint>
#include <variant>
#include <vector>

#include "LegacyFixture.h"
#include "app/legacy/CentroLegacy.h"
#include "app/ui/Drawing.h"

namespace legacytest {

// The structure window's earlier drawing commands on an open job.
class DisegnoTest : public LegacyTest {
 protected:
  legacy::CentroLegacy& legacy() { return legacy::CentroLegacy::of(centro()); }
  ui::Drawing& drawing() { return centro().areaDisegno().drawing(); }

  // The job open with storey `piano` selected, the drawing empty.
  std::int64_t apriPiano(int storeys, int nX, int nY, int piano = 1) {
    const std::int64_t j = job("Disegno", storeys, nX, nY);
    apri(j);
    seleziona(piano);
    return j;
  }
  // Storey `piano` selected again (the editors reread their rows), the drawing emptied.
  void seleziona(int piano) {
    centro().scegliRigaPiano(piano - 1);
    drawing().empty();
  }

  static void riempi(QListWidget* list, const QStringList& items) {
    list->clear();
    list->addItems(items);
  }

  template <class P>
  static std::vector<P> primitive(const std::vector<ui::Drawing::Primitive>& drawn) {
    std::vector<P> out;
    for (const auto& p : drawn) {
      if (const auto* x = std::get_if<P>(&p)) out.push_back(*x);
    }
    return out;
  }
  std::vector<ui::Drawing::Line> linee() { return primitive<ui::Drawing::Line>(drawing().current()); }
  QStringList testi() {
    QStringList out;
    for (const auto& t : primitive<ui::Drawing::Text>(drawing().current())) out << t.text;
    return out;
  }
};

// A segment compared with tolerance 1e-9.
inline void expectLine(const ui::Drawing::Line& l, double x1, double y1, double x2, double y2) {
  EXPECT_NEAR(x1, l.p1.x(), 1e-9);
  EXPECT_NEAR(y1, l.p1.y(), 1e-9);
  EXPECT_NEAR(x2, l.p2.x(), 1e-9);
  EXPECT_NEAR(y2, l.p2.y(), 1e-9);
}

}  // namespace legacytest

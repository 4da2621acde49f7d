// The storey tables of the space-frame report.
#include "engine/spaceframe/StampeImpalcati.h"

#include <string>

#include <gtest/gtest.h>

#include "support/EsecuzioneDiProva.h"
#include "support/MatriciProva.h"

namespace {

using testsupport::vettore;

// Each vector holds storey 1 in entry 1 and storey 2 in entry 2, but the table prints from the top
// storey down, so storey 2's row (Ym -1.25, Fx 100) comes first.
TEST(StampeImpalcati, CarichiSpazialiNeiDueSistemi) {
  const auto Xm = vettore({2.5, 2.5});
  const auto Ym = vettore({3, -1.25});
  const auto Fx = vettore({50, 100});
  const auto Fy = vettore({-7.125, 0});
  const auto Mz = vettore({12.3456, -3});
  enginetest::EsecuzioneDiProva si("");
  // With true the headers read kN and kNm and every column has two decimals, so Mz 12.3456 prints
  // as 12.35. The 2 is the number of storeys printed.
  spaceframe::StampaCarichiSpaziali(si.run.report, true, 2, Xm, Ym, Fx, Fy, Mz);
  EXPECT_EQ(si.report(),
            "\n\nCARICHI AGENTI SULL'INSIEME SPAZIALE\n\n"
            "Impalcato   Xm (m)     Ym (m)     Fx (kN)    Fy (kN)    Mz (kNm)\n\n"
            "     2       2.50      -1.25      100.00       0.00       -3.00\n"
            "     1       2.50       3.00       50.00      -7.12       12.35\n");
  // Technical units: Fy keeps two decimals, Fx and Mz take three. Halves
  // round toward +infinity (-7.125 -> -7.12).
  enginetest::EsecuzioneDiProva st("");
  // With false the headers switch to t and tm, and the same 12.3456 prints as 12.346; the values
  // themselves are not converted.
  spaceframe::StampaCarichiSpaziali(st.run.report, false, 2, Xm, Ym, Fx, Fy, Mz);
  EXPECT_EQ(st.report(),
            "\n\nCARICHI AGENTI SULL'INSIEME SPAZIALE\n\n"
            "Impalcato   Xm (m)     Ym (m)     Fx (t)     Fy (t)     Mz (tm)\n\n"
            "     2       2.50      -1.25    100.000      0.00      -3.000\n"
            "     1       2.50       3.00     50.000     -7.12      12.346\n");
}

TEST(StampeImpalcati, Masse) {
  enginetest::EsecuzioneDiProva prova("");
  // After the storey count come Xm, Ym, mass and rho for each storey. Mass keeps three decimals
  // (1.2345 prints as 1.235, 30.5 as 30.500); the other columns keep two.
  spaceframe::StampaMasseImpalcati(prova.run.report, 2, vettore({2.5, 0}), vettore({3, 6}), vettore({30.5, 1.2345}),
                                   vettore({4.1, 0}));
  EXPECT_EQ(prova.report(),
            "\n\nMASSE DISPOSTE SUGLI IMPLACATI\n\n"
            "Impalcato   Xm (m)     Ym (m)      massa (t)     rho (m)\n\n"
            "     2       0.00       6.00          1.235        0.00\n"
            "     1       2.50       3.00         30.500        4.10\n");
}

}  // namespace

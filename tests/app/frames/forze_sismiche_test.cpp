/*
 * Checks frames::forzeSismiche three ways: against a separate restatement of the formula, against
 * literal worked values, and against the total C·R·E·B·I·ΣW that the storey forces must add up to.
 * It also checks the inputs that give no result, and that a seismicity typed in the floor window
 * reaches the stored forces once that window is unloaded.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <numeric>

#include "TelaiFixture.h"
#include "app/db/NumberText.h"
#include "app/editors/FrmPiano.h"
#include "app/frames/ForzeSismiche.h"

namespace {

using frames::PianoSismico;

// The forces by the formula, term by term, rounded half away from zero to cents.
std::vector<double> formula(double S, double R, double E, double B, double I, const std::vector<PianoSismico>& p) {
  double sommaW = 0, sommaWz = 0, z = 0;
  std::vector<double> quote;
  for (const PianoSismico& piano : p) {
    // z adds up the storey heights, so quote[k] is storey k's level above the base: for heights
    // 3.5 and 3 it is 3.5, then 6.5.
    z += piano.alt;
    quote.push_back(z);
    sommaW += piano.peso;
    sommaWz += piano.peso * z;
  }
  std::vector<double> F;
  for (std::size_t k = 0; k < p.size(); ++k) {
    // The W·gamma terms add up to ΣW. Golden job: ΣW = 3200 and ΣWz = 2000·3.5 + 1200·6.5 = 14800,
    // so gamma is 0.757 and 1.405. With (6−2)/100 = 0.04 the forces are 60.54 and 67.46.
    const double gamma = quote[k] * sommaW / sommaWz;
    F.push_back(std::round((S - 2) / 100 * R * E * B * I * gamma * p[k].peso * 100) / 100);
  }
  return F;
}

TEST(ForzeSismiche, AgreeWithTheFormulaAndTheWorkedExamples) {
  std::vector<PianoSismico> venticinque;
  // Heights cycle through 3, 3.1 and 3.2, and weights grow by 37 per storey.
  for (int k = 0; k < 25; ++k) venticinque.push_back({3 + 0.1 * (k % 3), 900.0 + 37 * k});
  const struct Caso {
    const char* nome;
    std::array<const char*, 5> coefficienti;
    std::vector<PianoSismico> piani;
    std::vector<double> letterali;  // empty: the formula only
  } casi[] = {
      {"three storeys", {"6", "1", "1", "1", "1"}, {{3.5, 2000}, {3, 1800}, {3, 1200}}, {46.51, 77.74, 75.75}},
      {"golden job", {"6", "1", "1", "1", "1"}, {{3.5, 2000}, {3, 1200}}, {60.54, 67.46}},
      {"S = 2", {"2", "1", "1", "1", "1"}, {{3.5, 2000}, {3, 1200}}, {0, 0}},
      {"S = 1", {"1", "1", "1", "1", "1"}, {{3.5, 2000}, {3, 1200}}, {-15.14, -16.86}},
      {"one storey", {"6", "1,2", "1", "1", "1"}, {{4, 1500}}, {72}},
      {"all coefficients", {"6,5", "1,2", "0,8", "1,1", "1,4"}, {{3.5, 2000}, {3.2, 1800}, {3, 1200}}, {}},
      {"25 storeys", {"9", "1", "1,3", "1", "1"}, venticinque, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    job::Coefficients valori;
    // Coefficients are parsed from their typed text, so the comma decimal "1,2" reads as 1.2.
    for (std::size_t i = 0; i < 5; ++i) valori.values[i] = db::parseTyped(c.coefficienti[i]);
    const auto k = valori.numbers();
    ASSERT_TRUE(k);
    const auto F = frames::forzeSismiche((*k)[0], (*k)[1], (*k)[2], (*k)[3], (*k)[4], c.piani);
    ASSERT_TRUE(F);
    const std::vector<double> attese = formula((*k)[0], (*k)[1], (*k)[2], (*k)[3], (*k)[4], c.piani);
    ASSERT_EQ(F->size(), c.piani.size());
    for (std::size_t i = 0; i < attese.size(); ++i) EXPECT_NEAR((*F)[i], attese[i], 1e-9) << i;
    for (std::size_t i = 0; i < c.letterali.size(); ++i) EXPECT_DOUBLE_EQ((*F)[i], c.letterali[i]) << i;
    // Together C R E B I sum(W), give or take the rounding of each storey.
    double sommaW = 0;
    for (const PianoSismico& p : c.piani) sommaW += p.peso;
    const double totale = ((*k)[0] - 2) / 100 * (*k)[1] * (*k)[2] * (*k)[3] * (*k)[4] * sommaW;
    // Each storey's force is rounded to the cent and is off by at most half a cent, hence 0.005
    // per storey.
    EXPECT_NEAR(std::accumulate(F->begin(), F->end(), 0.0), totale, 0.005 * double(c.piani.size()));
  }
}

TEST(ForzeSismiche, NotComputableWithoutWeightsOrNumbers) {
  // Zero weights make ΣWz zero, so gamma has no divisor; an empty storey list leaves nothing to
  // share out.
  EXPECT_FALSE(frames::forzeSismiche(6, 1, 1, 1, 1, {{3, 0}, {3, 0}}));
  EXPECT_FALSE(frames::forzeSismiche(6, 1, 1, 1, 1, {}));
  for (std::size_t i = 0; i < 5; ++i) {
    job::Coefficients c;
    c.values[i] = std::nullopt;  // a coefficient missing
    EXPECT_FALSE(c.numbers()) << i;
  }
}

class SalvaForze : public framestest::TelaiTest {};

TEST_F(SalvaForze, TheFloorWindowsSeismicityReachesTheWriterAfterItCloses) {
  prova();
  QComboBox* s = context.windows().get<editors::FrmPiano>().findChild<QComboBox*>("Combo1");
  ASSERT_NE(nullptr, s);
  s->lineEdit()->selectAll();
  QTest::keyClicks(s->lineEdit(), "9");
  // The typed value is expected to reach the written forces only after the window is unloaded.
  context.windows().unload<editors::FrmPiano>();
  ASSERT_TRUE(scrivi().ok);
  // C = 0.07 in place of 0.04.
  const auto F = db().query("SELECT FxSchemaCaricoCond1, FySchemaCaricoCond2 FROM Piano ORDER BY NumPiano");
  EXPECT_EQ(F[0][0], db::Value(105.95));
  EXPECT_EQ(F[1][1], db::Value(118.05));
}

}  // namespace

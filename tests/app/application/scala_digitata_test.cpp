// A scale typed in the structure window's scale box and never confirmed (no
// Return, the focus never left the box), then a way out: another job,
// "Fine Sessione", the window's close, the program's end. It is asked about
// as every typed value: Sì stores it, No puts back the scale stored, Annulla
// stays with it typed; Sì while the save cannot be made stays too, told. The
// focus the question takes from the box confirms nothing.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "app/application/GestCantiere.h"
#include "app/structure/Centro.h"
#include "app/structure/ScalaDisegno.h"
#include "app/ui/Windows.h"
#include "support/qt/ModelFixture.h"
#include "support/qt/GuastiSalvataggio.h"
#include "support/qt/VieDUscita.h"

namespace {

using testsupport::Uscita;
struct Caso {
  Uscita uscita;
  ui::Answer risposta;
  int guasto = -1;  // the fault of the save after Sì, by its place; none when below 0
};

void PrintTo(const Caso& c, std::ostream* os) { *os << int(c.uscita) << ", " << int(c.risposta) << ", " << c.guasto; }

// The scripted answers; each question first takes the focus from the window
// that asks, as a message box coming up does.
class RisposteInPrimoPiano : public testsupport::ScriptedDialogs {
 protected:
  ui::Answer choose(const QString& text, const QString& title, ui::Icon icon) override {
    QWidget domanda;
    domanda.show();
    domanda.activateWindow();
    (void)QTest::qWaitForWindowActive(&domanda);
    return ScriptedDialogs::choose(text, title, icon);
  }
};

class ScalaDigitata : public modeltest::ProvaModelloDi<RisposteInPrimoPiano>,
                      public testing::WithParamInterface<Caso> {
 protected:
  ScalaDigitata() {
    apri(job_);
    centro().showInFront();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&centro()));
  }

  db::Value scalaSalvata() { return db().queryValue("SELECT Scala FROM Cantiere WHERE NumCantiere = ?1", {job_}); }
  QLineEdit* casella() { return centro().scala().casella()->lineEdit(); }

  std::int64_t job_ = jobOf("Scuola", 2, 3, 2);
  testsupport::GuastiSalvataggio guasti_{tdb};
};

TEST_P(ScalaDigitata, IsAskedAboutSiStoresItNoDropsItAnnullaStays) {
  const Caso& c = GetParam();
  const std::int64_t altro = job("Altro");
  db().exec("UPDATE Cantiere SET Scala = 200 WHERE NumCantiere = ?1", {job_});
  ASSERT_EQ("200", centro().scala().scaleText());
  casella()->setFocus();
  type(casella(), "100");  // not confirmed

  const testsupport::Guasto* g = c.guasto < 0 ? nullptr : &guasti_.tutti().at(std::size_t(c.guasto));
  if (c.uscita == Uscita::FineSessione) dialogs.expectYesNo(QStringLiteral("Volete uscire ? "), true);
  dialogs.expectYesNoCancel(ui::domandaSalvare(centro().windowTitle(), context.nomeCantiereAperto()), c.risposta);
  if (g != nullptr) {
    g->inizia();
    dialogs.expectInfo(g->avviso);
    if (!g->lettura.isEmpty()) dialogs.expectInfo(g->lettura);  // the drawing reads the job again
  }
  const auto esci = [&] {
    return testsupport::esci(context, lista(), c.uscita, altro, [&] {
      centro().close();
      return !context.windows().isLoaded<structure::Centro>();
    });
  };
  const bool uscito = esci();
  if (g != nullptr) g->finisce();
  dialogs.verifyAllUsed();

  const bool stored = c.risposta == ui::Answer::Yes && g == nullptr;
  EXPECT_EQ(c.risposta == ui::Answer::No || stored, uscito);
  EXPECT_EQ(db::Value(stored ? 100.0 : 200.0), scalaSalvata());
  if (!uscito) {
    EXPECT_EQ("100", centro().scala().scaleText());  // still typed
  }
  if (c.risposta == ui::Answer::No && context.windows().isLoaded<structure::Centro>() &&
      c.uscita != Uscita::AltroCantiere) {
    EXPECT_EQ("200", centro().scala().scaleText());
  }

  // The way out tried again: after Annulla it is asked about again, No
  // dropping it; after a save that failed it is stored, the fault gone.
  if (uscito) return;
  if (c.uscita == Uscita::FineSessione) dialogs.expectYesNo(QStringLiteral("Volete uscire ? "), true);
  if (g == nullptr) {
    dialogs.expectYesNoCancel(ui::domandaSalvare(centro().windowTitle(), context.nomeCantiereAperto()),
                              ui::Answer::No);
  }
  EXPECT_TRUE(esci());
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(g == nullptr ? 200.0 : 100.0), scalaSalvata());
}

std::vector<Caso> casi() {
  std::vector<Caso> v;
  for (const Uscita u : {Uscita::AltroCantiere, Uscita::FineSessione, Uscita::ChiusuraFinestra, Uscita::FineProgramma}) {
    for (const ui::Answer a : {ui::Answer::Yes, ui::Answer::No, ui::Answer::Cancel}) v.push_back({u, a});
    for (int g = 0; g < 3; ++g) v.push_back({u, ui::Answer::Yes, g});
  }
  return v;
}

std::string nome(const testing::TestParamInfo<Caso>& info) {
  static const char* const uscite[] = {"AltroCantiere", "FineSessione", "ChiusuraFinestra", "FineProgramma"};
  static const char* const risposte[] = {"Si", "No", "Annulla"};
  static const char* const guasti[] = {"Blocco", "DiscoPieno", "CartellaSpostata"};
  const Caso& c = info.param;
  const int r = c.risposta == ui::Answer::Yes ? 0 : c.risposta == ui::Answer::No ? 1 : 2;
  return std::string(uscite[int(c.uscita)]) + risposte[r] + (c.guasto < 0 ? "" : guasti[c.guasto]);
}

INSTANTIATE_TEST_SUITE_P(Vie, ScalaDigitata, testing::ValuesIn(casi()), nome);

// The same job opened again from the job list with a scale not stored yet:
// typed and not confirmed (Sì), or confirmed while its save failed (stored
// without a question). The job opens with the scale stored then, and the
// next pick goes over it.
using ScalaDellaRiapertura = ScalaDigitata;

TEST_F(ScalaDellaRiapertura, TheSameJobOpenedAgainShowsTheScaleJustStoredAndTheNextPickGoesOverIt) {
  for (const bool confermata : {false, true}) {
    SCOPED_TRACE(confermata ? "confirmed while its save failed" : "typed, not confirmed");
    db().exec("UPDATE Cantiere SET Scala = 200 WHERE NumCantiere = ?1", {job_});
    lista().apriCantiere();
    dialogs.verifyAllUsed();
    ASSERT_EQ("200", centro().scala().scaleText());
    casella()->setFocus();
    type(casella(), "100");
    if (confermata) {
      const testsupport::Guasto& g = guasti_.tutti().at(1);  // a full disk
      g.inizia();
      dialogs.expectInfo(g.avviso);
      testsupport::azioneUtente([&] { QTest::keyClick(casella(), Qt::Key_Return); });
      g.finisce();
      dialogs.verifyAllUsed();
    } else {
      dialogs.expectYesNoCancel(ui::domandaSalvare(centro().windowTitle(), context.nomeCantiereAperto()),
                                ui::Answer::Yes);
    }
    ASSERT_EQ(job_, lista().currentJobId());
    testsupport::azioneUtente([&] { lista().apriCantiere(); });
    dialogs.verifyAllUsed();
    EXPECT_EQ(db::Value(100.0), scalaSalvata());
    EXPECT_EQ("100", centro().scala().scaleText());
    EXPECT_EQ("100", context.openJob()->scaleText);

    // Picked from the list: stored over the scale the job opened with, no refusal.
    QComboBox* box = centro().scala().casella();
    box->setCurrentIndex(box->findText("50"));
    emit box->activated(box->currentIndex());
    dialogs.verifyAllUsed();
    EXPECT_EQ(db::Value(50.0), scalaSalvata());
  }
}

}  // namespace

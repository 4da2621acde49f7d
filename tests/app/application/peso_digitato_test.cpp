// A seismic weight typed in the floor area tool's box and not saved, then a
// way out: another job, "Fine Sessione", the structure window's close, the
// program's end, the panel's "Chiudi", another storey chosen. It is asked
// about as every typed value: Sì stores it on the storey the tool started
// on, No puts back the weight stored, Annulla stays with it typed; Sì while
// the save cannot be made stays too, told. A text the box refuses is named
// by the question and told by Sì.
#include <QLineEdit>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "app/application/GestCantiere.h"
#include "app/structure/BaricentroImpalcato.h"
#include "app/structure/Centro.h"
#include "app/ui/Windows.h"
#include "support/qt/GuastiSalvataggio.h"
#include "support/qt/ModelFixture.h"
#include "support/qt/VieDUscita.h"

namespace {

// The ways out of the job, then the two of the tool itself.
enum class Via { AltroCantiere, FineSessione, ChiusuraFinestra, FineProgramma, Chiudi, AltroPiano };

struct Caso {
  Via via;
  ui::Answer risposta;
  int guasto = -1;  // the fault of the save after Sì, by its place; none when below 0
};

void PrintTo(const Caso& c, std::ostream* os) { *os << int(c.via) << ", " << int(c.risposta) << ", " << c.guasto; }

const QString kAvvio = QStringLiteral(
    "Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti interessati della carpenteria in "
    "esame");

class PesoDigitato : public modeltest::ProvaModelloDi<>, public testing::WithParamInterface<Caso> {
 protected:
  PesoDigitato() {
    db().exec("UPDATE Piano SET WiPiano = 1000 WHERE NumCantiere = ?1", {job_});
    apri(job_);
    centro().showInFront();
    centro().scegliRigaPiano(0);
    dialogs.expectInfo(kAvvio);
    centro().baricentro().avviaCalcoloBaricentro();
    dialogs.verifyAllUsed();
  }

  db::Value peso(int piano) {
    return db().queryValue("SELECT WiPiano FROM Piano WHERE NumCantiere = ?1 AND NumPiano = ?2",
                           {job_, std::int64_t(piano)});
  }
  QLineEdit* casella() { return centro().baricentro().casellaPeso(); }
  QString domanda(const QStringList& rifiuti = {}) {
    return ui::domandaSalvare(centro().windowTitle(), context.nomeCantiereAperto(), rifiuti);
  }

  // The way out as the user takes it; true when it went through.
  bool esci(Via via) {
    if (via == Via::Chiudi) {
      testsupport::azioneUtente([&] { click(centro(), "Command13"); });
      return centro().baricentro().pannello()->isHidden();
    }
    if (via == Via::AltroPiano) {
      testsupport::azioneUtente([&] { centro().scegliRigaPiano(1); });
      return centro().pianoSelezionato() == 2;
    }
    return testsupport::esci(context, lista(), testsupport::Uscita(int(via)), altro_, [&] {
      centro().close();
      return !context.windows().isLoaded<structure::Centro>();
    });
  }

  std::int64_t job_ = jobOf("Scuola", 2, 3, 2);
  std::int64_t altro_ = jobOf("Altro", 2, 2, 2);
  testsupport::GuastiSalvataggio guasti_{tdb};
};

TEST_P(PesoDigitato, IsAskedAboutSiStoresItNoDropsItAnnullaStays) {
  const Caso& c = GetParam();
  ASSERT_EQ("1000", casella()->text());
  type(casella(), "1200");

  const testsupport::Guasto* g = c.guasto < 0 ? nullptr : &guasti_.tutti().at(std::size_t(c.guasto));
  if (c.via == Via::FineSessione) dialogs.expectYesNo(QStringLiteral("Volete uscire ? "), true);
  dialogs.expectYesNoCancel(domanda(), c.risposta);
  if (g != nullptr) {
    g->inizia();
    dialogs.expectInfo(g->avviso);
  }
  const bool uscito = esci(c.via);
  if (g != nullptr) g->finisce();
  dialogs.verifyAllUsed();

  const bool stored = c.risposta == ui::Answer::Yes && g == nullptr;
  EXPECT_EQ(c.risposta == ui::Answer::No || stored, uscito);
  EXPECT_EQ(db::Value(stored ? 1200.0 : 1000.0), peso(1));
  EXPECT_EQ(db::Value(1000.0), peso(2));
  const bool resta = context.windows().isLoaded<structure::Centro>() && context.openJobId() == job_;
  if (!uscito) {
    EXPECT_EQ("1200", casella()->text());  // still typed
  } else if (resta) {
    EXPECT_EQ(stored ? "1200" : "1000", casella()->text());
  }

  // The way out tried again: after Annulla it is asked about again, No
  // dropping it; after a save that failed it is stored, the fault gone.
  if (uscito) return;
  if (c.via == Via::FineSessione) dialogs.expectYesNo(QStringLiteral("Volete uscire ? "), true);
  dialogs.expectYesNoCancel(domanda(), g == nullptr ? ui::Answer::No : ui::Answer::Yes);
  EXPECT_TRUE(esci(c.via));
  dialogs.verifyAllUsed();
  EXPECT_EQ(db::Value(g == nullptr ? 1000.0 : 1200.0), peso(1));
}

std::vector<Caso> casi() {
  std::vector<Caso> v;
  for (const Via u :
       {Via::AltroCantiere, Via::FineSessione, Via::ChiusuraFinestra, Via::FineProgramma, Via::Chiudi, Via::AltroPiano}) {
    for (const ui::Answer a : {ui::Answer::Yes, ui::Answer::No, ui::Answer::Cancel}) v.push_back({u, a});
    for (int g = 0; g < 3; ++g) v.push_back({u, ui::Answer::Yes, g});
  }
  return v;
}

std::string nome(const testing::TestParamInfo<Caso>& info) {
  static const char* const vie[] = {"AltroCantiere",  "FineSessione", "ChiusuraFinestra",
                                    "FineProgramma", "Chiudi",       "AltroPiano"};
  static const char* const risposte[] = {"Si", "No", "Annulla"};
  static const char* const guasti[] = {"Blocco", "DiscoPieno", "CartellaSpostata"};
  const Caso& c = info.param;
  const int r = c.risposta == ui::Answer::Yes ? 0 : c.risposta == ui::Answer::No ? 1 : 2;
  return std::string(vie[int(c.via)]) + risposte[r] + (c.guasto < 0 ? "" : guasti[c.guasto]);
}

INSTANTIATE_TEST_SUITE_P(Vie, PesoDigitato, testing::ValuesIn(casi()), nome);

// A text the box refuses is no weight dropped without a word: the question
// names it, Sì tells the refusal and the tool stays with it; nothing typed,
// every way goes without a question.
using PesoRifiutato = PesoDigitato;

TEST_F(PesoRifiutato, IsNamedByTheQuestionToldBySiAndKept) {
  type(casella(), "abc");
  const QString rifiuto =
      QStringLiteral("Valore non valido per il campo Peso Sismico del Piano (Wi): \"abc\" non è un numero");
  dialogs.expectYesNoCancel(domanda({rifiuto}), ui::Answer::Yes);
  dialogs.expectInfo(modeltest::refused(QStringLiteral("Peso Sismico del Piano (Wi)"),
                                        QStringLiteral("\"abc\" non è un numero")));
  EXPECT_FALSE(esci(Via::Chiudi));
  dialogs.verifyAllUsed();
  EXPECT_EQ("abc", casella()->text());
  EXPECT_EQ(db::Value(1000.0), peso(1));

  dialogs.expectYesNoCancel(domanda({rifiuto}), ui::Answer::No);
  EXPECT_TRUE(esci(Via::Chiudi));
  dialogs.verifyAllUsed();
  EXPECT_EQ("1000", casella()->text());

  // Nothing typed: closed, another storey and the end ask nothing.
  dialogs.expectInfo(kAvvio);
  centro().baricentro().avviaCalcoloBaricentro();
  EXPECT_TRUE(esci(Via::AltroPiano));
  EXPECT_TRUE(esci(Via::Chiudi));
  EXPECT_TRUE(context.quit());
  dialogs.verifyAllUsed();
}

}  // namespace

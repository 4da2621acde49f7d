// A value typed in a prompt whose save fails for a reason that is no fault
// of the value (another program's lock, a full disk, the data folder moved)
// is not lost: the prompt asks again with it, and the next answer stores it.
#include <QAction>
#include <QCoreApplication>
#include <functional>
#include <optional>
#include <utility>

#include "app/editors/frmTrave.h"
#include "support/qt/GuastiSalvataggio.h"
#include "support/qt/ModelFixture.h"

namespace {

// The scripted answers, with what happens as each input box comes up.
class RisposteConAttesa : public testsupport::ScriptedDialogs {
 public:
  std::function<void(int)> allaDomanda;  // given how many input boxes came up, this one included

 protected:
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText,
                               std::optional<QPoint> pos, int maxLength) override {
    if (allaDomanda) allaDomanda(++domande_);
    return ScriptedDialogs::input(prompt, title, defaultText, pos, maxLength);
  }

 private:
  int domande_ = 0;
};

class DomandeSalvate : public modeltest::ProvaModelloDi<RisposteConAttesa> {
 protected:
  DomandeSalvate() {
    apri(job_);
    dialogs.verifyAllUsed();
  }

  db::Value caricoMassimo() {
    return db().queryValue("SELECT max(CaricoVert) FROM Trave WHERE NumCantiere = ?1", {job_});
  }

  std::int64_t job_ = jobOf("Scuola", 2, 3, 2);
  testsupport::GuastiSalvataggio guasti_{tdb};
};

// The beam editor's load for every beam of the storey: the failure told, the
// prompt comes back holding 25; the fault ended while it is up, its answer
// stores 25.
TEST_F(DomandeSalvate, TheBeamEditorsLoadIsAskedAgainWithWhatWasTypedAndStoredByTheNextAnswer) {
  const QString titolo = QStringLiteral("Introdurre Carico Verticale.");
  editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
  ASSERT_TRUE(travi.bindStorey(job_, 1));
  QAction* comando = travi.findChild<QAction*>(QStringLiteral("mnuImpostaCaricoVertAtutteLeTRavi"));
  for (const testsupport::Guasto& g : guasti_.tutti()) {
    SCOPED_TRACE(g.nome);
    db().exec("UPDATE Trave SET CaricoVert = 0 WHERE NumCantiere = ?1", {job_});
    QCoreApplication::processEvents();
    const std::size_t primo = dialogs.prompts().size();
    g.inizia();
    bool inCorso = true;
    dialogs.allaDomanda = [&](int) {
      // The second box of this command: the fault is over.
      if (dialogs.prompts().size() > primo && std::exchange(inCorso, false)) g.finisce();
    };
    // Under the lock the command's first read fails already.
    QString avviso = g.avviso;
    if (!g.lettura.isEmpty()) avviso.replace(QStringLiteral("nella scrittura"), QStringLiteral("nella lettura"));
    dialogs.expectInput(editors::frmTrave::domandaCarico(), QStringLiteral("25"), titolo);
    dialogs.expectInfo(avviso);
    dialogs.expectInput(editors::frmTrave::domandaCarico(), QStringLiteral("25"), titolo);
    testsupport::azioneUtente([&] { comando->trigger(); });
    dialogs.allaDomanda = {};
    if (inCorso) g.finisce();
    dialogs.verifyAllUsed();
    EXPECT_EQ(QStringLiteral("25"), dialogs.prompts().back().defaultText);
    EXPECT_EQ(db::Value(25.0), caricoMassimo());
  }
}

}  // namespace

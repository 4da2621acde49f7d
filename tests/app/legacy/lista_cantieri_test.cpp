/*
 * Tests the job list's legacy behaviour. verificaDriverStampante reads driver.txt in the program
 * folder and, unless it already holds a 1, starts the registration tool twice and then writes "
 * 1\n". Other tests cover the key filter of number boxes and the hidden boxes that show and rename
 * the current job. The fixture points the program folder at a temporary folder and installs a
 * recording starter. The context owns that starter, while the fixture keeps a raw pointer to read
 * its starts and set whether they succeed.
 */
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "LegacyFixture.h"
#include "app/legacy/GestCantiereLegacy.h"
#include "support/CartellaProva.h"
#include "support/qt/SistemaFinto.h"

namespace legacytest {
namespace {

namespace fs = std::filesystem;

class ListaCantieriTest : public LegacyTest {
 protected:
  ListaCantieriTest() {
    context.setProgramFolder(programma.percorso());
    auto avvio = std::make_unique<testsupport::AvvioRegistrato>();
    // The pointer is taken before the move, because afterwards the context owns the object.
    avvii = avvio.get();
    context.setAvvioProgramma(std::move(avvio));
  }
  legacy::GestCantiereLegacy& legacy() { return legacy::GestCantiereLegacy::of(lista()); }
  fs::path flag() const { return programma.percorso() / "driver.txt"; }
  // Returns nullopt when the file cannot be opened, so a missing flag is told apart from an empty
  // one.
  std::optional<std::string> contenuto() const {
    std::ifstream in(flag(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  testsupport::CartellaProva programma;
  testsupport::AvvioRegistrato* avvii = nullptr;
};

TEST_F(ListaCantieriTest, TheFlagFileStartsTheRegistrationOnceAndEndsHoldingOne) {
  const QString tool = QString::fromStdString((programma.percorso() / "regocx32.exe").string());
  const std::vector<testsupport::AvvioRegistrato::Avvio> dueAvvii = {
      {tool, {"c:/windows/system/vsview6.ocx"}}, {tool, {"c:/windows/system32/vsview6.ocx"}}};
  const struct {
    std::optional<std::string> prima;
    bool avvia;
  } cases[] = {{std::nullopt, true}, {" 1\n", false}, {"1,0\r\n", false}, {" 0\n", true}, {"7", true}, {"abc", true}};
  // Each case runs with starts that succeed and with starts that fail: the outcome of a start
  // changes neither the starts recorded nor the final flag.
  for (bool riesce : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.prima.value_or("missing") + (riesce ? " started" : " not started"));
      // Each case starts from its own flag content, not from what the case before left.
      fs::remove(flag());
      if (c.prima) std::ofstream(flag(), std::ios::binary) << *c.prima;
      avvii->avvii.clear();
      avvii->riesce = riesce;
      legacy().verificaDriverStampante();
      EXPECT_EQ(c.avvia ? dueAvvii : std::vector<testsupport::AvvioRegistrato::Avvio>{}, avvii->avvii);
      // When nothing is started, the file keeps its exact bytes.
      EXPECT_EQ(c.avvia ? std::optional<std::string>(" 1\n") : c.prima, contenuto());
    }
  }
}

TEST_F(ListaCantieriTest, TheLinuxStarterStartsNothingAndTheFlagStillEndsAtOne) {
  // The Linux starter records nothing here; the check is only that the flag is still written.
  context.setAvvioProgramma(std::make_unique<ui::AvvioProgrammaLinux>());
  legacy().verificaDriverStampante();
  EXPECT_EQ(std::optional<std::string>(" 1\n"), contenuto());
}

TEST_F(ListaCantieriTest, AFolderThatCannotHoldTheFlagIsSilent) {
  // The folder "manca" is not there, so the flag cannot be written, yet both starts are still
  // attempted.
  context.setProgramFolder(programma.percorso() / "manca");
  legacy().verificaDriverStampante();  // nothing reported: the dialogs expect nothing
  EXPECT_EQ(2u, avvii->avvii.size());
}

// A driver.txt that is there but is no file is named in its box at once
// (a FIFO nobody writes used to hold the start); nothing is started and it
// stays as it is.
TEST_F(ListaCantieriTest, AFlagThatIsNoFileIsNamedAndLeft) {
  // Each entry pairs a way to make driver.txt something other than a regular file with the reason
  // the message must give.
  const struct {
    fs::file_type tipo;
    void (*prepara)(const fs::path&);
    const char* motivo;
  } casi[] = {
      {fs::file_type::fifo, [](const fs::path& f) { ASSERT_EQ(0, ::mkfifo(f.c_str(), 0600)); },
       "non è un file regolare"},
      {fs::file_type::directory, [](const fs::path& f) { fs::create_directory(f); }, "è una cartella"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.motivo);
    fs::remove(flag());
    c.prepara(flag());
    // The message names the full path and ends with the reason and a period.
    dialogs.expectInfo(QString::fromStdString("Impossibile leggere il file " + flag().string() + ": " + c.motivo + "."));
    legacy().verificaDriverStampante();
    dialogs.verifyAllUsed();
    EXPECT_TRUE(avvii->avvii.empty());
    // symlink_status looks at the entry itself, so this proves the FIFO or folder was left in
    // place, unchanged.
    EXPECT_EQ(c.tipo, fs::symlink_status(flag()).type());
  }
}

TEST_F(ListaCantieriTest, TheKeyFilterOfNumberBoxes) {
  // controlloTasto takes the key code by reference and sets it to 0 to drop the key, so only the
  // surviving codes are collected.
  auto filtra = [](const std::string& keys) {
    std::string out;
    for (char k : keys) {
      int code = static_cast<unsigned char>(k);
      legacy::GestCantiereLegacy::controlloTasto(code);
      if (code != 0) out += char(code);
    }
    return out;
  };
  // A dot becomes a comma, while digits, '-' and ',' pass through unchanged, so "12.5" gives
  // "12,5".
  EXPECT_EQ("12,5", filtra("12.5"));
  EXPECT_EQ("-3-,", filtra("-3-,"));
  EXPECT_EQ("", filtra("a Z+/"));
  int backspace = 8;
  // Backspace (8) is left alone so editing still works.
  legacy::GestCantiereLegacy::controlloTasto(backspace);
  EXPECT_EQ(8, backspace);
}

TEST_F(ListaCantieriTest, HiddenBoxesShowTheJobHintAndStoreARename) {
  const std::int64_t id = job("Scuola");
  // Refreshes the archive so the job just inserted can be found by gotoKey.
  lista().aggiornaArchivio();
  ASSERT_TRUE(lista().archive().gotoKey(id));
  QLineEdit* text1 = control<QLineEdit>(lista(), "Text1");
  QLineEdit* text2 = control<QLineEdit>(lista(), "Text2");
  EXPECT_TRUE(text1->isHidden() && text2->isHidden() && text1->isReadOnly());
  EXPECT_EQ(QString::number(id), text1->text());
  EXPECT_EQ("Scuola", text2->text());
  EXPECT_EQ(40, text2->maxLength());

  QLabel* hint = control<QLabel>(lista(), "SSPanel1");
  // Moving the pointer over each hidden box sets the hint panel to that box's description.
  for (const auto& [box, atteso] : {std::pair{text1, "Numero cantiere"}, {text2, "Nominativo del cantiere"}}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), box->mapToGlobal(QPointF(1, 1)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(box, &move);
    EXPECT_EQ(atteso, hint->text());
  }

  text2->selectAll();
  text2->insert("Scuola nuova");  // as typed
  // The rename is stored only when Text2 loses focus.
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(text2, &out);
  EXPECT_EQ(db::Value(std::string("Scuola nuova")),
            db().queryValue("SELECT Nome FROM Cantiere WHERE NumCantiere = ?", {id}));
}

}  // namespace
}  // namespace legacytest

/*
 * Drives the about window's legacy side against a fake registry and a launcher that records each
 * start, both placed into the context by the fixture. getKeyValue is checked for how each stored
 * value type comes back as text, and that no key stays open after any read. startSysInfo is
 * checked for finding the system information program in either registry place and for the message
 * shown when it cannot start. The last test uses the Linux registry and launcher, where the lookup
 * and the start both fail.
 */
#include <fstream>

#include "LegacyFixture.h"
#include "app/enginewindow/formAbout.h"
#include "app/legacy/FormAboutLegacy.h"
#include "support/CartellaProva.h"
#include "support/qt/SistemaFinto.h"

namespace legacytest {
namespace {

const QString kNonDisponibili = QStringLiteral("Le informazioni sul sistema non sono disponibili in questa fase");
const QString kMsinfo = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kCartella = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
constexpr std::uint32_t kRadice = ui::RegistroSistema::kLocalMachine;

class AboutTest : public LegacyTest {
 protected:
  AboutTest() {
    // The raw pointers are taken before ownership moves into the context, so the tests can seed
    // values and read recorded starts later; they stay valid while the context holds the objects.
    auto r = std::make_unique<testsupport::RegistroFinto>();
    registro = r.get();
    context.setRegistroSistema(std::move(r));
    auto a = std::make_unique<testsupport::AvvioRegistrato>();
    avvio = a.get();
    context.setAvvioProgramma(std::move(a));
  }
  legacy::FormAboutLegacy& about() {
    // Reached through the formAbout window the context owns, so each call sees the registry and
    // launcher set in the constructor.
    return legacy::FormAboutLegacy::of(context.windows().get<enginewindow::formAbout>());
  }

  testsupport::RegistroFinto* registro = nullptr;
  testsupport::AvvioRegistrato* avvio = nullptr;
};

TEST_F(AboutTest, ValuesReadAsText) {
  const QString chiave = QStringLiteral("SOFTWARE\\Prova");
  registro->mettiTesto(chiave, "conZero", "C:\\Programmi\\msinfo32.exe", true);
  registro->mettiTesto(chiave, "senzaZero", "C:\\Programmi\\msinfo32.exe", false);
  registro->mettiTesto(chiave, "accenti", "perch\xe8", true);  // Windows-1252
  // A double word whose bytes 2B 1A read little-endian give 0x1A2B, which comes back in
  // hexadecimal with an &h prefix.
  registro->metti(chiave, "parola", ui::RegistroSistema::kDoppiaParola, {0x2B, 0x1A, 0x00, 0x00});
  registro->metti(chiave, "binario", 3, {1, 2, 3});
  // 2000 bytes is refused while 1024 bytes still reads whole, so the size limit lies between them.
  registro->metti(chiave, "grande", ui::RegistroSistema::kTesto, std::vector<unsigned char>(2000, 'a'));
  registro->metti(chiave, "giusto", ui::RegistroSistema::kTesto, std::vector<unsigned char>(1024, 'b'));

  const struct {
    const char* nome;
    const char* chiave;
    bool letto;
    QString testo;
  } cases[] = {
      {"conZero", nullptr, true, "C:\\Programmi\\msinfo32.exe"},
      {"senzaZero", nullptr, true, "C:\\Programmi\\msinfo32.exe"},
      {"accenti", nullptr, true, QStringLiteral("perch\u00e8")},
      {"parola", nullptr, true, "&h1A2B"},
      {"binario", nullptr, true, "prima"},  // another type: unchanged
      {"grande", nullptr, false, ""},
      {"giusto", nullptr, true, QString(1024, 'b')},
      {"manca", nullptr, false, ""},
      {"conZero", "SOFTWARE\\Assente", false, ""},
  };
  for (const auto& c : cases) {
    // A non-empty starting value shows whether a failed read empties it or a value of another type
    // leaves it as it was.
    QString valore = "prima";
    EXPECT_EQ(c.letto, about().getKeyValue(kRadice, c.chiave ? QString(c.chiave) : chiave, c.nome, valore)) << c.nome;
    EXPECT_EQ(c.testo, valore) << c.nome;
    // Every read, successful or failed, must close the keys it opened.
    EXPECT_EQ(0u, registro->chiaviAperte()) << c.nome;
  }
}

TEST_F(AboutTest, TheSystemInformationProgramFromEitherPlace) {
  // Place 1 wins, place 2 missing.
  registro->mettiTesto(kMsinfo, "PATH", "/opt/msinfo/msinfo32");
  // Only the PATH value under the MSINFO key exists, so the program is taken from the first place.
  about().startSysInfo();
  ASSERT_EQ(1u, avvio->avvii.size());
  EXPECT_EQ("/opt/msinfo/msinfo32", avvio->avvii[0].programma);

  // A failing start.
  avvio->riesce = false;
  dialogs.expectInfo(kNonDisponibili);
  about().startSysInfo();
  dialogs.verifyAllUsed();
}

TEST_F(AboutTest, TheSecondPlaceNeedsTheProgramFile) {
  testsupport::CartellaProva cartella;
  // The second place names a folder, and nothing starts until the program file exists inside it.
  const QString percorso = QString::fromStdString(cartella.percorso().string());
  registro->mettiTesto(kCartella, "MSINFO", percorso.toUtf8());

  dialogs.expectInfo(kNonDisponibili);
  about().startSysInfo();
  dialogs.verifyAllUsed();
  EXPECT_TRUE(avvio->avvii.empty());

  // Once the file exists, the same call starts the folder path joined with the file name.
  std::ofstream(cartella / "MSINFO32.EXE") << "programma";
  about().startSysInfo();
  ASSERT_EQ(1u, avvio->avvii.size());
  EXPECT_EQ(percorso + "/MSINFO32.EXE", avvio->avvii[0].programma);
}

TEST_F(AboutTest, ThisPlatformHasNeitherRegistryNorProgram) {
  // The platform implementations replace the fakes: the lookup fails and empties the value, and
  // the start ends in the same message.
  context.setRegistroSistema(std::make_unique<ui::RegistroSistemaLinux>());
  context.setAvvioProgramma(std::make_unique<ui::AvvioProgrammaLinux>());
  QString valore = "prima";
  EXPECT_FALSE(about().getKeyValue(kRadice, kMsinfo, "PATH", valore));
  EXPECT_EQ("", valore);
  dialogs.expectInfo(kNonDisponibili);
  about().startSysInfo();
  dialogs.verifyAllUsed();
}

}  // namespace
}  // namespace legacytest

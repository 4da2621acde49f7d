/*
 * Checks the RigaCom window. It runs the command line in Text1, lists the report the run writes in
 * list1, and moves list1 to the heading chosen in list2. esegui types a line and presses Command1;
 * trova picks a heading row and presses Command2. Fixture helpers decide what an engine run leaves
 * behind and read back the arguments it received. The cases cover the default line, heading
 * search, a missing, FIFO or unremovable report, refusal of every program but the engine, and a
 * blank in the data folder. FileImmutabile sets the Linux immutable flag through ioctl.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "InputLegacyFixture.h"
#include "app/legacy/RigaCom.h"
#include "support/qt/Controlli.h"

namespace legacytest {
namespace {

class RigaComTest : public InputLegacyTest {
 protected:
  legacy::RigaCom& finestra() { return context.windows().get<legacy::RigaCom>(); }
  // The report path the default line passes as /OUT=.
  fs::path report() { return tdb.paths().dataFolder() / "QUENZAR" / "EDIFICIO.OUT"; }
  void esegui(const QString& riga) {
    testsupport::control<QLineEdit>(finestra(), "Text1")->setText(riga);
    finestra().findChild<QPushButton*>("Command1")->click();
  }
  void trova(int intestazione) {
    finestra().list2()->setCurrentRow(intestazione);
    finestra().findChild<QPushButton*>("Command2")->click();
  }
};

TEST_F(RigaComTest, TheWindowOffersTheEngineCommandAndTheHeadings) {
  EXPECT_EQ("g", finestra().windowTitle());
  // The default line is the engine path, two blanks, then /PROG=SPA, /E, /INP= and /OUT= built
  // from the data folder.
  EXPECT_EQ(motore() + "  /PROG=SPA /E /INP=" + cartellaDati() + "/edificio.inp /OUT=" + cartellaDati() +
                "/QUENZAR/EDIFICIO.OUT",
            testsupport::control<QLineEdit>(finestra(), "Text1")->text());
  EXPECT_EQ(QStringList({"DATI GEOMETRICI DELL'INSIEME SPAZIALE", "TABELLA DEI TIPI DI SEZIONE", "ALTEZZA DEI PIANI",
                         "LUCI E SEZIONI DELLE TRAVI", "SEZIONI DEI PILASTRI",
                         "CORRISPONDENZA TRA TRAVERSI ED IMPALCATI", "SCHEMA DI CARICO N. 1", "SCHEMA DI CARICO N. 2",
                         "SCHEMA DI CARICO N. 3"}),
            voci(finestra().list2()));
  // The headings stay hidden until a report has been listed.
  EXPECT_TRUE(finestra().list2()->isHidden());
  EXPECT_EQ("Text2", finestra().text2()->text());
}

TEST_F(RigaComTest, TheReportIsListedAndItsHeadingsFound) {
  motoreFinto(0, "intestazione\nSCHEMA DI CARICO N. 10\n  schema di carico n. 1  \nfine\n");
  esegui(testsupport::control<QLineEdit>(finestra(), "Text1")->text());
  // The engine gets the line split at blanks, without the engine path itself.
  EXPECT_EQ(Righe({"/PROG=SPA", "/E", "/INP=" + cartellaDati().toStdString() + "/edificio.inp",
                   "/OUT=" + report().string()}),
            argomentiMotore());
  EXPECT_EQ(4, finestra().list1()->count());
  EXPECT_FALSE(finestra().list2()->isHidden());
  EXPECT_EQ(0, finestra().list1()->currentRow());
  EXPECT_EQ("intestazione", finestra().text2()->text());

  // Heading 6 skips row 1 "SCHEMA DI CARICO N. 10" and lands on row 2 "  schema di carico n. 1  ".
  // So the match is not a mere prefix, and case and surrounding blanks are ignored.
  trova(6);  // "SCHEMA DI CARICO N. 1": not the line of scheme 10
  EXPECT_EQ(2, finestra().list1()->currentRow());
  EXPECT_EQ("  schema di carico n. 1  ", finestra().text2()->text());
  // Heading 7 ("SCHEMA DI CARICO N. 2") appears in no line, so the current row stays at 2.
  trova(7);  // not in the report: the selection stays
  EXPECT_EQ(2, finestra().list1()->currentRow());

  // A second run keeps no old line; an empty report hides the headings.
  motoreFinto(0, "");
  esegui(testsupport::control<QLineEdit>(finestra(), "Text1")->text());
  EXPECT_EQ(0, finestra().list1()->count());
  EXPECT_TRUE(finestra().list2()->isHidden());
}

TEST_F(RigaComTest, WithNoHeadingChosenTheFirstBlankLineIsFound) {
  // Rows are "uno", "   " and "". Row 1 is found, so a line of blanks counts as blank.
  motoreFinto(0, "uno\n   \n\n");
  // The quotes around the /OUT= argument are not passed on, and the bare name "quenzar" is
  // accepted as the engine.
  esegui("quenzar /E \"/OUT=" + QString::fromStdString(report().string()) + "\"");
  EXPECT_EQ(Righe({"/E", "/OUT=" + report().string()}), argomentiMotore());
  finestra().list1()->setCurrentRow(0);
  finestra().findChild<QPushButton*>("Command2")->click();
  EXPECT_EQ(1, finestra().list1()->currentRow());
}

TEST_F(RigaComTest, AMissingReportIsSaidAndTheListEmptied) {
  motoreFinto(0, "uno\n");
  esegui(testsupport::control<QLineEdit>(finestra(), "Text1")->text());
  ASSERT_EQ(1, finestra().list1()->count());
  // Exit code 3 and no report: the message names the report, and the previous run's line is
  // dropped.
  motoreFinto(3, std::nullopt);
  dialogs.expectInfo("Il file dei risultati " + QString::fromStdString(report().string()) + " non è stato scritto.");
  esegui(testsupport::control<QLineEdit>(finestra(), "Text1")->text());
  dialogs.verifyAllUsed();
  EXPECT_EQ(0, finestra().list1()->count());
  EXPECT_TRUE(finestra().list2()->isHidden());
}

// A FIFO at the report path is refused as not a regular file instead of being read, and it is left
// in place.
TEST_F(RigaComTest, AReportThatIsAFifoIsNamedWithoutWaiting) {
  motoreCheLasciaUnaCoda();
  dialogs.expectInfo("Impossibile leggere il file dei risultati " + QString::fromStdString(report().string()) +
                     ": non è un file regolare.");
  esegui(testsupport::control<QLineEdit>(finestra(), "Text1")->text());
  dialogs.verifyAllUsed();
  EXPECT_TRUE(fs::is_fifo(report()));
  EXPECT_EQ(0, finestra().list1()->count());
}

// `file` kept from being removed, even by root, for the life of the object
// (the immutable flag), where the file system and the user allow it.
class FileImmutabile {
 public:
  // attivo_ is true only when the open, the read of the flags and the write with FS_IMMUTABLE_FL
  // all succeed. Otherwise the file's flags are left as they were.
  explicit FileImmutabile(const fs::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
    attivo_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flag_) == 0 && imposta(flag_ | FS_IMMUTABLE_FL);
  }
  // The saved flags are restored only if the immutable bit was set, and the descriptor is closed
  // after that, since the restore needs it.
  ~FileImmutabile() {
    if (attivo_) imposta(flag_);
    if (fd_ >= 0) ::close(fd_);
  }
  // Copies would restore and close the same descriptor twice.
  FileImmutabile(const FileImmutabile&) = delete;
  FileImmutabile& operator=(const FileImmutabile&) = delete;
  bool attivo() const { return attivo_; }

 private:
  bool imposta(int flag) { return ::ioctl(fd_, FS_IOC_SETFLAGS, &flag) == 0; }
  int fd_;
  int flag_ = 0;
  bool attivo_ = false;
};

// A report of an earlier run that cannot be removed (a folder there; a file
// that cannot be unlinked, as in a folder that cannot be written) is never
// read as the run's own: the run is not started, and the box says which
// file and why.
TEST_F(RigaComTest, AReportThatCannotBeRemovedStopsTheRun) {
  // A folder at the report path cannot be removed. argomentiMotore stays nullopt, so the engine
  // was never started.
  fs::create_directories(report());
  motoreFinto(3, std::nullopt);
  dialogs.expectInfo("Impossibile avviare il programma di calcolo " + motore() + ": " +
                     QString::fromStdString(report().string()) + ": è una cartella");
  esegui(testsupport::control<QLineEdit>(finestra(), "Text1")->text());
  dialogs.verifyAllUsed();
  EXPECT_EQ(std::nullopt, argomentiMotore());

  fs::remove(report());
  std::ofstream(report()) << "risultati di prima\n";
  const FileImmutabile bloccato(report());
  // Setting the flag needs a privilege and a file system that support it; without them the test is
  // skipped.
  if (!bloccato.attivo()) GTEST_SKIP() << "no immutable files here";
  dialogs.expectInfo("Impossibile avviare il programma di calcolo " + motore() + ": " +
                     QString::fromStdString(report().string()) + ": accesso negato");
  esegui(testsupport::control<QLineEdit>(finestra(), "Text1")->text());
  dialogs.verifyAllUsed();
  EXPECT_EQ(std::nullopt, argomentiMotore());
  // The refused run lists nothing.
  EXPECT_EQ(0, finestra().list1()->count());
}

TEST_F(RigaComTest, OnlyTheEngineProgramIsStarted) {
  motoreFinto(0, "uno\n");
  fs::create_directory(programma / "altro");
  fs::copy_file(programma / "quenzar", programma / "altro" / "quenzar");
  const QString rifiuto =
      "Riga di comando non valida: si può avviare soltanto il programma di calcolo " + motore() + ".";
  // Refused: another program, a bare "sh", a copy of the engine under another folder, an empty
  // line, and "Quenzar" in another case. Only the engine's own path or its exact bare name runs.
  for (const QString& riga : {QStringLiteral("/bin/sh -c x"), QStringLiteral("sh"),
                              QString::fromStdString((programma / "altro" / "quenzar").string()) + " /E",
                              QStringLiteral(""), QStringLiteral("Quenzar /E")}) {
    SCOPED_TRACE(riga.toStdString());
    dialogs.expectInfo(rifiuto);
    esegui(riga);
    dialogs.verifyAllUsed();
    EXPECT_EQ(std::nullopt, argomentiMotore());
    EXPECT_EQ(0, finestra().list1()->count());
  }
}

TEST_F(RigaComTest, NoEngineProgramIsSaidAndNothingChanges) {
  motoreFinto(0, "uno\n");
  esegui(testsupport::control<QLineEdit>(finestra(), "Text1")->text());
  // Once the engine is removed, even the bare name fails, and the list keeps the earlier run's
  // "uno".
  fs::remove(programma / "quenzar");
  ASSERT_NO_FATAL_FAILURE(expectMotoreMancante());
  esegui("quenzar");
  dialogs.verifyAllUsed();
  EXPECT_EQ(QStringList{"uno"}, voci(finestra().list1()));
}

// A data folder whose path holds a blank: the default command line quotes it
// and runs.
TEST(RigaComCartella, ABlankInTheDataFolderIsQuoted) {
  // A context of its own, so that the data folder "dati utente" holds a blank.
  testsupport::CartellaProva cartella;
  testsupport::ScriptedDialogs dialogs;
  testsupport::TempDatabase tdb;
  context::AppContext context{tdb.db(), dialogs, db::AppPaths(cartella / "dati utente")};
  context.setProgramFolder((cartella / "programma").string());
  fs::create_directory(cartella / "programma");
  const fs::path script = cartella / "programma" / "quenzar";
  // The script writes each argument on its own line beside itself and writes "ok" to the /OUT=
  // file. The checks therefore see arguments unsplit at the blank and a report to list.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argomenti.txt\"\n"
                           "for a in \"$@\"; do case \"$a\" in /OUT=*) echo ok > \"${a#/OUT=}\";; esac; done\n";
  // owner_all makes the script executable.
  fs::permissions(script, fs::perms::owner_all);
  auto& finestra = context.windows().get<legacy::RigaCom>();
  finestra.findChild<QPushButton*>("Command1")->click();
  const std::string dati = (cartella / "dati utente").string();
  EXPECT_EQ(Righe({"/PROG=SPA", "/E", "/INP=" + dati + "/edificio.inp", "/OUT=" + dati + "/QUENZAR/EDIFICIO.OUT"}),
            framestest::righe(framestest::leggiFile(cartella / "programma" / "argomenti.txt")));
  ASSERT_EQ(1, finestra.list1()->count());
  EXPECT_EQ("ok", finestra.list1()->item(0)->text());
  // The QUENZAR folder made for the report gets only the owner's permission bits.
  EXPECT_EQ(fs::perms::owner_all, fs::status(cartella / "dati utente" / "QUENZAR").permissions() & fs::perms::all);
}

}  // namespace
}  // namespace legacytest

/*
 * Tests how a legacy frame record is written, read and copied. righeDati turns a TelaioImmesso
 * into text lines in zoned or close form, and scriviRighe writes those lines. leggiDati reads the
 * fields back in the same order, and adeguaTabelle sizes the node and member tables from the
 * counts. The fixture tests script the dialogs of the step that copies another frame's data and
 * load files over the current frame's files. Those tests check what ends up in the scratch folder
 * and which messages are shown.
 */
#include <sys/stat.h>

#include <filesystem>

#include "InputTelaioFixture.h"
#include "app/legacy/TelaioImmesso.h"
#include "support/CartellaProva.h"

namespace legacytest {
namespace {

using legacy::TelaioImmesso;

// Two nodes and one member, with X(1) left without a value so the written text shows how an empty
// entry comes out. Tables are indexed from 1.
TelaioImmesso telaioDiProva() {
  TelaioImmesso t;
  t.NN = 2;
  t.NA = 1;
  t.NC = 1;
  t.NV = 1;
  // The tables are sized from the counts, so the entries can only be assigned after this call.
  t.adeguaTabelle();
  t.X[2] = 500;
  t.Y[1] = 0.5;  // X(1) stays empty
  t.E1[1] = 1;
  t.E2[1] = 2;
  t.A[1] = 900;
  t.I[1] = -0.25;
  t.nodo[1] = 1;
  t.KH[1] = t.KV[1] = t.KR[1] = -1;
  return t;
}

TEST(TelaioImmesso, ZoneAndCloseFormsReadBackEqualAndEmptyValuesAreWrittenZero) {
  const TelaioImmesso t = telaioDiProva();
  const std::vector<std::string> zone = legacy::righeDati(t, true);
  const std::vector<std::string> chiuse = legacy::righeDati(t, false);
  // The empty X(1) is written as 0, and 0.5 is written as ".5", without its leading zero.
  EXPECT_EQ(" 0             .5 ", zone[1]);
  EXPECT_EQ(" 2  1  1 ", chiuse[0]);
  // In close form each number is a sign or space, its digits and one space: " 1 " + " 2 " + " 900
  // " + "-.25 ".
  EXPECT_EQ(" 1  2  900 -.25 ", chiuse[3]);

  testsupport::CartellaProva cartella;
  // Both forms go to the same file in turn, and each must read back to the same record, compared
  // through its zoned lines.
  for (const auto* righe : {&zone, &chiuse}) {
    const std::filesystem::path file = cartella.percorso() / "DATACARM";
    ASSERT_EQ(std::nullopt, legacy::scriviRighe(file, *righe));
    TelaioImmesso letto;
    ASSERT_TRUE(legacy::leggiDati(letto, file));
    EXPECT_EQ(legacy::righeDati(letto, true), zone);
    EXPECT_EQ(0.0, letto.X[1]);  // written as 0, read as 0
  }
  // The first line holds the first three counts, even for a record whose tables were never sized.
  TelaioImmesso conteggi;
  conteggi.NN = 5;
  conteggi.NA = 4;
  conteggi.NC = 1;
  EXPECT_EQ(" 5  4  1 ", legacy::righeDati(conteggi, false)[0]);
}

TEST(TelaioImmesso, TablesFollowTheirCountsAndPickEntriesHalfToEven) {
  TelaioImmesso t;
  // A fractional count of 2.7 gives a node table of two entries.
  t.NN = 2.7;
  t.adeguaTabelle();
  ASSERT_EQ(2u, t.nodi());
  t.X[2] = 7;
  // The node count is capped at 100000 and a negative member count gives no members. Resizing
  // keeps the entries already held, such as X(2).
  t.NN = 1e9;
  t.NA = -3;
  t.adeguaTabelle();
  EXPECT_EQ(100000u, t.nodi());
  EXPECT_EQ(0u, t.aste());
  EXPECT_EQ(7.0, t.X[2]);
  EXPECT_FALSE(t.X[3].has_value());
  // Lookup by a real index rounds half to even: 2.5 picks entry 2, and 3.5 picks entry 4. Indices
  // 0.4 and 100000.6 round outside 1..100000 and give null, as does an empty value.
  EXPECT_EQ(&t.X[2], t.X.voce(2.5));
  EXPECT_EQ(&t.X[4], t.X.voce(3.5));
  EXPECT_EQ(nullptr, t.X.voce(0.4));
  EXPECT_EQ(nullptr, t.X.voce(100000.6));
  EXPECT_EQ(nullptr, t.X.voce(std::nullopt));
}

TEST(TelaioImmesso, ReadingTakesFieldsAcrossLineEndsAndSkipsWhatIsNotANumber) {
  testsupport::CartellaProva cartella;
  const std::filesystem::path file = cartella.percorso() / "DATACARM";
  ASSERT_EQ(std::nullopt, legacy::scriviRighe(file, {" 2 1\r\n 1", "\r 10,x,20\r\n30 40 1 2 3"}));
  TelaioImmesso t;
  t.X.ridimensiona(2);
  ASSERT_TRUE(legacy::leggiDati(t, file));
  EXPECT_EQ(2.0, t.NN);
  EXPECT_EQ(10.0, t.X[1]);
  EXPECT_FALSE(t.Y[1].has_value());  // "x" is no number: the read of Y(1) does nothing
  EXPECT_EQ(20.0, t.X[2]);
  EXPECT_EQ(30.0, t.Y[2]);
  EXPECT_EQ(3.0, t.I[1]);
  EXPECT_EQ(0.0, t.NV);  // the file ended early: NV as it was

  // A data file that does not exist makes leggiDati return false.
  EXPECT_FALSE(legacy::leggiDati(t, cartella.percorso() / "DATAALTRO"));
  // A load file's name is "CA", the frame name and the case number, with no padding.
  EXPECT_EQ("CACARM3", legacy::fileCarichi(cartella.percorso(), "CARM", 3).filename());
  EXPECT_EQ("CACARM12", legacy::fileCarichi(cartella.percorso(), "CARM", 12).filename());
}

using Copia = InputTelaioTest;

// The other frame's data is in zoned form; after copying, the current frame's data file is
// expected in close form.
const std::string kDatiAltro =
    " 2             1             1 \n 0             0 \n 500           0 \n"
    " 1             2             900           67500 \n 1 \n 1 \n-1            -1            -1 \n";
const std::string kCarichiAltro = " 10           -20            1240 \n 0             0             0 \n 3 \n";

TEST_F(Copia, AnotherFramesFilesBecomeTheCurrentFramesDataInCloseFormAndLoadsAsStored) {
  scrivi("DATAALTRO", kDatiAltro);
  scrivi("CAALTRO1", kCarichiAltro);
  // Four empty general values, then "S" to the question of whether the frame equals another one.
  avvio({"", "", "", ""}, "S");
  dialogs.expectInput("", "ALTRO");
  dialogs.expectInfo("DATACARM REG COORD");
  esegui();

  EXPECT_EQ(" 2  1  1 \n 0  0 \n 500  0 \n 1  2  900  67500 \n 1 \n 1 \n-1 -1 -1 \n", leggi("DATACARM"));
  EXPECT_EQ(kCarichiAltro, leggi("CACARM1"));
  EXPECT_TRUE(stampato().contains("IL TELAIO CARM A QUALE E' UGUALE?"));
}

TEST_F(Copia, AMissingSourceOrABadNameCopiesNothing) {
  // The current files must come out of every failed copy unchanged.
  const std::string dati = " 1 0 0 \n 7 7 \n 0 \n", carichi = " 1 2 3 \n";
  scrivi("DATACARM", dati);
  scrivi("CACARM1", carichi);
  scrivi("DATAALTRO", kDatiAltro);  // CAALTRO1 is missing
  // A FIFO with no writer has to be refused as a non-regular file rather than opened, or the read
  // would block.
  ASSERT_EQ(0, ::mkfifo((cartella() / "DATACODA").c_str(), 0600));  // nobody writes it
  const std::string coda = (cartella() / "DATACODA").string();
  const std::string sorgente = (cartella() / "DATANESSUNO").string();
  const std::string carico = (cartella() / "CAALTRO1").string();
  const struct {
    const char* uguale;
    const char* nome;
    std::string avviso;
  } casi[] = {
      {"x", "", "Nome di telaio non valido: "},
      {"S", "../x", "Nome di telaio non valido: ../x"},
      {"S", "A\tB", "Nome di telaio non valido: A\tB"},
      {"S", "NESSUNO", "Impossibile leggere il file " + sorgente + ": nessun file copiato."},
      {"S", "CODA", "Impossibile leggere il file " + coda + ": non è un file regolare. Nessun file copiato."},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    avvio({"", "", "", ""}, caso.uguale);
    dialogs.expectInput("", caso.nome);
    dialogs.expectInfo(QString::fromStdString(caso.avviso));
    esegui();
    EXPECT_EQ(dati, leggi("DATACARM"));
    EXPECT_EQ(carichi, leggi("CACARM1"));
  }

  // The data file copied; the missing load file leaves the current one as it is.
  avvio({"", "", "", ""}, "S");
  dialogs.expectInput("", "ALTRO");
  dialogs.expectInfo("DATACARM REG COORD");
  dialogs.expectInfo(QString::fromStdString("Impossibile leggere il file " + carico + ": file non copiato."));
  esegui();
  EXPECT_EQ(" 2  1  1 \n 0  0 \n 500  0 \n 1  2  900  67500 \n 1 \n 1 \n-1 -1 -1 \n", leggi("DATACARM"));
  EXPECT_EQ(carichi, leggi("CACARM1"));
}

// A folder in place of the data file: each read and each write says so.
TEST_F(Copia, AFileThatCannotBeWrittenIsToldAndTheStepGoesOn) {
  // A folder named like the data file makes every read and write of it fail.
  std::filesystem::create_directory(cartella() / "DATACARM");
  const std::filesystem::path dati = cartella() / "DATACARM";
  // The failure text is taken straight from scriviRighe so the dialog can be compared with it.
  const std::optional<std::string> motivo = legacy::scriviRighe(dati, {"x"});
  ASSERT_TRUE(motivo.has_value());
  const QString lettura = QString::fromStdString("Impossibile leggere il file " + dati.string() + ": è una cartella.");
  dialogs.expectInfo(lettura);
  avvio();
  opzione("1");
  dialogs.expectInfo(lettura);
  valori({"1", "", "", ""});
  conferma();
  dialogs.expectInfo(QString::fromStdString("Impossibile scrivere il file " + dati.string() + ": " + *motivo));
  opzione("2");  // the value typed is still in memory: one node
  dialogs.expectInfo(lettura);
  valori({"", ""});
  conferma();
  dialogs.expectInfo(QString::fromStdString("Impossibile scrivere il file " + dati.string() + ": " + *motivo));
  esegui();
  EXPECT_TRUE(std::filesystem::is_directory(dati));
  EXPECT_FALSE(motivo->empty());
}

// A FIFO nobody writes in place of the data file is told at once and passed
// over; nothing is written over it.
TEST_F(Copia, AFifoInPlaceOfTheDataFileIsToldAtOnce) {
  const std::filesystem::path dati = cartella() / "DATACARM";
  // The FIFO must be refused without being opened and left in place.
  ASSERT_EQ(0, ::mkfifo(dati.c_str(), 0600));
  dialogs.expectInfo(QString::fromStdString("Impossibile leggere il file " + dati.string() + ": non è un file regolare."));
  avvio();
  esegui();
  EXPECT_TRUE(std::filesystem::is_fifo(dati));
}

}  // namespace
}  // namespace legacytest

// The print layer without a printer: the listing goes to a PDF in the data folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <filesystem>
#include <fstream>

#include "app/ui/QtPrintService.h"
#include "support/CartellaProva.h"
#include "support/LimiteDimensioneFile.h"
#include "support/db/TempDatabase.h"
#include "support/qt/QtPrinters.h"

namespace {

using ui::EsitoStampa;

// Reads the whole file as bytes. A file that cannot be opened gives no bytes, so the "%PDF-"
// checks then fail rather than stop the test.
QByteArray leggi(const QString& percorso) {
  QFile f(percorso);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// This is handed to the service as its printer lookup. A default QPrinterInfo is a null printer,
// so each print is expected to go to a PDF.
QPrinterInfo nessuna() { return QPrinterInfo(); }

TEST(QtPrintService, WithoutAPrinterEachPrintIsANewPdf) {
  testsupport::CartellaProva cartella;
  const db::AppPaths paths(cartella.percorso());
  ui::QtPrintService stampa(paths, nessuna);

  // The title "Lista" gives the file name "lista.pdf" in the data folder.
  const EsitoStampa primo = stampa.stampaRighe({"                     TELAIO  ", "  1          805"}, "Lista");
  ASSERT_EQ(EsitoStampa::Tipo::Pdf, primo.tipo);
  EXPECT_EQ(QString::fromStdString((cartella.percorso() / "lista.pdf").string()), primo.percorso);
  EXPECT_TRUE(leggi(primo.percorso).startsWith("%PDF-"));

  const EsitoStampa secondo = stampa.stampaRighe({}, "Lista");  // an empty listing is still a document
  ASSERT_EQ(EsitoStampa::Tipo::Pdf, secondo.tipo);
  // With the first name taken, the next PDF gets the suffix "-2", not "-1".
  EXPECT_EQ(QString::fromStdString((cartella.percorso() / "lista-2.pdf").string()), secondo.percorso);
  EXPECT_TRUE(leggi(secondo.percorso).startsWith("%PDF-"));

  // A file of the user's own at "lista-3.pdf" is passed over for "lista-4.pdf", and its content is
  // left as it was.
  std::ofstream(cartella.percorso() / "lista-3.pdf") << "mine";
  const EsitoStampa terzo = stampa.stampaRighe({"x"}, "Lista");
  EXPECT_EQ(QString::fromStdString((cartella.percorso() / "lista-4.pdf").string()), terzo.percorso);
  EXPECT_EQ("mine", leggi(QString::fromStdString((cartella.percorso() / "lista-3.pdf").string())));
}

TEST(QtPrintService, AFullPageGoesOnToTheNext) {
  testsupport::CartellaProva cartella;
  ui::QtPrintService stampa(db::AppPaths(cartella.percorso()), nessuna);
  auto pagine = [&](int righe) {
    QStringList lista;
    for (int i = 1; i <= righe; ++i) lista << QString("riga %1").arg(i);
    // Counts page objects; the "\n" right after "/Page" keeps "/Type /Pages" out of the count.
    // Each call writes a new numbered PDF.
    return leggi(stampa.stampaRighe(lista, "Lista").percorso).count("/Type /Page\n");
  };
  EXPECT_EQ(1, pagine(10));
  // Only a lower bound is checked: 400 rows must spread over at least four pages.
  EXPECT_GE(pagine(400), 4);
}

// A name already there in any form is passed over: a link to nothing is
// neither written through nor removed, and the file it names never made.
TEST(QtPrintService, ALinkToNothingIsPassedOverNeverWrittenThrough) {
  testsupport::CartellaProva cartella;
  const std::filesystem::path link = cartella.percorso() / "lista.pdf";
  const std::filesystem::path altrove = cartella.percorso() / "altrove.pdf";
  // The link points at a file that does not exist.
  std::filesystem::create_symlink(altrove, link);
  ui::QtPrintService stampa(db::AppPaths(cartella.percorso()), nessuna);

  const EsitoStampa esito = stampa.stampaRighe({"x"}, "Lista");
  ASSERT_EQ(EsitoStampa::Tipo::Pdf, esito.tipo);
  EXPECT_EQ(QString::fromStdString((cartella.percorso() / "lista-2.pdf").string()), esito.percorso);
  EXPECT_TRUE(leggi(esito.percorso).startsWith("%PDF-"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(altrove, std::filesystem::read_symlink(link));
  // symlink_status does not follow links, so this checks that no file of any kind was made at the
  // link's target.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(altrove)));
}

// A write that fails leaves no file: the PDF is made only when whole.
TEST(QtPrintService, AFailedWriteNamesTheFileAndLeavesNone) {
  testsupport::CartellaProva cartella;
  ui::QtPrintService stampa(db::AppPaths(cartella.percorso()), nessuna);
  EsitoStampa esito;
  {
    // The limit holds only inside this block, so the checks after it are not bound by it.
    const testsupport::LimiteDimensioneFile limite(64);
    esito = stampa.stampaRighe({"x"}, "Lista");
  }
  EXPECT_EQ(EsitoStampa::Tipo::Fallita, esito.tipo);
  EXPECT_EQ(QString::fromStdString("impossibile scrivere il file " + (cartella.percorso() / "lista.pdf").string() +
                                   ": file troppo grande"),
            esito.motivo);
  // Neither "lista.pdf" nor any other file remains in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(cartella.percorso()));
}

TEST(QtPrintService, ADataFolderThatCannotHoldThePdfFailsNamingWhy) {
  testsupport::CartellaProva cartella;
  std::ofstream(cartella.percorso() / "file") << "x";
  // The data folder given is an ordinary file, so no PDF can be made inside it.
  ui::QtPrintService stampa(db::AppPaths(cartella.percorso() / "file"), nessuna);
  const EsitoStampa esito = stampa.stampaRighe({"x"}, "Lista");
  EXPECT_EQ(EsitoStampa::Tipo::Fallita, esito.tipo);
  // Only the start is checked; the reason after the path is not fixed by this test.
  EXPECT_TRUE(esito.motivo.startsWith(
      QString::fromStdString("impossibile usare la cartella dei dati " + (cartella.percorso() / "file").string())))
      << esito.motivo.toStdString();
}

}  // namespace

// The print layer without a printer: the listing goes to a PDF in the data folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <filesystem>
#include <fstream>

#include "app/ui/QtPrintService.h"
#include "support/CartellaProva.h"
#include "support/db/TempDatabase.h"
#include "support/qt/QtPrinters.h"

namespace {

using ui::EsitoStampa;

QByteArray leggi(const QString& percorso) {
  QFile f(percorso);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

QPrinterInfo nessuna() { return QPrinterInfo(); }

TEST(QtPrintService, WithoutAPrinterEachPrintIsANewPdf) {
  testsupport::CartellaProva cartella;
  const db::AppPaths paths(cartella.percorso());
  ui::QtPrintService stampa(paths, nessuna);

  const EsitoStampa primo = stampa.stampaRighe({"                     TELAIO  ", "  1          805"}, "Lista");
  ASSERT_EQ(EsitoStampa::Tipo::Pdf, primo.tipo);
  EXPECT_EQ(QString::fromStdString((cartella.percorso() / "lista.pdf").string()), primo.percorso);
  EXPECT_TRUE(leggi(primo.percorso).startsWith("%PDF-"));

  const EsitoStampa secondo = stampa.stampaRighe({}, "Lista");  // an empty listing is still a document
  ASSERT_EQ(EsitoStampa::Tipo::Pdf, secondo.tipo);
  EXPECT_EQ(QString::fromStdString((cartella.percorso() / "lista-2.pdf").string()), secondo.percorso);
  EXPECT_TRUE(leggi(secondo.percorso).startsWith("%PDF-"));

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
    return leggi(stampa.stampaRighe(lista, "Lista").percorso).count("/Type /Page\n");
  };
  EXPECT_EQ(1, pagine(10));
  EXPECT_GE(pagine(400), 4);
}

TEST(QtPrintService, ADataFolderThatCannotHoldThePdfFails) {
  testsupport::CartellaProva cartella;
  std::ofstream(cartella.percorso() / "file") << "x";
  ui::QtPrintService stampa(db::AppPaths(cartella.percorso() / "file"), nessuna);
  EXPECT_EQ(EsitoStampa::Tipo::Fallita, stampa.stampaRighe({"x"}, "Lista").tipo);
}

}  // namespace

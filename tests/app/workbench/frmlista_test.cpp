// The listing window: the click that leaves the checks' header, printing and
// its messages, the hidden controls.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "FinestreBanco.h"
#include "TelaioProva.h"
#include "app/ui/QtPrintService.h"

namespace {

using workbenchtest::FinestreBanco;

class FrmListaTest : public FinestreBanco {
 protected:
  // Three lines, one empty and one with inner blanks and a comma, so that printing can be seen to
  // pass each line through exactly as listed.
  void tre() {
    for (const char* riga : {"uno", "", "  tre  ,5"}) lista().listaRisultati().aggiungi(std::string(riga));
  }
  // Clicks the centre of the row's rectangle inside the viewport, as a user would; the row must
  // already be laid out, which is why callers show the window and wait for it to be exposed first.
  void clickRiga(QListWidget& l, int riga) {
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(riga)).center());
  }
};

TEST_F(FrmListaTest, NothingAtLoadAndAFixedPitchListInOrder) {
  workbench::FrmLista& l = lista();
  EXPECT_FALSE(l.isVisible());
  EXPECT_EQ(0, l.listaRisultati().count());
  EXPECT_EQ(&l.listaRisultati(), control<QListWidget>(l, "List3"));
  const QFontMetrics metrica(l.listaRisultati().font());
  // In a fixed-pitch font a narrow 'i' and a wide 'M' advance by the same width, so the
  // blank-padded fields of the listing line up in columns.
  EXPECT_EQ(metrica.horizontalAdvance("i"), metrica.horizontalAdvance("M"));  // columns stay aligned
  EXPECT_EQ(9.75, l.listaRisultati().font().pointSizeF());
  l.listaRisultati().aggiungi(std::string("zeta"));
  l.listaRisultati().aggiungi(std::string("alfa"));
  // The listing keeps the order of insertion: "zeta" stays before "alfa" and nothing is sorted.
  EXPECT_EQ((QStringList{"zeta", "alfa"}), l.listaRisultati().righe());
  // Command1, List1 and List2 exist as named children but start hidden; the ASSERT stops the loop
  // before a missing one would be dereferenced.
  for (const char* nascosto : {"Command1", "List1", "List2"}) {
    QWidget* w = control<QWidget>(l, nascosto);
    ASSERT_NE(nullptr, w) << nascosto;
    EXPECT_TRUE(w->isHidden()) << nascosto;
  }
  EXPECT_EQ(&l.list1(), control<QListWidget>(l, "List1"));
  EXPECT_EQ(&l.list2(), control<QListWidget>(l, "List2"));
  EXPECT_EQ(&l.command1(), control<QPushButton>(l, "Command1"));
  EXPECT_EQ("Input", control<QPushButton>(l, "Command1")->text());
  EXPECT_TRUE(control<QPushButton>(l, "SSCommand1")->text().isEmpty());
}

TEST_F(FrmListaTest, AClickOnTheListingLeavesTheChecksHeader) {
  tre();
  lista().showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista()));
  // Row 2 is "  tre  ,5"; after the click the whole listing is replaced by the single header line
  // of the member checks.
  clickRiga(lista().listaRisultati(), 2);
  EXPECT_EQ(QStringList{"COND.     M(kgm)     N(kg)     Xc(cm)     Af(cmq)     Sol.cls     Sol.A'f     Sol.Af"},
            lista().listaRisultati().righe());
}

TEST_F(FrmListaTest, PrintingSendsEveryLineInOrder) {
  tre();
  click(lista(), "SSCommand1");
  ASSERT_EQ(1u, stampa->documenti.size());
  EXPECT_EQ((QStringList{"uno", "", "  tre  ,5"}), stampa->documenti[0].righe);

  lista().listaRisultati().pulisci();
  click(lista(), "SSCommand1");  // an empty listing still makes a document
  ASSERT_EQ(2u, stampa->documenti.size());
  EXPECT_TRUE(stampa->documenti[1].righe.isEmpty());
  // Neither print, the empty one included, raises a dialog.
  EXPECT_TRUE(dialogs.prompts().empty());
}

TEST_F(FrmListaTest, AFailedPrintIsToldAndKeepsTheListing) {
  tre();
  // The fixture's print service is set to fail with this reason; the message must quote the reason
  // in parentheses and carry a warning icon.
  stampa->esito = ui::EsitoStampa::fallita("la stampante Ufficio non ha accettato il documento");
  dialogs.expectInfo(
      "Stampa non riuscita: la lista non è stata stampata (la stampante Ufficio non ha accettato il documento).");
  click(lista(), "SSCommand1");
  dialogs.verifyAllUsed();
  EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
  // A failed print leaves all three lines in place.
  EXPECT_EQ(3, lista().listaRisultati().count());
}

TEST_F(FrmListaTest, WithoutAPrinterTheListingBecomesAPdfInTheDataFolder) {
  // The printer lookup returns an empty QPrinterInfo, so no printer is available and the real
  // print service writes a PDF instead.
  context.setPrintService(std::make_unique<ui::QtPrintService>(tdb.paths(), [] { return QPrinterInfo(); }));
  tre();
  const std::filesystem::path primo = tdb.folder() / "lista.pdf";
  // A second print does not overwrite the first one; it goes to a name with "-2" beside it.
  const std::filesystem::path secondo = tdb.folder() / "lista-2.pdf";
  dialogs.expectInfo(QString::fromStdString("Nessuna stampante disponibile: la lista è stata salvata in " +
                                            primo.string() + "."));
  dialogs.expectInfo(QString::fromStdString("Nessuna stampante disponibile: la lista è stata salvata in " +
                                            secondo.string() + "."));
  click(lista(), "SSCommand1");
  click(lista(), "SSCommand1");
  dialogs.verifyAllUsed();
  for (const auto& pdf : {primo, secondo}) {
    // Each file must be longer than five bytes and start with the PDF signature.
    EXPECT_GT(std::filesystem::file_size(pdf), 5u);
    EXPECT_EQ("%PDF-", workbenchtest::contenuto(pdf).substr(0, 5));
  }
  EXPECT_EQ(3, lista().listaRisultati().count());
}

TEST_F(FrmListaTest, HiddenControlsAndUnloading) {
  lista().list1().addItem("x");
  lista().showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista()));
  // Once List1 is shown, clicking its row pops an information box saying "aa".
  dialogs.expectInfo("aa");
  lista().list1().show();
  clickRiga(lista().list1(), 0);
  dialogs.verifyAllUsed();

  tre();
  lista().list2().addItem("y");
  // Unloading the window empties the results list and both hidden lists, including items that were
  // added to them directly.
  context.windows().unload<workbench::FrmLista>();
  EXPECT_EQ(0, lista().listaRisultati().count());
  EXPECT_EQ(0, lista().list1().count());
  EXPECT_EQ(0, lista().list2().count());
}

}  // namespace

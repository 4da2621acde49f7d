// The program choice, the About and licence windows, "&Esci", screenshots.
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>

#include "QuenzarFixture.h"
#include "app/editors/FrmPiano.h"
#include "app/enginewindow/FormLicenza.h"
#include "app/enginewindow/formAbout.h"
#include "support/qt/Fotografia.h"

namespace quenzartest {
namespace {

class Finestre : public QuenzarTest {
 protected:
  QAction* voce(const char* name) { return control<QAction>(name); }
  // The grab of a window saved among the artefacts, read back: the window's
  // size, with every caption, box and button drawn at its place.
  static QImage fotografa(QWidget& finestra, const char* nome) {
    const QImage foto = testsupport::fotografa(finestra, QString::fromLatin1(nome));
    EXPECT_EQ(finestra.size(), foto.size());
    testsupport::expectTestiMostrati(foto, finestra);
    return foto;
  }
};

// A data folder's name is shown as it is: one that looks like markup is not drawn as markup.
TEST_F(Finestre, AboutShowsTheDataFolderAsItsName) {
  const db::AppPaths marcata(std::filesystem::path("/tmp/<b>cantieri</b>"));
  context::AppContext altro{tdb.db(), dialogs, marcata};
  enginewindow::formAbout about(altro);
  auto* cartella = about.findChild<QLabel*>("lblCartellaDati");
  EXPECT_EQ("Cartella dei dati: /tmp/<b>cantieri</b>", cartella->text());
  // How QLabel decides to draw its text as markup.
  const bool marcatura = cartella->textFormat() == Qt::RichText ||
                         (cartella->textFormat() == Qt::AutoText && Qt::mightBeRichText(cartella->text()));
  EXPECT_FALSE(marcatura);
}

TEST_F(Finestre, ProgramChoiceOffersOnlyTheSpaceFrame) {
  quenzar().setProgrammaScelto("RET");
  enginewindow::FormSceltaProgramma d(quenzar());
  EXPECT_EQ("", quenzar().programmaScelto());  // emptied when it loads
  EXPECT_EQ("Tipologia del file di input", d.windowTitle());
  EXPECT_EQ(&quenzar(), d.parentWidget());
  EXPECT_EQ(d.minimumSize(), d.maximumSize());
  EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  auto* ret = d.findChild<QRadioButton*>("OpbRET");
  auto* gen = d.findChild<QRadioButton*>("OpbGEN");
  auto* spa = d.findChild<QRadioButton*>("OpbSPA");
  ASSERT_TRUE(ret && gen && spa);
  EXPECT_EQ("Scelta tipologia", qobject_cast<QGroupBox*>(spa->parentWidget())->title());
  EXPECT_EQ(QStringList({"Telaio a maglie rettangolari", "Telaio piano generico", "Telaio spaziale"}),
            QStringList({ret->text(), gen->text(), spa->text()}));
  EXPECT_FALSE(ret->isEnabled() || gen->isEnabled());
  EXPECT_TRUE(spa->isEnabled() && spa->isChecked());
  EXPECT_EQ("OK", d.findChild<QPushButton*>("CmbOK")->text());
  EXPECT_EQ("Annulla", d.findChild<QPushButton*>("CmbAnnulla")->text());

  // Neither a click nor the arrow keys select the disabled options.
  d.show();
  fotografa(d, "formsceltaprogramma.png");
  QTest::mouseClick(ret, Qt::LeftButton);
  QTest::mouseClick(gen, Qt::LeftButton);
  spa->setFocus();
  for (Qt::Key k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right}) QTest::keyClick(spa, k);
  EXPECT_TRUE(spa->isChecked());
  EXPECT_FALSE(ret->isChecked() || gen->isChecked());
  d.findChild<QPushButton*>("CmbOK")->click();
  EXPECT_EQ("SPA", quenzar().programmaScelto());
}

TEST_F(Finestre, ProgramChoiceAnswers) {
  const struct {
    const char* nome;
    std::function<void(enginewindow::FormSceltaProgramma&)> azione;
    QString risposta;
  } casi[] = {
      {"OK", [](QDialog& d) { d.findChild<QPushButton*>("CmbOK")->click(); }, "SPA"},
      {"Annulla", [](QDialog& d) { d.findChild<QPushButton*>("CmbAnnulla")->click(); }, ""},
      {"chiusura", [](QDialog& d) { d.close(); }, ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    enginewindow::FormSceltaProgramma d(quenzar());
    QTimer::singleShot(0, &d, [&] { c.azione(d); });
    d.exec();
    EXPECT_EQ(c.risposta, quenzar().programmaScelto());
  }
}

TEST_F(Finestre, AboutAndLicenceOpenModalFromTheEngineMenu) {
  voce("mnuInformazioni")->trigger();  // returns at once: no event loop of its own
  enginewindow::formAbout& about = context.windows().get<enginewindow::formAbout>();
  EXPECT_TRUE(about.isVisible());
  EXPECT_EQ(Qt::ApplicationModal, about.windowModality());
  EXPECT_EQ(QApplication::activeModalWidget(), &about);
  EXPECT_EQ("Informazioni su Brelvox", about.windowTitle());
  EXPECT_EQ("Brelvox", about.findChild<QLabel*>("lblTitle")->text());
  EXPECT_EQ("Versione 1.0.0", about.findChild<QLabel*>("Versione")->text());
  EXPECT_EQ("Cartella dei dati: " + QString::fromStdString(context.paths().dataFolder().string()),
            about.findChild<QLabel*>("lblCartellaDati")->text());
  EXPECT_FALSE(about.findChild<QLabel*>("picIcon")->pixmap().isNull());
  EXPECT_EQ(about.minimumSize(), about.maximumSize());
  // The assumptions: the seismic forces' document where the install puts it beside the programs' folder.
  const fs::path documento = (programma.percorso() / "../share/doc/brelvox/docs/seismic.md").lexically_normal();
  auto* ipotesi = about.findChild<QLabel*>("lblIpotesi");
  EXPECT_EQ("Le ipotesi di calcolo delle forze sismiche sono descritte in\n" + QString::fromStdString(documento.string()),
            ipotesi->text());
  EXPECT_LE(ipotesi->heightForWidth(ipotesi->width()), ipotesi->height());
  fotografa(about, "formabout.png");
  about.findChild<QPushButton*>("Chiudi")->click();
  EXPECT_FALSE(context.windows().isLoaded<enginewindow::formAbout>());

  voce("mnuLicenza")->trigger();
  enginewindow::FormLicenza& licenza = context.windows().get<enginewindow::FormLicenza>();
  EXPECT_TRUE(licenza.isVisible());
  EXPECT_EQ(Qt::ApplicationModal, licenza.windowModality());
  EXPECT_EQ("Licenza d'uso", licenza.windowTitle());
  EXPECT_EQ(QColor(Qt::white), licenza.palette().color(QPalette::Window));
  auto* testo = licenza.findChild<QPlainTextEdit*>("Text1");
  EXPECT_TRUE(testo->isReadOnly());
  EXPECT_TRUE(testo->toPlainText().startsWith("CONDIZIONI DI LICENZA D'USO DEL PROGRAMMA BRELVOX"));
  EXPECT_FALSE(licenza.findChild<QLabel*>("Image1")->pixmap().isNull());
  fotografa(licenza, "formlicenza.png");
  licenza.findChild<QPushButton*>("Chiudi")->click();
  EXPECT_FALSE(context.windows().isLoaded<enginewindow::FormLicenza>());
  EXPECT_EQ(nullptr, QApplication::activeModalWidget());
  EXPECT_TRUE(dialogs.prompts().empty());
}

// F6 in the structure window brings the engine window to the front with the
// focus, however the user left it.
TEST_F(Finestre, F6BringsTheEngineWindowToTheFrontWithTheFocus) {
  const std::int64_t job = testsupport::JobBuilder(db()).name("Prova").storeys(1).grid(2, 2).build();
  context.setOpenJob(context::OpenJob{job, "Prova", "200"});
  structure::Centro& centro = context.windows().get<structure::Centro>();
  const struct {
    const char* come;
    std::function<void()> lascia;
  } casi[] = {
      {"nascosta", [this] { quenzar().hide(); }},
      {"dietro la finestra della struttura", [this] { quenzar().show(); }},
      {"ridotta a icona", [this] { quenzar().showMinimized(); }},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.come);
    caso.lascia();
    centro.showInFront();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&centro));
    QTest::keyClick(&centro, Qt::Key_F6);
    EXPECT_TRUE(quenzar().isVisible());
    EXPECT_FALSE(quenzar().isMinimized());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&quenzar()));
    EXPECT_EQ(&quenzar(), QApplication::activeWindow());
  }
  EXPECT_TRUE(dialogs.prompts().empty());
}

// "&Esci" with something typed and not stored asks as "Fine Sessione" does:
// "Volete uscire ?" (No stays, nothing stored), then the floor window's
// question, whose Sì stores it, and the program ends.
TEST_F(Finestre, EsciStoresPendingEditsAndEndsTheProgram) {
  const std::int64_t job = lavoroCompleto();
  editors::FrmPiano& piani = context.windows().get<editors::FrmPiano>();
  piani.mostraPerPiano(job, 1);
  auto* alt = piani.findChild<QLineEdit*>("Text3");
  alt->selectAll();
  QTest::keyClicks(alt, "3,5");
  dialogs.expectYesNo(QStringLiteral("Volete uscire ? "), false);
  voce("mnuEsci")->trigger();
  dialogs.verifyAllUsed();
  EXPECT_FALSE(context.quitRequested());
  EXPECT_EQ("3,5", alt->text());
  QTimer guardia;
  guardia.setSingleShot(true);
  QObject::connect(&guardia, &QTimer::timeout, [] { QCoreApplication::exit(42); });
  dialogs.expectYesNo(QStringLiteral("Volete uscire ? "), true);
  dialogs.expectYesNoCancel(ui::domandaSalvare("Gestione piani", "Prova"), ui::Answer::Yes);
  QTimer::singleShot(0, &guardia, [this] { voce("mnuEsci")->trigger(); });
  guardia.start(2000);
  EXPECT_EQ(0, QApplication::exec());
  EXPECT_TRUE(context.quitRequested());
  EXPECT_EQ(db::Value(3.5), db().queryValue("SELECT Alt FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 1", {job}));
  EXPECT_EQ(3u, dialogs.prompts().size());
}

// With nothing typed waiting, "&Esci" ends the program at once, asking nothing.
TEST_F(Finestre, EsciWithNothingTypedEndsAtOnce) {
  const std::int64_t job = lavoroCompleto();
  context.windows().get<editors::FrmPiano>().mostraPerPiano(job, 1);
  voce("mnuEsci")->trigger();
  EXPECT_TRUE(context.quitRequested());
  EXPECT_TRUE(dialogs.prompts().empty());
}

TEST_F(Finestre, ScreenshotAfterAGeneration) {
  lavoroCompleto();
  consegna();  // the panel shows from the first generation on
  db().exec("UPDATE Piano SET Xm = 0 WHERE NumPiano = 2");
  quenzar().preVerifica();
  EXPECT_EQ(QStringList({"Xm omesso|2|Xm"}), righe());
  const QImage foto = fotografa(quenzar(), "formquenzar.png");
  testsupport::expectRigheMostrate(foto, quenzar(), quenzar().grid1(), quenzar().grid1().rows());
}

}  // namespace
}  // namespace quenzartest

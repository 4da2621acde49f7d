// The pre-check of the job data and the jump to what fixes each problem.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <optional>
#include <sqlite3.h>

#include "QuenzarFixture.h"
#include "app/application/GestCantiere.h"
#include "app/db/NumberText.h"
#include "app/editors/FrmPiano.h"
#include "app/editors/frmTrave.h"
#include "app/frames/frmTelaio.h"
#include "app/job/Sources.h"
#include "app/job/Reads.h"
#include "support/db/AltroProgramma.h"
#include "support/db/DiscoPieno.h"
#include "support/qt/AttesaBloccoProva.h"
#include "support/qt/Controlli.h"
#include "support/qt/RecordingStructureView.h"
#include "support/qt/ScrittureRifiutate.h"
#include "support/qt/TastiGriglia.h"

namespace quenzartest {
namespace {

class PreVerifica : public QuenzarTest {
 public:
  // The test's own change of one storey row.
  void aggiorna(const std::string& campi, std::int64_t piano) {
    const std::string sql = "UPDATE Piano SET " + campi + " WHERE NumCantiere = " + std::to_string(job_) +
                            " AND NumPiano = " + std::to_string(piano);
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db().handle(), sql.c_str(), nullptr, nullptr, nullptr)) << sql;
  }
  // A complete job whose frame 1 along X is written as a generic frame
  // sharing no node: on storey 1 columns 1 and 3 hold no beam, column 2
  // only its beam along Y, so that it stands tied to the floor alone in the
  // middle of its line.
  void lavoroConTelaioGenerico() {
    job_ = lavoroCompleto();
    db().exec("UPDATE Trave SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = 1 AND "
              "(NumPil1 IN (1, 3) OR NumPil2 IN (1, 3))",
              {job_});
  }
  // A complete job whose frames 1 along X and 2 along Y share a node:
  // column 2 and beam 2-5 absent on storey 1, the column above resting on
  // the beams along X alone.
  void lavoroConNodoComune() {
    job_ = lavoroCompleto();
    db().exec("UPDATE Pilastro SET Presente = 'NO' WHERE NumCantiere = ?1 AND NumPilastro = 2 AND Piano = 1", {job_});
    db().exec("UPDATE Trave SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = 1 AND "
              "((NumPil1 = 2 AND NumPil2 = 5) OR (NumPil1 = 5 AND NumPil2 = 2))",
              {job_});
  }
  // The generic frame's notice, as a row of Grid1.
  static inline const QString kTelaioGenerico = QStringLiteral(
      "Avviso: Il telaio 1 in direzione X è un telaio generico: il calcolo tiene conto della deformazione "
      "estensionale delle sue aste anche senza \"Deformabilità estensionale\"|-|Avviso");
  static inline const QString kNodoComune = QStringLiteral(
      "Avviso: Il pilastro 2 sopra il piano 1 poggia su travi senza pilastro sotto: il telaio 1 in direzione X e il "
      "telaio 2 in direzione Y ne condividono lo spostamento verticale|1|Avviso");
  std::int64_t job_ = 0;
};

TEST_F(PreVerifica, RowsOfWhatIsMissing) {
  const struct {
    const char* nome;
    std::function<void(PreVerifica&)> prepara;
    QStringList righe;
  } casi[] = {
      {"altezza 0", [](PreVerifica& t) { t.aggiorna("Alt = 0", 1); }, {"H Piano omesso|1|H_Piano"}},
      {"altezza negativa", [](PreVerifica& t) { t.aggiorna("Alt = -1", 2); }, {"H Piano omesso|2|H_Piano"}},
      // A lower floor is judged on its own, the floor above being complete.
      {"altezza vuota", [](PreVerifica& t) { t.aggiorna("Alt = NULL", 1); }, {"H Piano omesso|1|H_Piano"}},
      {"Xm 0", [](PreVerifica& t) { t.aggiorna("Xm = 0", 2); }, {"Xm omesso|2|Xm"}},
      // Negative centre coordinates pass; an empty S does not.
      {"negativi",
       [](PreVerifica& t) {
         t.aggiorna("Xm = -2", 2);
         t.aggiorna("Ym = -1", 1);
         job::Coefficients c;
         c[job::Coefficient::S] = std::nullopt;  // its box emptied
         t.memorizzaCoefficienti(c);
       },
       {"S omesso|-|S"}},
      {"coefficienti",
       [](PreVerifica& t) {
         job::Coefficients c;
         c[job::Coefficient::S] = 2;  // the least S: no forces
         c[job::Coefficient::R] = std::nullopt;
         c[job::Coefficient::E] = std::nullopt;
         c[job::Coefficient::I] = 1.5;
         t.memorizzaCoefficienti(c);
       },
       {"R omesso|-|R", "E omesso|-|E"}},
      {"più valori di un piano",
       [](PreVerifica& t) {
         t.aggiorna("Alt = 0, Area = NULL, Ym = 0, WiPiano = 0", 2);
         t.aggiorna("Xm = 0", 1);
         t.db().exec("UPDATE Cantiere SET ModuloElast = NULL WHERE NumCantiere = ?1", {t.job_});
       },
       {"Modulo Elastico omesso|-|ModElast", "H Piano omesso|2|H_Piano", "Area Piano omesso|2|Area_Piano",
        "Ym omesso|2|Ym", "Wi Piano omesso|2|Wi_Piano", "Xm omesso|1|Xm"}},
      // Column 2 and its beams absent on storey 1: column 2 of storey 2
      // stands on nothing, and every frame would leave it out.
      {"pilastro sul vuoto",
       [](PreVerifica& t) {
         t.db().exec("UPDATE Pilastro SET Presente = 'NO' WHERE NumCantiere = ?1 AND NumPilastro = 2 AND Piano = 1",
                     {t.job_});
         t.db().exec("UPDATE Trave SET Presente = 'NO' WHERE NumCantiere = ?1 AND Piano = 1 AND "
                     "(NumPil1 = 2 OR NumPil2 = 2)",
                     {t.job_});
       },
       {"Il pilastro 2 al piano 2 poggia sul vuoto: non ha pilastro sotto né travi che lo reggano|2|Telai"}},
      {"senza piani",
       [](PreVerifica& t) {
         t.db().exec("DELETE FROM Piano WHERE NumCantiere = ?1", {t.job_});
         t.db().exec("UPDATE Cantiere SET ModuloElast = 0 WHERE NumCantiere = ?1", {t.job_});
       },
       {"Modulo Elastico omesso|-|ModElast"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    context.windows().unload<enginewindow::FormQuenzar>();
    db().exec("DELETE FROM Cantiere");
    job_ = lavoroCompleto();
    c.prepara(*this);
    quenzar().preVerifica();
    EXPECT_EQ(c.righe, righe());
    const ui::FlexGrid& g = quenzar().grid1();
    EXPECT_EQ(QStringList({"Descrizione", "Piano", "Oper"}), QStringList({g.text(0, 0), g.text(0, 1), g.text(0, 2)}));
    EXPECT_EQ(3, g.cols());
    // The description column as designed, or as wide as its longest message.
    EXPECT_GE(g.columnWidth(0), 307);
    for (int r = 1; r < g.rows(); ++r) EXPECT_GT(g.columnWidth(0), g.fontMetrics().horizontalAdvance(g.text(r, 0)));
    EXPECT_EQ(40, g.columnWidth(1));
    EXPECT_EQ(0, g.columnWidth(2));
    EXPECT_FALSE(fs::exists(tdb.paths().engineInput()));
    EXPECT_FALSE(quenzar().isVisible());
  }
  EXPECT_TRUE(dialogs.prompts().empty());

  // A negative modulus, weight or area is no value the program serves: the
  // read refuses it by name, and nothing is written.
  const struct {
    const char* tabella;
    const char* campo;
  } negativi[] = {{"Cantiere", "ModuloElast"}, {"Piano", "WiPiano"}, {"Piano", "Area"}};
  for (const auto& n : negativi) {
    SCOPED_TRACE(n.campo);
    context.windows().unload<enginewindow::FormQuenzar>();
    db().exec("DELETE FROM Cantiere");
    job_ = lavoroCompleto();
    testsupport::altroProgramma(db().path(), std::string("UPDATE ") + n.tabella + " SET " + n.campo + " = -5");
    dialogs.expectInfo(testsupport::letturaFallita(
        db().path(), (std::string("dato non ammissibile nel database: tabella ") + n.tabella + ", campo " + n.campo +
                      ", cantiere " + std::to_string(job_) + ", valore -5")
                         .c_str()));
    quenzar().preVerifica();
    dialogs.verifyAllUsed();
    EXPECT_FALSE(fs::exists(tdb.paths().engineInput()));
  }
}

TEST_F(PreVerifica, NothingMissingWritesTheInputAndShowsTheOptions) {
  job_ = lavoroCompleto();
  quenzar().preVerifica();
  EXPECT_EQ(QStringList(), righe());
  EXPECT_TRUE(fs::exists(tdb.paths().engineInput()));
  EXPECT_TRUE(quenzar().isVisible());
  EXPECT_TRUE(testsupport::control(quenzar(), "PannelloOpzioni")->isVisible());
  EXPECT_TRUE(pulsante("CmbEseguiCalcolo")->isEnabled());

  // "&Verifica" writes it again.
  fs::remove(tdb.paths().engineInput());
  pulsante("SSCommand3")->click();
  EXPECT_TRUE(fs::exists(tdb.paths().engineInput()));

  // Problems found later leave the panel and the file written before, which
  // no longer stands for the job: it is not run.
  aggiorna("WiPiano = 0", 1);
  pulsante("SSCommand3")->click();
  EXPECT_EQ(QStringList({"Wi Piano omesso|1|Wi_Piano"}), righe());
  EXPECT_TRUE(testsupport::control(quenzar(), "PannelloOpzioni")->isVisible());
  EXPECT_FALSE(pulsante("CmbEseguiCalcolo")->isEnabled());
  EXPECT_EQ(QString::fromStdString(tdb.paths().engineInput().string()), quenzar().fileInputCalcolo());
  EXPECT_TRUE(dialogs.prompts().empty());
}

// A job that cannot be read is said so in the database's read box, never
// checked as an empty job ("Modulo Elastico omesso"): Grid1 keeps what it
// showed and the window is not shown for it. Held by another program, it is
// checked once let go.
TEST_F(PreVerifica, AJobThatCannotBeReadIsSaidSoAndNotListedAsMissing) {
  job_ = lavoroCompleto();
  aggiorna("WiPiano = 0", 1);
  ASSERT_TRUE(quenzar().preVerifica());
  const QStringList prima = {"Wi Piano omesso|1|Wi_Piano"};
  ASSERT_EQ(prima, righe());
  const fs::path file = tdb.paths().database();
  const struct {
    const char* nome;
    const char* motivo;
    bool tenuto;  // else deleted
  } casi[] = {{"tenuto da un altro programma", "il database è in uso da un altro programma", true},
              {"cancellato da un altro programma", "il cantiere non esiste più nel database", false}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    std::optional<testsupport::LockOfAnotherProgram> lock;
    if (c.tenuto) {
      lock.emplace(file);
    } else {
      testsupport::altroProgramma(file, "DELETE FROM Cantiere WHERE NumCantiere = " + std::to_string(job_));
    }
    dialogs.expectInfo(testsupport::letturaFallita(db(), c.motivo));
    testsupport::azioneUtente([&] { EXPECT_FALSE(quenzar().preVerifica()); });
    dialogs.verifyAllUsed();
    EXPECT_EQ(prima, righe());
    EXPECT_FALSE(quenzar().isVisible());
    if (lock) {
      lock.reset();
      EXPECT_TRUE(quenzar().preVerifica());
      EXPECT_EQ(prima, righe());
    }
  }
}

// The job list deletes the last job while this window is open on it: the
// window stays, and its pre-check says the job no longer exists instead of
// checking an empty job ("Modulo Elastico omesso").
TEST_F(PreVerifica, AfterTheLastJobIsDeletedThePreCheckSaysTheJobNoLongerExists) {
  job_ = lavoroCompleto();
  ASSERT_TRUE(quenzar().preVerifica());
  application::GestCantiere& lista = context.windows().get<application::GestCantiere>();
  ASSERT_EQ(job_, lista.currentJobId());
  dialogs.expectYesNo("Sicuro di eliminare il cantiere ?", true);
  lista.eliminaCantiere();
  ASSERT_FALSE(lista.currentJobId());
  ASSERT_FALSE(context.openJob());
  ASSERT_TRUE(context.windows().isLoaded<enginewindow::FormQuenzar>());

  dialogs.expectInfo(testsupport::letturaFallita(db(), "il cantiere non esiste più nel database"));
  EXPECT_FALSE(quenzar().preVerifica());
  dialogs.verifyAllUsed();
  EXPECT_EQ(QStringList(), righe());
}

// A coefficient stored as no number (1e999, read back as an infinity, or a
// text another program stored) cannot be read: F6 says which of the job's
// coefficients and what it read, writes nothing, stores no force, and the
// input written before is not run; nothing takes 6, 1, 1, 1, 1 in its place,
// neither F6 nor the floor window, whose boxes show none. A job with no
// coefficients stored reads 6, 1, 1, 1, 1.
TEST_F(PreVerifica, ACoefficientThatCannotBeReadStopsF6ByNameAndWritesNothing) {
  testsupport::tipiLiberi(tdb.paths().database());
  job_ = lavoroCompleto();
  consegna();
  const std::string predefiniti = leggiFile(tdb.paths().engineInput());
  job::Coefficients nove;
  nove[job::Coefficient::S] = 9;
  memorizzaCoefficienti(nove);
  consegna();
  const std::string scritto = leggiFile(tdb.paths().engineInput());
  ASSERT_NE(predefiniti, scritto);
  const auto piani = db().query("SELECT * FROM Piano ORDER BY rowid");
  const std::string cantiere = std::to_string(job_);
  const struct {
    db::LiteralSql sql;
    std::string letto;
  } casi[] = {{"UPDATE CoefficientiStruttura SET R = 1e999", "campo R, cantiere " + cantiere + ", valore inf"},
              {"UPDATE CoefficientiStruttura SET S = 'nove'", "campo S, cantiere " + cantiere + ", valore nove"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.letto);
    db().exec(c.sql);
    const QString rifiuto =
        testsupport::letturaFallita(db(), ("dato non ammissibile nel database: tabella CoefficientiStruttura, " + c.letto).c_str());
    dialogs.expectInfo(rifiuto);
    EXPECT_FALSE(quenzar().preVerifica());
    dialogs.verifyAllUsed();
    EXPECT_EQ(scritto, leggiFile(tdb.paths().engineInput()));
    EXPECT_EQ(piani, db().query("SELECT * FROM Piano ORDER BY rowid"));
    EXPECT_FALSE(pulsante("CmbEseguiCalcolo")->isEnabled());

    // Opening the job says the same, and the floor window shows no coefficient.
    dialogs.expectInfo(rifiuto);
    context.setOpenJob(context::OpenJob{job_, "Prova", "200"});
    dialogs.verifyAllUsed();
    EXPECT_EQ(std::nullopt, context.coefficients());
    editors::FrmPiano& finestra = context.windows().get<editors::FrmPiano>();
    ASSERT_TRUE(finestra.mostraPerPiano(job_, 1));
    EXPECT_EQ(QString(), finestra.findChild<QComboBox*>("Combo1")->currentText());
    for (const char* casella : {"Text17", "Text13", "Text6", "Text5"}) {
      EXPECT_EQ(QString(), finestra.findChild<QLineEdit*>(casella)->text()) << casella;
    }
    context.windows().unload<editors::FrmPiano>();
    db().exec("UPDATE CoefficientiStruttura SET S = 9, R = 1");
  }
  // What is typed in their empty boxes replaces the row that could not be
  // read, a box left empty as missing: the pre-check names each.
  db().exec("UPDATE CoefficientiStruttura SET R = 1e999");
  dialogs.expectInfo(testsupport::letturaFallita(
      db(), ("dato non ammissibile nel database: tabella CoefficientiStruttura, campo R, cantiere " + cantiere +
             ", valore inf")
                .c_str()));
  context.setOpenJob(context::OpenJob{job_, "Prova", "200"});
  dialogs.verifyAllUsed();
  editors::FrmPiano& finestra = context.windows().get<editors::FrmPiano>();
  ASSERT_TRUE(finestra.mostraPerPiano(job_, 1));
  QLineEdit* s = finestra.findChild<QComboBox*>("Combo1")->lineEdit();
  s->selectAll();
  QTest::keyClicks(s, "7");
  ASSERT_TRUE(finestra.salvaPiano());
  EXPECT_EQ((std::vector<std::vector<db::Value>>{{7.0, db::Value(), db::Value(), db::Value(), db::Value()}}),
            db().query("SELECT S, R, E, B, I FROM CoefficientiStruttura"));
  EXPECT_TRUE(quenzar().preVerifica());
  EXPECT_EQ(QStringList({"R omesso|-|R", "E omesso|-|E", "B omesso|-|B", "I omesso|-|I"}), righe());
  context.windows().unload<editors::FrmPiano>();

  db().exec("DELETE FROM CoefficientiStruttura");
  consegna();
  EXPECT_EQ(predefiniti, leggiFile(tdb.paths().engineInput()));
}

// A column moved off its frame's line (the coordinates editor moves column 3
// to x = 9,5, column 6 stays at 9): the frame along Y is written on the line
// of its first column, its span as long as the distance between them, so that
// column 6 stands at 9,5 in it. The pre-check says so without stopping: the
// input is written all the same, and the row's jump only shows its storey.
TEST_F(PreVerifica, AColumnOffItsFramesLineIsToldAndTheInputWrittenAllTheSame) {
  modeltest::RecordingStructureView centro(context);
  centro.wire();
  centro.floors = 2;
  job_ = lavoroCompleto();
  std::vector<job::ColumnPlace> righe3;
  for (const job::Pilastro& p : job::readColumnLine(db(), job_, 3)) righe3.push_back({p.ID, job::valueOf(p.BarX), job::valueOf(p.BarY)});
  job::moveColumnLine(db(), job_, righe3, 9.5, std::nullopt);
  consegna();
  EXPECT_EQ(QStringList({"Avviso: Il pilastro 6 è a 0,5 m dalla linea del telaio 3 in direzione Y, che passa per il "
                         "pilastro 3 (x = 9 invece di 9,5): il calcolo lo pone sulla linea|1|Avviso"}),
            righe());
  EXPECT_TRUE(pulsante("CmbEseguiCalcolo")->isEnabled());
  EXPECT_NE(std::string::npos, leggiFile(tdb.paths().engineInput()).find("R,9.5,1,Y\n"));
  centro.calls.clear();
  quenzar().grid1().setCurrentCell(1, 0);
  quenzar().vaiAlProblema();
  EXPECT_EQ(QStringList({"scegliRigaPiano 0"}), centro.calls);
  EXPECT_FALSE(context.windows().isLoaded<editors::FrmPiano>());

  // Back on its line: nothing to tell.
  for (job::ColumnPlace& r : righe3) r.BarX = 9.5;
  job::moveColumnLine(db(), job_, righe3, 9, std::nullopt);
  consegna();
  EXPECT_EQ(QStringList(), righe());
}

// A column a hair's breadth off its line (a stored 9,000001 or 9,0004 for 9)
// is on it; half a millimetre off, exactly as stored, is told (5,0005 - 5 is
// below 0,0005 in binary); a centimetre off is told, along Y by x and along X
// by y, each by its offset from the line most of the frame's columns share.
// The frame's first column moved is the one named, and the frame goes on its
// line; of two columns, the first's line is the frame's.
TEST_F(PreVerifica, AColumnOffItsLineIsToldFromAMillimetreInEitherDirection) {
  job_ = lavoroCompleto();  // columns 1-3 at y = 1, 4-6 at y = 5; x = 1, 5, 9
  const auto fuori = [](const char* pilastro, const char* telaio, const char* primo, const char* di) {
    return QStringLiteral("Avviso: Il pilastro %1 è a %2 m dalla linea del %3, che passa per il pilastro %4 (%5): il "
                          "calcolo lo pone sulla linea|1|Avviso")
        .arg(QString::fromUtf8(pilastro), QString::fromUtf8(di), QString::fromUtf8(telaio), QString::fromUtf8(primo));
  };
  const struct {
    const char* sql;
    QStringList avvisi;
  } casi[] = {
      {"UPDATE Pilastro SET BarX = 9.000001 WHERE NumPilastro = 3", {}},
      {"UPDATE Pilastro SET BarX = 9.0004 WHERE NumPilastro = 3", {}},
      {"UPDATE Pilastro SET BarY = 4.9996 WHERE NumPilastro = 5", {}},
      {"UPDATE Pilastro SET BarY = 5.0005 WHERE NumPilastro = 5",
       {fuori("5", "telaio 2 in direzione X", "4", "0,0005").arg(QStringLiteral("y = 5,0005 invece di 5"))}},
      {"UPDATE Pilastro SET BarX = 8.99 WHERE NumPilastro = 3",
       {fuori("6", "telaio 3 in direzione Y", "3", "0,01").arg(QStringLiteral("x = 9 invece di 8,99"))}},
      {"UPDATE Pilastro SET BarY = BarY - 0.1, BarX = BarX + 0.333333 WHERE NumPilastro = 1",
       {fuori("1", "telaio 1 in direzione X", "2", "0,1")
            .arg(QStringLiteral("y = 0,9 invece di 1"))
            .replace(QStringLiteral("il calcolo lo pone sulla linea"),
                     QStringLiteral("il calcolo pone il telaio sulla sua linea")),
        fuori("4", "telaio 1 in direzione Y", "1", "0,333333").arg(QStringLiteral("x = 1 invece di 1,333333"))}},
      // Columns a hair's breadth apart share one line: the first column moved
      // is still the one named, not the two that stand on their line.
      {"UPDATE Pilastro SET BarY = CASE NumPilastro WHEN 1 THEN 1.5 ELSE 1.000001 END WHERE NumPilastro IN (1, 3)",
       {fuori("1", "telaio 1 in direzione X", "2", "0,5")
            .arg(QStringLiteral("y = 1,5 invece di 1"))
            .replace(QStringLiteral("il calcolo lo pone sulla linea"),
                     QStringLiteral("il calcolo pone il telaio sulla sua linea"))}},
  };
  const auto posti = db().query("SELECT ID, BarX, BarY FROM Pilastro");
  for (const auto& c : casi) {
    SCOPED_TRACE(c.sql);
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db().handle(), c.sql, nullptr, nullptr, nullptr));
    consegna();
    EXPECT_EQ(c.avvisi, righe());
    for (const auto& r : posti) db().exec("UPDATE Pilastro SET BarX = ?2, BarY = ?3 WHERE ID = ?1", {r[0], r[1], r[2]});
  }
}

// The notices are of the input written: a job whose frames the writer
// refuses (here a frame's row stored twice, which only another program
// does) gets the writer's box and no notice of its moved column.
TEST_F(PreVerifica, AJobTheWriterRefusesHasNoNotice) {
  job_ = lavoroCompleto();
  db().exec("UPDATE Pilastro SET BarX = 9.5 WHERE NumCantiere = ?1 AND NumPilastro = 3", {job_});
  consegna();
  ASSERT_EQ(1, righe().size());
  db().exec("INSERT INTO Telaio (NumCantiere, NumTelaio, Tipo, Direzione) "
            "SELECT NumCantiere, NumTelaio, Tipo, Direzione FROM Telaio WHERE NumCantiere = ?1 AND NumTelaio = 2 "
            "AND Direzione = 'X'",
            {job_});
  const auto righeTelaio = db().query("SELECT ID FROM Telaio WHERE NumCantiere = ?1 AND NumTelaio = 2 AND "
                                      "Direzione = 'X' ORDER BY ID",
                                      {job_});
  ASSERT_EQ(2u, righeTelaio.size());
  dialogs.expectInfo(QStringLiteral("Impossibile scrivere il file dati: telaio 2 in direzione X compare due volte "
                                    "(righe con ID %1 e %2 della tabella Telaio).")
                         .arg(std::get<std::int64_t>(righeTelaio[0][0]))
                         .arg(std::get<std::int64_t>(righeTelaio[1][0])),
                     QStringLiteral("Errore nella scrittura del file dati"));
  quenzar().preVerifica();
  dialogs.verifyAllUsed();
  EXPECT_EQ(QStringList(), righe());
  EXPECT_FALSE(pulsante("CmbEseguiCalcolo")->isEnabled());
}

// A column standing alone in the middle of its line makes its frame a
// generic frame, which counts its members' shortening whatever the option:
// with "Deformabilità estensionale" clear the pre-check names it, ticked it
// says nothing. The input is the same either way.
TEST_F(PreVerifica, AGenericFrameIsNamedWhileInextensibleColumnsAreAskedFor) {
  lavoroConTelaioGenerico();
  consegna();
  EXPECT_EQ(QStringList({kTelaioGenerico}), righe());
  const std::string scritto = leggiFile(tdb.paths().engineInput());
  EXPECT_NE(std::string::npos, scritto.find("\nG,")) << scritto;

  control<QCheckBox>("ChbDefEst")->setChecked(true);
  consegna();
  EXPECT_EQ(QStringList(), righe());
  EXPECT_EQ(scritto, leggiFile(tdb.paths().engineInput()));
}

// A column resting on beams of the other direction makes the frames meeting
// there generic frames sharing that node; those keep their columns
// inextensible as the option asks, so only the shared node is named.
TEST_F(PreVerifica, FramesSharingANodeFollowTheOption) {
  lavoroConNodoComune();
  consegna();
  EXPECT_EQ(QStringList({kNodoComune}), righe());
  const std::string scritto = leggiFile(tdb.paths().engineInput());
  EXPECT_NE(std::string::npos, scritto.find("\nG,5,1,Y\n")) << scritto;

  control<QCheckBox>("ChbDefEst")->setChecked(true);
  consegna();
  EXPECT_EQ(QStringList({kNodoComune}), righe());
  EXPECT_EQ(scritto, leggiFile(tdb.paths().engineInput()));
}

// A floor whose columns hold it sideways with next to nothing against the
// other floors is named before the run, in each direction, with its storey:
// the engine would compute its motions past any print. One slender column
// among stiff ones, or an ordinary job, says nothing.
TEST_F(PreVerifica, ANearlyFreeFloorIsNamed) {
  const auto quasiLabile = [](const char* asse, const char* percento) {
    return QStringLiteral("Avviso: Il piano 2 è quasi labile in direzione %1: la rigidezza laterale dei suoi pilastri "
                          "è lo %2 % di quella del piano 1, e il calcolo può darne spostamenti fuori scala|2|Avviso")
        .arg(QLatin1String(asse), QLatin1String(percento));
  };
  const struct {
    const char* nome;
    const char* pilastri;  // the columns of storey 2 given the slender section
    QStringList righe;
  } casi[] = {
      {"lavoro ordinario", "", {}},
      {"un pilastro esile", "1", {}},
      {"tutti i pilastri esili", "1, 2, 3, 4, 5, 6", {quasiLabile("X", "0,08"), quasiLabile("Y", "0,08")}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    job_ = lavoroCompleto();
    db().exec("INSERT OR IGNORE INTO Sezioni (Sez, Base, Altezza) VALUES (99, 0.05, 0.05)");
    const std::string sql = std::string("UPDATE Pilastro SET Sezione = 99, Base = 0.05, Alt = 0.05 WHERE NumCantiere = ") +
                            std::to_string(job_) + " AND Piano = 2 AND NumPilastro IN (" + c.pilastri + ")";
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db().handle(), sql.c_str(), nullptr, nullptr, nullptr)) << sql;
    consegna();
    EXPECT_EQ(c.righe, righe());
  }
}

// The run takes the option as it is at "Esegui calcolo": the notice follows
// the box ticked or cleared after the input is written, beside the notices
// that do not depend on it, with no new write.
TEST_F(PreVerifica, TheGenericFrameNoticeFollowsTheBoxAfterTheWrite) {
  lavoroConTelaioGenerico();
  db().exec("UPDATE Pilastro SET BarX = 9.5 WHERE NumCantiere = ?1 AND NumPilastro = 3", {job_});
  const QString fuoriLinea = QStringLiteral(
      "Avviso: Il pilastro 6 è a 0,5 m dalla linea del telaio 3 in direzione Y, che passa per il pilastro 3 (x = 9 "
      "invece di 9,5): il calcolo lo pone sulla linea|1|Avviso");
  control<QCheckBox>("ChbDefEst")->setChecked(true);
  consegna();
  ASSERT_EQ(QStringList({fuoriLinea}), righe());
  const std::string scritto = leggiFile(tdb.paths().engineInput());

  control<QCheckBox>("ChbDefEst")->click();
  EXPECT_EQ(QStringList({fuoriLinea, kTelaioGenerico}), righe());
  control<QCheckBox>("ChbDefEst")->click();
  EXPECT_EQ(QStringList({fuoriLinea}), righe());
  EXPECT_EQ(scritto, leggiFile(tdb.paths().engineInput()));

  // Rows of missing data are not notices: the box leaves them as they are.
  db().exec("UPDATE Piano SET Xm = 0 WHERE NumCantiere = ?1 AND NumPiano = 1", {job_});
  quenzar().preVerifica();
  ASSERT_EQ(QStringList({"Xm omesso|1|Xm"}), righe());
  control<QCheckBox>("ChbDefEst")->click();
  EXPECT_EQ(QStringList({"Xm omesso|1|Xm"}), righe());
}

// What was typed in the floor window is stored and counts.
TEST_F(PreVerifica, PendingEditsOfTheFloorWindowCount) {
  job_ = lavoroCompleto();
  editors::FrmPiano& piani = context.windows().get<editors::FrmPiano>();
  piani.mostraPerPiano(job_, 2);
  auto* alt = piani.findChild<QLineEdit*>("Text3");
  alt->selectAll();
  QTest::keyClicks(alt, "0");
  quenzar().preVerifica();
  EXPECT_EQ(QStringList({"H Piano omesso|2|H_Piano"}), righe());
  EXPECT_EQ(db::Value(0.0), db().queryValue("SELECT Alt FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 2", {job_}));

  // One it cannot store stops the check: it would go on with the value stored before.
  alt->selectAll();
  QTest::keyClicks(alt, "3");
  auto* peso = piani.findChild<QLineEdit*>("Text4");
  peso->selectAll();
  QTest::keyClicks(peso, "abc");
  dialogs.expectInfo("Valore non valido per il campo Wi Piano (kN): \"abc\" non è un numero. Dato non salvato.");
  EXPECT_FALSE(quenzar().preVerifica());
  dialogs.verifyAllUsed();
  EXPECT_EQ(QStringList({"H Piano omesso|2|H_Piano"}), righe());
  EXPECT_FALSE(fs::exists(tdb.paths().engineInput()));
  EXPECT_EQ(QStringLiteral("abc"), peso->text());
}

// A load refused in the beam editor's open cell stops the check as the floor
// window's does: the input would hold the load stored before, not the one typed.
TEST_F(PreVerifica, AValueAnotherWindowRefusesStopsTheCheck) {
  job_ = lavoroCompleto();
  editors::frmTrave& travi = context.windows().get<editors::frmTrave>();
  ASSERT_TRUE(travi.bindStorey(job_, 1));
  travi.show();
  QTableView* griglia = travi.findChild<QTableView*>("DBGrid1");
  ASSERT_NE(nullptr, griglia);
  griglia->setFocus();
  griglia->setCurrentIndex(griglia->model()->index(0, travi.data1().tableDef().position("CaricoVert")));
  QTest::keyClicks(griglia, "a");  // the first key opens the cell, which takes the others
  QWidget* cella = griglia->indexWidget(griglia->currentIndex());
  ASSERT_NE(nullptr, cella);
  QTest::keyClicks(cella, "bc");

  dialogs.expectInfo(QStringLiteral("Valore non valido per il campo CarVert: ") +
                     QString::fromStdString(db::notANumber("abc")) + QStringLiteral(". Dato non salvato."));
  EXPECT_FALSE(quenzar().preVerifica());
  dialogs.verifyAllUsed();
  EXPECT_FALSE(fs::exists(tdb.paths().engineInput()));
}

// A load typed in the frames window and not saved, on a frame other than the
// first: F6 asks about it before it reads the job. Sì stores it and the input
// holds it; No drops it, the input and the grid as stored; Annulla stops F6
// with nothing written and the load still typed.
TEST_F(PreVerifica, ALoadTypedInTheFramesWindowIsAskedAboutBeforeTheJobIsRead) {
  job_ = lavoroCompleto();
  consegna();
  const std::string memorizzato = leggiFile(tdb.paths().engineInput());
  frames::frmTelaio& telai = context.windows().get<frames::frmTelaio>();
  telai.cursoreTelai().setRecordSource(job::framesOf(job_));
  ASSERT_TRUE(telai.cursoreTelai().refresh().ok());
  telai.riposiziona();
  telai.disegnaTelaio();
  telai.showWindow();
  const struct {
    ui::Answer risposta;
    bool scritto;
    bool memorizzato;
  } casi[] = {{ui::Answer::Cancel, false, false}, {ui::Answer::No, true, false}, {ui::Answer::Yes, true, true}};
  for (const auto& c : casi) {
    SCOPED_TRACE(int(c.risposta));
    QTableView* lista = testsupport::control<QTableView>(telai, "DBGrid1");
    lista->setCurrentIndex(lista->model()->index(1, 2));
    ASSERT_EQ(1, telai.cursoreTelai().absolutePosition());
    const std::int64_t trave = telai.grid1().text(1, 3).toLongLong();
    const db::Value letto = db().queryValue("SELECT CaricoVert FROM Trave WHERE ID = ?1", {trave});
    telai.grid1().setText(1, 2, QStringLiteral("77"));
    testsupport::control<QPushButton>(telai, "SSCommand1")->show();
    fs::remove(tdb.paths().engineInput());

    dialogs.expectYesNoCancel(ui::domandaSalvare("Gestione telai", "Prova"), c.risposta);
    EXPECT_EQ(c.scritto, quenzar().preVerifica());
    dialogs.verifyAllUsed();
    EXPECT_EQ(c.memorizzato ? db::Value(77.0) : letto,
              db().queryValue("SELECT CaricoVert FROM Trave WHERE ID = ?1", {trave}));
    ASSERT_EQ(c.scritto, fs::exists(tdb.paths().engineInput()));
    if (!c.scritto) {
      EXPECT_EQ(QStringLiteral("77"), telai.grid1().text(1, 2));
      telai.grid1().setText(1, 2, QString::fromStdString(db::boxText(letto)));  // put back by hand: nothing to ask
      continue;
    }
    EXPECT_FALSE(telai.carichiDaSalvare());
    const std::string scritto = leggiFile(tdb.paths().engineInput());
    EXPECT_EQ(!c.memorizzato, scritto == memorizzato);
    consegna();  // the job as stored now, nothing typed: the same input
    EXPECT_EQ(scritto, leggiFile(tdb.paths().engineInput()));
  }
}

// A seismic coefficient typed in the floor window while F6 cannot store it
// (another program holding the database, a full disk): F6 stops with
// nothing written, the box saying the value is kept; the next F6 stores it,
// and the input's storey forces are the ones the typed value gives.
TEST_F(PreVerifica, ACoefficientTypedIsNeverLeftOutOfTheInputByAFailedSave) {
  job_ = lavoroCompleto();
  consegna();
  const auto forze = [&] {
    return db().query("SELECT FxSchemaCaricoCond1 FROM Piano WHERE NumCantiere = ?1 ORDER BY NumPiano", {job_});
  };
  const auto conI1 = forze();  // I = 1
  std::optional<testsupport::LockOfAnotherProgram> blocco;
  std::optional<testsupport::DiscoPieno> disco;
  const struct {
    const char* nome;
    const char* motivo;
    std::function<void()> inizia, finisce;
    double valoreI;  // typed
  } guasti[] = {
      {"another program's lock", "il database è in uso da un altro programma",
       [&] { blocco.emplace(tdb.paths().database()); }, [&] { blocco.reset(); }, 1.2},
      {"a full disk", "disco pieno", [&] { disco.emplace(); }, [&] { disco.reset(); }, 1.5},
  };
  editors::FrmPiano& piani = context.windows().get<editors::FrmPiano>();
  ASSERT_TRUE(piani.mostraPerPiano(job_, 1));
  QLineEdit* i = testsupport::control<QLineEdit>(piani, "Text5");
  for (const auto& g : guasti) {
    SCOPED_TRACE(g.nome);
    const double valoreI = g.valoreI;
    const QString testo = QString::fromStdString(db::boxText(valoreI));
    i->setText(testo);
    fs::remove(tdb.paths().engineInput());
    QCoreApplication::processEvents();  // the notices of the last F6's writes read while the database is free
    g.inizia();
    dialogs.expectInfo(testsupport::digitatiConservati(db(), g.motivo));
    bool scritto = true;
    testsupport::azioneUtente([&] { scritto = quenzar().preVerifica(); });
    g.finisce();
    dialogs.verifyAllUsed();
    EXPECT_FALSE(scritto);
    EXPECT_FALSE(fs::exists(tdb.paths().engineInput()));
    EXPECT_EQ(testo, i->text());

    EXPECT_TRUE(quenzar().preVerifica());
    dialogs.verifyAllUsed();
    EXPECT_TRUE(fs::exists(tdb.paths().engineInput()));
    EXPECT_EQ(db::Value(valoreI), db().queryValue("SELECT I FROM CoefficientiStruttura WHERE NumCantiere = ?1", {job_}));
    const auto conITipato = forze();
    ASSERT_EQ(conI1.size(), conITipato.size());
    for (std::size_t k = 0; k < conI1.size(); ++k) {
      // The forces are stored to the hundredth.
      EXPECT_NEAR(db::asDouble(conI1[k][0]).value() * valoreI, db::asDouble(conITipato[k][0]).value(), 0.01);
    }
  }
}

TEST_F(PreVerifica, CurrentRowIsYellow) {
  job_ = lavoroCompleto();
  aggiorna("Xm = 0, Ym = 0", 1);
  quenzar().preVerifica();
  ui::FlexGrid& g = quenzar().grid1();
  const QColor giallo(255, 255, 0);
  EXPECT_EQ(1, g.row());
  for (int c = 0; c < 3; ++c) EXPECT_EQ(giallo, g.cellBackground(1, c));
  EXPECT_EQ(g.backColor(), g.cellBackground(2, 0));
  g.setCurrentCell(2, 1);
  EXPECT_EQ(QColor(Qt::white), g.cellBackground(1, 0));
  EXPECT_EQ(giallo, g.cellBackground(2, 0));
}

// The check list grows with its window, the label and the options below it,
// the check button beside it; its description column can be widened by its
// heading. The keys reach the description and the storey, never the hidden code.
TEST_F(PreVerifica, TheListGrowsWithItsWindowAndItsKeysReachNoHiddenColumn) {
  job_ = lavoroCompleto();
  aggiorna("Xm = 0, Ym = 0, Area = 0", 1);
  quenzar().preVerifica();
  enginewindow::FormQuenzar& w = quenzar();
  ui::FlexGrid& g = w.grid1();
  w.show();
  w.resize(w.minimumSize());
  QCoreApplication::processEvents();
  const QRect lista = g.geometry();
  const QRect etichetta = control<QLabel>("Label1")->geometry();
  const QRect verifica = pulsante("SSCommand3")->geometry();
  const QRect opzioni = testsupport::control(w, "PannelloOpzioni")->geometry();
  w.resize(w.minimumSize() + QSize(300, 200));
  QCoreApplication::processEvents();
  EXPECT_EQ(lista.adjusted(0, 0, 300, 200), g.geometry());
  EXPECT_EQ(etichetta.adjusted(0, 200, 300, 200), control<QLabel>("Label1")->geometry());
  EXPECT_EQ(verifica.translated(300, 0), pulsante("SSCommand3")->geometry());
  EXPECT_EQ(opzioni.translated(0, 200), testsupport::control(w, "PannelloOpzioni")->geometry());
  EXPECT_EQ(QHeaderView::Interactive, g.horizontalHeader()->sectionResizeMode(0));

  const testsupport::GiroConITasti giro = testsupport::giraConITasti(g, nullptr);
  EXPECT_EQ((std::set<int>{0, 1}), giro.colonne());
  EXPECT_EQ(3, g.rows() - 1);
}

// Each code leads to its box on its floor, or to the area tool with this window hidden.
TEST_F(PreVerifica, JumpsToWhatFixesEachRow) {
  modeltest::RecordingStructureView centro(context);
  centro.wire();
  centro.floors = 2;
  job_ = lavoroCompleto();
  memorizzaCoefficienti({{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}});
  db().exec("UPDATE Cantiere SET ModuloElast = NULL");
  aggiorna("Alt = 0, Area = 0, Xm = 0, Ym = 0, WiPiano = 0", 2);
  quenzar().preVerifica();
  const struct {
    const char* casella;  // the floor window's box, or nullptr for the area tool
    int piano;
  } attesi[] = {{"Combo1", 0}, {"Text17", 0}, {"Text13", 0}, {"Text6", 0}, {"Text5", 0}, {"Text19", 0},
                {"Text3", 2},  {nullptr, 2},  {nullptr, 2},  {nullptr, 2}, {"Text4", 2}};
  ASSERT_EQ(int(std::size(attesi)), quenzar().grid1().rows() - 1);
  for (int r = 1; r <= int(std::size(attesi)); ++r) {
    const auto& atteso = attesi[r - 1];
    SCOPED_TRACE(righe().at(r - 1).toStdString());
    context.windows().unload<editors::FrmPiano>();
    quenzar().show();
    centro.calls.clear();
    quenzar().grid1().setCurrentCell(r, 0);
    quenzar().vaiAlProblema();
    // A row of the whole job leaves the structure window on the storey it shows.
    const QStringList scelta =
        atteso.piano > 0 ? QStringList{QStringLiteral("scegliRigaPiano %1").arg(atteso.piano - 1)} : QStringList{};
    EXPECT_EQ(scelta, centro.calls.mid(0, 1));
    if (atteso.casella == nullptr) {
      EXPECT_EQ(QStringList({"scegliRigaPiano 1", "CalcolaAreaBaric"}), centro.calls);
      EXPECT_FALSE(quenzar().isVisible());
      EXPECT_FALSE(context.windows().isLoaded<editors::FrmPiano>());
      continue;
    }
    EXPECT_EQ(scelta.size(), centro.calls.size());
    editors::FrmPiano& piani = context.windows().get<editors::FrmPiano>();
    EXPECT_TRUE(piani.isVisible());
    EXPECT_TRUE(quenzar().isVisible());
    QWidget* casella = piani.findChild<QWidget*>(atteso.casella);
    QWidget* fuoco = piani.focusWidget();
    ASSERT_NE(nullptr, fuoco);
    EXPECT_TRUE(fuoco == casella || casella->isAncestorOf(fuoco)) << fuoco->objectName().toStdString();
    EXPECT_EQ(db::Value(job_), piani.cursoreCantiere().value("NumCantiere"));
    if (atteso.piano > 0) {
      EXPECT_EQ(db::Value(std::int64_t(atteso.piano)), piani.cursorePiani().value("NumPiano"));
    }
  }

  // A double click and Enter start the jump too; calcolaASolWi runs it.
  ui::FlexGrid& g = quenzar().grid1();
  g.setCurrentCell(6, 0);
  centro.calls.clear();
  doppioClic(7);
  EXPECT_EQ(QStringList({"scegliRigaPiano 1"}), centro.calls);
  EXPECT_EQ(7, g.row());
  centro.calls.clear();
  g.setCurrentCell(1, 0);
  context.windows().unload<editors::FrmPiano>();
  QTest::keyClick(&g, Qt::Key_Return);
  EXPECT_EQ(QStringList(), centro.calls);
  EXPECT_TRUE(context.windows().isLoaded<editors::FrmPiano>());
  context.windows().unload<editors::FrmPiano>();
  quenzar().calcolaASolWi();
  EXPECT_EQ(QStringList(), centro.calls);
  EXPECT_TRUE(context.windows().isLoaded<editors::FrmPiano>());

  // The heading row names no storey either: the structure window stays on its own.
  context.windows().unload<editors::FrmPiano>();
  g.setRows(1);
  centro.calls.clear();
  quenzar().vaiAlProblema();
  EXPECT_EQ(QStringList(), centro.calls);
  EXPECT_FALSE(context.windows().isLoaded<editors::FrmPiano>());
  EXPECT_TRUE(dialogs.prompts().empty());
}

}  // namespace
}  // namespace quenzartest

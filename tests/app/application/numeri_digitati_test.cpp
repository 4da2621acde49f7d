// One text typed into every box and cell of the program that takes a number,
// each saved as its window saves: the same stored value, or the same refusal
// (the box saying why, the text staying where it was typed), everywhere; the
// box then shows what is stored. An emptied box follows its field's own rule.
#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/db/NumberText.h"
#include "app/editors/CoordPil.h"
#include "app/editors/FrmSez.h"
#include "app/editors/SezTipo.h"
#include "app/editors/frmTrave.h"
#include "app/frames/frmTelaio.h"
#include "app/job/Reads.h"
#include "app/job/Writes.h"
#include "app/structure/Centro.h"
#include "app/ui/EditorCellaGriglia.h"
#include "app/ui/FlexGrid.h"
#include "app/wizard/NewStrutt.h"
#include "support/qt/ModelFixture.h"

namespace {

// The texts typed everywhere ("0,004": a value a box's rounding would make 0).
const char* const kTesti[] = {"12,5", "12.5", ".5", "1.250", "abc", "-0", "1e3", "0,4", "", "0,004"};

// What a text stores, or why it is refused (the words every box uses); neither: nothing happens.
struct Atteso {
  std::optional<db::Value> valore;
  std::string perche;
};
Atteso valore(db::Value v) { return {std::move(v), {}}; }
Atteso rifiuto(std::string perche) { return {std::nullopt, std::move(perche)}; }

// The reading every box shares, before a field's range and its rule for an empty box.
Atteso comune(const std::string& testo) {
  const std::map<std::string, Atteso> attesi = {
      {"12,5", valore(12.5)},
      {"12.5", valore(12.5)},
      {".5", valore(0.5)},
      {"1.250", rifiuto(db::notANumber("1.250"))},
      {"abc", rifiuto(db::notANumber("abc"))},
      {"-0", valore(0.0)},
      {"1e3", valore(1000.0)},
      {"0,4", valore(0.4)},
      {"0,004", valore(0.004)},
  };
  return attesi.at(testo);
}

// The questions before the values typed in the job of the fixture are dropped.
const QString kApertura = QStringLiteral(
    "Cliccare sui pilastri estremi che circuitano l'area dell'impalcato o sui punti interessati della carpenteria in "
    "esame");
const QString kNonValidiPiano =
    QStringLiteral("Area e baricentro non validi: salvare comunque valori nulli per il Piano selezionato ?");

struct Casella {
  const char* nome;
  std::function<void()> prepara;     // the stored value and the window as the user finds them
  std::function<db::Value()> letto;  // the stored value
  // Types `testo` where the user would and saves as the window saves; the
  // refusal's box, when one is awaited, is expected where it comes.
  std::function<void(const QString& testo, const std::optional<QString>& rifiuto)> digita;
  std::function<QString()> mostrato;                            // what the box or cell shows then
  std::function<QString(const std::string& perche)> messaggio;  // the refusal's box
  std::map<std::string, Atteso> proprio;                        // where the field's range or rule gives another outcome
  // The text of a stored value (the wizard keeps two decimals of a height).
  std::function<QString(double)> comeMostrato = [](double v) { return QString::fromStdString(db::boxText(v)); };
};

class NumeriDigitati : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    job_ = job("Digitati", 2);
    apri(job_);
  }

  db::Value valoreDi(db::LiteralSql sql) { return db().queryValue(sql, {job_}); }
  static QString rifiutato(const char* didascalia, const std::string& perche) {
    return modeltest::refused(QString::fromUtf8(didascalia), QString::fromStdString(perche));
  }
  // Typed by the user, the box's text replaced (also by nothing).
  static void digitaIn(QLineEdit* box, const QString& testo) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, testo);
  }
  static QString cella(const QAbstractItemModel* m, int r, int c) { return m->index(r, c).data().toString(); }

  // A cell of an unbound grid typed in its editor, then committed; false when refused (the editor stays open).
  bool digitaCella(ui::FlexGrid& griglia, ui::EditorCellaGriglia& editor, int r, int c, const QString& t) {
    griglia.setCurrentCell(r, c);
    editor.apriEditGriglia(0);
    editor.box()->setText(t);
    return editor.confermaEditCella();
  }

  std::int64_t job_ = 0;
};

TEST_F(NumeriDigitati, EveryBoxAndCellReadsATypedNumberOneWay) {
  const auto lato = [](const char* v) {
    return rifiuto(std::string(v) + " è fuori dai limiti ammessi (maggiore di 0 e al più 100)");
  };
  const std::map<std::string, Atteso> lati = {{"-0", lato("0")}, {"1e3", lato("1000")}, {"", valore(db::Value())}};

  editors::FrmPiano* piani = nullptr;
  const auto finestraPiani = [&] {
    // What the last text left typed there (a refusal) dropped, as the user answers.
    if (context.windows().isLoaded<editors::FrmPiano>() && this->piani().digitatiDaSalvare()) {
      dialogs.expectYesNoCancel(ui::domandaSalvare("Gestione piani", "Digitati", this->piani().rifiutiDigitati()),
                                ui::Answer::No);
      context.windows().unload<editors::FrmPiano>();
    }
    piani = &this->piani();
    ASSERT_TRUE(piani->mostraPerPiano(job_, 1));
  };
  const auto beamId = [&] {
    return db().queryValue(
        "SELECT ID FROM Trave WHERE NumCantiere = ?1 AND Piano = 1 ORDER BY NumPil1, NumPil2 LIMIT 1", {job_});
  };
  QLineEdit* text8 = nullptr;
  editors::frmTrave* travi = nullptr;
  frames::frmTelaio* telai = nullptr;
  wizard::NewStrutt* procedura = nullptr;
  QString caricoTelaio;  // the frame grid's first beam, as its box names it

  // A box of the floor window, typed, left and saved by the window's button.
  const auto digitaPiani = [&](const char* nome) {
    return [&, nome](const QString& t, const std::optional<QString>& r) {
      QLineEdit* box = control<QLineEdit>(*piani, nome);
      digitaIn(box, t);
      emit box->editingFinished();
      if (r) dialogs.expectInfo(*r);
      click(*piani, "SSCommand11");
    };
  };
  const auto mostratoPiani = [&](const char* nome) {
    return [&, nome] { return control<QLineEdit>(*piani, nome)->text(); };
  };
  // The first beam of storey 1 in the beam editor, every load 7.
  const auto preparaTravi = [&] {
    db().exec("UPDATE Trave SET CaricoVert = 7 WHERE NumCantiere = ?1", {job_});
    travi = &context.windows().get<editors::frmTrave>();
    // The text the last case refused dropped, as Esc in its cell drops it: kept, it would keep the storey.
    if (auto* m = qobject_cast<ui::RecordSetModel*>(control<QTableView>(*travi, "DBGrid1")->model())) m->scartaRifiutati();
    ASSERT_TRUE(travi->bindStorey(job_, 1));
  };
  const auto caricoTrave = [&] { return db().queryValue("SELECT CaricoVert FROM Trave WHERE ID = ?1", {beamId()}); };

  std::vector<Casella> caselle;
  caselle.push_back({"floor window, H Piano",
                     [&] {
                       db().exec("UPDATE Piano SET Alt = 7 WHERE NumCantiere = ?1", {job_});
                       finestraPiani();
                     },
                     [&] { return valoreDi("SELECT Alt FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 1"); },
                     digitaPiani("Text3"),
                     mostratoPiani("Text3"),
                     [&](const std::string& p) { return rifiutato("H Piano (m)", p); },
                     {{"", valore(db::Value())}}});
  caselle.push_back({"floor window, coefficient R",
                     [&] {
                       // The last text put back as read, and the window closed: reopened, it
                       // shows what is stored now.
                       if (context.windows().isLoaded<editors::FrmPiano>()) {
                         control<QLineEdit>(*piani, "Text17")
                             ->setText(QString::fromStdString(
                                 db::boxText(job::valueOf(context.coefficients().value()[job::Coefficient::R]))));
                         context.windows().unload<editors::FrmPiano>();
                       }
                       job::saveCoefficients(db(), job_, {}, job::readCoefficients(db(), job_));
                       context.loadCoefficients();
                       finestraPiani();
                     },
                     [&] { return job::valueOf(job::readCoefficients(db(), job_)[job::Coefficient::R]); },
                     digitaPiani("Text17"),
                     mostratoPiani("Text17"),
                     [&](const std::string& p) { return rifiutato("R", p); },
                     {{"", valore(db::Value())},
                      {"12,5", rifiuto("12,5 è fuori dai limiti ammessi (da 0 a 10)")},
                      {"12.5", rifiuto("12,5 è fuori dai limiti ammessi (da 0 a 10)")},
                      {"1e3", rifiuto("1000 è fuori dai limiti ammessi (da 0 a 10)")}}});
  caselle.push_back({"beam editor, load cell",
                     preparaTravi,
                     caricoTrave,
                     [&](const QString& t, const std::optional<QString>& r) {
                       QAbstractItemModel* m = control<QTableView>(*travi, "DBGrid1")->model();
                       if (r) dialogs.expectInfo(*r);
                       if (m->setData(m->index(0, 10), t, Qt::EditRole)) {
                         EXPECT_TRUE(travi->commitTyped());
                       }
                     },
                     [&] { return cella(control<QTableView>(*travi, "DBGrid1")->model(), 0, 10); },
                     [&](const std::string& p) { return rifiutato("CarVert", p); },
                     {{"", valore(0.0)}}});
  caselle.push_back({"beam editor, load of every beam",
                     preparaTravi,
                     caricoTrave,
                     [&](const QString& t, const std::optional<QString>& r) {
                       dialogs.expectInput(editors::frmTrave::domandaCarico(), t,
                                           QStringLiteral("Introdurre Carico Verticale."));
                       if (r) dialogs.expectInfo(*r);
                       // Refused, it is asked again with what was typed: given up.
                       if (r) {
                         dialogs.expectInput(editors::frmTrave::domandaCarico(), std::nullopt,
                                             QStringLiteral("Introdurre Carico Verticale."));
                       }
                       travi->findChild<QAction*>("mnuImpostaCaricoVertAtutteLeTRavi")->trigger();
                     },
                     [&] { return cella(control<QTableView>(*travi, "DBGrid1")->model(), 0, 10); },
                     [&](const std::string& p) { return rifiutato("CarVert", p); },
                     {{"", {}}}});  // an empty answer changes nothing
  caselle.push_back(
      {"frames window, load cell",
       [&] {
         db().exec("UPDATE Trave SET CaricoVert = 7 WHERE NumCantiere = ?1", {job_});
         if (!context.windows().isLoaded<frames::frmTelaio>()) {
           centro().findChild<QAction*>(QStringLiteral("MnuTelai"))->trigger();
         }
         telai = &context.windows().get<frames::frmTelaio>();
         telai->disegnaTelaio();
         caricoTelaio = telai->grid1().text(1, 1) + " del piano " + telai->grid1().text(1, 0);
       },
       [&] {
         return db().queryValue("SELECT CaricoVert FROM Trave WHERE ID = ?1", {telai->grid1().text(1, 3).toLongLong()});
       },
       [&](const QString& t, const std::optional<QString>& r) {
         if (r) dialogs.expectInfo(*r, QStringLiteral("Gestione telai"));
         if (digitaCella(telai->grid1(), telai->editor1(), 1, 2, t)) telai->salvaCarichiTravi();
       },
       [&] { return telai->editor1().isOpen() ? telai->editor1().box()->text() : telai->grid1().text(1, 2); },
       [&](const std::string& p) {
         return "Carico non valido per la trave " + caricoTelaio + ": " + QString::fromStdString(p) +
                ". Dato non salvato.";
       },
       {{"", valore(0.0)}}});
  caselle.push_back({"area tool, weight",
                     [&] {
                       context.windows().unload<editors::FrmPiano>();
                       db().exec("UPDATE Piano SET WiPiano = 7 WHERE NumCantiere = ?1", {job_});
                       centro().baricentro().scartaPeso();  // a text refused before: the tool starting again would ask
                       dialogs.expectInfo(kApertura);
                       centro().baricentro().avviaCalcoloBaricentro();
                       text8 = centro().findChild<QLineEdit*>("Text8");
                     },
                     [&] { return valoreDi("SELECT WiPiano FROM Piano WHERE NumCantiere = ?1 AND NumPiano = 1"); },
                     [&](const QString& t, const std::optional<QString>& r) {
                       digitaIn(text8, t);
                       dialogs.expectYesNo(kNonValidiPiano, true);
                       if (r) dialogs.expectInfo(*r);
                       click(centro(), "Command3");
                     },
                     [&] { return text8->text(); },
                     [&](const std::string& p) { return rifiutato("Peso Sismico del Piano (Wi)", p); },
                     {{"", valore(db::Value())}}});
  caselle.push_back(
      {"section types, Base",
       [&] {
         db().exec("UPDATE Sezioni SET Base = 0.3 WHERE Sez = 1");
         context.windows().get<editors::SezTipo>().open();
       },
       [&] { return db().queryValue("SELECT Base FROM Sezioni WHERE Sez = 1"); },
       [&](const QString& t, const std::optional<QString>& r) {
         editors::SezTipo& sezioni = context.windows().get<editors::SezTipo>();
         QAbstractItemModel* m = control<QTableView>(sezioni, "DBGrid1")->model();
         if (r) dialogs.expectInfo(*r);
         if (m->setData(m->index(0, 1), t, Qt::EditRole)) sezioni.data1().setAbsolutePosition(1);
       },
       [&] { return cella(control<QTableView>(context.windows().get<editors::SezTipo>(), "DBGrid1")->model(), 0, 1); },
       [&](const std::string& p) { return rifiutato("Base(m)", p); }, lati});
  caselle.push_back({"section window, Base",
                     [&] {
                       db().exec("UPDATE Sezioni SET Base = 0.3 WHERE Sez = 1");
                       ASSERT_TRUE(context.windows().get<editors::FrmSez>().cursoreSezioni().refresh().isOk());
                     },
                     [&] { return db().queryValue("SELECT Base FROM Sezioni WHERE Sez = 1"); },
                     [&](const QString& t, const std::optional<QString>& r) {
                       editors::FrmSez& sezione = context.windows().get<editors::FrmSez>();
                       QLineEdit* box = control<QLineEdit>(sezione, "Text2");
                       digitaIn(box, t);
                       emit box->editingFinished();
                       if (r) dialogs.expectInfo(*r);
                       sezione.memorizzaSospesi();
                     },
                     [&] { return control<QLineEdit>(context.windows().get<editors::FrmSez>(), "Text2")->text(); },
                     [&](const std::string& p) { return rifiutato("Base m", p); }, lati});
  caselle.push_back(
      {"coordinates editor, BarX",
       [&] {
         db().exec("UPDATE Pilastro SET BarX = 7, BarY = 1 WHERE NumCantiere = ?1 AND NumPilastro = 2", {job_});
         editors::CoordPil& coord = context.windows().get<editors::CoordPil>();
         if (coord.coordinateDaSalvare()) {
           dialogs.expectYesNoCancel(
               ui::domandaSalvare("Modifica Coord. Pilastro N. 2", "Digitati", coord.rifiutiDigitati()), ui::Answer::No);
         }
         coord.start();
         const db::Value id =
             valoreDi("SELECT ID FROM Pilastro WHERE NumCantiere = ?1 AND Piano = 1 AND NumPilastro = 2");
         coord.pickColumn(0, std::get<std::int64_t>(id), 2, "7", "1");
       },
       [&] { return valoreDi("SELECT BarX FROM Pilastro WHERE NumCantiere = ?1 AND Piano = 1 AND NumPilastro = 2"); },
       [&](const QString& t, const std::optional<QString>& r) {
         editors::CoordPil& coord = context.windows().get<editors::CoordPil>();
         control<QLineEdit>(coord, "Text1")->setText(t);
         if (r) dialogs.expectInfo(*r);
         click(coord, "SSCommand1");
       },
       [&] { return control<QLineEdit>(context.windows().get<editors::CoordPil>(), "Text1")->text(); },
       [&](const std::string& p) { return QStringLiteral("Coordinata Barx non valida: ") + QString::fromStdString(p); },
       {{"", rifiuto("la casella è vuota")}}});
  // The wizard keeps its values as its tables' texts until its save, which
  // stores the number each text reads. A cell of Grid(i), typed in its editor.
  const auto cellaProcedura = [&](const char* nome, int i, int r, int c, const char* iniziale,
                                  std::function<void()> apri, const char* dove, std::map<std::string, Atteso> proprio) {
    Casella casella{nome,
                    [&, i, r, c, iniziale, apri] {
                      apri();
                      procedura->editor(i).annullaEdit();
                      procedura->grid(i).setText(r, c, iniziale);
                    },
                    [&, i, r, c] {
                      const std::optional<double> x = db::parseTyped(procedura->grid(i).text(r, c).toStdString());
                      return x ? db::Value(*x) : db::Value();
                    },
                    [&, i, r, c](const QString& t, const std::optional<QString>& rifiuto) {
                      if (rifiuto) dialogs.expectInfo(*rifiuto);
                      digitaCella(procedura->grid(i), procedura->editor(i), r, c, t);
                    },
                    [&, i, r, c] {
                      ui::EditorCellaGriglia& editor = procedura->editor(i);
                      return editor.isOpen() ? editor.box()->text() : procedura->grid(i).text(r, c);
                    },
                    [dove](const std::string& p) {
                      return "Valore non valido: " + QString::fromUtf8(dove) + ": " + QString::fromStdString(p) + ".";
                    },
                    std::move(proprio)};
    return casella;
  };
  Casella altezza = cellaProcedura("wizard, storey height", 0, 1, 1, "3,00",
                                   [&] {
                                     if (context.windows().isLoaded<wizard::NewStrutt>()) return;
                                     procedura = &context.windows().get<wizard::NewStrutt>();
                                     procedura->open();
                                     click(*procedura, "SSCommand1");
                                   },
                                   "piano 1, H Piano (m)",
                                   {{"-0", rifiuto("0 non è maggiore di 0")},
                                    {"", rifiuto("la cella è vuota")},
                                    {"0,004", rifiuto("0,00 non è maggiore di 0")}});
  altezza.comeMostrato = [](double v) { return QString::fromStdString(db::formatMask(v, "0.00")); };
  caselle.push_back(altezza);
  caselle.push_back(cellaProcedura("wizard, line along X", 2, 1, 0, "1,00",
                                   [&] {
                                     procedura->editor(0).annullaEdit();  // the height refused last, left open
                                     if (procedura->grid(2).rows() >= 2) return;
                                     click(*procedura, "SSCommand12");
                                     click(*procedura, "SSCommand6");
                                     click(*procedura, "SSCommand7");
                                   },
                                   "fili lungo X, colonna 1", {{"", rifiuto("la cella è vuota")}}));

  for (const Casella& c : caselle) {
    for (const char* t : kTesti) {
      SCOPED_TRACE(std::string(c.nome) + ": \"" + t + "\"");
      const auto proprio = c.proprio.find(t);
      const Atteso atteso = proprio != c.proprio.end() ? proprio->second : comune(t);
      c.prepara();
      dialogs.verifyAllUsed();
      const db::Value prima = c.letto();
      const bool rifiutato = !atteso.valore && !atteso.perche.empty();
      c.digita(QString::fromUtf8(t), rifiutato ? std::optional(c.messaggio(atteso.perche)) : std::nullopt);
      dialogs.verifyAllUsed();
      if (atteso.valore) {
        EXPECT_EQ(*atteso.valore, c.letto());
        const std::optional<double> x = db::asDouble(*atteso.valore);
        EXPECT_EQ(x ? c.comeMostrato(*x) : QString(), c.mostrato());
      } else {
        EXPECT_EQ(prima, c.letto());
        if (rifiutato && std::string(c.nome) != "beam editor, load of every beam") {
          EXPECT_EQ(QString::fromUtf8(t), c.mostrato());  // it stays where it was typed
        }
      }
    }
  }
}

}  // namespace

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/db/NumberText.h"
#include "app/job/Reads.h"
#include "app/job/Records.h"
#include "base/TestoMostrabile.h"
#include "app/job/Snapshot.h"
#include "support/db/AltroProgramma.h"
#include "support/db/FailureOf.h"
#include "support/db/JobBuilder.h"
#include "support/db/TempDatabase.h"

namespace {

using testsupport::TempDatabase;

// Runs `azione` as each statement of the program's connection starts, before it reads anything.
class AdOgniIstruzione {
 public:
  AdOgniIstruzione(db::Database& d, std::function<void()> azione) : connessione_(d.handle()), azione_(std::move(azione)) {
    sqlite3_trace_v2(connessione_, SQLITE_TRACE_STMT, &AdOgniIstruzione::traccia, this);
  }
  ~AdOgniIstruzione() { sqlite3_trace_v2(connessione_, 0, nullptr, nullptr); }
  AdOgniIstruzione(const AdOgniIstruzione&) = delete;
  AdOgniIstruzione& operator=(const AdOgniIstruzione&) = delete;

 private:
  static int traccia(unsigned, void* self, void*, void*) {
    static_cast<AdOgniIstruzione*>(self)->azione_();
    return 0;
  }
  sqlite3* connessione_;
  std::function<void()> azione_;
};

TEST(JobReads, SectionLookUpBySidesWithinAMillionth) {
  TempDatabase t;
  t.db().exec("INSERT INTO Sezioni (Sez, Base, Altezza) VALUES (30, 0.3, 0.5), (31, NULL, NULL)");
  const std::vector<job::Sezione> catalogue = job::readSections(t.db());
  const struct {
    double base;
    double altezza;
    std::optional<std::int64_t> sez;
  } sides[] = {{0.3, 0.5, 2}, {0.3000009, 0.4999991, 2}, {0.30001, 0.5, std::nullopt}, {0.5, 0.3, 3},
               {0.3, 0.3, 1}, {0.25, 0.5, std::nullopt}};
  for (const auto& s : sides) {
    SCOPED_TRACE(s.base);
    const std::optional<job::Sezione> found = job::sectionBySides(catalogue, s.base, s.altezza);
    EXPECT_EQ(s.sez, found ? std::optional<std::int64_t>(found->Sez) : std::nullopt);
  }
}

// The snapshot finds a member's row by its key, and a frame's spans as the
// frames' queries match them.
TEST(JobSnapshot, LookUpsFindTheRowOfAKeyAndSpansMatchTrimmedUpperCase) {
  TempDatabase t;
  db::Database& d = t.db();
  const std::int64_t job = testsupport::JobBuilder(d).storeys(2).grid(3, 1).build();
  const std::int64_t other = testsupport::JobBuilder(d).storeys(1).grid(2, 1).build();
  d.exec("UPDATE Trave SET CaricoVert = 7 WHERE NumCantiere = ?1 AND Piano = 2 AND NumPil1 = 1", {job});
  // A span's direction and a frame's are read alike: trimmed of blanks and tabs, upper-cased.
  d.exec("UPDATE Campata_Telaio SET Direzione = ' x' || char(9) WHERE NumCantiere = ?1 AND NumPiano = 2", {job});
  d.exec("UPDATE Telaio SET Direzione = 'x' || char(9) WHERE NumCantiere = ?1 AND Direzione = 'X'", {job});

  const job::Snapshot s = job::Snapshot::read(d, job);
  ASSERT_NE(nullptr, s.column(1, 2));
  EXPECT_EQ(std::optional<double>(5), s.column(1, 2)->BarX);
  ASSERT_NE(nullptr, s.beam(2, 1, 2));
  EXPECT_EQ(std::optional<double>(7), s.beam(2, 1, 2)->CaricoVert);
  EXPECT_EQ(nullptr, s.column(3, 1));
  EXPECT_EQ(nullptr, s.storey(3));
  ASSERT_NE(nullptr, s.storey(2));

  std::vector<std::pair<std::int64_t, std::int64_t>> spans;
  for (const job::CampataTelaio* c : s.spansOf(std::int64_t(1), "X")) spans.push_back({*c->NumPiano, *c->Pil1});
  const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
  EXPECT_EQ(expected, spans);
  EXPECT_TRUE(s.spansOf(std::nullopt, "X").empty());

  // One frame: the job's storeys, its spans, and only what stands on its lines.
  const job::Snapshot f = job::Snapshot::readFrame(d, job, std::int64_t(1), "Y");
  EXPECT_EQ(2u, f.piani.size());
  EXPECT_TRUE(f.campate.empty());
  EXPECT_TRUE(f.pilastri.empty());
  const job::Snapshot g = job::Snapshot::readFrame(d, other, std::int64_t(1), "X");
  EXPECT_EQ(2u, g.pilastri.size());
  EXPECT_EQ(1u, g.travi.size());
}

// A second row of one member (a beam or a span whichever end comes first),
// and spans of a frame the job has no row of (none, or another job's), would
// each be written as some other building: the reads refuse them by name.
TEST(JobSnapshot, ASecondRowOfAMemberAndSpansOfNoFrameAreRefusedByName) {
  const struct {
    db::LiteralSql sql;  // ?1 the job, ?1 + 1 another
    bool frame;       // readFrame refuses it too (frame 1 along X)
    std::string refused;
  } cases[] = {
      {"INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro, BarX) VALUES (?1, 1, 2, 99)", true,
       "tabella Pilastro, cantiere 1, due righe del pilastro 2 al piano 1"},
      {"INSERT INTO Trave (NumCantiere, Piano, NumPil1, NumPil2) VALUES (?1, 2, 1, 2)", true,
       "tabella Trave, cantiere 1, due righe della trave tra i pilastri 1 e 2 al piano 2"},
      {"INSERT INTO Trave (NumCantiere, Piano, NumPil1, NumPil2) VALUES (?1, 1, 3, 2)", true,
       "tabella Trave, cantiere 1, due righe della trave tra i pilastri 2 e 3 al piano 1"},
      {"INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Pil1, Pil2) "
       "VALUES (?1, 1, 2, ' x', 2, 1)",
       true, "tabella Campata_Telaio, cantiere 1, due righe della campata tra i pilastri 1 e 2 al piano 2 del telaio 1 "
             "in direzione X"},
      {"INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Pil1, Pil2) "
       "VALUES (?1, 5, 1, 'X', 1, 2)",
       false, "tabella Campata_Telaio, cantiere 1, campate del telaio 5 in direzione X, che non è fra i telai del "
              "cantiere"},
      // The frame's row filed under the other job, or its spans under the other job's frame 2.
      {"UPDATE Telaio SET NumCantiere = ?1 + 1 WHERE NumCantiere = ?1 AND Direzione = 'X'", false,
       "tabella Campata_Telaio, cantiere 1, campate del telaio 1 in direzione X, che non è fra i telai del cantiere"},
      {"UPDATE Campata_Telaio SET NumTelaio = 2 WHERE NumCantiere = ?1 AND NumPiano = 2", false,
       "tabella Campata_Telaio, cantiere 1, campate del telaio 2 in direzione X, che non è fra i telai del cantiere"},
      // A span's direction is trimmed as its frame's: a tab around it is none of it, a line end inside
      // it is, and the refusal shows it escaped.
      {"UPDATE Campata_Telaio SET Direzione = char(9) || 'X' WHERE NumCantiere = ?1 AND NumPiano = 1 AND Pil1 = 2",
       false, ""},
      {"UPDATE Campata_Telaio SET Direzione = 'X' || char(10) || 'Y' WHERE NumCantiere = ?1 AND NumPiano = 1 AND "
       "Pil1 = 2",
       false,
       "tabella Campata_Telaio, cantiere 1, campate del telaio 1 in direzione X\\nY, che non è fra i telai del "
       "cantiere"},
      // The other job's spans of no frame are its own read's to refuse.
      {"UPDATE Telaio SET NumTelaio = 5 WHERE NumCantiere = ?1 + 1", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql.text());
    TempDatabase t;
    db::Database& d = t.db();
    const std::int64_t job = testsupport::JobBuilder(d).storeys(2).grid(3, 1).build();  // frame 1 along X
    ASSERT_EQ(2, testsupport::JobBuilder(d).storeys(2).grid(2, 2).build());             // frames 1 and 2 each way
    ASSERT_EQ(1, job);
    d.exec(c.sql, {job});
    for (const bool frame : {false, true}) {
      const db::Status status = testsupport::failureOf([&] {
        if (frame) job::Snapshot::readFrame(d, job, std::int64_t(1), "X");
        if (!frame) job::Snapshot::read(d, job);
      });
      if (c.refused.empty() || (frame && !c.frame)) {
        EXPECT_TRUE(status.isOk()) << status.message;
        continue;
      }
      EXPECT_EQ(int(db::Reason::InadmissibleValue), int(status.reason));
      EXPECT_TRUE(status.read);
      EXPECT_EQ("dato non ammissibile nel database: " + c.refused, status.message);
    }
  }
}

// The job's members come in the order of their keys whatever order their
// rows were written in (a member added later to a lower storey, spans
// without a storey or a column, which come first as SQL's NULL does), and
// of two values out of range the one refused is the first in that order.
TEST(JobSnapshot, MembersComeInTheirKeysOrderAndTheFirstValueOutOfRangeInItIsRefused) {
  TempDatabase t;
  db::Database& d = t.db();
  const std::int64_t job = testsupport::JobBuilder(d).storeys(2).grid(3, 1).build();
  d.exec("INSERT INTO Pilastro (NumCantiere, Piano, NumPilastro) VALUES (?1, 2, 1), (?1, 1, 4)", {job});
  d.exec("DELETE FROM Pilastro WHERE ID = (SELECT MIN(ID) FROM Pilastro WHERE NumCantiere = ?1 AND Piano = 2 "
         "AND NumPilastro = 1)",
         {job});
  d.exec("INSERT INTO Trave (NumCantiere, Piano, NumPil1, NumPil2) VALUES (?1, 1, 3, 4)", {job});
  d.exec("INSERT INTO Campata_Telaio (NumCantiere, NumTelaio, NumPiano, Direzione, Pil1, Pil2) "
         "VALUES (?1, 1, 1, 'X', NULL, 3), (?1, 1, NULL, 'X', 1, 3), (?1, 1, 1, 'X', 3, 4)",
         {job});
  const auto ids = [&](db::LiteralSql sql) {
    std::vector<std::int64_t> out;
    for (const auto& r : d.query(sql, {job})) out.push_back(*db::asInteger(r[0]));
    return out;
  };
  const job::Snapshot s = job::Snapshot::read(d, job);
  std::vector<std::int64_t> columns, beams, spans;
  for (const job::Pilastro& p : s.pilastri) columns.push_back(p.ID);
  for (const job::Trave& b : s.travi) beams.push_back(b.ID);
  for (const job::CampataTelaio& c : s.campate) spans.push_back(c.ID);
  EXPECT_EQ(ids("SELECT ID FROM Pilastro WHERE NumCantiere = ?1 ORDER BY Piano, NumPilastro, ID"), columns);
  EXPECT_EQ(ids("SELECT ID FROM Trave WHERE NumCantiere = ?1 ORDER BY Piano, ID"), beams);
  EXPECT_EQ(ids("SELECT ID FROM Campata_Telaio WHERE NumCantiere = ?1 ORDER BY NumPiano, Pil1, Pil2, ID"), spans);
  ASSERT_EQ(7u, s.campate.size());
  EXPECT_FALSE(s.campate[0].NumPiano);
  EXPECT_FALSE(s.campate[1].Pil1);

  // The lowest ID out of range is not the first in the job's order.
  d.exec("UPDATE Trave SET Base = 2000 WHERE ID = (SELECT MIN(ID) FROM Trave WHERE NumCantiere = ?1 AND Piano = 2)",
         {job});
  d.exec("UPDATE Trave SET Base = 1000 WHERE NumCantiere = ?1 AND NumPil1 = 3 AND NumPil2 = 4", {job});
  d.exec("UPDATE Campata_Telaio SET NumPiano = -1 WHERE ID = (SELECT MIN(ID) FROM Campata_Telaio "
         "WHERE NumCantiere = ?1 AND NumPiano = 2)",
         {job});
  d.exec("UPDATE Campata_Telaio SET NumPiano = -2 WHERE NumCantiere = ?1 AND Pil1 = 3 AND Pil2 = 4", {job});
  for (const bool campate : {false, true}) {
    if (campate) d.exec("UPDATE Trave SET Base = 1 WHERE NumCantiere = ?1 AND Base > 100", {job});
    const db::Status status = testsupport::failureOf([&] { job::Snapshot::read(d, job); });
    EXPECT_EQ(int(db::Reason::InadmissibleValue), int(status.reason));
    EXPECT_NE(std::string::npos,
              status.message.find(campate ? "campo NumPiano, cantiere 1, valore -2" : "campo Base, cantiere 1, valore 1000"))
        << status.message;
  }
}

// A job another program deleted, its rows left behind (foreign keys off, as
// the sqlite3 shell has them), is read as gone, never as a job of those rows.
TEST(JobSnapshot, AJobDeletedByAnotherProgramIsReadAsGone) {
  TempDatabase t;
  const std::int64_t job = testsupport::JobBuilder(t.db()).storeys(2).grid(2, 1).build();
  testsupport::altroProgramma(t.paths().database(), "DELETE FROM Cantiere WHERE NumCantiere = " + std::to_string(job));
  try {
    job::Snapshot::read(t.db(), job);
    ADD_FAILURE() << "read as a job";
  } catch (const db::Error& e) {
    EXPECT_EQ(int(db::Reason::JobGone), int(e.status().reason));
    EXPECT_TRUE(e.status().read);
    EXPECT_EQ(t.paths().database().string(), e.status().file);
  }
}

// Another program's change of a job tried at each statement of a whole-job
// read, without waiting for a lock: the read has all of it or none of it
// (then the change goes through once the read is over), and a delete reads
// as the job gone or leaves the whole job read; never a job of two states.
TEST(JobSnapshot, AnotherProgramsChangeIsReadWholeOrNotAtAll) {
  const auto cambio = [](std::int64_t job) {
    const std::string j = " WHERE NumCantiere = " + std::to_string(job) + ";";
    return "BEGIN IMMEDIATE; UPDATE Cantiere SET Nome = 'dopo'" + j + "UPDATE Piano SET Alt = 9" + j +
           "UPDATE Pilastro SET BarX = 9" + j + "UPDATE Trave SET CaricoVert = 9" + j +
           "UPDATE Telaio SET Tipo = 'dopo', Direzione = 'Z'" + j + "UPDATE Campata_Telaio SET Direzione = 'Z'" + j +
           "UPDATE Sezioni SET Base = 9 WHERE Sez = 1; COMMIT;";
  };
  const auto cancellazione = [](std::int64_t job) {
    const std::string j = " WHERE NumCantiere = " + std::to_string(job) + ";";
    return "BEGIN IMMEDIATE; DELETE FROM Piano" + j + "DELETE FROM Pilastro" + j + "DELETE FROM Trave" + j +
           "DELETE FROM Campata_Telaio" + j + "DELETE FROM Telaio" + j + "DELETE FROM Cantiere" + j + "COMMIT;";
  };
  // Per table, whether the read has the change; the sizes, whether it has the rows.
  const auto cambiati = [](const job::Snapshot& s) {
    return std::vector<bool>{s.cantiere->Nome == "dopo",          s.piani.at(0).Alt == 9.0,
                             s.pilastri.at(0).BarX == 9.0,        s.travi.at(0).CaricoVert == 9.0,
                             s.telai.at(0).Tipo == "dopo",        s.campate.at(0).Direzione == "Z",
                             s.sezioni.at(0).Base == 9.0};
  };
  const auto righe = [](const job::Snapshot& s) {
    return std::vector<std::size_t>{s.piani.size(), s.pilastri.size(), s.travi.size(), s.telai.size(),
                                    s.campate.size()};
  };

  std::size_t istruzioni = 0;
  {
    TempDatabase t;
    const std::int64_t job = testsupport::JobBuilder(t.db()).storeys(2).grid(2, 2).build();
    AdOgniIstruzione conta(t.db(), [&] { ++istruzioni; });
    job::Snapshot::read(t.db(), job);
  }
  bool escluso = false;
  for (const bool cancella : {false, true}) {
    for (std::size_t momento = 0; momento < istruzioni; ++momento) {
      SCOPED_TRACE((cancella ? "cancellazione all'istruzione " : "cambio all'istruzione ") + std::to_string(momento));
      TempDatabase t;
      const std::int64_t job = testsupport::JobBuilder(t.db()).storeys(2).grid(2, 2).build();
      const std::vector<std::size_t> tutte = righe(job::Snapshot::read(t.db(), job));
      const std::string sql = cancella ? cancellazione(job) : cambio(job);
      const std::filesystem::path file = t.paths().database();
      int esito = -1;
      std::size_t n = 0;
      std::optional<job::Snapshot> letto;
      db::Status fallita;
      {
        AdOgniIstruzione prova(t.db(), [&] {
          if (n++ == momento) esito = testsupport::tentativoAltroProgramma(file, sql);
        });
        try {
          letto = job::Snapshot::read(t.db(), job);
        } catch (const db::Error& e) {
          fallita = e.status();
        }
      }
      ASSERT_TRUE(esito == SQLITE_OK || esito == SQLITE_BUSY) << esito;
      const bool primaDellaLettura = esito == SQLITE_OK;
      escluso = escluso || !primaDellaLettura;
      if (cancella && primaDellaLettura) {
        EXPECT_FALSE(letto);
        EXPECT_EQ(int(db::Reason::JobGone), int(fallita.reason));
        EXPECT_TRUE(fallita.read);
      } else {
        ASSERT_TRUE(letto) << fallita.message;
        EXPECT_EQ(tutte, righe(*letto));
        const std::vector<bool> atteso(7, primaDellaLettura && !cancella);
        EXPECT_EQ(atteso, cambiati(*letto));
      }
      // Held off, the change goes through once the read is over.
      if (!primaDellaLettura) {
        EXPECT_EQ(SQLITE_OK, testsupport::tentativoAltroProgramma(file, sql));
      }
    }
  }
  EXPECT_TRUE(escluso);
}

// A text that reads as a number (either separator, blanks around it) is that
// number; any other is refused by name (AValueOfTheWrongTypeIsRefusedByName).
// "Presente": SI and NO in any case, blanks and tabs around them; nothing
// else is either.
TEST(JobReads, APresenceIsSiOrNoInAnyCaseBetweenBlanksAndTabs) {
  const std::vector<std::pair<job::Text, std::optional<bool>>> casi{
      {"SI", true},      {"si", true},          {" Si\t", true},     {"\t\tsI  ", true},
      {"NO", false},     {" no ", false},       {"No\t", false},     {std::nullopt, std::nullopt},
      {"", std::nullopt}, {" \t ", std::nullopt}, {"S", std::nullopt}, {"SIX", std::nullopt},
      {"S I", std::nullopt}, {"SI\n", std::nullopt}, {"\xC3\xACSI", std::nullopt}, {"N0", std::nullopt},
  };
  for (const auto& [testo, atteso] : casi) {
    EXPECT_EQ(atteso, job::presenceOf(testo)) << testo.value_or("NULL");
    EXPECT_EQ(atteso.value_or(false), job::isPresent(testo)) << testo.value_or("NULL");
  }
  EXPECT_EQ("a b", job::togliSpaziETab(" \ta b\t "));
  EXPECT_EQ("", job::togliSpaziETab(" \t"));
}

TEST(JobReads, ATextThatReadsAsANumberIsThatNumber) {
  TempDatabase t;
  const std::int64_t job = testsupport::JobBuilder(t.db()).storeys(2).grid(2, 1).build();
  testsupport::tipiLiberi(t.paths().database());
  db::Database& d = t.db();
  d.exec("UPDATE Pilastro SET NumPilastro = ' 2.0 ', BarX = '5,5' WHERE NumCantiere = ?1 AND Piano = 1 AND NumPilastro = 2",
         {job});
  d.exec("UPDATE Piano SET NumPiano = '2', Alt = ' 3.5' WHERE NumCantiere = ?1 AND NumPiano = 2", {job});

  const job::Snapshot s = job::Snapshot::read(d, job);
  ASSERT_EQ(2u, s.piani.size());
  EXPECT_EQ(job::Whole(2), s.piani[1].NumPiano);
  EXPECT_EQ(job::Number(3.5), s.piani[1].Alt);
  EXPECT_EQ(job::Whole(2), job::topStorey(d, job));
  ASSERT_NE(nullptr, s.column(1, 2));
  EXPECT_EQ(std::optional<double>(5.5), s.column(1, 2)->BarX);
}

}  // namespace

// A stored value outside the range the program can serve refuses the read
// that meets it, naming the table, the field, the job and the value; the ends
// of each range, NULL, and the copies the 3D views rewrite are read.
TEST(JobReads, AValueOutsideItsRangeIsRefusedByNameAndTheEndsOfTheRangesAreRead) {
  TempDatabase t;
  db::Database& d = t.db();
  const std::int64_t job = testsupport::JobBuilder(d).storeys(2).grid(2, 1).build();
  const std::string j = std::to_string(job);
  const std::string primo = " WHERE ID = (SELECT MIN(ID) FROM Pilastro WHERE NumCantiere = " + j + ")";
  const std::string trave = " WHERE ID = (SELECT MIN(ID) FROM Trave WHERE NumCantiere = " + j + ")";
  const auto of = [&](const char* tabella, const char* campo, const std::string& valore) {
    return std::string("tabella ") + tabella + ", campo " + campo + ", cantiere " + j + ", valore " + valore;
  };
  const std::function<void()> storeys = [&] { job::readStoreys(d, job); };
  const std::function<void()> top = [&] { job::topStorey(d, job); };
  const std::function<void()> columns = [&] { job::readColumns(d, job, 1); };
  const std::function<void()> allColumns = [&] { job::readColumns(d, job); };
  const std::function<void()> beams = [&] { job::readBeams(d, job); };
  const std::function<void()> cantiere = [&] { job::readJob(d, job); };
  const std::function<void()> sections = [&] { job::readSections(d); };
  const struct {
    std::string sql;
    std::function<void()> read;
    std::string refused;  // "" read
  } cases[] = {
      {"UPDATE Piano SET NumPiano = 999 WHERE NumPiano = 2", storeys, ""},
      {"UPDATE Piano SET NumPiano = 1000 WHERE NumPiano = 999", storeys, of("Piano", "NumPiano", "1000")},
      {"", top, of("Piano", "NumPiano", "1000")},
      {"UPDATE Piano SET NumPiano = 2, Alt = -10000 WHERE NumPiano = 1000", storeys, ""},
      {"UPDATE Piano SET Alt = 10000.5 WHERE NumPiano = 2", storeys, of("Piano", "Alt", "10000,5")},
      {"UPDATE Piano SET Alt = NULL, WiPiano = -1e308 WHERE NumPiano = 2", storeys, of("Piano", "WiPiano", "-1E+308")},
      {"UPDATE Piano SET WiPiano = NULL WHERE NumPiano = 2", storeys, ""},
      {"UPDATE Pilastro SET NumPilastro = 2147483647" + primo, columns, ""},
      {"UPDATE Pilastro SET NumPilastro = 0" + primo, columns, of("Pilastro", "NumPilastro", "0")},
      {"UPDATE Pilastro SET NumPilastro = 1, Piano = 0" + primo, columns, ""},  // not one of storey 1
      {"", allColumns, of("Pilastro", "Piano", "0")},
      {"UPDATE Pilastro SET Piano = 1, Base = -100, BarY = 1e5" + primo, columns, of("Pilastro", "BarY", "100000")},
      {"UPDATE Pilastro SET BarY = NULL" + primo, columns, ""},
      {"UPDATE Trave SET BarX1 = 1e308, AltPil2 = -1e308, Base = 100.5" + trave, beams, of("Trave", "Base", "100,5")},
      {"UPDATE Trave SET Base = 0.3, NumPil2 = 2147483648" + trave, beams, of("Trave", "NumPil2", "2147483648")},
      {"UPDATE Trave SET NumPil2 = 2" + trave, beams, ""},
      {"UPDATE Cantiere SET Scala = 10000.5", cantiere, of("Cantiere", "Scala", "10000,5")},
      {"UPDATE Cantiere SET Scala = -1e308", cantiere, of("Cantiere", "Scala", "-1E+308")},
      {"UPDATE Cantiere SET Scala = NULL", cantiere, ""},
      {"UPDATE Sezioni SET Altezza = 1e308 WHERE Sez = 12", sections, "tabella Sezioni, campo Altezza, valore 1E+308"},
      // A section's side must be above 0: the engine would run a negative one, turned over.
      {"UPDATE Sezioni SET Altezza = 0.6, Base = -0.3 WHERE Sez = 12", sections,
       "tabella Sezioni, campo Base, valore -0,3"},
      {"UPDATE Sezioni SET Base = 0 WHERE Sez = 12", sections, "tabella Sezioni, campo Base, valore 0"},
      {"UPDATE Sezioni SET Base = 100, Altezza = 1e-9 WHERE Sez = 12", sections, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    if (!c.sql.empty()) testsupport::altroProgramma(t.paths().database(), c.sql);
    try {
      c.read();
      EXPECT_EQ("", c.refused);
    } catch (const db::Error& e) {
      EXPECT_EQ(int(db::Reason::InadmissibleValue), int(e.status().reason));
      EXPECT_TRUE(e.status().read);
      EXPECT_EQ(t.paths().database().string(), e.status().file);
      EXPECT_EQ("dato non ammissibile nel database: " + c.refused, e.status().message);
    }
  }
}

// A value of a type no field of the program holds, stored by another program
// in a table it rebuilt without types, would drop a load or a member: every
// field the job's read meets refuses it by name, as a value out of range,
// quoting it as a message quotes a value (a text of megabytes cut).
TEST(JobReads, AValueOfTheWrongTypeIsRefusedByName) {
  TempDatabase t;
  testsupport::tipiLiberi(t.paths().database());
  db::Database& d = t.db();
  const std::int64_t job = testsupport::JobBuilder(d).storeys(2).grid(2, 2).build();
  testsupport::altroProgramma(t.paths().database(), "UPDATE Cantiere SET ModuloElast = 30000, Scala = 100");
  const std::string j = std::to_string(job);
  const std::vector<std::pair<const char*, std::vector<const char*>>> campi = {
      {"Cantiere", {"Scala", "ModuloElast"}},
      {"Piano", {"NumPiano", "Alt", "WiPiano", "Area", "Xm", "Ym", "FxSchemaCaricoCond1", "FySchemaCaricoCond1",
                 "MzSchemaCaricoCond1", "FxSchemaCaricoCond2", "FySchemaCaricoCond2", "MzSchemaCaricoCond2"}},
      {"Pilastro", {"Piano", "NumPilastro", "BarX", "BarY", "Sezione", "Base", "Alt", "Presente", "InterPiano"}},
      {"Trave", {"Piano", "Sezione", "Base", "Alt", "Presente", "NumPil1", "NumPil2", "CaricoVert", "AssRif"}},
      {"Telaio", {"NumTelaio"}},
      {"Campata_Telaio", {"NumTelaio", "NumPiano", "Pil1", "Pil2"}},
      {"Sezioni", {"Sez", "Base", "Altezza"}},
  };
  // Each stored, and as the refusal quotes it: a line end and a blob's bytes escaped.
  const struct {
    const char* sql;
    std::string citato;
  } valori[] = {{"'20 kN/m'", "20 kN/m"}, {"x'00ff'", "\\x00\\xff"}, {"'NaN'", "NaN"},
                {"9e999", "inf"},         {"''", ""},                    {"'sì'", "sì"},
                {"'1' || char(10) || '2'", "1\\n2"}};
  for (const auto& [tabella, nomi] : campi) {
    const std::string tab = tabella;
    const std::string riga = "rowid = (SELECT MIN(rowid) FROM " + tab + (tab == "Sezioni" ? ")" : " WHERE NumCantiere = " + j + ")");
    testsupport::altroProgramma(t.paths().database(), "CREATE TABLE prima AS SELECT rowid AS r, * FROM " + tab);
    for (const char* campo : nomi) {
      const std::string dato = std::string(campo);
      for (const auto& v : valori) {
        SCOPED_TRACE(tab + "." + dato + " = " + v.sql);
        testsupport::altroProgramma(t.paths().database(), "UPDATE " + tab + " SET " + dato + " = " + v.sql + " WHERE " + riga);
        // A text column keeps infinity as the text SQLite makes of it.
        const std::string letto = dato == "Presente" && v.citato == "inf" ? "Inf" : v.citato;
        try {
          job::Snapshot::read(d, job);
          ADD_FAILURE() << "read";
        } catch (const db::Error& e) {
          EXPECT_EQ(int(db::Reason::InadmissibleValue), int(e.status().reason));
          EXPECT_EQ("dato non ammissibile nel database: tabella " + tab + ", campo " + campo +
                        (tab == "Sezioni" ? "" : ", cantiere " + j) + ", valore " + letto,
                    e.status().message);
        }
        testsupport::altroProgramma(t.paths().database(), "UPDATE " + tab + " SET " + dato + " = (SELECT " + dato +
                                                              " FROM prima WHERE r = " + tab + ".rowid) WHERE " + riga);
      }
    }
    testsupport::altroProgramma(t.paths().database(), "DROP TABLE prima");
  }
  // A text of megabytes is quoted cut, at once.
  testsupport::altroProgramma(t.paths().database(), "UPDATE Piano SET Alt = printf('%.*c', 2000000, 'x')");
  try {
    job::Snapshot::read(d, job);
    ADD_FAILURE() << "read";
  } catch (const db::Error& e) {
    EXPECT_EQ("dato non ammissibile nel database: tabella Piano, campo Alt, cantiere " + j + ", valore " +
                  std::string(base::kPiuCaratteriCitati, 'x') + "\u2026",
              e.status().message);
  }
  testsupport::altroProgramma(t.paths().database(), "UPDATE Piano SET Alt = 3");
  // NULL is a missing value, as a text that reads as a number is that number.
  testsupport::altroProgramma(t.paths().database(),
                              "UPDATE Trave SET CaricoVert = NULL, Presente = NULL, Sezione = ' 4,0 ', AssRif = '2.5'");
  const job::Snapshot s = job::Snapshot::read(d, job);
  EXPECT_EQ(std::nullopt, s.travi.at(0).CaricoVert);
  EXPECT_EQ(std::optional<std::int64_t>(4), s.travi.at(0).Sezione);
  EXPECT_EQ(std::optional<double>(2.5), s.travi.at(0).AssRif);
}

// The reads of a job's rows on a job another program deleted (its rows left
// behind): the job is gone, as the whole-job read finds it.
TEST(JobReads, TheRowsOfAJobThatIsGoneAreNotReadAsItsOwn) {
  TempDatabase t;
  const std::int64_t job = testsupport::JobBuilder(t.db()).storeys(2).grid(2, 1).build();
  testsupport::altroProgramma(t.paths().database(), "DELETE FROM Cantiere WHERE NumCantiere = " + std::to_string(job));
  const std::function<void()> reads[] = {
      [&] { job::readStoreys(t.db(), job); },
      [&] { job::readStorey(t.db(), job, 1); },
      [&] { job::topStorey(t.db(), job); },
      [&] { job::storeyCount(t.db(), job); },
      [&] { job::readColumns(t.db(), job); },
      [&] { job::readColumns(t.db(), job, 1); },
      [&] { job::readColumnAt(t.db(), job, 1, 1); },
      [&] { job::readBeams(t.db(), job); },
      [&] { job::readBeams(t.db(), job, 1); },
      [&] { job::Snapshot::readFrame(t.db(), job, std::int64_t(1), "X"); },
  };
  for (const auto& read : reads) {
    try {
      read();
      ADD_FAILURE() << "read as the job's";
    } catch (const db::Error& e) {
      EXPECT_EQ(int(db::Reason::JobGone), int(e.status().reason));
    }
  }
  EXPECT_EQ(12u, job::readSections(t.db()).size());
}

// Values another program stored in a job (as a user with the sqlite3 tool
// would), each opened through every window that reads it: the job list, the
// structure window with its plan, 3D views and grid, the floor, column, beam
// and section editors, the frames window and the workbench it fills, the F6
// pre-check and the engine input it writes. Every case works or is refused by
// name. The cases of one field run in a child process bound in memory and
// watched case by case: a hang, a crash or a blow-up fails the case it
// happened in, named, and the next case goes on in a new child.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "app/application/Collegamento.h"
#include "app/application/GestCantiere.h"
#include "app/context/AppContext.h"
#include "app/db/AppPaths.h"
#include "app/db/Database.h"
#include "app/db/NumberText.h"
#include "app/editors/FrmSez.h"
#include "app/frames/frmTelaio.h"
#include "app/structure/Centro.h"
#include "app/workbench/DiagrTel.h"
#include "base/TestoMostrabile.h"
#include "support/CartellaProva.h"
#include "support/db/AltroProgramma.h"
#include "support/db/JobBuilder.h"

namespace {

using namespace std::chrono_literals;

// How long one case may take on a busy machine before it counts as a hang
// (each takes well under a second); how much memory a child may take above
// what it starts with.
constexpr auto kCasoAlPiu = 60s;
constexpr rlim_t kMemoriaInPiu = rlim_t(1) << 30;

// ---- the table: field x value ----

// What a field holds, as the program gives it meaning: which of the values
// tried must work (never be refused). The others may work or be refused by name.
enum class Senso {
  Testo,   // a text: any
  Libero,      // a section number, AssRif, a copy the 3D views rewrite: any number
  Intervallo,  // a load, a weight, an area, a modulus: NULL and 0 at least (outside its range, refused)
  Misura,      // a coordinate, a height, a member's side: NULL, 0, -1 at least
  Lato,        // a section type's side: NULL (0 and below are refused, as where they are typed)
  Scala,       // the drawing scale: NULL (drawn at 200; not above 0 is refused, as where it is typed)
  Numero,  // a storey, column or frame number: NULL where allowed
};

struct Campo {
  const char* tabella;
  const char* nome;
  Senso senso;
  bool intero;        // an INTEGER column (else REAL, or TEXT for a Testo)
  bool nullo;         // the schema lets it be NULL
  int lunghezza = 0;  // the most characters of a text (0: any)
  bool copia = false;  // a copy the 3D views rewrite: whatever it holds is read
};
// A failure names the field, not the bytes of its row.
void PrintTo(const Campo& c, std::ostream* os) { *os << c.tabella << "." << c.nome; }

const Campo kCampi[] = {
    {"Cantiere", "Nome", Senso::Testo, false, true, 40},
    {"Cantiere", "Scala", Senso::Scala, false, true},
    {"Cantiere", "ModuloElast", Senso::Intervallo, false, true},
    {"Piano", "NumPiano", Senso::Numero, true, false},
    {"Piano", "Alt", Senso::Misura, false, true},
    {"Piano", "WiPiano", Senso::Intervallo, false, true},
    {"Piano", "Area", Senso::Intervallo, false, true},
    {"Piano", "Xm", Senso::Misura, false, true},
    {"Piano", "Ym", Senso::Misura, false, true},
    {"Piano", "FxSchemaCaricoCond1", Senso::Intervallo, false, true},
    {"Piano", "FySchemaCaricoCond1", Senso::Intervallo, false, true},
    {"Piano", "MzSchemaCaricoCond1", Senso::Intervallo, false, true},
    {"Piano", "FxSchemaCaricoCond2", Senso::Intervallo, false, true},
    {"Piano", "FySchemaCaricoCond2", Senso::Intervallo, false, true},
    {"Piano", "MzSchemaCaricoCond2", Senso::Intervallo, false, true},
    {"Pilastro", "Piano", Senso::Numero, true, false},
    {"Pilastro", "NumPilastro", Senso::Numero, true, false},
    {"Pilastro", "BarX", Senso::Misura, false, true},
    {"Pilastro", "BarY", Senso::Misura, false, true},
    {"Pilastro", "Sezione", Senso::Libero, true, true},
    {"Pilastro", "Base", Senso::Misura, false, true},
    {"Pilastro", "Alt", Senso::Misura, false, true},
    {"Pilastro", "Presente", Senso::Testo, false, true},
    {"Pilastro", "InterPiano", Senso::Misura, false, true},
    {"Pilastro", "H1", Senso::Libero, false, true, 0, true},
    {"Pilastro", "H2", Senso::Libero, false, true, 0, true},
    {"Trave", "Piano", Senso::Numero, true, false},
    {"Trave", "Trave", Senso::Testo, false, true},
    {"Trave", "Sezione", Senso::Libero, true, true},
    {"Trave", "Base", Senso::Misura, false, true},
    {"Trave", "Alt", Senso::Misura, false, true},
    {"Trave", "Presente", Senso::Testo, false, true},
    {"Trave", "NumPil1", Senso::Numero, true, false},
    {"Trave", "NumPil2", Senso::Numero, true, false},
    {"Trave", "CaricoVert", Senso::Intervallo, false, true},
    {"Trave", "AssRif", Senso::Libero, false, true},
    {"Trave", "Dir", Senso::Testo, false, true, 3},
    {"Trave", "BarX1", Senso::Libero, false, true, 0, true},
    {"Trave", "BarY1", Senso::Libero, false, true, 0, true},
    {"Trave", "BarX2", Senso::Libero, false, true, 0, true},
    {"Trave", "BarY2", Senso::Libero, false, true, 0, true},
    {"Trave", "AltPil1", Senso::Libero, false, true, 0, true},
    {"Trave", "AltPil2", Senso::Libero, false, true, 0, true},
    {"Telaio", "NumTelaio", Senso::Numero, true, true},
    {"Telaio", "Tipo", Senso::Testo, false, true, 10},
    {"Telaio", "Direzione", Senso::Testo, false, true, 5},
    {"Telaio", "NumCampate", Senso::Testo, false, true, 10},
    {"Campata_Telaio", "NumTelaio", Senso::Numero, true, true},
    {"Campata_Telaio", "NumPiano", Senso::Numero, true, true},
    {"Campata_Telaio", "Direzione", Senso::Testo, false, true, 5},
    {"Campata_Telaio", "Trave", Senso::Testo, false, true},
    {"Campata_Telaio", "Pil1", Senso::Numero, true, true},
    {"Campata_Telaio", "Pil2", Senso::Numero, true, true},
    {"Sezioni", "Sez", Senso::Libero, true, false},
    {"Sezioni", "Base", Senso::Lato, false, true},
    {"Sezioni", "Altezza", Senso::Lato, false, true},
};

bool presenza(const Campo& c) { return std::string(c.nome) == "Presente"; }

// A value of a type the field's column does not take, which a table rebuilt
// without types holds: a number field's text, infinity; in Presente anything
// but NULL, SI and NO (none of which is tried).
bool tipoSbagliato(const Campo& c, const db::Value& v) {
  if (presenza(c)) return !std::holds_alternative<std::monostate>(v);
  if (const auto* d = std::get_if<double>(&v); d && !std::isfinite(*d)) return true;
  return std::holds_alternative<std::string>(v) && c.senso != Senso::Testo;
}

// The values tried in a field: those its column's type takes (a text as long
// as its column allows, a million characters where nothing bounds it), then
// those of the wrong type that a number field or Presente may be given.
std::vector<db::Value> valori(const Campo& c) {
  std::vector<db::Value> v;
  if (c.nullo) v.emplace_back();
  const std::vector<db::Value> sbagliati = {std::string("20 kN/m"), std::string("NaN"), std::string(),
                                            std::string("sì"), std::numeric_limits<double>::infinity()};
  if (c.senso == Senso::Testo) {
    v.emplace_back(std::string(c.lunghezza > 0 ? std::size_t(c.lunghezza) : std::size_t(1) << 20, 'W'));
    if (presenza(c)) {
      v.insert(v.end(), sbagliati.begin(), sbagliati.end() - 1);
      v.emplace_back(std::string("Inf"));  // the text a text column keeps of infinity
    }
    return v;
  }
  for (const std::int64_t n : {std::int64_t(0), std::int64_t(-1), std::int64_t(2147483647), std::int64_t(2147483648),
                               std::int64_t(-2147483648)}) {
    v.emplace_back(n);
  }
  if (!c.intero) {
    v.emplace_back(1e308);
    v.emplace_back(-1e308);
  }
  v.insert(v.end(), sbagliati.begin(), sbagliati.end());
  return v;
}

// A value of the wrong type is refused by name in every field the job's
// reads meet; a copy reads it as a missing value.
bool deveEssereRifiutato(const Campo& c, const db::Value& v) { return !c.copia && tipoSbagliato(c, v); }

bool deveFunzionare(const Campo& c, const db::Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return true;
  if (tipoSbagliato(c, v)) return c.copia;
  const double x = db::asDouble(v).value_or(0);
  switch (c.senso) {
    case Senso::Testo:
    case Senso::Libero: return true;
    case Senso::Intervallo: return x == 0;
    case Senso::Misura: return x == 0 || x == -1;
    case Senso::Scala: return false;
    case Senso::Numero:
    case Senso::Lato: return false;
  }
  return false;
}

std::string nomeValore(const db::Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return "NULL";
  if (const auto* s = std::get_if<std::string>(&v); s && s->size() > 40) {
    return "un testo di " + std::to_string(s->size()) + " caratteri";
  }
  if (const auto* s = std::get_if<std::string>(&v)) return "'" + *s + "'";
  return db::boxText(v);
}

// The value in an UPDATE of another program.
std::string sql(const db::Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return "NULL";
  if (const auto* s = std::get_if<std::string>(&v)) return "'" + *s + "'";
  if (const auto* d = std::get_if<double>(&v); d && !std::isfinite(*d)) return "9e999";
  if (const auto* d = std::get_if<double>(&v)) return *d > 0 ? "1e308" : "-1e308";
  return std::to_string(std::get<std::int64_t>(v));
}

// The job's row that takes the value: the one every window reads (storey 1,
// its first column and beam, the first frame along X and its span there, the
// section the job's members have).
std::string riga(const Campo& c, std::int64_t job) {
  const std::string t = c.tabella, j = std::to_string(job);
  if (t == "Cantiere") return "NumCantiere = " + j;
  if (t == "Piano") return "NumCantiere = " + j + " AND NumPiano = 1";
  if (t == "Pilastro" || t == "Trave") {
    return "ID = (SELECT MIN(ID) FROM " + t + " WHERE NumCantiere = " + j + " AND Piano = 1)";
  }
  if (t == "Telaio") return "NumCantiere = " + j + " AND Direzione = 'X' AND NumTelaio = 1";
  if (t == "Campata_Telaio") {
    return "ID = (SELECT MIN(ID) FROM Campata_Telaio WHERE NumCantiere = " + j +
           " AND NumPiano = 1 AND Direzione = 'X' AND NumTelaio = 1)";
  }
  return "Sez = 1";
}

// ---- the child: the windows on the job ----

// What the child tells the parent, one line each: "CASO k", "CANTIERE n",
// "PASSO <window>", "BOX <text>", "FINE k".
class Riga {
 public:
  explicit Riga(int fd) : fd_(fd) {}
  void operator()(std::string riga) const {
    for (char& c : riga) {
      if (c == '\n') c = ' ';
    }
    riga += '\n';
    for (std::size_t scritti = 0; scritti < riga.size();) {
      const ssize_t n = ::write(fd_, riga.data() + scritti, riga.size() - scritti);
      if (n <= 0) ::_exit(2);  // the parent is gone
      scritti += std::size_t(n);
    }
  }

 private:
  int fd_;
};

// The user who reads every box, says No and cancels: each box is told.
class Risposte : public ui::Dialogs {
 public:
  explicit Risposte(const Riga& riga) : riga_(riga) {}

 protected:
  bool message(ui::PromptKind, const QString& text, const QString&, ui::Icon) override {
    riga_("BOX " + text.toStdString());
    return false;
  }
  ui::Answer choose(const QString& text, const QString&, ui::Icon) override {
    riga_("BOX " + text.toStdString());
    return ui::Answer::Cancel;
  }
  std::optional<QString> input(const QString& prompt, const QString&, const QString&, std::optional<QPoint>,
                               int) override {
    riga_("BOX " + prompt.toStdString());
    return std::nullopt;
  }
  void view(const QString& title, const QString&) override { riga_("BOX " + title.toStdString()); }

 private:
  const Riga& riga_;
};

// Every window shown painted as the screen would have it.
void dipingi() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) w->grab();
  }
}

void finestre(const db::AppPaths& paths, db::Database& database, std::int64_t job, const Riga& riga) {
  Risposte risposte(riga);
  context::AppContext context(database, risposte, paths);
  application::collegaFinestre(context);
  ui::Windows<context::AppContext>& w = context.windows();
  auto passo = [&](const char* finestra, const std::function<void()>& azione) {
    riga(std::string("PASSO ") + finestra);
    azione();
    dipingi();
  };
  application::GestCantiere& lista = w.get<application::GestCantiere>();
  passo("lista cantieri", [&] {
    lista.show();
    lista.aggiornaArchivio();
    lista.archive().gotoKey(job);
  });
  passo("Progetto", [&] { lista.apriCantiere(); });
  if (!context.openJob()) return;  // refused: no window of the job opened
  structure::Centro& centro = w.get<structure::Centro>();
  passo("3D piano", [&] { centro.selectView(1); });
  passo("3D struttura", [&] { centro.selectView(2); });
  passo("pianta 2D", [&] { centro.selectView(0); });
  passo("griglia", [&] { centro.areaDisegno().disegnaGriglia(); });
  passo("piani (F2)", [&] { centro.comandi().apriPiani(); });
  passo("pilastri (F3)", [&] { centro.comandi().apriPilastriPiano(); });
  passo("travi (F5)", [&] { centro.comandi().apriTraviPiano(); });
  passo("sezioni tipo", [&] { centro.comandi().apriSezioniTipo(); });
  passo("sezioni", [&] { w.get<editors::FrmSez>().show(); });
  passo("telai (F4)", [&] { centro.comandi().apriTelai(); });
  if (w.isLoaded<frames::frmTelaio>()) {
    passo("banco", [&] { w.get<frames::frmTelaio>().findChild<QAbstractButton*>("SSCommand2")->click(); });
  }
  if (w.isLoaded<workbench::DiagrTel>()) {
    passo("banco: calcoli", [&] { w.get<workbench::DiagrTel>().avviaCalcoliTelaio(); });
    passo("banco: diagramma", [&] { w.get<workbench::DiagrTel>().disegnaDiagrammaTelaio(); });
  }
  passo("verifica e input (F6)", [&] { centro.comandi().apriVerificaRisultati(); });
}

// A job with everything the analysis needs: 2 storeys on 3 x 2 columns.
std::int64_t lavoro(db::Database& database) {
  const std::int64_t job = testsupport::JobBuilder(database).name("Ostile").storeys(2).grid(3, 2).build();
  database.exec("UPDATE Cantiere SET ModuloElast = 30000 WHERE NumCantiere = ?1", {job});
  database.exec("UPDATE Piano SET Area = 32, Xm = 5, Ym = 3, WiPiano = 1000 WHERE NumCantiere = ?1", {job});
  return job;
}

// The cases from `da` on, each on a job of its own; the section catalogue,
// shared, set back after each. Whatever escapes ends the child, told: never
// the rest of the tests run again in it.
[[noreturn]] void figlio(const std::filesystem::path& cartella, const Campo& c, std::size_t da, int fd) {
  const Riga riga(fd);
  try {
    const db::AppPaths paths(cartella);
    const std::unique_ptr<db::Database> database = db::Database::open(paths.database());
    testsupport::tipiLiberi(paths.database());  // for the values of the wrong type
    const std::vector<db::Value> v = valori(c);
    for (std::size_t k = da; k < v.size(); ++k) {
      riga("CASO " + std::to_string(k));
      const std::int64_t job = lavoro(*database);
      riga("CANTIERE " + std::to_string(job));
      const std::string update =
          std::string("UPDATE ") + c.tabella + " SET " + c.nome + " = " + sql(v[k]) + " WHERE " + ::riga(c, job);
      std::string errore;
      if (testsupport::tentativoAltroProgramma(paths.database(), update, &errore) != SQLITE_OK) {
        riga("BOX (non scritto: " + errore + ")");
      }
      finestre(paths, *database, job, riga);
      testsupport::tentativoAltroProgramma(paths.database(),
                                           "UPDATE Sezioni SET Sez = 1, Base = 0.3, Altezza = 0.3 WHERE rowid = 1");
      riga("FINE " + std::to_string(k));
    }
  } catch (const std::exception& e) {
    riga(std::string("ECCEZIONE ") + e.what());
    ::_exit(3);
  } catch (...) {
    riga("ECCEZIONE");
    ::_exit(3);
  }
  ::_exit(0);
}

// ---- the parent ----

struct Esito {
  std::int64_t job = 0;
  std::string passo;            // the window it was at
  std::vector<std::string> box;  // "window: text"
  std::string guasto;           // how it ended when it did not end ("" when it did)
};

// The memory the process has mapped, in bytes.
rlim_t memoriaInUso() {
  std::ifstream statm("/proc/self/statm");
  rlim_t pagine = 0;
  statm >> pagine;
  return pagine * rlim_t(::sysconf(_SC_PAGESIZE));
}

// The threads of this process: a child made by fork() has only the one that
// made it, so no other may hold a lock the child would wait for.
std::size_t fili() {
  const std::filesystem::directory_iterator task("/proc/self/task");
  return std::size_t(std::distance(begin(task), end(task)));
}

// The cases of the field, each told by the child that ran it; a case that does
// not end is ended and the next one starts in a new child.
std::vector<Esito> esegui(const Campo& c, const std::filesystem::path& cartella) {
  EXPECT_EQ(1u, fili());
  const std::size_t n = valori(c).size();
  std::vector<Esito> esiti(n);
  const rlim_t memoria = memoriaInUso() + kMemoriaInPiu;
  for (std::size_t da = 0; da < n;) {
    int tubo[2];
    if (::pipe(tubo) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(tubo[0]);
      const rlimit limite{memoria, memoria};
      ::setrlimit(RLIMIT_AS, &limite);
      figlio(cartella, c, da, tubo[1]);
    }
    ::close(tubo[1]);
    std::string resto;
    long corrente = -1;
    bool scaduto = false;
    for (;;) {
      pollfd p{tubo[0], POLLIN, 0};
      if (::poll(&p, 1, int(std::chrono::milliseconds(kCasoAlPiu).count())) == 0) {
        scaduto = true;  // no line for a whole case's time
        ::kill(pid, SIGKILL);
        break;
      }
      char buf[4096];
      const ssize_t letti = ::read(tubo[0], buf, sizeof buf);
      if (letti <= 0) break;
      resto.append(buf, std::size_t(letti));
      for (std::size_t fine; (fine = resto.find('\n')) != std::string::npos; resto.erase(0, fine + 1)) {
        const std::string r = resto.substr(0, fine);
        if (r.rfind("CASO ", 0) == 0) corrente = std::stol(r.substr(5));
        if (r.rfind("FINE ", 0) == 0) corrente = -1;
        if (corrente < 0) continue;
        Esito& e = esiti[std::size_t(corrente)];
        if (r.rfind("CANTIERE ", 0) == 0) e.job = std::stoll(r.substr(9));
        if (r.rfind("PASSO ", 0) == 0) e.passo = r.substr(6);
        if (r.rfind("BOX ", 0) == 0) e.box.push_back(e.passo + ": " + r.substr(4));
        if (r.rfind("ECCEZIONE", 0) == 0) e.guasto = "eccezione non presa" + r.substr(9);
      }
    }
    ::close(tubo[0]);
    int stato = 0;
    ::waitpid(pid, &stato, 0);
    if (corrente < 0) {
      if (!(WIFEXITED(stato) && WEXITSTATUS(stato) == 0)) esiti[da].guasto = "il processo è finito prima del caso";
      break;
    }
    std::string& guasto = esiti[std::size_t(corrente)].guasto;
    if (guasto.empty()) {
      guasto = scaduto              ? "nessuna risposta entro il tempo di un caso"
               : WIFSIGNALED(stato) ? "finito dal segnale " + std::to_string(WTERMSIG(stato))
                                    : "uscito con " + std::to_string(WEXITSTATUS(stato));
    }
    da = std::size_t(corrente) + 1;
  }
  return esiti;
}

// The read box that refuses the value by name.
std::string rifiuto(const Campo& c, const db::Value& v, std::int64_t job, const std::filesystem::path& database) {
  std::string nome = std::string("tabella ") + c.tabella + ", campo " + c.nome;
  if (std::string(c.tabella) != "Sezioni") nome += ", cantiere " + std::to_string(job);
  return "Errore nella lettura del database " + database.string() + ": dato non ammissibile nel database: " + nome +
         ", valore " + base::testoCitato(db::boxText(v)) + ". Operazione annullata.";  // quoted as a box quotes it
}

// A frame's or a span's number or direction changed alone parts the spans
// from their frame: the job's read refuses those spans by name.
bool separaCampate(const Campo& c) {
  const std::string t = c.tabella, n = c.nome;
  return (t == "Telaio" || t == "Campata_Telaio") && (n == "NumTelaio" || n == "Direzione");
}
bool rifiutoCampate(const std::string& box, std::int64_t job, const std::filesystem::path& database) {
  return box.starts_with("Errore nella lettura del database " + database.string() +
                         ": dato non ammissibile nel database: tabella Campata_Telaio, cantiere " +
                         std::to_string(job) + ", campate del telaio ") &&
         box.ends_with(", che non è fra i telai del cantiere. Operazione annullata.");
}

class ValoriOstili : public testing::TestWithParam<Campo> {};

TEST_P(ValoriOstili, OgniFinestraFunzionaORifiutaIlDatoPerNome) {
  const Campo& c = GetParam();
  const std::vector<db::Value> v = valori(c);
  const testsupport::CartellaProva cartella;
  const std::vector<Esito> esiti = esegui(c, cartella.percorso());
  const std::filesystem::path database = db::AppPaths(cartella.percorso()).database();
  for (std::size_t k = 0; k < v.size(); ++k) {
    const Esito& e = esiti[k];
    std::string boxes;
    for (const std::string& b : e.box) boxes += "\n  " + b.substr(0, 300);
    SCOPED_TRACE(std::string(c.tabella) + "." + c.nome + " = " + nomeValore(v[k]) + boxes);
    EXPECT_EQ("", e.guasto) << "at " << e.passo;
    if (deveEssereRifiutato(c, v[k])) {
      EXPECT_TRUE(std::any_of(e.box.begin(), e.box.end(), [&](const std::string& b) {
        return b.find(rifiuto(c, v[k], e.job, database)) != std::string::npos;
      })) << "not refused";
    }
    for (const std::string& b : e.box) {
      EXPECT_EQ(std::string::npos, b.find("errore imprevisto")) << b;
      EXPECT_EQ(std::string::npos, b.find("non scritto")) << b;
      if (b.find("dato non ammissibile") == std::string::npos) continue;
      if (separaCampate(c) && rifiutoCampate(b.substr(b.find(": ") + 2), e.job, database)) continue;
      EXPECT_FALSE(deveFunzionare(c, v[k])) << b;
      EXPECT_EQ(rifiuto(c, v[k], e.job, database), b.substr(b.find(": ") + 2));
    }
  }
}

// The two that froze the program: a storey numbered 2 000 000 000 (the
// structure window listed every storey up to it) and a scale of 1e9 (the grid
// drew a line a metre): refused by name as the job opens, nothing opened.
TEST(ValoriOstili, UnNumeroDiPianoOUnaScalaCheNessunaFinestraDisegnaSonoRifiutatiAllApertura) {
  const struct {
    Campo campo;
    std::size_t valore;  // its index among the values tried
  } casi[] = {{{"Piano", "NumPiano", Senso::Numero, true, false}, 2},
              {{"Cantiere", "Scala", Senso::Scala, false, true}, 6}};
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.campo.nome);
    const testsupport::CartellaProva cartella;
    const std::vector<Esito> esiti = esegui(caso.campo, cartella.percorso());
    const Esito& e = esiti.at(caso.valore);
    const db::Value v = valori(caso.campo).at(caso.valore);
    const std::vector<std::string> atteso = {
        "Progetto: " + rifiuto(caso.campo, v, e.job, db::AppPaths(cartella.percorso()).database())};
    EXPECT_EQ(atteso, e.box) << nomeValore(v);
    EXPECT_EQ("Progetto", e.passo);
  }
}

std::string nomeCaso(const testing::TestParamInfo<Campo>& info) {
  return std::string(info.param.tabella) + "_" + info.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Campi, ValoriOstili, testing::ValuesIn(kCampi), nomeCaso);

}  // namespace

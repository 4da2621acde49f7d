// Fuzz target: a whole run of the engine on an arbitrary input file, through
// the run boundary the command-line program uses (EseguiCalcolo), the report
// going to a file of a private temporary folder and the message boxes to a
// silent port. FUZZ_PROGRAMMA is the program type the settings give ("GEN",
// "RET", "SPA", as /PROG= does; a keyword on line 1 still decides), or "" to
// let line 1 alone decide.
//
// With FUZZ_SOLO_LETTURA (the reader target) the run reads its data and
// stops at the first plane-frame model, before any analysis, and no size
// bound is applied: the counts at the head of the data may be as large as the
// numbers allow and the input as long as the fuzzer makes it (long lines).
// A count must cost no more memory than the rest of the file can describe,
// and reading must stay linear in the bytes: the fuzzer's memory limit and
// time-out catch what does not. The engine's physical-memory test is made to
// refuse tables of 256 MiB or more, so that sizes the file really describes
// are refused here as on a machine of that size, not allocated.
//
// Besides the sanitizers, every run must leave: a message and the message
// log at the end of the report for every run that did not complete, a report
// for every run that did, no engine file open, nothing in the temporary
// folder but the input and the report, and no number that is not finite
// written into a text. A failure of the engine's own programming (an index
// outside a table, a misused library routine) is a finding even though the
// run boundary would report it like a numerical failure.
#include <dirent.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/numeric/NumericError.h"
#include "engine/planeframe/CalcoloDaskel.h"
#include "engine/planeframe/CalcoloPlovet.h"
#include "engine/planeframe/RecordTelaioGenerico.h"
#include "engine/shell/Calcolo.h"
#include "engine/shell/ErroreScrittura.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/RecordComuni.h"
#include "engine/spaceframe/CalcoloZolmir.h"

#ifndef FUZZ_PROGRAMMA
#error "FUZZ_PROGRAMMA: GEN, RET, SPA or empty"
#endif
#ifndef FUZZ_SOLO_LETTURA
#define FUZZ_SOLO_LETTURA 0
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProgramma = FUZZ_PROGRAMMA;
constexpr bool kSoloLettura = FUZZ_SOLO_LETTURA;

// Model sizes the targets accept. A larger model is legitimate input whose
// analysis simply takes long; these bounds keep every execution short so that
// a slow input is a fault, not a big building.
constexpr int kMaxNodi = 300;            // nodes of one plane frame (read or generated)
constexpr int kMaxAste = 500;            // members of one plane frame
constexpr int kMaxTraversi = 60;         // floor links of a generic frame (modal size)
constexpr int kMaxPilastri = 40;         // column lines of a rectangular mesh
constexpr int kMaxPiani = 40;            // storeys of a rectangular mesh or of the space frame
constexpr int kMaxTelai = 12;            // frames of the space frame
constexpr int kMaxNodiGraticcio = 200;   // nodes of the foundation grid

void fallisci(const std::string& perche) {
  std::fprintf(stderr, "fuzz_esecuzione: %s\n", perche.c_str());
  std::abort();
}

// Raised by the port when a plane frame passes the size bounds, or at the
// first one in the reader target; the run boundary ends the run like any
// failure.
struct FermataDelFuzz : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PortaSilenziosa : public engine::PortaCalcolo {
 public:
  void messaggio(const std::string&, const std::string&, base::Icona) override { ++messaggi; }
  std::string ScegliProgramma() override { return ""; }
  engine::DataOra adesso() override { return engine::DataOra{1, 1, 2024, 0, 0}; }
  void NotificaGeometria(int NumNodi, int NumAste, const numeric::EngineMatrix&, const numeric::EngineMatrix&,
                         const elements::Tabella<std::string>&, const numeric::IntTable&) override {
    if (kSoloLettura) throw FermataDelFuzz("dati letti");
    if (NumNodi > kMaxNodi || NumAste > kMaxAste) throw FermataDelFuzz("modello oltre i limiti del fuzz");
  }
  int messaggi = 0;
};

// The counts at the head of the data, read as the program reads them; false
// when they ask for more than the bounds. Data the program will refuse pass.
bool entroILimiti(const std::string& dati, const std::string& tipo) {
  engine::ImpostazioniCalcolo imp;
  std::istringstream ingresso(dati);
  std::ostringstream uscita;
  engine::Notifiche notifiche;
  engine::Esecuzione run(imp, ingresso, uscita, notifiche);
  try {
    engine::LeggiIntestazione(run);
    if (tipo == "GEN") {
      const engine::DimensioniTelaio d = engine::LeggiDimensioni(run);
      return d.NumNodi <= kMaxNodi && d.NumAste <= kMaxAste && d.NumTraversi <= kMaxTraversi;
    }
    if (tipo == "RET") {
      const int n = run.dati.leggiIntero();
      const int p = run.dati.leggiIntero();
      return n <= kMaxPilastri && p <= kMaxPiani;
    }
    if (tipo == "SPA") {
      const int telai = run.dati.leggiIntero();
      const int impalcati = run.dati.leggiIntero();
      run.dati.leggiIntero();
      double graticcio = 0;
      bool numero = false;
      std::string campo;
      run.dati.LeggiNumeroOTipo(graticcio, numero, campo);
      return telai <= kMaxTelai && impalcati <= kMaxPiani && (!numero || graticcio <= kMaxNodiGraticcio);
    }
  } catch (const std::exception&) {
  }
  return true;
}

// The seven options, taken from the data so that every input always runs with
// the same ones; BRELVOX_FUZZ_OPZIONI=1 prints them as quenzar switches.
void impostaOpzioni(engine::ImpostazioniCalcolo& imp, std::string_view dati) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : dati) h = (h ^ c) * 16777619u;
  imp.OutRid = h & 1;
  imp.CalcRig = h & 2;
  imp.SovrCQC = h & 4;
  imp.DefEst = (h & 8) == 0;  // inextensible members one run in two
  imp.DefTag = h & 16;
  imp.SistInt = (h & 32) == 0;
  imp.NodiComuni = h & 64;
  if (std::getenv("BRELVOX_FUZZ_OPZIONI") != nullptr) {
    std::fprintf(stderr, "quenzar %s %s %s %s %s %s %s\n", imp.OutRid ? "/OR" : "/NOR", imp.CalcRig ? "/RIG" : "/NRIG",
                 imp.SovrCQC ? "/S=CQC" : "/S=SRSS", imp.DefEst ? "/DE" : "/NDE", imp.DefTag ? "/DT" : "/NDT",
                 imp.SistInt ? "/SI" : "/ST", imp.NodiComuni ? "/NC" : "/NNC");
  }
}

// A driver run under watch: what leaves it must be a refusal of the data, a
// numerical failure the data can cause, or the fuzz's own stop.
// The last line a stopped run must leave in its report: the last line of
// the message log, or the failure's message after it.
std::string gFineReport;

engine::Programma sorvegliato(engine::Programma driver) {
  return [driver](engine::Esecuzione& run) {
    try {
      driver(run);
    } catch (const engine::EsecuzioneInterrotta&) {
      gFineReport = run.log.empty() ? "" : run.log.back();
      throw;
    } catch (const engine::ErroreScrittura&) {
      throw;  // a full disk: no report, the run boundary names the file
    } catch (const FermataDelFuzz& e) {
      gFineReport = e.what();
      throw;
    } catch (const numeric::NumericError& e) {
      if (e.kind() != numeric::NumericError::Kind::Data) fallisci(std::string("uso errato della libreria: ") + e.what());
      gFineReport = e.what();
      throw;
    } catch (const std::exception& e) {
      fallisci(std::string("eccezione imprevista: ") + e.what());
    }
  };
}

std::string leggi(const fs::path& percorso) {
  std::ifstream in(percorso, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

engine::TabellaProgrammi programmi() {
  engine::TabellaProgrammi t;
  if (kProgramma.empty() || kProgramma == "GEN") t.GEN = sorvegliato(engine::CalcoloDaskel);
  if (kProgramma.empty() || kProgramma == "RET") t.RET = sorvegliato(engine::CalcoloPlovet);
  if (kProgramma.empty() || kProgramma == "SPA") t.SPA = sorvegliato(spaceframe::EseguiCalcoloZolmir);
  return t;
}

std::set<std::string> contenuto(const fs::path& cartella) {
  std::set<std::string> nomi;
  for (const fs::directory_entry& voce : fs::directory_iterator(cartella)) nomi.insert(voce.path().filename().string());
  return nomi;
}

int fileAperti() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d) != nullptr) ++n;
    closedir(d);
  }
  return n;
}

fs::path gCartella;

void rimuoviCartella() {
  std::error_code ec;
  fs::remove_all(gCartella, ec);
}

}  // namespace

// Every number written as free text (echo lines, messages, the case number)
// passes here: the linker sends the engine's calls to the __wrap_ function
// (--wrap of the mangled name), which reaches the original as __real_. The C
// linkage only names the symbol; the C++ types keep the calling convention of
// the original. Report fields need no watch: Numformat itself refuses a
// value that is not finite.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
extern "C" std::string __real__ZN4base11CifreNumeroB5cxx11Edc(double, char);
extern "C" std::string __wrap__ZN4base11CifreNumeroB5cxx11Edc(double x, char separatore) {
  if (!std::isfinite(x)) fallisci("numero non finito in un testo");
  return __real__ZN4base11CifreNumeroB5cxx11Edc(x, separatore);
}
#if FUZZ_SOLO_LETTURA
// The physical-memory test of the drivers (--wrap as above), as on a
// machine of 256 MiB.
extern "C" bool __wrap__ZN6engine20entraInMemoriaFisicaEd(double byte) { return byte < 256.0 * (1 << 20); }
#endif
#pragma clang diagnostic pop

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string modello = (fs::temp_directory_path() / "brelvox-fuzz-XXXXXX").string();
  if (mkdtemp(modello.data()) == nullptr) fallisci("cartella temporanea");
  gCartella = modello;
  std::atexit(rimuoviCartella);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dati(reinterpret_cast<const char*>(data), size);
  static const engine::TabellaProgrammi tabella = programmi();
  const fs::path ingresso = gCartella / "dati.inp";
  const fs::path report = gCartella / "dati.out";
  std::ofstream(ingresso, std::ios::binary | std::ios::trunc) << dati;

  engine::ImpostazioniCalcolo imp;
  engine::ImpostazioniPredefinite(imp);
  impostaOpzioni(imp, dati);
  imp.FileInp = ingresso.string();
  imp.FileOut = report.string();
  imp.CartellaTemp = gCartella.string();
  imp.TipoProgramma = std::string(kProgramma);

  PortaSilenziosa porta;
  std::string tipo = imp.TipoProgramma;
  engine::RiconosciProgramma(imp.FileInp, tipo, porta);
  if (!kSoloLettura && !entroILimiti(dati, tipo)) return -1;

  gFineReport.clear();
  const int aperti = fileAperti();
  const engine::EsitoCalcolo esito = engine::EseguiCalcolo(imp, porta, tabella);

  if (fileAperti() != aperti) fallisci("un file del calcolo è rimasto aperto");
  for (const std::string& nome : contenuto(gCartella)) {
    if (nome != "dati.inp" && nome != "dati.out") fallisci("rimasto nella cartella temporanea: " + nome);
  }
  const bool fermato = esito == engine::EsitoCalcolo::Interrotto || esito == engine::EsitoCalcolo::ErroreNumerico ||
                       esito == engine::EsitoCalcolo::ErroreFile;
  if (fermato && porta.messaggi == 0) fallisci("calcolo fermato senza messaggio");
  if (esito == engine::EsitoCalcolo::Completato && fs::file_size(report) == 0) fallisci("calcolo completato senza report");
  if ((esito == engine::EsitoCalcolo::Interrotto || esito == engine::EsitoCalcolo::ErroreNumerico) &&
      !gFineReport.empty() && !leggi(report).ends_with(gFineReport + "\n"))
    fallisci("il report non finisce con il registro dei messaggi: " + gFineReport);
  return 0;
}

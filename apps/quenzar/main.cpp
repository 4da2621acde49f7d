// quenzar: the engine as a stand-alone program.
//   quenzar [switches] [input-file]
// Settings come from the built-in defaults, then the first quenzar.ini found
// that no one else could have put there (beside the executable unless it is
// installed for everyone, then in the user's and the system's configuration
// folders: engine::CartelleFileIni), then the switches; the run starts at
// once. Messages go to stderr as "quenzar: <title>: <text>"; the report's path goes to
// stdout whenever a report was written, on one line (base::testoPercorso).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/AvvioProcesso.h"
#include "base/ErroreFile.h"
#include "base/Percorsi.h"
#include "base/Versione.h"
#include "engine/planeframe/CalcoloDaskel.h"
#include "engine/planeframe/CalcoloPlovet.h"
#include "engine/shell/Calcolo.h"
#include "engine/shell/Impostazioni.h"
#include "engine/spaceframe/CalcoloZolmir.h"

namespace {

// The usage and the help are in English, as the manual page is.
constexpr const char* kUso = "usage: quenzar [switches] [input-file]\n";

// The help: each pair of switches says which of the two the program takes
// when neither is given, from the defaults themselves.
std::string aiuto() {
  engine::ImpostazioniCalcolo predefinite;
  engine::ImpostazioniPredefinite(predefinite);
  const struct {
    const char* si;
    const char* no;
    const char* effetto;
    bool predefinito;
    const char* nota = nullptr;  // a line more, under the pair's
  } coppie[] = {
      {"/OR", "/NOR", "reduced output, or not", predefinite.OutRid},
      {"/RIG", "/NRIG", "print the stiffness, or not", predefinite.CalcRig},
      {"/S=CQC", "/S=SRSS", "modal superposition by CQC / SRSS", predefinite.SovrCQC},
      {"/DE", "/NDE", "extensional deformability, or not", predefinite.DefEst,
       "of rectangular-mesh frames, and of generic ones (G) with a shared node"},
      {"/DT", "/NDT", "shear deformability, or not", predefinite.DefTag},
      {"/SI", "/ST", "international / technical units", predefinite.SistInt,
       "the input's SISTINT or SISTEC overrides both"},
      {"/NC", "/NNC", "common nodes of the space frames, or not", predefinite.NodiComuni,
       "with /DE: each node of two frames moves vertically once"},
  };
  std::string testo =
      "\n"
      "Analyses the structure of the input file and writes its report (by default\n"
      "beside the input, with the extension .out). The program is chosen by the\n"
      "keyword of the file's first line (DASKEL, PLOVET, ZOLMIR) or, without one, by\n"
      "/PROG=.\n"
      "\n"
      "Switches (upper or lower case, each one argument; the default is the one\n"
      "taken when neither of a pair is given nor set by quenzar.ini):\n";
  for (const auto& c : coppie) {
    // One format for the whole line: its words stay whole in the program,
    // where a short constant would be cut into the instructions that store it.
    char riga[160];
    std::snprintf(riga, sizeof riga, "  %-7s%-15s%s; default %s\n", c.si, c.no, c.effetto,
                  c.predefinito ? c.si : c.no);
    testo += riga;
    if (c.nota != nullptr) testo += std::string(24, ' ') + c.nota + "\n";
  }
  return testo +
         "  /PROG=GEN|RET|SPA     the program of a file without a keyword\n"
         "  /INP=file             input file (an argument that is not a switch replaces it)\n"
         "  /OUT=file             report\n"
         "  /TEM=folder           folder of the temporary files\n"
         "  /E                    run at once (always implied)\n"
         "  -h, --help, --version\n"
         "\n"
         "Settings: the defaults, then the first quenzar.ini found (in the program's\n"
         "folder unless it is a system one such as /usr/bin, in $XDG_CONFIG_HOME/brelvox,\n"
         "in each <folder>/brelvox of $XDG_CONFIG_DIRS; a place others could write is\n"
         "passed over), then the switches; an option is TRUE or FALSE.\n"
         "Exit status: 0 analysis done, 1 input refused, 2 numerical failure, 3 file,\n"
         "setting, usage, unknown program or a system limit too low, 4 out of memory.\n"
         "Details: man quenzar.\n";
}

// A box's title as it begins a line after "quenzar: ": a sentence inside
// another, its first letter in lower case.
std::string titoloInRiga(std::string titolo) {
  if (!titolo.empty() && titolo.front() >= 'A' && titolo.front() <= 'Z') titolo.front() = char(titolo.front() - 'A' + 'a');
  return titolo;
}

// Messages on stderr, each line the program's: "quenzar: <title>: <text>",
// the box of the product's name (a numerical failure, the memory run out)
// said without it; the program choice cannot be asked, so it is refused.
class PortaConsole : public engine::PortaCalcolo {
 public:
  void messaggio(const std::string& titolo, const std::string& testo, base::Icona) override {
    std::cerr << "quenzar: ";
    if (titolo != engine::kNomeApplicazione) std::cerr << titoloInRiga(titolo) << ": ";
    std::cerr << testo << '\n';
  }
  void fileRifiutato(const std::string& motivo) override { std::cerr << "quenzar: " << motivo << '\n'; }
  void reportSuDescrittore(int fd) override { reportSuStdout = fd == STDOUT_FILENO; }
  void reportNonSincronizzato(const base::ErroreFile& errore) override {
    std::cerr << "quenzar: " << engine::testoReportNonSincronizzato(errore, base::Inizio::Minuscola) << '\n';
    nonSincronizzato = true;
  }
  std::string ScegliProgramma() override {
    std::cerr << "quenzar: tipologia del file di input non riconosciuta: usare /PROG=GEN, /PROG=RET o "
                 "/PROG=SPA\n";
    return "";
  }

  // The report went to standard output itself (/OUT=/dev/stdout): its path is
  // then not written after it.
  bool reportSuStdout = false;
  // The report is in place, its folder not synchronised: said, and exit 3.
  bool nonSincronizzato = false;
};

// Each program's driver fills its slot of the table here.
void registraProgrammi(engine::TabellaProgrammi& programmi) {
  programmi.GEN = engine::CalcoloDaskel;
  programmi.RET = engine::CalcoloPlovet;
  programmi.SPA = spaceframe::EseguiCalcoloZolmir;
}

// An argument the switches left that reads as one, not as a path: "/XYZ"
// (no further '/') or "-x", "--xyz", with nothing of that name on the disk.
bool switchSconosciuto(const std::string& argomento) {
  if (argomento.size() < 2) return false;
  const bool forma = argomento.front() == '-' ||
                     (argomento.front() == '/' && argomento.find('/', 1) == std::string::npos);
  std::error_code ec;
  return forma && !std::filesystem::exists(argomento, ec);
}

// What a run needs to work at all: a space frame's takes some 15
// descriptors and 20 KiB of stack, on one thread.
constexpr base::RisorseMinime kRisorseMinime{.fileAperti = 32, .stackKiB = 256, .thread = 1};

// The start of the line of a failure no path of the run foresaw, before its own text.
constexpr const char* kErroreImprevisto = "calcolo interrotto da un errore imprevisto: ";

// The memory ran out: no report was put in place.
constexpr int kUscitaMemoriaEsaurita = 4;

int codiceUscita(engine::EsitoCalcolo esito) {
  switch (esito) {
    case engine::EsitoCalcolo::Completato:
      return 0;
    case engine::EsitoCalcolo::Interrotto:
      return 1;
    case engine::EsitoCalcolo::ErroreNumerico:
      return 2;
    case engine::EsitoCalcolo::MemoriaEsaurita:
      return kUscitaMemoriaEsaurita;
    case engine::EsitoCalcolo::ErroreFile:
    case engine::EsitoCalcolo::NessunProgramma:
    case engine::EsitoCalcolo::Annullato:  // never here: nothing asks its runs to stop
      break;
  }
  return 3;
}

// Why the run has no one input file to read: none given (by an argument,
// /INP= or the settings), or more than one argument left as one, each named
// (an empty one as ""); "" when it has.
std::string motivoIngresso(const std::string& FileInp, const std::vector<std::string>& fileDati) {
  if (fileDati.size() > 1) {
    std::string elenco;
    for (std::size_t i = 0; i < fileDati.size(); ++i) {
      if (i > 0) elenco += ", ";
      elenco += fileDati[i].empty() ? "\"\"" : base::testoPercorso(fileDati[i]);
    }
    return "un file di input per volta, non " + std::to_string(fileDati.size()) + ": " + elenco;
  }
  if (FileInp.empty()) return "nessun file di input";
  return "";
}

// The report's path on standard output, for whatever runs the program. By
// now the report is in place: a standard output that takes no more (a full
// disk, a closed pipe) is said on standard error, naming the report kept;
// false then.
bool dicePercorsoReport(const std::string& FileOut) {
  errno = 0;
  // One line, as the report's "File dati:" line: a name with a line end is quoted and escaped.
  std::cout << base::testoPercorso(FileOut) << '\n';
  std::cout.flush();
  if (std::cout) return true;
  std::cerr << "quenzar: impossibile scrivere sullo standard output: " << base::motivoDiSistema(errno)
            << " (il report " << base::testoPercorso(FileOut) << " è stato scritto)\n";
  return false;
}

int esegui(const std::vector<std::string>& argomenti) {
  for (const std::string& a : argomenti) {
    if (a == "--help" || a == "-h") {
      std::cout << kUso << aiuto();
      return 0;
    }
    if (a == "--version") {
      std::cout << "quenzar " << base::kVersione << '\n';
      return 0;
    }
  }
  if (const std::optional<std::string> limite = base::limiteInsufficiente(kRisorseMinime)) {
    std::cerr << "quenzar: " << *limite << '\n';
    return 3;
  }
  engine::ImpostazioniCalcolo impostazioni;
  engine::ImpostazioniPredefinite(impostazioni);
  // A place another user could have chosen the settings of is said, and the
  // next one searched; a file found that cannot be used stops the program.
  std::vector<base::ErroreFile> scartati;
  const std::optional<base::ErroreFile> rifiuto =
      engine::LeggiFileIni(impostazioni, base::PercorsoApp(), nullptr, &scartati);
  for (const base::ErroreFile& scartato : scartati) {
    std::cerr << "quenzar: " << base::testoPercorso(scartato.file) << ": " << scartato.motivo << '\n';
  }
  if (rifiuto) {
    std::cerr << "quenzar: " << base::testoPercorso(rifiuto->file) << ": " << rifiuto->motivo << '\n';
    return 3;
  }
  const std::vector<std::string> fileDati = engine::LeggiRigaComando(impostazioni, argomenti);
  bool sconosciute = false;
  for (const std::string& a : fileDati) {
    if (!switchSconosciuto(a)) continue;
    std::cerr << "quenzar: opzione sconosciuta: " << a << '\n';
    sconosciute = true;
  }
  if (sconosciute) {
    std::cerr << kUso;
    return 3;
  }
  if (fileDati.size() == 1) impostazioni.FileInp = fileDati.front();
  if (const std::string perche = motivoIngresso(impostazioni.FileInp, fileDati); !perche.empty()) {
    std::cerr << "quenzar: " << perche << '\n' << kUso;
    return 3;
  }
  impostazioni.EseguiSubito = true;

  registraProgrammi(engine::Programmi());
  PortaConsole porta;
  const int codice = codiceUscita(engine::EseguiCalcolo(impostazioni, porta));
  if (codice > 2 || porta.reportSuStdout) return codice;
  const bool detto = dicePercorsoReport(impostazioni.FileOut);
  return detto && !porta.nonSincronizzato ? codice : 3;
}

}  // namespace

int main(int argc, char** argv) {
  // Interrupted, a run leaves no temporary file; the previous report stays whole.
  base::preparaProcesso();
  int codice = 3;
  try {
    codice = esegui(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::cerr << "quenzar: " << engine::kMemoriaEsaurita << '\n';
    codice = kUscitaMemoriaEsaurita;
  } catch (const std::exception& e) {
    // What no path of the run foresaw: said as a sentence of the program's,
    // the failure's own text (the library's, often English) as its cause.
    std::cerr << "quenzar: " << kErroreImprevisto << e.what() << '\n';
  }
  // What the status tells was not all said: a message or the report's path is lost.
  std::cout.flush();
  if (!std::cout || !std::cerr) return 3;
  return codice;
}

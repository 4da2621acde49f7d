// Bad input ends with a message, never with a crash, a hang or a number that
// is not finite in the report: the regression corpus of tests/engine/corpus
// (inputs the fuzz targets found), every example cut after each of its lines,
// and the examples with number fields beyond the range of a double. Every run
// goes through the run boundary with all three programs, as in quenzar.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/planeframe/CalcoloDaskel.h"
#include "engine/planeframe/CalcoloPlovet.h"
#include "engine/shell/Calcolo.h"
#include "engine/shell/Impostazioni.h"
#include "engine/shell/Numformat.h"
#include "engine/spaceframe/CalcoloZolmir.h"
#include "support/CartellaProva.h"
#include "support/PortaRegistrata.h"

namespace {

namespace fs = std::filesystem;
using engine::EsitoCalcolo;

const fs::path kSorgenti = BRELVOX_SOURCE_DIR;
const fs::path kCorpus = kSorgenti / "tests" / "engine" / "corpus";

std::string leggi(const fs::path& percorso) {
  std::ifstream in(percorso, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> parole(const std::string& testo) {
  std::istringstream in(testo);
  std::vector<std::string> r;
  for (std::string p; in >> p;) r.push_back(p);
  return r;
}

// The program switch of a folder named after its program (examples/daskel,
// corpus/plovet, ...).
std::string programmaDellaCartella(const fs::path& file) {
  const std::string cartella = file.parent_path().filename().string();
  if (cartella == "daskel") return "/PROG=GEN";
  if (cartella == "plovet") return "/PROG=RET";
  if (cartella == "zolmir") return "/PROG=SPA";
  return "";
}

struct Fine {
  EsitoCalcolo esito = EsitoCalcolo::NessunProgramma;
  std::vector<enginetest::PortaRegistrata::Chiamata> messaggi;
  std::string report;
};

// One run of `dati` with the default settings and `interruttori` (quenzar's
// switches), temporary files in a folder of the test, which must be empty
// again afterwards.
Fine esegui(const std::string& dati, const std::string& interruttori) {
  static const engine::TabellaProgrammi programmi = [] {
    engine::TabellaProgrammi t;
    t.GEN = engine::CalcoloDaskel;
    t.RET = engine::CalcoloPlovet;
    t.SPA = spaceframe::EseguiCalcoloZolmir;
    return t;
  }();
  testsupport::CartellaProva cartella;
  const fs::path temporanei = cartella / "tmp";
  fs::create_directory(temporanei);
  engine::ImpostazioniCalcolo imp;
  engine::ImpostazioniPredefinite(imp);
  engine::LeggiRigaComando(imp, parole(interruttori));
  imp.FileInp = (cartella / "dati.inp").string();
  imp.FileOut = (cartella / "dati.out").string();
  imp.CartellaTemp = temporanei.string();
  std::ofstream(imp.FileInp, std::ios::binary) << dati;

  enginetest::PortaRegistrata porta;
  Fine f;
  f.esito = engine::EseguiCalcolo(imp, porta, programmi);
  f.messaggi = porta.chiamate;
  f.report = leggi(imp.FileOut);
  EXPECT_TRUE(fs::is_empty(temporanei)) << "file temporanei rimasti";
  return f;
}

// A valid report, or a run stopped with its message (quenzar's exit codes 1 to 3).
void fineOrdinata(const Fine& f) {
  if (f.esito == EsitoCalcolo::Completato) {
    EXPECT_TRUE(f.messaggi.empty()) << f.messaggi.front().testo;
    EXPECT_FALSE(f.report.empty());
  } else {
    EXPECT_FALSE(f.messaggi.empty());
  }
}

// The regression corpus: each input once crashed, hung or printed a number
// that is not finite; now each stops with its message.
struct CasoCorpus {
  const char* file;  // under tests/engine/corpus
  const char* interruttori;
  EsitoCalcolo esito;
  const char* messaggio;  // the text of the (first) box
};

const CasoCorpus kCasiCorpus[] = {
    // Values that are not finite, once printed as fields of '+': an infinite
    // spectral ordinate (q = 0), an infinite section inertia, infinite
    // stiffnesses. Numformat now refuses them.
    {"daskel/spettro_q_nullo.inp", "", EsitoCalcolo::ErroreNumerico, engine::kErroreNumformat},
    {"zolmir/sezione_fuori_scala.inp", "", EsitoCalcolo::ErroreNumerico, engine::kErroreNumformat},
    {"plovet/sezione_generica_enorme.inp", "", EsitoCalcolo::ErroreNumerico, engine::kErroreNumformat},
    // Impossible values once run with a result: spans that lay the columns
    // over each other, a spring that pushes the node along.
    {"plovet/luce_negativa.inp", "", EsitoCalcolo::Interrotto,
     "Esecuzione interrotta: luce della campata  2 non ammissibile"},
    {"plovet/luce_nulla.inp", "", EsitoCalcolo::Interrotto,
     "Esecuzione interrotta: luce della campata  1 non ammissibile"},
    {"plovet/sbalzo_negativo.inp", "", EsitoCalcolo::Interrotto,
     "Esecuzione interrotta: sbalzo destro della trave di fondazione non ammissibile"},
    {"daskel/molla_negativa.inp", "", EsitoCalcolo::Interrotto,
     "Esecuzione interrotta: costante elastica  1 del nodo  4 non ammissibile"},
    // A section side below 0, once run with every displacement of the wrong sign.
    {"zolmir/base_negativa.inp", "", EsitoCalcolo::Interrotto,
     "Esecuzione interrotta: base della sezione  1 non ammissibile"},
    {"zolmir/altezza_negativa.inp", "", EsitoCalcolo::Interrotto,
     "Esecuzione interrotta: altezza della sezione  1 non ammissibile"},
};

TEST(CorpusRegressione, OgniIngressoFinisceColSuoMessaggio) {
  for (const CasoCorpus& c : kCasiCorpus) {
    const fs::path file = kCorpus / c.file;
    ASSERT_TRUE(fs::is_regular_file(file)) << c.file;
    const Fine f = esegui(leggi(file), programmaDellaCartella(file) + " " + c.interruttori);
    EXPECT_EQ(f.esito, c.esito) << c.file;
    ASSERT_FALSE(f.messaggi.empty()) << c.file;
    EXPECT_EQ(f.messaggi.front().testo, c.messaggio) << c.file;
  }
}

TEST(CorpusRegressione, OgniFileHaIlSuoCaso) {
  std::set<std::string> elencati;
  for (const CasoCorpus& c : kCasiCorpus) elencati.insert(c.file);
  for (const fs::directory_entry& voce : fs::recursive_directory_iterator(kCorpus)) {
    if (voce.is_regular_file()) {
      EXPECT_TRUE(elencati.count(fs::relative(voce.path(), kCorpus).generic_string())) << voce.path();
    }
  }
}

std::vector<fs::path> esempi() {
  std::vector<fs::path> r;
  for (const fs::directory_entry& voce : fs::recursive_directory_iterator(kSorgenti / "examples")) {
    if (voce.path().extension() == ".inp") r.push_back(voce.path());
  }
  std::sort(r.begin(), r.end());
  return r;
}

// The lines of a text, each with its line end.
std::vector<std::string> righe(const std::string& testo) {
  std::vector<std::string> r;
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    const std::size_t fine = testo.find('\n', inizio);
    const std::size_t dopo = fine == std::string::npos ? testo.size() : fine + 1;
    r.push_back(testo.substr(inizio, dopo - inizio));
    inizio = dopo;
  }
  return r;
}

class Esempio : public ::testing::TestWithParam<fs::path> {};

// Every example cut after each of its lines (the empty file included).
TEST_P(Esempio, TroncatoAOgniRigaFinisceConMessaggioOReport) {
  const std::vector<std::string> tutte = righe(leggi(GetParam()));
  std::string dati;
  for (std::size_t n = 0; n <= tutte.size(); ++n) {
    SCOPED_TRACE("righe: " + std::to_string(n));
    fineOrdinata(esegui(dati, programmaDellaCartella(GetParam())));
    if (n < tutte.size()) dati += tutte[n];
  }
}

// The first field of each line after the header, when it is a number, in
// turn replaced by a value beyond the range of a double (refused as it is
// read), by the largest doubles, by a negative value and by texts that read 0
// (NaN, a letter): the run ends with a message or a valid report, and Numformat
// refuses whatever would print as a number that is not finite.
TEST_P(Esempio, PrimoCampoAlteratoFinisceConMessaggioOReport) {
  const std::vector<std::string> tutte = righe(leggi(GetParam()));
  for (std::size_t i = 1; i < tutte.size(); ++i) {
    const std::string& riga = tutte[i];
    const std::size_t fineCampo = riga.find_first_of(",\r\n");
    if (riga.empty() || !(std::isdigit(static_cast<unsigned char>(riga[0])) || riga[0] == '-')) continue;
    for (const char* valore : {"1E400", "-1E400", "1.7976931348623157E308", "-1E308", "-1", "NaN", "x"}) {
      std::string dati;
      for (std::size_t k = 0; k < tutte.size(); ++k)
        dati += k == i ? valore + riga.substr(fineCampo == std::string::npos ? riga.size() : fineCampo) : tutte[k];
      SCOPED_TRACE("riga " + std::to_string(i + 1) + ": " + valore);
      const Fine f = esegui(dati, programmaDellaCartella(GetParam()));
      fineOrdinata(f);
      if (std::string(valore).ends_with("E400")) {
        EXPECT_EQ(f.esito, EsitoCalcolo::Interrotto);
        ASSERT_FALSE(f.messaggi.empty());
        EXPECT_EQ(f.messaggi.front().testo,
                  std::string("Esecuzione interrotta: numero troppo grande nel file dati: ") + valore);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Esempi, Esempio, ::testing::ValuesIn(esempi()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                           std::string nome = info.param.parent_path().filename().string() + "_" +
                                              info.param.stem().string();
                           for (char& c : nome)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return nome;
                         });

}  // namespace

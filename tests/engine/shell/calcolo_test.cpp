/*
 * Tests the run's entry points: VerificaFile's checks on the input and report paths,
 * NomeFileOutput's renaming, RiconosciProgramma's choice of program from the first record, and
 * EseguiCalcolo's whole run from that choice through a driver to the report. Each fixture test
 * works in its own folder. It writes the input through scrivi, runs it through esegui with a
 * TabellaProgrammi whose lambdas act as the drivers, and then inspects the boxes and refusals the
 * PortaRegistrata recorded, the report and the folder's listing. Many tests count the process's
 * open descriptors before and after a run to show that every file it opened is closed. Tests that
 * need file modes to bind run under eseguiSenzaPrivilegi and skip when no such process is
 * available.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/NomiUtenti.h"
#include "engine/numeric/Annullamento.h"
#include "engine/numeric/NumericError.h"
#include "engine/shell/Calcolo.h"
#include "engine/shell/ErroreScrittura.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/Numformat.h"
#include "engine/shell/RecordComuni.h"
#include "engine/shell/StampeComuni.h"
#include "support/CartellaProva.h"
#include "support/GuastoLettura.h"
#include "support/PortaRegistrata.h"
#include "support/SenzaPrivilegi.h"

namespace {

namespace fs = std::filesystem;
using engine::EsitoCalcolo;
using enginetest::PortaRegistrata;
using testsupport::leggiFile;

using testsupport::contenuto;

// Counts the entries of /proc/self/fd, that is, the descriptors open in this process. The iterator
// holds one of its own while counting, but it does so on every call, so a count taken before a run
// equals one taken after only when the run closed everything it opened.
int fileAperti() {
  int n = 0;
  for ([[maybe_unused]] const auto& voce : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// The fixture gives each test a fresh folder, a recording port and one ImpostazioniCalcolo. That
// settings object carries state from one esegui to the next, because the run reads and writes
// FileInp, FileOut and TipoProgramma in it.
class Calcolo : public ::testing::Test {
 protected:
  // A test may leave the folder without write permission: given back, so
  // that the folder can be removed.
  void TearDown() override { fs::permissions(cartella_, fs::perms::owner_all, fs::perm_options::add); }

  // Writes testo in binary mode so that \r\n reaches the file unchanged, overwriting any file of
  // that name, and returns the full path. The temporary stream closes at the end of the statement,
  // so the file is complete before the path is used.
  std::string scrivi(const std::string& nome, const std::string& testo) {
    const fs::path p = cartella_ / nome;
    std::ofstream(p, std::ios::binary) << testo;
    return p.string();
  }

  // A run of `testo` with the given table of programs.
  EsitoCalcolo esegui(const std::string& testo, const engine::TabellaProgrammi& programmi) {
    // The input is always edif.inp in the test folder, rewritten on each call. imp.FileOut is left
    // as the test set it: when empty, the run derives it, as CalcoloCompleto expects edif.out.
    imp.FileInp = scrivi("edif.inp", testo);
    return engine::EseguiCalcolo(imp, porta, programmi);
  }
  // Reads whichever report path the run last stored in imp.FileOut.
  std::string report() const { return leggiFile(imp.FileOut); }

  // Declared before cartella_, which is initialized from it; swapping the two would read the path
  // of an object not yet built.
  testsupport::CartellaProva prova_;
  const fs::path cartella_ = prova_.percorso();
  engine::ImpostazioniCalcolo imp;
  PortaRegistrata porta;
};

// ----- file check -----

TEST_F(Calcolo, VerificaFileRifiutaENeDiceIlMotivo) {
  const std::string dati = "DASKEL,Telaio\r\n";
  const std::string inp = scrivi("edif.inp", dati);
  fs::create_symlink(inp, cartella_ / "collegamento.out");
  fs::create_directory(cartella_ / "cartella.out");
  const std::string coda = (cartella_ / "coda.out").string();  // a FIFO nobody reads
  // Nothing ever opens this FIFO for writing, so a check that opened it for reading would block.
  // Every case below that names it expects a refusal instead.
  ASSERT_EQ(mkfifo(coda.c_str(), 0600), 0);
  // Links that lead to no file a report can replace.
  const std::string sospeso = (cartella_ / "sospeso.out").string();
  // The link's target is relative to the link's folder and is never created. The final checks show
  // that the refusal did not create it either.
  fs::create_symlink("altrove.txt", sospeso);
  const std::string anello = (cartella_ / "anello.out").string();
  // A link to itself, so following it loops until the system gives up.
  fs::create_symlink("anello.out", anello);
  const std::string versoCoda = (cartella_ / "versocoda.out").string();
  fs::create_symlink("coda.out", versoCoda);
  const std::string versoCartella = (cartella_ / "versocartella.out").string();
  fs::create_symlink("cartella.out", versoCartella);
  // Together with the upper-case EDIF.INP and the link collegamento.out, this gives four spellings
  // of the one input file, and each is expected to be refused as the report. The comparison
  // therefore goes beyond the text of the path.
  const std::string relativo = fs::relative(inp, fs::current_path()).string();
  const std::string manca = (cartella_ / "manca.inp").string();
  const std::string cartella = (cartella_ / "cartella.out").string();
  // Each case gives an input, a report path and the exact reason expected. An empty report path
  // lets the check derive one. An empty input yields a reason made of ": " and the message alone.
  // Inputs that are empty or hold only leading marker bytes all count as empty files.
  const struct {
    std::string ingresso;
    std::string uscita;
    std::string motivo;
  } casi[] = {
      {manca, "", manca + ": file o cartella inesistente"},
      {"", "", ": file o cartella inesistente"},
      {cartella, "", cartella + ": è una cartella"},
      {coda, "", coda + ": non è un file regolare"},
      {scrivi("vuoto.inp", ""), "", (cartella_ / "vuoto.inp").string() + ": il file è vuoto"},
      {scrivi("bom.inp", "\xEF\xBB\xBF"), "", (cartella_ / "bom.inp").string() + ": il file è vuoto"},
      {scrivi("finedati.inp", "\x1A\x1A\x1A\r\nDASKEL\r\n"), "", (cartella_ / "finedati.inp").string() + ": il file è vuoto"},
      {inp, (cartella_ / "EDIF.INP").string(), (cartella_ / "EDIF.INP").string() + ": è il file di input: indicare un altro report con /OUT="},
      {inp, inp, inp + ": è il file di input: indicare un altro report con /OUT="},
      {inp, relativo, relativo + ": è il file di input: indicare un altro report con /OUT="},
      {inp, (cartella_ / "collegamento.out").string(), (cartella_ / "collegamento.out").string() + ": è il file di input: indicare un altro report con /OUT="},
      {inp, (cartella_ / "manca" / "edif.out").string(),
       (cartella_ / "manca" / "edif.out").string() + ": file o cartella inesistente"},
      {inp, cartella, cartella + ": è una cartella"},
      {inp, coda, coda + ": non è un file regolare"},
      {inp, inp + "/edif.out", inp + "/edif.out: non è una cartella"},
      {inp, sospeso, sospeso + ": è un collegamento a altrove.txt, che non porta a nessun file (file o cartella inesistente)"},
      {inp, anello, anello + ": è un collegamento a anello.out, che non porta a nessun file (troppi collegamenti simbolici in sequenza)"},
      {inp, versoCoda, versoCoda + ": non è un file regolare"},
      {inp, versoCartella, versoCartella + ": è una cartella"},
  };
  // The report path is copied because VerificaFile takes it by reference and may rewrite it, as it
  // does when it fills in an empty name.
  for (const auto& c : casi) {
    std::string uscita = c.uscita;
    std::string motivo;
    EXPECT_FALSE(engine::VerificaFile(c.ingresso, uscita, motivo)) << c.ingresso << " -> " << c.uscita;
    EXPECT_EQ(motivo, c.motivo);
  }
  // Even the cases that name the input as the report leave its bytes untouched.
  EXPECT_EQ(leggiFile(inp), dati) << "the input must never be emptied";
  // The checks create nothing: not the dangling link's target, and not the missing parent folder
  // of a report.
  EXPECT_FALSE(fs::exists(cartella_ / "altrove.txt"));
  EXPECT_FALSE(fs::exists(cartella_ / "manca"));
}

// A read-only report, or a folder where the report's temporary cannot be made.
TEST_F(Calcolo, VerificaFileReportOCartellaDiSolaLettura) {
  const std::string inp = scrivi("edif.inp", "DASKEL,T\r\n");
  const std::string out = scrivi("edif.out", "vecchio");
  // The lambda runs where file modes apply. Its result says whether it ran and whether it
  // succeeded.
  const auto esito = testsupport::eseguiSenzaPrivilegi([&] {
    std::string uscita = out;
    std::string motivo;
    // First case: the report exists but is read-only.
    fs::permissions(out, fs::perms::owner_read);
    EXPECT_FALSE(engine::VerificaFile(inp, uscita, motivo));
    EXPECT_EQ(out + ": accesso negato", motivo);
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write);
    // Second case: the report is writable again, but its folder loses write permission. The
    // expected reason still names the report, not the folder. TearDown gives the permission back.
    fs::permissions(cartella_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(engine::VerificaFile(inp, uscita, motivo));
    EXPECT_EQ(out + ": accesso negato", motivo);
  });
  if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
  EXPECT_EQ(esito, testsupport::EsitoSenzaPrivilegi::Riuscito);
}

// Nothing is made or emptied: a missing report stays missing, one already
// there stays whole until a whole new one takes its place; through a link to
// a file, the check is the target's.
TEST_F(Calcolo, VerificaFileNonCreaNeSvuotaIlReport) {
  const std::string inp = scrivi("telaio.dat", "x\r\n");
  std::string out;
  // An empty report name is filled in from the input, with its extension replaced (telaio.dat
  // gives telaio.out), and the file itself is not made.
  EXPECT_TRUE(engine::VerificaFile(inp, out));
  EXPECT_EQ(out, (cartella_ / "telaio.out").string());
  EXPECT_FALSE(fs::exists(out));
  out = scrivi("vecchio.out", "contenuto");
  EXPECT_TRUE(engine::VerificaFile(inp, out));
  EXPECT_EQ(leggiFile(out), "contenuto");
  out = (cartella_ / "collegamento.out").string();
  // The link is relative to its own folder. The check goes through it to vecchio.out and leaves
  // that file's contents whole.
  fs::create_symlink("vecchio.out", out);
  EXPECT_TRUE(engine::VerificaFile(inp, out));
  EXPECT_EQ(leggiFile(out), "contenuto");
}

TEST(NomeFileOutput, EstensioneSostituita) {
  // Worked cases: edif.inp gives edif.out. A dot in a folder name (d.v2) is not taken as an
  // extension, so .out is appended. An input already ending in .out, in either case, gets outPUT
  // instead, so the report never equals the input. The new extension is always lower-case, as
  // Edif.Inp gives Edif.out.
  const std::pair<const char*, const char*> casi[] = {
      {"/d/edif.inp", "/d/edif.out"},   {"/d.v2/telaio", "/d.v2/telaio.out"},
      {"edif.inp", "edif.out"},         {"/x/edif.out", "/x/edif.outPUT"},
      {"/x/EDIF.OUT", "/x/EDIF.outPUT"}, {"/d/Edif.Inp", "/d/Edif.out"},
  };
  for (const auto& [ingresso, uscita] : casi) EXPECT_EQ(engine::NomeFileOutput(ingresso), uscita);
}

// ----- program recognition -----

TEST_F(Calcolo, RiconosciProgramma) {
  // riga is the first record, prima is the type going in, scelta is the port's answer if it is
  // asked, dopo is the type expected, and domande is how often the port is asked. The rows show
  // that a name is found in any case and anywhere in the line, that it overrides an earlier type,
  // and that with both DASKEL and PLOVET present GEN wins. A line with no name keeps an earlier
  // type without asking; with no earlier type the port is asked once, and an empty answer leaves
  // the type empty.
  const struct {
    const char* riga;
    const char* prima;
    const char* scelta;
    const char* dopo;
    int domande;
  } casi[] = {
      {"DASKEL,Telaio di prova", "", "X", "GEN", 0},
      {"Telaio PLOVET e DASKEL", "", "X", "GEN", 0},
      {"plovet,Telaio", "SPA", "X", "RET", 0},
      {"ZolMir,Telaio", "", "X", "SPA", 0},
      {"Telaio", "RET", "X", "RET", 0},
      {"Telaio", "", "SPA", "SPA", 1},
      {"Telaio", "", "", "", 1},
  };
  for (const auto& c : casi) {
    PortaRegistrata p;
    p.scelta = c.scelta;
    std::string tipo = c.prima;
    // Each case rewrites r.inp with its first record followed by one more record.
    engine::RiconosciProgramma(scrivi("r.inp", std::string(c.riga) + "\r\n1\r\n"), tipo, p);
    EXPECT_EQ(tipo, c.dopo) << c.riga;
    EXPECT_EQ(p.domande, c.domande) << c.riga;
  }
}

// While the program is being chosen the input is swapped for a FIFO or for
// another file: the run reads the file the check opened, and never waits.
TEST_F(Calcolo, LInputScambiatoDuranteLaSceltaNonConta) {
  // Runs twice: once the input is replaced by a FIFO, once by a file with different data.
  for (const bool coda : {false, true}) {
    SCOPED_TRACE(coda ? "FIFO" : "altro file");
    fs::remove(cartella_ / "edif.inp");
    std::string letto;
    engine::TabellaProgrammi programmi;
    programmi.RET = [&](engine::Esecuzione& run) { letto = run.dati.LeggiCampo(); };
    porta.scelta = "RET";
    // The input's first record names no program, so the port is asked. At that moment the hook
    // moves the input away and puts the FIFO or the other file under the same name.
    porta.allaDomanda = [&] {
      fs::rename(cartella_ / "edif.inp", cartella_ / "spostato.inp");
      if (coda)
        ASSERT_EQ(0, ::mkfifo((cartella_ / "edif.inp").c_str(), 0600));
      else
        scrivi("edif.inp", "Altro telaio\r\n2\r\n");
    };
    // The driver still reads Telaio, the first field of the original contents, and with the FIFO
    // the run returns instead of blocking on it.
    EXPECT_EQ(esegui("Telaio\r\n1\r\n", programmi), EsitoCalcolo::Completato);
    EXPECT_EQ(letto, "Telaio");
    // Removes the replacement so that the next iteration starts from a folder with no edif.inp.
    fs::remove(cartella_ / "edif.inp");
  }
}

TEST_F(Calcolo, SceltaAnnullataNessunCalcoloReportIntatto) {
  bool chiamato = false;
  engine::TabellaProgrammi programmi;
  programmi.SPA = [&](engine::Esecuzione&) { chiamato = true; };
  // An empty answer stands for a cancelled choice.
  porta.scelta = "";
  imp.FileOut = scrivi("edif.out", "vecchio report");
  EXPECT_EQ(esegui("Telaio\r\n1\r\n", programmi), EsitoCalcolo::NessunProgramma);
  EXPECT_FALSE(chiamato);
  // A cancelled choice shows no box at all.
  EXPECT_TRUE(porta.chiamate.empty());
  // The existing report is not touched.
  EXPECT_EQ(report(), "vecchio report");
  // Nor is a missing report created.
  imp.FileOut = (cartella_ / "nuovo.out").string();
  EXPECT_EQ(esegui("Telaio\r\n1\r\n", programmi), EsitoCalcolo::NessunProgramma);
  EXPECT_FALSE(fs::exists(imp.FileOut));
}

TEST_F(Calcolo, ProgrammaSceltoRicordatoPerIlCalcoloSeguente) {
  int chiamate = 0;
  engine::TabellaProgrammi programmi;
  programmi.SPA = [&](engine::Esecuzione&) { ++chiamate; };
  porta.scelta = "SPA";
  imp.CartellaTemp = cartella_.string();
  EXPECT_EQ(esegui("Telaio\r\n1\r\n", programmi), EsitoCalcolo::Completato);
  EXPECT_EQ(esegui("Telaio\r\n1\r\n", programmi), EsitoCalcolo::Completato);
  EXPECT_EQ(chiamate, 2);
  // The first run stores SPA in imp.TipoProgramma, so the second run, with the same nameless
  // input, is not asked again: one question over two runs.
  EXPECT_EQ(porta.domande, 1);
  EXPECT_EQ(imp.TipoProgramma, "SPA");
}

// Only GEN has a driver. ZOLMIR selects SPA, which has none, so the run stops with one box that
// names the program as it is spelled in the file.
TEST_F(Calcolo, ProgrammaNonDisponibile) {
  engine::TabellaProgrammi programmi;
  programmi.GEN = [](engine::Esecuzione&) {};
  EXPECT_EQ(esegui("ZOLMIR,Spaziale\r\n", programmi), EsitoCalcolo::NessunProgramma);
  ASSERT_EQ(porta.chiamate.size(), 1u);
  EXPECT_EQ(porta.chiamate[0].titolo, "Tipologia del file di input");
  EXPECT_EQ(porta.chiamate[0].testo, "Programma non disponibile: ZOLMIR");
  EXPECT_FALSE(fs::exists(imp.FileOut));  // no run, no report
}

// With no input file the run fails with one box carrying the exclamation icon, and no driver runs.
TEST_F(Calcolo, FileMancante) {
  imp.FileInp = (cartella_ / "manca.inp").string();
  EXPECT_EQ(engine::EseguiCalcolo(imp, porta, engine::TabellaProgrammi{}), EsitoCalcolo::ErroreFile);
  ASSERT_EQ(porta.chiamate.size(), 1u);
  EXPECT_EQ(porta.chiamate[0].titolo, "Errore nell'aperture dei files");
  EXPECT_EQ(porta.chiamate[0].testo,
            "Attenzione si è verificato un errore nell'accesso o nella lettura dei files di input "
            "o di output: impossibile effettuare il calcolo");
  EXPECT_EQ(porta.chiamate[0].icona, base::Icona::Esclamazione);
}

// ----- run boundary -----

// A driver that reads the header and the units, printing as it goes.
void driverDiProva(engine::Esecuzione& run) {
  // Reads the header record, prints the heading, reads the units record and then the modulus, and
  // prints them. It then prints a numbered load scheme and its value for each remaining record.
  // Several tests use it with inputs that stop it at different points.
  const std::string titolo = engine::LeggiIntestazione(run);
  engine::StampaIntestazione(run.report, "DASKEL 2.0", run.impostazioni.FileInp, titolo);
  double E = 0;
  engine::LeggiSistemaUnita(run, run.impostazioni.SistInt, E);
  const engine::ModuliElastici m = engine::LeggiModuloElastico(run, run.impostazioni.SistInt, E);
  engine::StampaModuliElastici(run.report, run.impostazioni.SistInt, false, m.E, m.G);
  int n = 0;
  // In CalcoloCompleto the data after 2 are an empty line and a ' line. These end the loop without
  // a third scheme, so they are not data records.
  while (run.dati.AltriDati()) {
    engine::stampaSchemaDiCarico(run.report, ++n, false);
    run.report.riga(engine::Numformat("valore =####.##", run.dati.LeggiNumero()));
  }
}

// Input: the header Prova, units sistec, modulus 300000, then the values 1.5 and 2. The pattern
// ####.## prints 1.5 as "   1.50", seven characters with two decimals.
TEST_F(Calcolo, CalcoloCompleto) {
  engine::TabellaProgrammi programmi;
  programmi.GEN = driverDiProva;
  const int aperti = fileAperti();
  EXPECT_EQ(esegui("DASKEL,Prova\r\nsistec\r\n300000\r\n1.5\r\n2\r\n\r\n' fine\r\n", programmi),
            EsitoCalcolo::Completato);
  // Every descriptor the run opened is closed again.
  EXPECT_EQ(fileAperti(), aperti);
  EXPECT_TRUE(porta.chiamate.empty());
  // sistec switches the run out of international units, so SistInt ends up false.
  EXPECT_FALSE(imp.SistInt) << "the units record sets the run's units";
  EXPECT_EQ(imp.TipoProgramma, "GEN");
  // The derived report name is stored back into the settings.
  EXPECT_EQ(imp.FileOut, (cartella_ / "edif.out").string());
  EXPECT_EQ(report(), "Programma: DASKEL 2.0         data: 05/03/2024     ora: 14:07\n"
                      "File dati: " + imp.FileInp + "\n\n\nProva\n\n\n\n"
                      "\n\n\nModulo di elasticita' normale =      300000  kg/cm2\n"
                      "\n\n\nSCHEMA DI CARICO N. 1 \nvalore =   1.50\n"
                      "\n\n\nSCHEMA DI CARICO N. 2 \nvalore =   2.00\n");
}

TEST_F(Calcolo, InterruzioneInputLogInFondoAlReport) {
  engine::TabellaProgrammi programmi;
  programmi.GEN = driverDiProva;
  const int aperti = fileAperti();
  // SI is taken as the units record, but no modulus follows, so the run stops. The report keeps
  // what was printed and ends with the log, which echoes the header record.
  EXPECT_EQ(esegui("DASKEL,Prova\r\nSI\r\n", programmi), EsitoCalcolo::Interrotto);
  EXPECT_EQ(fileAperti(), aperti);
  ASSERT_EQ(porta.chiamate.size(), 1u);
  EXPECT_EQ(porta.chiamate[0].titolo, "Errore durante l'esecuzione del calcolo");
  EXPECT_EQ(porta.chiamate[0].icona, base::Icona::Esclamazione);
  EXPECT_TRUE(report().ends_with("\n\n\nProva\n\n\n\nintestazione: \"Prova\"\n"));
}

// SISTINT is accepted, the ' line is skipped, and the data end where the modulus should be. The
// log at the end of the report holds the header echo and the line saying international units are
// used.
TEST_F(Calcolo, FineDatiDentroUnRecord) {
  engine::TabellaProgrammi programmi;
  programmi.GEN = driverDiProva;
  EXPECT_EQ(esegui("DASKEL,Prova\r\nSISTINT\r\n' manca il modulo\r\n", programmi),
            EsitoCalcolo::Interrotto);
  ASSERT_EQ(porta.chiamate.size(), 1u);
  EXPECT_EQ(porta.chiamate[0].titolo, "Errore durante la lettura del file dati");
  EXPECT_EQ(porta.chiamate[0].testo, "Lettura dati impossibile: il File dati è incompleto");
  EXPECT_TRUE(report().ends_with(
      "\n\n\nProva\n\n\n\nintestazione: \"Prova\"\n"
      "Si utilizzano le unità di misura del sistema internazione\n"));
}

// The driver prints, logs, then throws a data-kind NumericError. The expected report shows the
// order kept: printed lines first, then the log, then the error text. The box has no icon.
TEST_F(Calcolo, ErroreNumericoDopoParteDelReport) {
  engine::TabellaProgrammi programmi;
  programmi.RET = [](engine::Esecuzione& run) {
    run.report.riga("parte stampata");
    base::AggiungiRiga(run.log, "eco del record");
    throw numeric::NumericError("ERRORE 3 in InversaMat - matrice singolare",
                                numeric::NumericError::Kind::Data);
  };
  const int aperti = fileAperti();
  EXPECT_EQ(esegui("PLOVET,Rete\r\n", programmi), EsitoCalcolo::ErroreNumerico);
  EXPECT_EQ(fileAperti(), aperti);
  ASSERT_EQ(porta.chiamate.size(), 1u);
  EXPECT_EQ(porta.chiamate[0].titolo, "Brelvox");
  EXPECT_EQ(porta.chiamate[0].testo, "ERRORE 3 in InversaMat - matrice singolare");
  EXPECT_EQ(porta.chiamate[0].icona, base::Icona::Nessuna);
  EXPECT_EQ(report(), "parte stampata\neco del record\nERRORE 3 in InversaMat - matrice singolare\n");
}

// 1E200 is too large for the pattern, so Numformat fails. The expected report shows the unfinished
// row closed with a newline before the error text, and the run ends as a numerical error.
TEST_F(Calcolo, NumformatTroppoGrandeFermaSoloIlCalcolo) {
  engine::TabellaProgrammi programmi;
  programmi.GEN = [](engine::Esecuzione& run) {
    // A node row stopped at its spring constant: the row is ended before the log.
    run.report.scrivi("  4        6.00        0.00       C00  ");
    run.report.scrivi(engine::Numformat(" ##.####^^^^", 1E200));
  };
  EXPECT_EQ(esegui("DASKEL\r\n", programmi), EsitoCalcolo::ErroreNumerico);
  ASSERT_EQ(porta.chiamate.size(), 1u);
  EXPECT_EQ(porta.chiamate[0].testo, engine::kErroreNumformat);
  EXPECT_EQ(report(), "  4        6.00        0.00       C00  \n" + std::string(engine::kErroreNumformat) + "\n");
}

// The space frame's temporary files have no name in CartellaTemp: nothing
// shows there while the run writes them, and nothing stays, however it ends.
// Messages name them by what they are for and the folder, no path.
TEST_F(Calcolo, FileTemporaneiDelTelaioSpazialeSenzaNome) {
  // Runs once to completion and once interrupted from inside the driver.
  for (const bool interrotto : {false, true}) {
    fs::remove(cartella_ / "edif.out");
    engine::TabellaProgrammi programmi;
    programmi.SPA = [&](engine::Esecuzione& run) {
      EXPECT_EQ(run.cartellaTemporanea(), cartella_);
      // Opens unit numbers 3 and 11 on unnamed files made by creaFileTemporaneo. Each file's path,
      // as the run reports it, is a description: its purpose and its folder.
      for (const auto& [numero, scopo] : {std::pair{3, "delle matrici"}, std::pair{11, "del modo 1"}}) {
        run.file.apriScrittura(numero, run.creaFileTemporaneo(scopo), run.fileTemporaneo(scopo));
        EXPECT_EQ(run.file.percorso(numero),
                  "file temporaneo " + std::string(scopo) + ", senza nome nella cartella " + cartella_.string());
      }
      // Even after data are written and flushed, the folder lists only the input. The temporary
      // files have no name there, and the report is not yet in place.
      run.file.out(11) << "1\n";
      run.file.out(11).flush();
      EXPECT_EQ(contenuto(cartella_), std::vector<std::string>{"edif.inp"});
      // Ends the driver here, and the run returns Interrotto.
      if (interrotto) engine::interrompiEsecuzione("Esecuzione interrotta: prova");
    };
    imp.CartellaTemp = cartella_.string();
    const int aperti = fileAperti();
    EXPECT_EQ(esegui("ZOLMIR,Spaziale\r\n", programmi),
              interrotto ? EsitoCalcolo::Interrotto : EsitoCalcolo::Completato);
    EXPECT_EQ(fileAperti(), aperti);
    // However the run ended, only the input and the report remain.
    EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"edif.inp", "edif.out"}));
  }
}

// A temporary folder the run cannot use is named itself, with the reason,
// before the program starts: never by a temporary file that never existed.
TEST_F(Calcolo, CartellaTemporaneaImpossibile) {
  bool chiamato = false;
  engine::TabellaProgrammi programmi;
  programmi.SPA = [&](engine::Esecuzione&) { chiamato = true; };
  // Resets the flag and the port, points CartellaTemp at the given path, and expects a file error
  // before the SPA driver starts. It also expects one box and one refusal naming the folder and
  // its reason.
  const auto rifiutata = [&](const fs::path& cartella, const std::string& motivo) {
    chiamato = false;
    porta = {};
    imp.CartellaTemp = cartella.string();
    EXPECT_EQ(esegui("ZOLMIR\r\n", programmi), EsitoCalcolo::ErroreFile);
    EXPECT_FALSE(chiamato);
    ASSERT_EQ(porta.chiamate.size(), 1u);
    EXPECT_EQ(porta.chiamate[0].titolo, "Errore nell'aperture dei files");
    EXPECT_EQ(porta.rifiuti, std::vector<std::string>{cartella.string() + ": " + motivo});
  };
  // A folder that does not exist.
  rifiutata(cartella_ / "manca", "file o cartella inesistente");
  // A regular file in place of a folder.
  rifiutata(scrivi("file", "x"), "non è una cartella");
  if (::geteuid() == 0) {  // only root can make a link of another user's
    // Walked as every path of the run: another user's link to the folder, in
    // a shared folder, is refused by name with its owner.
    const fs::path condivisa = cartella_ / "condivisa";
    fs::create_directory(condivisa);
    fs::create_directory(cartella_ / "tem");
    // Mode 01777 makes the folder writable by all, with the sticky bit set.
    ASSERT_EQ(0, ::chmod(condivisa.c_str(), 01777));
    fs::create_symlink(cartella_ / "tem", condivisa / "tem");
    // Changes the owner of the link itself, not its target, to uid 65534.
    ASSERT_EQ(0, ::lchown((condivisa / "tem").c_str(), 65534, 65534));
    // The refusal names the link's owner through nomeUtente and does not follow the link.
    rifiutata(condivisa / "tem", "collegamento simbolico dell'utente " + base::nomeUtente(65534) + ", non seguito");
  }
  const fs::path solaLettura = cartella_ / "sola-lettura";
  fs::create_directory(solaLettura);
  // Read and execute only. Permission is given back right after, so the rest of the test and the
  // folder's removal still work.
  fs::permissions(solaLettura, fs::perms::owner_read | fs::perms::owner_exec);
  const auto esito = testsupport::eseguiSenzaPrivilegi([&] { rifiutata(solaLettura, "accesso negato"); });
  fs::permissions(solaLettura, fs::perms::owner_all);
  if (esito == testsupport::EsitoSenzaPrivilegi::NonDisponibile) GTEST_SKIP() << "no process bound by file modes";
  EXPECT_EQ(esito, testsupport::EsitoSenzaPrivilegi::Riuscito);
}

// A file of the run that cannot be written ends the run with the file check's
// box and the file with its reason; the report written so far is dropped and
// the previous one stays whole, with nothing left beside it.
TEST_F(Calcolo, ScritturaFallitaLasciaIlReportPrecedente) {
  engine::TabellaProgrammi programmi;
  programmi.GEN = [&](engine::Esecuzione& run) {
    run.report.riga("parte stampata");
    // The named file never exists in the folder. The refusal only carries the path and reason
    // given to ErroreScrittura.
    throw engine::ErroreScrittura(base::ErroreFile{cartella_ / "MATRSPA.TMP", "disco pieno"});
  };
  imp.FileOut = scrivi("edif.out", "report precedente\n");
  const int aperti = fileAperti();
  EXPECT_EQ(esegui("DASKEL,Prova\r\n", programmi), EsitoCalcolo::ErroreFile);
  EXPECT_EQ(fileAperti(), aperti);
  ASSERT_EQ(porta.chiamate.size(), 1u);
  EXPECT_EQ(porta.chiamate[0].titolo, "Errore nell'aperture dei files");
  // The refusal is the thrown file's path and reason, joined by ": ".
  EXPECT_EQ(porta.rifiuti, std::vector<std::string>{(cartella_ / "MATRSPA.TMP").string() + ": disco pieno"});
  EXPECT_EQ(report(), "report precedente\n");
  // No partial report or temporary is left beside the previous report.
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"edif.inp", "edif.out"}));
}

// A read of the input that fails halfway (the disk's I/O error) is no end of
// the data, nor a numerical failure: the run ends as a file that cannot be
// read, named with the system's reason, and the report written so far is
// dropped, the previous one staying whole.
TEST_F(Calcolo, LetturaFallitaLasciaIlReportPrecedente) {
  engine::TabellaProgrammi programmi;
  programmi.GEN = [&](engine::Esecuzione& run) {
    // Reads DASKEL and Prova from the first record and prints them joined.
    run.report.riga(run.dati.LeggiCampo() + run.dati.LeggiCampo());  // line 1
    // From here on, reads of the input fail. The single match confirms that only the input was
    // affected.
    ASSERT_EQ(1, testsupport::guastaLetture([&](const std::string& f) { return f == imp.FileInp; }, cartella_));
    // The 200000-character comment line makes the input larger than the block already read, so
    // this field needs a new read from the file, which fails.
    run.dati.LeggiCampo();  // beyond the block already read
    // Reached only if the failed read returned instead of ending the run.
    ADD_FAILURE() << "read on";
  };
  imp.FileOut = scrivi("edif.out", "report precedente\n");
  const int aperti = fileAperti();
  // The long ' line is skipped as a comment. It exists only to push the next record past the first
  // block read.
  EXPECT_EQ(esegui("DASKEL,Prova\r\n'" + std::string(200000, 'x') + "\r\n1\r\n", programmi), EsitoCalcolo::ErroreFile);
  EXPECT_EQ(fileAperti(), aperti);
  ASSERT_EQ(porta.chiamate.size(), 1u);
  EXPECT_EQ(porta.chiamate[0].titolo, "Errore nell'aperture dei files");
  // The reason is the one the failed read produced, passed on with the input's path.
  EXPECT_EQ(porta.rifiuti, std::vector<std::string>{imp.FileInp + ": è una cartella"});
  EXPECT_EQ(report(), "report precedente\n");
  EXPECT_EQ(contenuto(cartella_), (std::vector<std::string>{"edif.inp", "edif.out"}));
}

// Memory that runs out is neither a numerical failure nor a report: the
// report written so far is dropped, the previous one stays whole, and a run
// with none before leaves none.
TEST_F(Calcolo, MemoriaEsauritaLasciaIlReportPrecedente) {
  engine::TabellaProgrammi programmi;
  programmi.GEN = [](engine::Esecuzione& run) {
    run.report.riga("parte stampata");
    base::AggiungiRiga(run.log, "eco del record");
    throw std::bad_alloc();
  };
  for (const bool precedente : {true, false}) {
    SCOPED_TRACE(precedente ? "report precedente" : "nessun report");
    fs::remove(cartella_ / "edif.out");
    porta.chiamate.clear();
    // With no previous report, FileOut is empty and the run derives edif.out, which must not
    // appear.
    imp.FileOut = precedente ? scrivi("edif.out", "report precedente\n") : "";
    const int aperti = fileAperti();
    EXPECT_EQ(esegui("DASKEL,Prova\r\n", programmi), EsitoCalcolo::MemoriaEsaurita);
    EXPECT_EQ(fileAperti(), aperti);
    ASSERT_EQ(porta.chiamate.size(), 1u);
    EXPECT_EQ(porta.chiamate[0].titolo, "Brelvox");
    EXPECT_EQ(porta.chiamate[0].testo, "memoria esaurita");
    EXPECT_EQ(porta.chiamate[0].icona, base::Icona::Nessuna);
    // The previous report survives byte for byte. In the other case the listing below shows no
    // report was made.
    if (precedente) {
      EXPECT_EQ(report(), "report precedente\n");
    }
    EXPECT_EQ(contenuto(cartella_), precedente ? (std::vector<std::string>{"edif.inp", "edif.out"})
                                               : std::vector<std::string>{"edif.inp"});
  }
}

// A run its user stops (the flag of its port) ends at the driver's next step,
// or before its report is put in place when the stop comes after the last
// step: no box, the report of before as it was or none made, no temporary
// file left, every file closed. The steps before reach the port.
TEST_F(Calcolo, CalcoloAnnullatoNonLasciaNulla) {
  // A port whose cancel flag the test sets itself, recording each phase notice as a triple of
  // phase, step and total.
  struct PortaAnnullabile : PortaRegistrata {
    std::atomic<bool> annulla{false};
    std::vector<std::array<int, 3>> fasi;
    // The run reads this flag to learn that a stop was requested.
    const std::atomic<bool>* richiestaAnnullamento() override { return &annulla; }
    void NotificaFase(engine::FaseCalcolo fase, int passo, int totale) override {
      fasi.push_back({static_cast<int>(fase), passo, totale});
    }
  };
  using engine::FaseCalcolo;
  for (const bool dopoLUltimoPasso : {false, true}) {
    for (const bool precedente : {true, false}) {
      SCOPED_TRACE(std::string(dopoLUltimoPasso ? "dopo l'ultimo passo" : "a un passo") +
                   (precedente ? ", report precedente" : ", nessun report"));
      PortaAnnullabile annullabile;
      engine::TabellaProgrammi programmi;
      programmi.SPA = [&](engine::Esecuzione& run) {
        run.report.riga("parte stampata");
        run.file.apriScrittura(3, run.creaFileTemporaneo("delle matrici"), run.fileTemporaneo("delle matrici"));
        run.file.out(3) << "1\n";
        // Step 1 is reported, then the stop is requested. The step 2 notice either ends the
        // driver, or, with dopoLUltimoPasso, the driver returns and the run stops before placing
        // the report.
        run.fase(FaseCalcolo::CondensazioneTelai, 1, 2);
        annullabile.annulla = true;
        if (dopoLUltimoPasso) return;
        run.fase(FaseCalcolo::CondensazioneTelai, 2, 2);
        ADD_FAILURE() << "the run went on after its stop";
      };
      fs::remove(cartella_ / "edif.out");
      imp.FileOut = precedente ? scrivi("edif.out", "report precedente\n") : "";
      imp.FileInp = scrivi("edif.inp", "ZOLMIR,Spaziale\r\n");
      imp.CartellaTemp = cartella_.string();
      const int aperti = fileAperti();
      EXPECT_EQ(engine::EseguiCalcolo(imp, annullabile, programmi), EsitoCalcolo::Annullato);
      EXPECT_EQ(fileAperti(), aperti);
      EXPECT_TRUE(annullabile.chiamate.empty());
      // Only step 1 reaches the port: the step 2 call stops the run before notifying.
      EXPECT_EQ(annullabile.fasi, (std::vector<std::array<int, 3>>{
                                      {static_cast<int>(FaseCalcolo::CondensazioneTelai), 1, 2}}));
      if (precedente) {
        EXPECT_EQ(report(), "report precedente\n");
      }
      EXPECT_EQ(contenuto(cartella_), precedente ? (std::vector<std::string>{"edif.inp", "edif.out"})
                                                 : std::vector<std::string>{"edif.inp"});
      // The request was the run's alone.
      EXPECT_NO_THROW(numeric::verificaAnnullamento());
    }
  }
}

}  // namespace

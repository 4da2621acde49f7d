#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/NomiUtenti.h"
#include "base/Percorsi.h"
#include "engine/shell/Impostazioni.h"
#include "support/CartellaProva.h"
#include "support/ConfigurazioneProva.h"

namespace {

namespace fs = std::filesystem;
using engine::ImpostazioniCalcolo;

ImpostazioniCalcolo predefinite() {
  ImpostazioniCalcolo imp;
  imp.OutRid = imp.CalcRig = imp.SovrCQC = imp.DefEst = imp.DefTag = imp.SistInt = imp.NodiComuni = true;
  engine::ImpostazioniPredefinite(imp);
  return imp;
}

TEST(ImpostazioniPredefinite, SetteOpzioni) {
  const ImpostazioniCalcolo imp = predefinite();
  EXPECT_FALSE(imp.OutRid);
  EXPECT_TRUE(imp.CalcRig);
  EXPECT_FALSE(imp.SovrCQC);
  EXPECT_TRUE(imp.DefEst);
  EXPECT_FALSE(imp.DefTag);
  EXPECT_TRUE(imp.SistInt);
  EXPECT_FALSE(imp.NodiComuni);
}

class FileIni : public ::testing::Test {
 protected:
  ImpostazioniCalcolo leggi(const std::string& testo) {
    std::ofstream(cartella_ / "quenzar.ini", std::ios::binary) << testo;
    ImpostazioniCalcolo imp = predefinite();
    EXPECT_FALSE(engine::LeggiFileIni(imp, cartella_.string())) << testo;
    return imp;
  }

  testsupport::ConfigurazioneProva configurazione_;
  testsupport::CartellaProva prova_;
  const fs::path cartella_ = prova_.percorso();
};

TEST_F(FileIni, RigheDelFile) {
  struct Caso {
    const char* testo;
    void (*atteso)(ImpostazioniCalcolo&);
  };
  const Caso casi[] = {
      {"outrid = true\r\n", [](ImpostazioniCalcolo& i) { i.OutRid = true; }},
      {"OUTRID=TRUE\nOUTRID = FALSE\n", [](ImpostazioniCalcolo&) {}},
      {"OUTRID TRUE\n", [](ImpostazioniCalcolo&) {}},  // no "="
      {"CALCRIG=FALSE e poi OUTRID\n", [](ImpostazioniCalcolo& i) { i.CalcRig = false; }},
      {"FILEINP =  /dati/Edif.inp  \r\n",
       [](ImpostazioniCalcolo& i) { i.FileInp = "/dati/Edif.inp"; }},
      {"FILEINP=/OUTRID/x.inp\r", [](ImpostazioniCalcolo& i) { i.FileInp = "/OUTRID/x.inp"; }},
      {"fileout=/x/Rep.OUT", [](ImpostazioniCalcolo& i) { i.FileOut = "/x/Rep.OUT"; }},
      {";OUTRID=TRUE\n", [](ImpostazioniCalcolo& i) { i.OutRid = true; }},
      {"SISTINT=false ; tecnico\nDEFEST=False\nDefTag=True\nSOVRCQC=xtruex\n",
       [](ImpostazioniCalcolo& i) {
         i.SistInt = false;
         i.DefEst = false;
         i.DefTag = true;
         i.SovrCQC = true;
       }},
      {"OUTRID=FALSE ma TRUE\n", [](ImpostazioniCalcolo& i) { i.OutRid = true; }},  // TRUE anywhere wins
      {"=OUTRID=TRUE\n", [](ImpostazioniCalcolo&) {}},  // the key after the first "="
      {"\xEF\xBB\xBF" "DEFTAG=TRUE\n", [](ImpostazioniCalcolo& i) { i.DefTag = true; }},
      {"NodiComuni = True\n", [](ImpostazioniCalcolo& i) { i.NodiComuni = true; }},
      {"NODICOMUNI=TRUE\nnodicomuni=false\n", [](ImpostazioniCalcolo&) {}},
  };
  for (const Caso& c : casi) {
    ImpostazioniCalcolo atteso = predefinite();
    c.atteso(atteso);
    EXPECT_TRUE(leggi(c.testo) == atteso) << c.testo;
  }
}

// An option that says neither TRUE nor FALSE refuses the whole file, named
// with the key and the value as written: nothing of it is applied, lines
// before it included.
TEST_F(FileIni, UnValoreNeVeroNeFalsoRifiutaIlFile) {
  const struct {
    const char* testo;
    const char* motivo;
  } casi[] = {
      {"SISTINT=1\n", "valore non ammesso per SISTINT: \"1\" (ammessi TRUE e FALSE)"},
      {"OUTRID=TRUE\nsistint = SI\r\n", "valore non ammesso per SISTINT: \"SI\" (ammessi TRUE e FALSE)"},
      {"DefEst=yes\nSISTINT=1\n", "valore non ammesso per DEFEST: \"yes\" (ammessi TRUE e FALSE)"},
      {"CALCRIG=\n", "valore non ammesso per CALCRIG: \"\" (ammessi TRUE e FALSE)"},
      {"DEFTAG=0\n", "valore non ammesso per DEFTAG: \"0\" (ammessi TRUE e FALSE)"},
      {"NodiComuni=si\n", "valore non ammesso per NODICOMUNI: \"si\" (ammessi TRUE e FALSE)"},
      // A control character of the file is quoted escaped, not sent to the terminal.
      {"DEFTAG=1\x1B[2J\tX\n", "valore non ammesso per DEFTAG: \"1\\x1b[2J\\tX\" (ammessi TRUE e FALSE)"},
  };
  for (const auto& c : casi) {
    std::ofstream(cartella_ / "quenzar.ini", std::ios::binary) << c.testo;
    ImpostazioniCalcolo imp = predefinite();
    engine::CampiImpostati campi;
    const std::optional<base::ErroreFile> rifiuto = engine::LeggiFileIni(imp, cartella_.string(), &campi);
    ASSERT_TRUE(rifiuto) << c.testo;
    EXPECT_EQ(cartella_ / "quenzar.ini", rifiuto->file);
    EXPECT_EQ(c.motivo, rifiuto->motivo);
    EXPECT_TRUE(imp == predefinite()) << c.testo;
    EXPECT_TRUE(campi.empty()) << c.testo;
  }
}

// The file read is the first found: beside the program, then the user's
// configuration folder, then each system one in turn; a relative folder in
// the variables is never searched, nor the working folder without the
// program's folder known.
TEST(CercaFileIni, OrdineDiRicerca) {
  testsupport::ConfigurazioneProva configurazione;
  testsupport::CartellaProva prova;
  const fs::path programma = prova / "bin", utente = configurazione.utente() / "brelvox",
                 primo = prova / "xdg1" / "brelvox", secondo = prova / "xdg2" / "brelvox";
  for (const fs::path& p : {programma, utente, primo, secondo}) fs::create_directories(p);
  configurazione.dirs().imposta("relativa:" + (prova / "xdg1").string() + "::" + (prova / "xdg2").string());
  const auto inUso = [&](const std::string& cartellaProgramma) {
    return engine::FileIniInUso(cartellaProgramma);
  };
  EXPECT_EQ(fs::path(), inUso(programma.string()));

  // From the last to the first: each file found hides those after it.
  std::ofstream(secondo / "quenzar.ini") << "OUTRID=TRUE\n";
  EXPECT_EQ(secondo / "quenzar.ini", inUso(programma.string()));
  fs::create_directory(primo / "quenzar.ini");  // not a regular file: passed over
  EXPECT_EQ(secondo / "quenzar.ini", inUso(programma.string()));
  fs::remove(primo / "quenzar.ini");
  std::ofstream(primo / "quenzar.ini") << "CALCRIG=FALSE\n";
  EXPECT_EQ(primo / "quenzar.ini", inUso(programma.string()));
  std::ofstream(utente / "quenzar.ini") << "DEFTAG=TRUE\n";
  EXPECT_EQ(utente / "quenzar.ini", inUso(programma.string()));
  std::ofstream(programma / "quenzar.ini") << "SISTINT=FALSE\n";
  EXPECT_EQ(programma / "quenzar.ini", inUso(programma.string()));

  // Only the file found is read.
  ImpostazioniCalcolo imp = predefinite();
  ASSERT_FALSE(engine::LeggiFileIni(imp, programma.string()));
  ImpostazioniCalcolo atteso = predefinite();
  atteso.SistInt = false;
  EXPECT_TRUE(imp == atteso);

  // No program folder known, or a relative one: never the working folder.
  const fs::path prima = fs::current_path();
  fs::current_path(programma);
  EXPECT_EQ(utente / "quenzar.ini", inUso(""));
  EXPECT_EQ(utente / "quenzar.ini", inUso("."));
  fs::current_path(prima);

  // Without XDG_CONFIG_HOME, ~/.config; without a home, no user's folder.
  configurazione.home().imposta(std::nullopt);
  {
    testsupport::VariabileAmbiente home("HOME", prova.percorso().string());
    EXPECT_EQ(primo / "quenzar.ini", inUso(""));
    EXPECT_EQ(prova / ".config" / "brelvox" / "quenzar.ini", engine::FileIniUtente());
    fs::create_directories(prova / ".config" / "brelvox");
    std::ofstream(prova / ".config" / "brelvox" / "quenzar.ini") << "\n";
    EXPECT_EQ(prova / ".config" / "brelvox" / "quenzar.ini", inUso(""));
    configurazione.home().imposta("relativa");  // no folder: the default
    EXPECT_EQ(prova / ".config" / "brelvox" / "quenzar.ini", inUso(""));
    configurazione.home().imposta(std::nullopt);
  }
  {
    testsupport::VariabileAmbiente home("HOME", std::nullopt);
    EXPECT_EQ(fs::path(), engine::FileIniUtente());
    configurazione.home().imposta("relativa");
    EXPECT_EQ(fs::path(), engine::FileIniUtente());
  }
}

// Without XDG_CONFIG_DIRS, /etc/xdg.
TEST(CercaFileIni, CartelleDiSistemaPredefinite) {
  testsupport::ConfigurazioneProva configurazione;
  configurazione.dirs().imposta(std::nullopt);
  const std::vector<fs::path> cartelle = engine::CartelleFileIni("/opt/q");
  EXPECT_EQ((std::vector<fs::path>{"/opt/q", configurazione.utente() / "brelvox", "/etc/xdg/brelvox"}), cartelle);
  // Installed for everyone, the program has its settings under /etc/xdg, never beside it.
  for (const char* installato : {"/usr/bin", "/usr/local/bin/", "/bin", "/usr/games"}) {
    EXPECT_EQ((std::vector<fs::path>{configurazione.utente() / "brelvox", "/etc/xdg/brelvox"}),
              engine::CartelleFileIni(installato))
        << installato;
  }
}

// The settings decide where reports go (FILEOUT): a place where another user
// could have put or changed the file is passed over, named with the reason,
// and the next place is read. The file and each folder from it up to the
// folder of the search must be the user's or root's and closed to group and
// others; root's sticky folders (/tmp) are no one's to choose from.
TEST(CercaFileIni, UnLuogoCheAltriPossonoModificareESaltatoPerNome) {
  testsupport::ConfigurazioneProva configurazione;
  testsupport::CartellaProva prova;
  const fs::path base = prova / "xdg", cartella = base / "brelvox", ini = cartella / "quenzar.ini";
  const fs::path riserva = prova / "riserva" / "brelvox";
  fs::create_directories(cartella);
  fs::create_directories(riserva);
  std::ofstream(ini) << "FILEOUT=/altrui/rapporto.out\n";
  std::ofstream(riserva / "quenzar.ini") << "DEFTAG=TRUE\n";
  configurazione.dirs().imposta(base.string() + ":" + (prova / "riserva").string());
  const bool root = ::geteuid() == 0;
  const struct {
    fs::path voce;
    mode_t modo;
    std::string motivo;  // "": read
  } casi[] = {
      {ini, 0644, ""},
      {ini, 0664, "può essere modificato da altri utenti"},
      {ini, 0646, "può essere modificato da altri utenti"},
      {cartella, 0777, "la cartella " + cartella.string() + " può essere modificata da altri utenti"},
      {cartella, 0775, "la cartella " + cartella.string() + " può essere modificata da altri utenti"},
      {base, 0757, "la cartella " + base.string() + " può essere modificata da altri utenti"},
      // Sticky and open to all: root's is /tmp's kind (here, run as root, the
      // test's own); anyone else's is not.
      {base, 01777, root ? "" : "la cartella " + base.string() + " può essere modificata da altri utenti"},
      {prova.percorso(), 0777, ""},  // above the folder of the search: not its concern
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.voce.string() + " " + std::to_string(c.modo));
    ASSERT_EQ(0, ::chmod(c.voce.c_str(), c.modo));
    std::vector<base::ErroreFile> scartati;
    ImpostazioniCalcolo imp = predefinite();
    EXPECT_FALSE(engine::LeggiFileIni(imp, "", nullptr, &scartati));
    ImpostazioniCalcolo atteso = predefinite();
    if (c.motivo.empty()) {
      atteso.FileOut = "/altrui/rapporto.out";
      EXPECT_TRUE(scartati.empty());
      EXPECT_EQ(ini, engine::FileIniInUso(""));
    } else {
      atteso.DefTag = true;
      ASSERT_EQ(1u, scartati.size());
      EXPECT_EQ(ini, scartati[0].file);
      EXPECT_EQ(c.motivo, scartati[0].motivo);
      EXPECT_EQ(riserva / "quenzar.ini", engine::FileIniInUso(""));
    }
    EXPECT_TRUE(imp == atteso);
    ASSERT_EQ(0, ::chmod(c.voce.c_str(), fs::is_directory(c.voce) ? 0755 : 0644));
  }
}

// Another user's file or folder is passed over; so is a link of theirs,
// which the walk never follows, named itself with its owner: in a sticky
// folder of theirs (the user's configuration folder named there would lead
// to what that user chose) as anywhere else, on the way to the file or at
// the file's own name.
TEST(CercaFileIni, UnFileOUnaCartellaDiUnAltroUtenteESaltato) {
  if (::geteuid() != 0) GTEST_SKIP() << "other users' files and links need root to be made";
  constexpr uid_t kAltro = 65534;
  testsupport::ConfigurazioneProva configurazione;
  testsupport::CartellaProva prova;
  const fs::path sistema = configurazione.sistema() / "brelvox";
  fs::create_directories(sistema);
  std::ofstream(sistema / "quenzar.ini") << "DEFTAG=TRUE\n";
  // The other user's sticky folder, their folder of settings and the link to it.
  const fs::path condivisa = prova / "condivisa", altrui = prova / "altrui";
  fs::create_directories(altrui / "brelvox");
  std::ofstream(altrui / "brelvox" / "quenzar.ini") << "FILEOUT=/vittima/file\n";
  for (const fs::path& p : {altrui, altrui / "brelvox", altrui / "brelvox" / "quenzar.ini"}) {
    ASSERT_EQ(0, ::chown(p.c_str(), kAltro, kAltro));
  }
  fs::create_directory(condivisa);
  ASSERT_EQ(0, ::chmod(condivisa.c_str(), 01777));
  ASSERT_EQ(0, ::chown(condivisa.c_str(), kAltro, kAltro));
  fs::create_directory_symlink(altrui, condivisa / "config");
  ASSERT_EQ(0, ::lchown((condivisa / "config").c_str(), kAltro, kAltro));

  // Their link in a sticky folder of root's (the tests' user's own).
  const fs::path comune = prova / "comune";
  fs::create_directory(comune);
  ASSERT_EQ(0, ::chmod(comune.c_str(), 01777));
  fs::create_directory_symlink(altrui, comune / "config");
  ASSERT_EQ(0, ::lchown((comune / "config").c_str(), kAltro, kAltro));
  // Their link at the settings file's own name, in a sticky folder of root's.
  fs::create_directory(comune / "brelvox");
  ASSERT_EQ(0, ::chmod((comune / "brelvox").c_str(), 01777));
  fs::create_symlink(altrui / "brelvox" / "quenzar.ini", comune / "brelvox" / "quenzar.ini");
  ASSERT_EQ(0, ::lchown((comune / "brelvox" / "quenzar.ini").c_str(), kAltro, kAltro));

  const fs::path mia = configurazione.utente() / "brelvox";
  fs::create_directories(mia);
  std::ofstream(mia / "quenzar.ini") << "FILEOUT=/vittima/file\n";
  const struct {
    std::string home;
    std::function<void()> prepara;
    fs::path file;
    std::string motivo;
  } casi[] = {
      {(condivisa / "config").string(), [] {}, condivisa / "config",
       "collegamento simbolico dell'utente " + base::nomeUtente(kAltro) + ", non seguito (la cartella è di " +
           base::nomeUtente(kAltro) + " e altri utenti possono scrivervi)"},
      {(comune / "config").string(), [] {}, comune / "config",
       "collegamento simbolico dell'utente " + base::nomeUtente(kAltro) + ", non seguito"},
      {comune.string(), [] {}, comune / "brelvox" / "quenzar.ini",
       "collegamento simbolico dell'utente " + base::nomeUtente(kAltro) + ", non seguito"},
      {configurazione.utente().string(), [&] { ASSERT_EQ(0, ::chown((mia / "quenzar.ini").c_str(), kAltro, kAltro)); },
       mia / "quenzar.ini", "appartiene a un altro utente"},
      {configurazione.utente().string(),
       [&] {
         ASSERT_EQ(0, ::chown((mia / "quenzar.ini").c_str(), 0, 0));
         ASSERT_EQ(0, ::chown(mia.c_str(), kAltro, kAltro));
       },
       mia / "quenzar.ini", "la cartella " + mia.string() + " appartiene a un altro utente"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.motivo);
    configurazione.home().imposta(c.home);
    c.prepara();
    std::vector<base::ErroreFile> scartati;
    ImpostazioniCalcolo imp = predefinite();
    EXPECT_FALSE(engine::LeggiFileIni(imp, "", nullptr, &scartati));
    ImpostazioniCalcolo atteso = predefinite();
    atteso.DefTag = true;
    EXPECT_TRUE(imp == atteso);
    ASSERT_EQ(1u, scartati.size());
    EXPECT_EQ(c.file, scartati[0].file);
    EXPECT_EQ(c.motivo, scartati[0].motivo);
  }
}

// The program's folder is that of the executable; one that cannot be known
// (no /proc) is empty, never ".".
TEST(CercaFileIni, CartellaDelProgrammaSconosciuta) {
  testsupport::CartellaProva prova;
  EXPECT_EQ("", base::CartellaDelCollegamento(prova / "manca"));
  fs::create_symlink("relativo/quenzar", prova / "relativo");
  EXPECT_EQ("", base::CartellaDelCollegamento(prova / "relativo"));
  fs::create_symlink("/opt/brelvox/bin/quenzar", prova / "assoluto");
  EXPECT_EQ("/opt/brelvox/bin", base::CartellaDelCollegamento(prova / "assoluto"));
}

// A FIFO nobody writes is passed over at once, as a folder is.
TEST_F(FileIni, FileMancanteOIllegibile) {
  ImpostazioniCalcolo imp = predefinite();
  EXPECT_FALSE(engine::LeggiFileIni(imp, (cartella_ / "manca").string()));
  EXPECT_TRUE(imp == predefinite());
  fs::create_directory(cartella_ / "cartella");
  fs::create_directory(cartella_ / "cartella" / "quenzar.ini");
  EXPECT_FALSE(engine::LeggiFileIni(imp, (cartella_ / "cartella").string()));
  EXPECT_TRUE(imp == predefinite());
  ASSERT_EQ(0, ::mkfifo((cartella_ / "quenzar.ini").c_str(), 0600));
  EXPECT_FALSE(engine::LeggiFileIni(imp, cartella_.string()));
  EXPECT_TRUE(imp == predefinite());
}

// The fields a reader names as set: those it met, whatever their value.
TEST_F(FileIni, CampiImpostati) {
  using engine::Campo;
  std::ofstream(cartella_ / "quenzar.ini", std::ios::binary)
      << "OUTRID=FALSE\nSISTINT=TRUE\nOUTRID TRUE\nFILEOUT=/x/r.out\nnulla=1\n";
  ImpostazioniCalcolo imp = predefinite();
  engine::CampiImpostati campi{Campo::EseguiSubito};
  EXPECT_FALSE(engine::LeggiFileIni(imp, cartella_.string(), &campi));
  EXPECT_EQ((engine::CampiImpostati{Campo::OutRid, Campo::SistInt, Campo::FileOut, Campo::EseguiSubito}), campi);

  engine::CampiImpostati riga;
  engine::LeggiRigaComando(imp, {"/NOR", "/OR", "/S=SRSS", "/PROG=SPA", "/TEM=/t", "/INP=a", "/INP=b", "x.inp"},
                           &riga);
  EXPECT_EQ((engine::CampiImpostati{Campo::OutRid, Campo::SovrCQC, Campo::TipoProgramma, Campo::CartellaTemp,
                                    Campo::FileInp}),
            riga);
  engine::LeggiRigaComando(imp, {"/E", "/ST"}, &riga);
  EXPECT_TRUE(riga.contains(Campo::EseguiSubito) && riga.contains(Campo::SistInt));
}

struct CasoRiga {
  std::vector<std::string> argomenti;
  void (*atteso)(ImpostazioniCalcolo&);
  std::vector<std::string> altri;
};

TEST(LeggiRigaComando, Interruttori) {
  const CasoRiga casi[] = {
      {{"/NOR", "/OR"}, [](ImpostazioniCalcolo&) {}, {}},
      {{"/or"}, [](ImpostazioniCalcolo& i) { i.OutRid = true; }, {}},
      {{"/ST", "/SI"}, [](ImpostazioniCalcolo& i) { i.SistInt = false; }, {}},
      {{"/NRIG", "/S=CQC", "/NDE", "/DT"},
       [](ImpostazioniCalcolo& i) {
         i.CalcRig = false;
         i.SovrCQC = true;
         i.DefEst = false;
         i.DefTag = true;
       },
       {}},
      {{"/S=CQC", "/s=srss"}, [](ImpostazioniCalcolo&) {}, {}},
      {{"/PROG=SPA", "/PROG=RET"}, [](ImpostazioniCalcolo& i) { i.TipoProgramma = "SPA"; }, {}},
      {{"/PROG=RET", "/prog=gen"}, [](ImpostazioniCalcolo& i) { i.TipoProgramma = "GEN"; }, {}},
      {{"/inp=/Dati/A.inp", "/OUT=/dati/b.OUT", "/TEM=/tmp/x y"},
       [](ImpostazioniCalcolo& i) {
         i.FileInp = "/Dati/A.inp";
         i.FileOut = "/dati/b.OUT";
         i.CartellaTemp = "/tmp/x y";
       },
       {}},
      {{"/INP=a", "/INP=b"}, [](ImpostazioniCalcolo& i) { i.FileInp = "a"; }, {}},
      {{"/E"}, [](ImpostazioniCalcolo& i) { i.EseguiSubito = true; }, {}},
      {{"/nc"}, [](ImpostazioniCalcolo& i) { i.NodiComuni = true; }, {}},
      {{"/NNC", "/NC"}, [](ImpostazioniCalcolo&) {}, {}},
      {{"/NC", "/NDE"}, [](ImpostazioniCalcolo& i) {
         i.NodiComuni = true;
         i.DefEst = false;
       }, {}},
      {{"/home/u/x.inp"}, [](ImpostazioniCalcolo&) {}, {"/home/u/x.inp"}},
      {{"a.inp", "/DEX", "b.inp"}, [](ImpostazioniCalcolo&) {}, {"a.inp", "/DEX", "b.inp"}},
      {{"/PROG=XYZ"}, [](ImpostazioniCalcolo&) {}, {"/PROG=XYZ"}},
  };
  for (const CasoRiga& c : casi) {
    ImpostazioniCalcolo imp = predefinite();
    ImpostazioniCalcolo atteso = predefinite();
    c.atteso(atteso);
    EXPECT_EQ(engine::LeggiRigaComando(imp, c.argomenti), c.altri) << c.argomenti.front();
    EXPECT_TRUE(imp == atteso) << c.argomenti.front();
  }
}

}  // namespace

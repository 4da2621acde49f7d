#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/shell/Impostazioni.h"
#include "support/CartellaProva.h"

namespace {

namespace fs = std::filesystem;
using engine::ImpostazioniCalcolo;

ImpostazioniCalcolo predefinite() {
  ImpostazioniCalcolo imp;
  imp.OutRid = imp.CalcRig = imp.SovrCQC = imp.DefEst = imp.DefTag = imp.SistInt = true;
  engine::ImpostazioniPredefinite(imp);
  return imp;
}

TEST(ImpostazioniPredefinite, SeiOpzioni) {
  const ImpostazioniCalcolo imp = predefinite();
  EXPECT_FALSE(imp.OutRid);
  EXPECT_TRUE(imp.CalcRig);
  EXPECT_FALSE(imp.SovrCQC);
  EXPECT_TRUE(imp.DefEst);
  EXPECT_FALSE(imp.DefTag);
  EXPECT_TRUE(imp.SistInt);
}

class FileIni : public ::testing::Test {
 protected:
  ImpostazioniCalcolo leggi(const std::string& testo) {
    std::ofstream(cartella_ / "quenzar.ini", std::ios::binary) << testo;
    ImpostazioniCalcolo imp = predefinite();
    engine::LeggiFileIni(imp, cartella_.string());
    return imp;
  }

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
      {"SISTINT=yes\nDEFEST=1\nDefTag=True\nSOVRCQC=xtruex\n",
       [](ImpostazioniCalcolo& i) {
         i.SistInt = false;
         i.DefEst = false;
         i.DefTag = true;
         i.SovrCQC = true;
       }},
      {"=OUTRID=TRUE\n", [](ImpostazioniCalcolo&) {}},  // the key after the first "="
      {"\xEF\xBB\xBF" "DEFTAG=TRUE\n", [](ImpostazioniCalcolo& i) { i.DefTag = true; }},
  };
  for (const Caso& c : casi) {
    ImpostazioniCalcolo atteso = predefinite();
    c.atteso(atteso);
    EXPECT_TRUE(leggi(c.testo) == atteso) << c.testo;
  }
}

// A FIFO nobody writes is passed over at once, as a folder is.
TEST_F(FileIni, FileMancanteOIllegibile) {
  ImpostazioniCalcolo imp = predefinite();
  engine::LeggiFileIni(imp, (cartella_ / "manca").string());
  EXPECT_TRUE(imp == predefinite());
  fs::create_directory(cartella_ / "cartella");
  fs::create_directory(cartella_ / "cartella" / "quenzar.ini");
  engine::LeggiFileIni(imp, (cartella_ / "cartella").string());
  EXPECT_TRUE(imp == predefinite());
  ASSERT_EQ(0, ::mkfifo((cartella_ / "quenzar.ini").c_str(), 0600));
  engine::LeggiFileIni(imp, cartella_.string());
  EXPECT_TRUE(imp == predefinite());
}

// The fields a reader names as set: those it met, whatever their value.
TEST_F(FileIni, CampiImpostati) {
  using engine::Campo;
  std::ofstream(cartella_ / "quenzar.ini", std::ios::binary)
      << "OUTRID=FALSE\nSISTINT=TRUE\nOUTRID TRUE\nFILEOUT=/x/r.out\nnulla=1\n";
  ImpostazioniCalcolo imp = predefinite();
  engine::CampiImpostati campi{Campo::EseguiSubito};
  engine::LeggiFileIni(imp, cartella_.string(), &campi);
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

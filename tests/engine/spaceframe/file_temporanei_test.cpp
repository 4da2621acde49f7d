// The checked temporary files of the space frame.
#include <fcntl.h>
#include <unistd.h>

#include "engine/spaceframe/FileTemporanei.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/shell/ErroreScrittura.h"
#include "support/CartellaProva.h"
#include "support/EsecuzioneDiProva.h"
#include "support/Processo.h"
#include "support/MatriciProva.h"

namespace {

namespace fs = std::filesystem;
using numeric::EngineMatrix;
using numeric::IntTable;
using enginetest::interruzione;
using spaceframe::FileTemporaneo;

class FileTemporanei : public ::testing::Test {
 protected:
  FileTemporanei() { prova.run.apriCartellaTemporanea(cartella.percorso()); }

  std::string contenuto(const FileTemporaneo& f) { return testsupport::leggiFile(f.descrittore()); }
  void scriviFile(FileTemporaneo& f, const std::string& testo) {
    f.apriScrittura();
    prova.run.file.out(f.numero()) << testo;
    f.chiudi();
  }

  testsupport::CartellaProva cartella;
  enginetest::EsecuzioneDiProva prova{""};
};

TEST_F(FileTemporanei, OgniValoreTornaUgualeBitPerBit) {
  const double difficili[] = {0.1, 1.0 / 3, -2.5e-300, 6.02214076e23, -0.0, 5e-324,
                              std::numeric_limits<double>::max(), 30000000, -7};
  EngineMatrix vettore = EngineMatrix::vector(9);
  for (int i = 1; i <= 9; ++i) vettore(i) = difficili[i - 1];
  EngineMatrix matrice = testsupport::matrice({{1e-17, 2}, {3.141592653589793, -4.4}, {0, 1e300}});
  IntTable interi = IntTable::matrix(2, 3);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) interi(i, j) = (i - 2) * 1000 + j;

  FileTemporaneo f(prova.run, 4, "GEOMSPA.TMP");
  f.apriScrittura();
  f.scriviRecord({3.0, 0.1, std::string("T"), -1.0});
  f.scriviRecord({std::string("1\"0,"), std::string("")});
  f.scriviBlocco(vettore);
  f.scriviBlocco(matrice);
  f.scriviBlocco(interi);
  f.chiudi();

  EXPECT_TRUE(contenuto(f).starts_with("3,0.1,\"T\",-1\n\"1\"\"0,\",\"\"\n0.1\n"));

  f.apriLettura();
  const spaceframe::RecordTemporaneo primo = f.leggiRecord(4);
  EXPECT_EQ(primo.intero(1), 3);
  EXPECT_EQ(primo.numero(2), 0.1);
  EXPECT_EQ(primo.testo(3), "T");
  EXPECT_EQ(primo.intero(4), -1);
  const spaceframe::RecordTemporaneo secondo = f.leggiRecord(2);
  EXPECT_EQ(secondo.testo(1), "1\"0,");
  EXPECT_EQ(secondo.testo(2), "");
  EngineMatrix v = EngineMatrix::vector(9);
  EngineMatrix m = EngineMatrix::matrix(3, 2);
  IntTable t = IntTable::matrix(2, 3);
  f.leggiBlocco(v);
  f.leggiBlocco(m);
  f.leggiBlocco(t);
  f.chiudi();
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(std::signbit(v(i)), std::signbit(vettore(i))) << i;
  EXPECT_EQ(v, vettore);
  EXPECT_EQ(m, matrice);
  EXPECT_EQ(t, interi);
}

TEST_F(FileTemporanei, CampoVuotoLettoComeZero) {
  FileTemporaneo f(prova.run, 5, "CARSPA.TMP");
  scriviFile(f, ",5\r\n 2 ,\"x\"\n");
  f.apriLettura();
  const spaceframe::RecordTemporaneo r = f.leggiRecord(2);
  EXPECT_EQ(r.numero(1), 0);
  EXPECT_EQ(r.numero(2), 5);
  const spaceframe::RecordTemporaneo s = f.leggiRecord(2);
  EXPECT_EQ(s.intero(1), 2);
  EXPECT_EQ(s.testo(2), "x");
}

TEST_F(FileTemporanei, LetturaCortaONonLeggibileInterrompe) {
  const std::string atteso = "Esecuzione interrotta: errore di lettura o scrittura del file temporaneo GEOMSPA.TMP";
  struct Caso {
    const char* contenuto;
    int campi;
    int comeIntero;  // 0: number, 1: whole number, 2: text
  };
  const Caso casi[] = {
      {"", 1, 0},           // the file has ended
      {"1,2\n", 3, 0},      // fewer values than the record has
      {"1,2,3,4\n", 3, 0},  // more
      {"1.5x\n", 1, 0},     // not a number end to end
      {"\"ab\n", 1, 2},     // unclosed text
      {"\"ab\"c\n", 1, 2},  // text followed by more
      {"\"T\"\n", 1, 0},    // a text where a number stands
      {"7\n", 1, 2},        // a number where a text stands
      {"2.5\n", 1, 1},      // not whole
      {"3e10\n", 1, 1},     // beyond int
  };
  for (const Caso& c : casi) {
    FileTemporaneo f(prova.run, 4, "GEOMSPA.TMP");
    scriviFile(f, c.contenuto);
    f.apriLettura();
    EXPECT_EQ(interruzione([&] {
                const spaceframe::RecordTemporaneo r = f.leggiRecord(c.campi);
                if (c.comeIntero == 1) r.intero(1);
                if (c.comeIntero == 2) r.testo(1);
                if (c.comeIntero == 0) r.numero(1);
              }),
              atteso)
        << c.contenuto;
    f.chiudi();
  }
  // A short block, and a block value that is no number (InputMat also
  // refuses an empty value).
  for (const char* testo : {"1\n2\n", "1\nx\n3\n", "1\n\n3\n"}) {
    FileTemporaneo f(prova.run, 4, "GEOMSPA.TMP");
    scriviFile(f, testo);
    f.apriLettura();
    EngineMatrix v = EngineMatrix::vector(3);
    EXPECT_EQ(interruzione([&] { f.leggiBlocco(v); }), atteso) << testo;
    if (std::string(testo) != "1\n\n3\n") {
      IntTable t = IntTable::vector(3);
      f.apriLettura();
      EXPECT_EQ(interruzione([&] { f.leggiBlocco(t); }), atteso) << testo;
    }
    f.chiudi();
  }
}

// What a write that fails throws: the file's path and the system's reason.
std::string testoScritturaFallita(auto&& chiamata) {
  try {
    chiamata();
  } catch (const engine::ErroreScrittura& e) {
    return e.what();
  }
  return "(nessun errore di scrittura)";
}

TEST_F(FileTemporanei, FileCheNonSiPossonoAprire) {
  FileTemporaneo f(prova.run, 3, "MATRSPA.TMP");
  const std::string atteso = "Esecuzione interrotta: errore di lettura o scrittura del file temporaneo MATRSPA.TMP";
  EXPECT_EQ(interruzione([&] { f.apriLettura(); }), atteso);  // never written
  EXPECT_EQ(interruzione([&] { f.scriviRecord({1.0}); }), atteso);  // not open
  fs::remove_all(prova.run.cartellaTemporanea());
  EXPECT_EQ(testoScritturaFallita([&] { f.apriScrittura(); }),
            f.percorso().string() + ": file o cartella inesistente");
  f.elimina();  // nothing there: no fault
}

// Records and blocks alike; the failure shows on a write or, the last bytes,
// on the flush when the file is closed.
TEST_F(FileTemporanei, ScritturaSuDiscoPienoNominaFileEMotivo) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full non disponibile";
  const std::string atteso = "file temporaneo delle matrici dei telai (MATRSPA.TMP), senza nome nella cartella " +
                             prova.run.cartellaTemporanea().string() + ": disco pieno";
  EngineMatrix blocco = EngineMatrix::vector(100000);
  const std::function<void(FileTemporaneo&)> scritture[] = {
      [](FileTemporaneo& f) {
        for (int i = 0; i < 10000; ++i) f.scriviRecord({1.0, 2.0, 3.0});
      },
      [&](FileTemporaneo& f) { f.scriviBlocco(blocco); },
      [](FileTemporaneo& f) { f.scriviRecord({1.0}); },
  };
  for (const auto& scrivi : scritture) {
    FileTemporaneo f(prova.run, 3, "MATRSPA.TMP");
    prova.run.file.apriScrittura(3, base::Descrittore(::open("/dev/full", O_WRONLY | O_CLOEXEC)), "/dev/full");
    EXPECT_EQ(testoScritturaFallita([&] {
                scrivi(f);
                f.chiudi();
              }),
              atteso);
  }
}

// The file has no name in the folder: the run holds it open, and it goes
// when deleted.
TEST_F(FileTemporanei, SenzaNomeTenutoDallEsecuzioneEPoiEliminato) {
  FileTemporaneo f(prova.run, 5, "CARSPA.TMP");
  f.apriScrittura();
  f.scriviRecord({1.0});
  // Named by what it is for and its folder: no path to look for.
  EXPECT_EQ(f.percorso(), "file temporaneo dei carichi dei telai (CARSPA.TMP), senza nome nella cartella " +
                              cartella.percorso().string());
  EXPECT_TRUE(fs::is_empty(cartella.percorso()));
  EXPECT_FALSE(testsupport::fileSenzaNome(::getpid(), cartella.percorso()).empty());
  f.elimina();
  EXPECT_FALSE(prova.run.file.aperto(5));
  EXPECT_EQ(testsupport::fileSenzaNome(::getpid(), cartella.percorso()), std::vector<std::string>{});
}

}  // namespace

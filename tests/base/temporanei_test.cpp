// Temporaries made locked, and the cleaner that tells what a killed process
// left from everything else in the folder.
#include "base/Temporanei.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/SostituzioneFile.h"
#include "support/CartellaProva.h"

namespace {

namespace fs = std::filesystem;
using base::Temporaneo;
using testsupport::CartellaProva;
using testsupport::leggiFile;

void scriviTesto(const fs::path& file, const std::string& testo) { std::ofstream(file, std::ios::binary) << testo; }

// Whether another open file description can take the lock of `percorso` now.
bool libero(const fs::path& percorso) {
  const int fd = ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool preso = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return preso;
}

// A lock held on `percorso` for as long as it lives, as a running program holds one.
class BloccoTenuto {
 public:
  explicit BloccoTenuto(const fs::path& percorso) : fd_(::open(percorso.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_EQ(0, ::flock(fd_, LOCK_EX | LOCK_NB)) << percorso;
  }
  ~BloccoTenuto() { ::close(fd_); }
  BloccoTenuto(const BloccoTenuto&) = delete;
  BloccoTenuto& operator=(const BloccoTenuto&) = delete;

 private:
  int fd_;
};

mode_t permessi(const fs::path& p) {
  struct stat info {};
  ::lstat(p.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(Temporanei, ATemporaryIsLockedWhileItLivesAndGoesWithItsContent) {
  for (const Temporaneo::Tipo tipo : {Temporaneo::Tipo::File, Temporaneo::Tipo::Cartella}) {
    const bool cartella = tipo == Temporaneo::Tipo::Cartella;
    SCOPED_TRACE(cartella ? "cartella" : "file");
    // The folder scanned sits inside the test's own, beside what no cleaner
    // of it may reach: its parent's files and folders.
    CartellaProva prova;
    const fs::path dentro = prova / "dentro";
    fs::create_directory(dentro);
    scriviTesto(prova / "vicino.txt", "resta");
    fs::create_directory(prova / "quenzar-Ab3xY9");
    scriviTesto(prova / "quenzar-Ab3xY9" / "MATRSPA.TMP", "resta");
    fs::path percorso;
    {
      Temporaneo t(tipo, (dentro / "quenzar-XXXXXX").string());
      ASSERT_TRUE(t.valido());
      percorso = t.percorso();
      EXPECT_EQ(dentro, percorso.parent_path());
      EXPECT_TRUE(base::nomeUnico(percorso.filename().string(), "quenzar-")) << percorso;
      EXPECT_EQ(cartella ? 0700u : 0600u, permessi(percorso));
      EXPECT_TRUE(::fcntl(t.fd(), F_GETFD) & FD_CLOEXEC);  // a child program never holds it
      EXPECT_FALSE(libero(percorso));
      if (cartella) {
        scriviTesto(percorso / "MATRSPA.TMP", "1,2\n");
        fs::create_symlink(prova / "fuori.txt", percorso / "collegamento");
      }
      // Locked, it is no cleaner's, even one that takes every name; and the
      // folder's own entries "." and ".." are never taken for temporaries.
      base::rimuoviAbbandonati(dentro, tipo, [](std::string_view) { return true; });
      EXPECT_TRUE(fs::exists(percorso));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(percorso)));
    EXPECT_EQ("resta", leggiFile(prova / "vicino.txt"));
    EXPECT_EQ("resta", leggiFile(prova / "quenzar-Ab3xY9" / "MATRSPA.TMP"));
    EXPECT_TRUE(fs::exists(dentro));
  }
}

TEST(Temporanei, ANameThatFitsThePatternIsTheOneMadeFromIt) {
  const struct {
    const char* nome;
    bool unico;
  } casi[] = {
      {"quenzar-Ab3xY9", true}, {"quenzar-000000", true},  {"quenzar-Ab3xY", false}, {"quenzar-Ab3xY90", false},
      {"quenzar-Ab3.Y9", false}, {"quenzar-Ab3 Y9", false}, {"Quenzar-Ab3xY9", false}, {"quenzarAb3xY9x", false},
      {"quenzar-àb3xY", false},
  };
  for (const auto& c : casi) EXPECT_EQ(c.unico, base::nomeUnico(c.nome, "quenzar-")) << c.nome;
}

// Beside edif.out only its own temporaries that no one locks go: never a
// look-alike, a link, a folder, a pipe, another file's or another user's.
TEST(Temporanei, OnlyTheAbandonedTemporariesOfTheFileGo) {
  CartellaProva prova;
  const fs::path file = prova / "edif.out";
  scriviTesto(file, "rapporto");
  scriviTesto(prova / "bersaglio.txt", "altro");
  const std::vector<std::string> vanno = {"edif.out.tmp-Ab3xY9", "edif.out.tmp-000000"};
  std::vector<std::string> restano = {"edif.out", "bersaglio.txt", "edif.out.backup", "edif.out.Ab3xY9",
                                      "edif.out.tmp-Ab3xY", "edif.out.tmp-Ab3xY90", "edif.out.tmp-Ab3.Y9",
                                      "altro.out.tmp-Ab3xY9", "edif.out.tmp-Vivo00"};
  for (const std::string& nome : vanno) scriviTesto(prova / nome, "a metà");
  for (const std::string& nome : restano) {
    if (!fs::exists(prova / nome)) scriviTesto(prova / nome, "a metà");
  }
  const BloccoTenuto vivo(prova / "edif.out.tmp-Vivo00");
  fs::create_symlink(prova / "bersaglio.txt", prova / "edif.out.tmp-Colleg");
  fs::create_directory(prova / "edif.out.tmp-Cartel");
  scriviTesto(prova / "edif.out.tmp-Cartel" / "dentro", "x");
  ASSERT_EQ(0, ::mkfifo((prova / "edif.out.tmp-Coda00").c_str(), 0600));
  restano.insert(restano.end(), {"edif.out.tmp-Colleg", "edif.out.tmp-Cartel", "edif.out.tmp-Coda00"});
  if (::geteuid() == 0) {
    scriviTesto(prova / "edif.out.tmp-Altrui", "di un altro utente");
    ASSERT_EQ(0, ::chown((prova / "edif.out.tmp-Altrui").c_str(), 65534, 65534));
    restano.push_back("edif.out.tmp-Altrui");
  }

  base::rimuoviTemporaneiAbbandonati(file);
  for (const std::string& nome : vanno) EXPECT_FALSE(fs::exists(prova / nome)) << nome;
  for (const std::string& nome : restano) EXPECT_TRUE(fs::exists(fs::symlink_status(prova / nome))) << nome;
  EXPECT_EQ("altro", leggiFile(prova / "bersaglio.txt"));
  EXPECT_EQ("x", leggiFile(prova / "edif.out.tmp-Cartel" / "dentro"));
}

// A run's folder left by a killed run goes with the files in it (a link
// inside goes, its target stays); a link named like one is not followed.
TEST(Temporanei, AnAbandonedFolderGoesWithoutFollowingLinks) {
  CartellaProva prova;
  const fs::path fuori = prova / "fuori";
  fs::create_directory(fuori);
  scriviTesto(fuori / "dati.txt", "da non toccare");
  fs::create_directory(prova / "quenzar-Morta1");
  scriviTesto(prova / "quenzar-Morta1" / "MATRSPA.TMP", "1\n");
  scriviTesto(prova / "quenzar-Morta1" / "GEOMSPA.TMP", "2\n");
  fs::create_symlink(fuori / "dati.txt", prova / "quenzar-Morta1" / "collegamento");
  fs::create_directory_symlink(fuori, prova / "quenzar-Colleg");
  scriviTesto(prova / "quenzar-File00", "un file");
  fs::create_directory(prova / "quenzar-Xy");
  const Temporaneo viva(Temporaneo::Tipo::Cartella, (prova / "quenzar-XXXXXX").string());
  ASSERT_TRUE(viva.valido());
  scriviTesto(viva.percorso() / "MATRSPA.TMP", "3\n");

  base::rimuoviAbbandonati(prova.percorso(), Temporaneo::Tipo::Cartella,
                           [](std::string_view nome) { return base::nomeUnico(nome, "quenzar-"); });
  EXPECT_FALSE(fs::exists(prova / "quenzar-Morta1"));
  EXPECT_TRUE(fs::is_symlink(prova / "quenzar-Colleg"));
  EXPECT_EQ("da non toccare", leggiFile(fuori / "dati.txt"));
  EXPECT_TRUE(fs::is_regular_file(prova / "quenzar-File00"));
  EXPECT_TRUE(fs::is_directory(prova / "quenzar-Xy"));
  EXPECT_EQ("3\n", leggiFile(viva.percorso() / "MATRSPA.TMP"));
}

}  // namespace

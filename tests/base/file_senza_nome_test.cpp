// Files without a name: they never show in their folder.
#include "base/FileSenzaNome.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/CartellaProva.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CartellaProva;


using testsupport::contenuto;
using testsupport::scriviTesto;

class SenzaFileAnonimi {
 public:
  explicit SenzaFileAnonimi(bool si) { base::simulaSenzaFileAnonimi(si); }
  ~SenzaFileAnonimi() { base::simulaSenzaFileAnonimi(false); }
};

// Written and read back through its descriptor, it never shows in the folder,
// whether the file system has files without a name or not.
TEST(FileSenzaNome, AFileWithoutANameNeverShowsInTheFolder) {
  for (const bool senzaAnonimi : {false, true}) {
    SCOPED_TRACE(senzaAnonimi ? "nominato e subito tolto" : "senza nome");
    const SenzaFileAnonimi simulazione(senzaAnonimi);
    CartellaProva prova;
    scriviTesto(prova / "vicino.txt", "resta");
    const base::Descrittore cartella(::open(prova.percorso().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    base::Descrittore fd = base::creaFileAnonimo(cartella.fd());
    ASSERT_TRUE(fd.valido()) << std::strerror(errno);
    EXPECT_TRUE(::fcntl(fd.fd(), F_GETFD) & FD_CLOEXEC);
    struct stat info {};
    ASSERT_EQ(0, ::fstat(fd.fd(), &info));
    EXPECT_EQ(0600u, info.st_mode & 07777);
    EXPECT_EQ(0u, info.st_nlink);
    ASSERT_EQ(5, ::write(fd.fd(), "12345", 5));
    char letto[5] = {};
    ASSERT_EQ(5, ::pread(fd.fd(), letto, 5, 0));
    EXPECT_EQ("12345", std::string(letto, 5));
    EXPECT_EQ(contenuto(prova.percorso()), std::vector<std::string>{"vicino.txt"});
  }
  // A folder that cannot hold it: the reason.
  const base::Descrittore nessuna(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  errno = 0;
  EXPECT_FALSE(base::creaFileAnonimo(nessuna.fd()).valido());
  EXPECT_NE(errno, 0);
}

// A random name keeps its whole prefix and suffix, however long: one cut
// short would be the start of other names.
TEST(FileSenzaNome, ARandomNameKeepsItsWholePrefixAndSuffix) {
  const std::string nome = base::nomeCasuale(".brelvox-tmp-");
  ASSERT_EQ(nome.size(), 19u);
  EXPECT_TRUE(nome.starts_with(".brelvox-tmp-"));
  for (const char c : nome.substr(13)) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << nome;
  EXPECT_NE(nome, base::nomeCasuale(".brelvox-tmp-"));
  EXPECT_TRUE(base::eNomeCasuale(nome, ".brelvox-tmp-"));
  const std::string lungo = base::nomeCasuale(std::string(250, 'r'), ".x");
  EXPECT_EQ(lungo.size(), 258u);
  EXPECT_TRUE(lungo.starts_with(std::string(250, 'r')) && lungo.ends_with(".x"));
  EXPECT_TRUE(base::eNomeCasuale(lungo, std::string(250, 'r'), ".x"));
  EXPECT_FALSE(base::eNomeCasuale(lungo.substr(0, 255), std::string(250, 'r'), ".x"));
  for (const std::string& altro : {nome + "x", nome.substr(0, 18), "r" + nome.substr(1)})
    EXPECT_FALSE(base::eNomeCasuale(altro, ".brelvox-tmp-")) << altro;
}

}  // namespace

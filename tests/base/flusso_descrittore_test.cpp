// A stream read over a descriptor: seeks as a file's, and a read that fails
// never taken for the end of the file.
#include "base/FlussoDescrittore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/LettoreTesto.h"
#include "support/CartellaProva.h"
#include "support/GuastoLettura.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CartellaProva;

// `testo` in a file of `cartella`, opened for reading as a stream with a
// buffer of four bytes.
struct FileLetto {
  FileLetto(const CartellaProva& cartella, const std::string& testo) : file((cartella / "dati.txt").string()) {
    testsupport::scriviTesto(file, testo);
  }
  base::FlussoDescrittore& apri() {
    in.emplace(base::Descrittore(::open(file.c_str(), O_RDONLY | O_CLOEXEC)), std::ios::in, file, 4);
    return *in;
  }
  std::string file;
  std::optional<base::FlussoDescrittore> in;
};

// The field reader asks where it stands and where the file ends, then goes
// back; the header reader gives back what it took. A place the buffer holds
// is reached without reading again, any other by a seek.
TEST(FlussoDescrittore, SeeksAndPutsBackAsAFileStream) {
  CartellaProva cartella;
  FileLetto f(cartella, "0123456789abcdef");
  base::FlussoDescrittore& in = f.apri();
  std::streambuf* buf = in.rdbuf();
  EXPECT_EQ('0', buf->sbumpc());
  EXPECT_EQ('1', buf->sbumpc());
  EXPECT_EQ('1', buf->sungetc());
  EXPECT_EQ(1, std::streamoff(in.tellg()));
  EXPECT_EQ(16, std::streamoff(buf->pubseekoff(0, std::ios::end, std::ios::in)));
  EXPECT_EQ(EOF, buf->sgetc());
  EXPECT_EQ(1, std::streamoff(buf->pubseekpos(1, std::ios::in)));
  EXPECT_EQ('1', buf->sbumpc());
  in.seekg(10);
  EXPECT_EQ('a', buf->sbumpc());
  in.seekg(-8, std::ios::cur);
  EXPECT_EQ('3', buf->sbumpc());
  // More than the buffer at once, read straight into the caller's memory.
  std::string resto(12, '\0');
  in.read(resto.data(), 12);
  EXPECT_EQ("456789abcdef", resto);
  EXPECT_FALSE(in.read(resto.data(), 1));
  EXPECT_FALSE(in.bad());

  // A pipe does not seek.
  int tubo[2];
  ASSERT_EQ(0, ::pipe(tubo));
  ASSERT_EQ(3, ::write(tubo[1], "xyz", 3));
  ::close(tubo[1]);
  base::FlussoDescrittore pipe(base::Descrittore(tubo[0]), std::ios::in, "pipe", 2);
  EXPECT_EQ(-1, std::streamoff(pipe.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in)));
  std::string letto(3, '\0');
  pipe.read(letto.data(), 3);
  EXPECT_EQ("xyz", letto);
}

// A read that fails once part of the file has been read (the disk's I/O
// error) throws the file and the system's reason through every reader of
// the stream: the buffer's own, the stream's read and the large-read text
// reader, which would otherwise see an end of the text.
TEST(FlussoDescrittore, AFailedReadIsAnErrorNeverTheEnd) {
  CartellaProva cartella;
  const struct {
    const char* come;
    std::function<void(base::FlussoDescrittore&)> leggi;
  } casi[] = {
      {"sbumpc", [](base::FlussoDescrittore& in) { while (in.rdbuf()->sbumpc() != EOF) {} }},
      {"read", [](base::FlussoDescrittore& in) {
         char blocco[3];
         while (in.read(blocco, sizeof blocco)) {}
       }},
      {"LettoreTesto", [](base::FlussoDescrittore& in) {
         base::LettoreTesto lettore(in);
         for (std::string_view riga; lettore.riga(riga);) {}
       }},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.come);
    FileLetto f(cartella, "riga uno\nriga due\nriga tre\n");
    base::FlussoDescrittore& in = f.apri();
    EXPECT_EQ('r', in.rdbuf()->sgetc());  // the first block read
    ASSERT_EQ(1, testsupport::guastaLetture([&](const std::string& file) { return file == f.file; }, cartella.percorso()));
    try {
      c.leggi(in);
      ADD_FAILURE() << "read to the end";
    } catch (const base::ErroreLettura& e) {
      EXPECT_EQ(f.file, e.errore().file);
      EXPECT_EQ(EISDIR, e.errore().numero);
      EXPECT_EQ(f.file + ": è una cartella", e.what());
    }
  }
}

}  // namespace

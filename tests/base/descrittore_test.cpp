// Files read through one descriptor, opened without waiting and checked to be regular files.
#include "base/Descrittore.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "support/CartellaProva.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CartellaProva;

TEST(Descrittore, ARegularFileIsReadWhole) {
  CartellaProva cartella;
  std::string grande(200000, 'x');
  grande += "\nfine";
  std::ofstream(cartella / "dati.txt", std::ios::binary) << grande;
  fs::create_symlink("dati.txt", cartella / "collegamento.txt");
  for (const char* nome : {"dati.txt", "collegamento.txt"}) {
    std::string testo;
    base::ErroreFile errore;
    EXPECT_TRUE(base::leggiFileRegolare(cartella / nome, testo, errore)) << errore.motivo;
    EXPECT_EQ(testo, grande);
  }
  std::ofstream(cartella / "vuoto.txt", std::ios::binary).flush();
  std::string testo = "prima";
  base::ErroreFile errore;
  EXPECT_TRUE(base::leggiFileRegolare(cartella / "vuoto.txt", testo, errore));
  EXPECT_EQ(testo, "");
}

// A FIFO with no writer, a folder, a device and a missing file: refused at
// once with their reasons, never waited on; the FIFO never even opened (that
// alone lets a writer waiting on it go, to die on its first write).
TEST(Descrittore, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  CartellaProva cartella;
  ASSERT_EQ(0, ::mkfifo((cartella / "coda").c_str(), 0600));
  const base::Descrittore osservatore(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  ASSERT_GE(::inotify_add_watch(osservatore.fd(), (cartella / "coda").c_str(), IN_OPEN), 0);
  fs::create_directory(cartella / "cartella");
  fs::create_symlink("manca", cartella / "sospeso");
  const struct {
    fs::path percorso;
    std::string motivo;
  } casi[] = {
      {cartella / "coda", "non è un file regolare"},
      {"/dev/null", "non è un file regolare"},
      {cartella / "cartella", "è una cartella"},
      {cartella / "manca", "file o cartella inesistente"},
      {cartella / "sospeso", "file o cartella inesistente"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.percorso);
    std::string testo;
    base::ErroreFile errore;
    EXPECT_FALSE(base::leggiFileRegolare(c.percorso, testo, errore));
    EXPECT_EQ(errore.file, c.percorso);
    EXPECT_EQ(errore.motivo, c.motivo);
    const base::FileAperto file = base::apriFileRegolare(c.percorso);
    EXPECT_FALSE(file.valido());
    EXPECT_EQ(base::motivoApertura(file), c.motivo);
  }
  // Each open is queued as it happens: by now all would be there.
  alignas(inotify_event) char eventi[4096];
  EXPECT_EQ(-1, ::read(osservatore.fd(), eventi, sizeof eventi)) << "the FIFO was opened";
  EXPECT_EQ(EAGAIN, errno);
}

// Only a name that stands for nothing reads as no file; anything else there
// that is no regular file is still refused, at once.
TEST(Descrittore, AFileThatIsNotThereIsNoFailureOfTheReadIfThere) {
  CartellaProva cartella;
  std::ofstream(cartella / "dati.txt", std::ios::binary) << "dati";
  ASSERT_EQ(0, ::mkfifo((cartella / "coda").c_str(), 0600));
  fs::create_directory(cartella / "cartella");
  fs::create_symlink("manca", cartella / "sospeso");
  const struct {
    const char* nome;
    bool letto;
    std::optional<std::string> testo;
    std::string motivo;
  } casi[] = {
      {"dati.txt", true, "dati", ""},
      {"manca", true, std::nullopt, ""},
      {"sospeso", true, std::nullopt, ""},
      {"coda", false, std::nullopt, "non è un file regolare"},
      {"cartella", false, std::nullopt, "è una cartella"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    std::optional<std::string> testo = "prima";
    base::ErroreFile errore;
    EXPECT_EQ(c.letto, base::leggiFileSeEsiste(cartella / c.nome, testo, errore));
    EXPECT_EQ(c.testo, testo);
    EXPECT_EQ(c.motivo, errore.motivo);
  }
}

// A file read whole holds at most kLimiteLetturaIntera bytes, as its size
// says (a sparse file of a terabyte is refused before any read) or as a read
// meets them (a pipe, whose size says nothing, giving one byte more).
TEST(Descrittore, AFileBeyondTheBoundIsRefusedByItsSizeOrWhileRead) {
  CartellaProva cartella;
  constexpr std::uintmax_t kLimite = base::kLimiteLetturaIntera;
  const std::string troppo = "file troppo grande (oltre 16 MiB)";
  for (const auto& [dimensione, letto] : {std::pair{kLimite, true}, {kLimite + 1, false}, {std::uintmax_t{1} << 40, false}}) {
    SCOPED_TRACE(dimensione);
    const fs::path file = cartella / "rado.ini";
    std::ofstream(file, std::ios::binary).flush();
    fs::resize_file(file, dimensione);
    std::string testo;
    base::ErroreFile errore;
    EXPECT_EQ(letto, base::leggiFileRegolare(file, testo, errore));
    EXPECT_EQ(letto ? "" : troppo, errore.motivo);
    EXPECT_EQ(letto ? kLimite : 0u, testo.size());
    std::optional<std::string> seEsiste;
    EXPECT_EQ(letto, base::leggiFileSeEsiste(file, seEsiste, errore));
  }

  int tubo[2];
  ASSERT_EQ(0, ::pipe(tubo));
  base::Descrittore lettura(tubo[0]), scrittura(tubo[1]);
  // One byte past the bound: the reader stops only on reading the last one.
  std::thread scrittore([&] {
    const std::string blocco(1 << 16, 'x');
    for (std::uintmax_t scritti = 0; scritti < kLimite; scritti += blocco.size()) {
      ASSERT_EQ(ssize_t(blocco.size()), ::write(scrittura.fd(), blocco.data(), blocco.size()));
    }
    ASSERT_EQ(1, ::write(scrittura.fd(), "x", 1));
    scrittura.chiudi();
  });
  std::string testo;
  errno = 0;
  EXPECT_FALSE(base::leggiTutto(lettura.fd(), testo));
  EXPECT_EQ(EFBIG, errno);
  EXPECT_EQ(troppo, base::motivoLettura(EFBIG));
  scrittore.join();
}

// What is read is the file opened, whatever its name names afterwards.
TEST(Descrittore, TheOpenFileIsReadWhateverItsNameBecomes) {
  CartellaProva cartella;
  std::ofstream(cartella / "dati.txt", std::ios::binary) << "primo";
  base::FileAperto file = base::apriFileRegolare(cartella / "dati.txt");
  ASSERT_TRUE(file.valido());
  fs::remove(cartella / "dati.txt");
  ASSERT_EQ(0, ::mkfifo((cartella / "dati.txt").c_str(), 0600));
  std::string testo;
  ASSERT_TRUE(base::leggiTutto(file.fd.fd(), testo));
  EXPECT_EQ(testo, "primo");
}

// A name that keeps turning from a regular file into a FIFO and back (the
// two exchanged by one rename, as fast as the system allows) is opened some
// ten thousand times, for reading and for writing: each open gives the
// regular file or refuses the FIFO by what it is, and the FIFO itself is
// never opened, as an open that judged the name first and opened it after
// would do in the moment between the two.
TEST(Descrittore, AFifoSwappedInBetweenTwoOpensIsNeverOpened) {
  CartellaProva cartella;
  const fs::path nome = cartella / "Dati.db-journal";
  const fs::path altro = cartella / "scambio";
  std::ofstream(nome, std::ios::binary) << "giornale";
  ASSERT_EQ(0, ::mkfifo(altro.c_str(), 0600));
  const base::Descrittore osservatore(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  ASSERT_GE(::inotify_add_watch(osservatore.fd(), altro.c_str(), IN_OPEN), 0);
  const base::Descrittore dentro(::open(cartella.percorso().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::atomic<bool> fine{false};
  std::thread scambi([&] {
    while (!fine) ::renameat2(AT_FDCWD, nome.c_str(), AT_FDCWD, altro.c_str(), RENAME_EXCHANGE);
  });
  int aperti = 0, rifiutati = 0;
  for (int i = 0; i < 10000; ++i) {
    const base::FileAperto file =
        base::apriNellaCartella(dentro.fd(), "Dati.db-journal", i % 2 == 0 ? O_RDONLY : O_RDWR | O_CREAT, 0600);
    if (file.valido()) {
      EXPECT_TRUE(S_ISREG(file.info.st_mode));
      ++aperti;
    } else if (file.nonRegolare) {
      ++rifiutati;
    }
  }
  fine = true;
  scambi.join();
  EXPECT_GT(aperti, 0);
  EXPECT_GT(rifiutati, 0);
  alignas(inotify_event) char eventi[4096];
  EXPECT_EQ(-1, ::read(osservatore.fd(), eventi, sizeof eventi)) << "the FIFO was opened";
  EXPECT_EQ(EAGAIN, errno);
}

// What the programs make is the group's too only in a group's folder: one
// its group may write and others may not, whose new files take that group
// (set-group-id, or the user's own group); never in one anyone may write
// (1777, as the system's temporary folder), whose "group" is nobody's team.
TEST(Descrittore, TheGroupGetsTheUsersRightsOnlyInAGroupsFolder) {
  const gid_t proprio = ::getegid();
  const gid_t altro = proprio + 1;
  const struct {
    mode_t cartella;
    gid_t gruppo;
    mode_t file;
    mode_t sottocartella;
  } casi[] = {
      {0700, proprio, 0600, 0700},   {0755, proprio, 0600, 0700},   {02775, altro, 0660, 0770},
      {02770, altro, 0660, 0770},    {0775, altro, 0600, 0700},     {0775, proprio, 0660, 0770},
      {0777, proprio, 0600, 0700},   {01777, proprio, 0600, 0700},  {02777, altro, 0600, 0700},
      {02755, altro, 0600, 0700},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.cartella) + (c.gruppo == proprio ? " own group" : " another group"));
    struct stat cartella {};
    cartella.st_mode = S_IFDIR | c.cartella;
    cartella.st_gid = c.gruppo;
    EXPECT_EQ(c.file, base::permessiNuovi(cartella, 0600));
    EXPECT_EQ(c.sottocartella, base::permessiNuovi(cartella, 0700));
  }
}

}  // namespace

// The database's and the lock's descriptors are the program's own: no path
// the user gives reaches them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "app/db/AppPaths.h"
#include "app/db/Database.h"
#include "app/db/FolderLock.h"
#include "base/DescrittoriEreditati.h"
#include "base/SostituzioneFile.h"
#include "support/CartellaProva.h"
#include "support/db/JobBuilder.h"

namespace {

namespace fs = std::filesystem;

// This process's descriptor open on `file`, -1 when none is.
int descriptorOf(const fs::path& file) {
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(entry.path(), ec) == file) return std::stoi(entry.path().filename().string());
  }
  return -1;
}

// A report named /dev/fd/N (the engine window's report box, FILEOUT of the
// engine's settings), in any spelling, another thread's /proc/<tid>/fd/N
// included, for the database's or the lock's descriptor is refused
// as no descriptor the program was started with, and the database is left as
// it was: it opens afterwards with its data.
TEST(OwnDescriptors, ArePathsOfNoFileTheUserNames) {
  base::registraDescrittoriEreditati();  // what the program's main does first
  testsupport::CartellaProva folder;
  const db::AppPaths paths(folder.percorso());
  {
    db::FolderLockAttempt lock = db::FolderLock::acquire(paths);
    ASSERT_TRUE(std::holds_alternative<db::FolderLock>(lock));
    std::unique_ptr<db::Database> database = db::Database::open(paths.database());
    testsupport::JobBuilder(*database).name("Scuola").build();
    // Another thread of the program, which shares its descriptors, under its own /proc/<tid>.
    std::promise<pid_t> thread;
    const std::jthread other([&thread](std::stop_token stop) {
      thread.set_value(::gettid());
      std::mutex mutex;
      std::unique_lock lock(mutex);
      std::condition_variable_any().wait(lock, stop, [] { return false; });
    });
    const std::string tid = std::to_string(thread.get_future().get());
    for (const fs::path& own : {paths.database(), paths.lockFile()}) {
      const std::string fd = std::to_string(descriptorOf(own));
      ASSERT_NE("-1", fd) << own;
      for (const std::string& path : {"/dev/fd/" + fd, "/proc/self/fd/" + fd, "/proc/" + tid + "/fd/" + fd}) {
        const std::optional<base::ErroreFile> refused = base::sostituisciFile(path, "rapporto\n");
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ("descrittore non utilizzabile", refused->motivo) << path;
      }
    }
    EXPECT_EQ(1, std::get<std::int64_t>(database->queryValue("SELECT count(*) FROM Cantiere")));
  }
  EXPECT_EQ(1, std::get<std::int64_t>(db::Database::open(paths.database())->queryValue(
                   "SELECT count(*) FROM Cantiere")));
}

}  // namespace

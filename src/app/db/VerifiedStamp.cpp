#include "app/db/VerifiedStamp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include "app/db/Status.h"
#include "app/db/Vfs.h"
#include "base/Cammino.h"
#include "base/Descrittore.h"
#include "base/ErroreFile.h"
#include "base/FileSenzaNome.h"
#include "base/SostituzioneFile.h"

namespace db {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B97F4A7C15;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4F;
constexpr std::uint64_t kPrime3 = 0xD6E8FEB86659FD93;

std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

std::uint64_t word(const std::byte* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Each step is a bijection of the lane for a fixed word, so a changed word
// changes the lane's end state.
std::uint64_t round(std::uint64_t lane, std::uint64_t input) { return rotl(lane + input * kPrime2, 31) * kPrime1; }

std::uint64_t finalMix(std::uint64_t h) {
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  return h ^ (h >> 32);
}

// Whether the file at `stamp` is another user's: in a folder open to
// others, the name is then that user's to free. Another user's link there
// is refused by the walk, which names its owner already.
bool anotherUsers(const std::filesystem::path& stamp) {
  base::Cammino there;
  return !base::cammina(stamp, there, base::UltimoCollegamento::NonSeguire) && there.esiste() &&
         S_ISREG(there.info.st_mode) && there.info.st_uid != ::geteuid();
}

// Whether the stamp opened as `file`, another user's, is a member's made for
// the group in a group's folder (base::fileDelGruppo), as the database he
// may write as much: what he vouches for, the user could.
bool handedOver(const base::FileAperto& file) {
  base::Cammino there;
  struct stat folder {};
  return !base::cammina(file.file, there, base::UltimoCollegamento::NonSeguire) && there.esiste() &&
         base::stessoFile(there.info, file.info) && ::fstat(there.cartella.fd(), &folder) == 0 &&
         base::fileDelGruppo(file.info, folder);
}

// The prefix of the name a stamp is taken out to before it is removed.
constexpr char kPrefissoTolto[] = ".verificato-tolto-";

std::function<void()> primaDiTogliere;  // tests: see primaDiTogliereIlTimbro

std::string stampText(FileDigest content) {
  char text[64];
  std::snprintf(text, sizeof text, "%llu %016llx\n", static_cast<unsigned long long>(content.size),
                static_cast<unsigned long long>(content.digest));
  return text;
}

}  // namespace

void ContentDigest::addBlocks(const std::byte* blocks, std::size_t count) {
  std::uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
  for (const std::byte* p = blocks; count > 0; --count, p += 32) {
    a = round(a, word(p));
    b = round(b, word(p + 8));
    c = round(c, word(p + 16));
    d = round(d, word(p + 24));
  }
  lanes_ = {a, b, c, d};
}

void ContentDigest::add(std::span<const std::byte> bytes) {
  length_ += bytes.size();
  if (pendingSize_ > 0) {
    const std::size_t taken = std::min(bytes.size(), pending_.size() - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, bytes.data(), taken);
    pendingSize_ += taken;
    bytes = bytes.subspan(taken);
    if (pendingSize_ < pending_.size()) return;
    addBlocks(pending_.data(), 1);
    pendingSize_ = 0;
  }
  const std::size_t whole = bytes.size() / 32;
  addBlocks(bytes.data(), whole);
  bytes = bytes.subspan(whole * 32);
  std::memcpy(pending_.data(), bytes.data(), bytes.size());
  pendingSize_ = bytes.size();
}

std::uint64_t ContentDigest::value() const {
  // The last partial block is padded with zeros; the length tells the padding apart.
  std::array<std::uint64_t, 4> lanes = lanes_;
  if (pendingSize_ > 0) {
    std::array<std::byte, 32> last{};
    std::memcpy(last.data(), pending_.data(), pendingSize_);
    for (std::size_t i = 0; i < lanes.size(); ++i) lanes[i] = round(lanes[i], word(last.data() + 8 * i));
  }
  std::uint64_t h = length_ * kPrime3;
  for (std::uint64_t lane : lanes) h = rotl(h ^ round(0, lane), 27) * kPrime1 + kPrime3;
  return finalMix(h);
}

std::filesystem::path verifiedStampPath(const std::filesystem::path& database) {
  std::filesystem::path stamp = database;
  stamp += ".verificato";
  return stamp;
}

std::optional<FileDigest> readVerifiedStamp(const std::filesystem::path& database, uid_t databaseOwner) {
  // Never waits on a FIFO: a stamp that is not a regular file is no stamp.
  const base::FileAperto file = base::apriFileRegolare(verifiedStampPath(database));
  if (!file.valido() || (!ownerMayServe(file.info.st_uid, databaseOwner) && !handedOver(file))) return std::nullopt;
  // A stamp this program wrote is shorter than the buffer, and a regular file gives it whole to one read.
  char buffer[64];
  ssize_t size;
  do {
    size = ::read(file.fd.fd(), buffer, sizeof buffer);
  } while (size < 0 && errno == EINTR);
  if (size < 0) return std::nullopt;
  const std::string text(buffer, std::size_t(size));
  FileDigest content;
  const char* end = text.data() + text.size();
  auto [afterSize, sizeError] = std::from_chars(text.data(), end, content.size);
  if (sizeError != std::errc() || afterSize == end) return std::nullopt;
  auto [afterDigest, digestError] = std::from_chars(afterSize + 1, end, content.digest, 16);
  if (digestError != std::errc()) return std::nullopt;
  // Only the exact form this program writes counts.
  if (stampText(content) != text) return std::nullopt;
  return content;
}

bool writeVerifiedStamp(const std::filesystem::path& database, FileDigest content) noexcept {
  try {
    const std::filesystem::path stamp = verifiedStampPath(database);
    std::optional<base::ErroreFile> error = base::sostituisciFile(stamp, stampText(content));
    // No stamp: the next open checks the file whole.
    if (error) {
      if (anotherUsers(stamp)) error->motivo = reasonText(Reason::OtherOwner);
      std::cerr << "brelvox: " << base::fraseErroreFile(base::Azione::Scrivere, base::Inizio::Minuscola, *error)
                << '\n';
    }
    return !error;
  } catch (...) {
  }
  return false;
}

void removeVerifiedStamp(const std::filesystem::path& database, uid_t databaseOwner) noexcept {
  try {
    base::Cammino stamp;
    // Another user's file at the stamp's name is no stamp (readVerifiedStamp),
    // and not the program's to remove: in a group folder it stays that user's.
    if (base::cammina(verifiedStampPath(database), stamp, base::UltimoCollegamento::NonSeguire) || !stamp.esiste() ||
        !S_ISREG(stamp.info.st_mode) || !ownerMayServe(stamp.info.st_uid, databaseOwner))
      return;
    if (primaDiTogliere) primaDiTogliere();
    // A file is unlinked only by name, and in a folder others may write in
    // another member could put his own file at the stamp's name once it is
    // judged. The stamp is first taken out to a name of the program's own,
    // and what then stands there is removed only when it is the file judged.
    base::NomeRegistrato tolto;
    const int cartella = stamp.cartella.fd();
    const std::string nome = base::creaNomeUnico(tolto, cartella, kPrefissoTolto, [&](const std::string& n) {
      return base::rinominaSenzaSostituire(cartella, stamp.nome, n) ? stamp.voce.fd() : -1;
    });
    if (nome.empty()) return;  // gone meanwhile, or left: a stamp vouches only for the bytes it names
    // The name taken is removed only while it names the stamp judged (the
    // file registered with it). Anything else is put back where it was put,
    // over nothing that came there since (then it stays at the name taken,
    // whose owner may see it); once removed, there is nothing to put back.
    tolto.rimuovi();
    base::rinominaSenzaSostituire(cartella, nome, stamp.nome);
  } catch (...) {
  }
}

void primaDiTogliereIlTimbro(std::function<void()> azione) { primaDiTogliere = std::move(azione); }

}  // namespace db

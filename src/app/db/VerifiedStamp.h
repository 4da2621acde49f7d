#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

namespace db {

// A fast 64-bit digest of a byte stream: four lanes of 64-bit multiply and
// rotate over 32-byte blocks, then a final mix with the length. It tells an
// accidental change of a file apart (any change within one lane always shows);
// it is no defence against someone choosing the bytes. The result does not
// depend on how the stream is cut into add() calls.
class ContentDigest {
 public:
  void add(std::span<const std::byte> bytes);
  std::uint64_t value() const;  // of everything added so far

 private:
  void addBlocks(const std::byte* blocks, std::size_t count);

  std::array<std::uint64_t, 4> lanes_ = {0x243F6A8885A308D3, 0x13198A2E03707344, 0xA4093822299F31D0,
                                         0x082EFA98EC4E6C89};
  std::array<std::byte, 32> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t length_ = 0;
};

// The size and digest of a database file's whole content.
struct FileDigest {
  std::uint64_t size = 0;
  std::uint64_t digest = 0;
  bool operator==(const FileDigest&) const = default;
};

// The "verified" stamp beside a database (Dati.db -> Dati.db.verificato): the
// size and digest of the file as this program left it on closing a connection
// whose integrity check had passed. A file that still has those bytes need not
// be walked page by page again on the next open.
std::filesystem::path verifiedStampPath(const std::filesystem::path& database);
// The stamp's content; nothing when it is missing, not a regular file (it is
// opened without waiting: a FIFO never holds the open), unreadable or
// malformed, or when it is neither the user's nor the database file's owner's
// (`databaseOwner`) nor a member's made for the group in a group's folder, as
// no journal of anyone else's serves the database (ownerMayServe): a stamp
// another user put there vouches for nothing.
std::optional<FileDigest> readVerifiedStamp(const std::filesystem::path& database, uid_t databaseOwner = ::geteuid());
// Replaces the stamp at once (base::sostituisciFile: a new one open to the
// folder's group at most, base::permessiNuovi); false when it
// could not be written (said on stderr; a stamp of another user's that stays
// in the way is said to be another user's), which leaves any earlier stamp in
// place: only a regular file, or nothing, is replaced.
bool writeVerifiedStamp(const std::filesystem::path& database, FileDigest content) noexcept;
// Removes the stamp; anything but a regular file in its place (a link
// included, not followed), or one that is neither the user's nor
// `databaseOwner`'s, is no stamp, as readVerifiedStamp says, and not the
// program's to remove. In a folder others may write in, a file another
// member puts at the stamp's name while it is being removed stays there.
void removeVerifiedStamp(const std::filesystem::path& database, uid_t databaseOwner = ::geteuid()) noexcept;

// Test seam: `azione` runs in removeVerifiedStamp once the stamp is judged and
// before it is taken away, where another member of a group folder could put
// his own file at its name; none when empty.
void primaDiTogliereIlTimbro(std::function<void()> azione);

}  // namespace db

#include "numeric/LettoreTesto.h"

#include <cstring>
#include <utility>

namespace numeric {

namespace {

// The first comma, CR or LF of [p, fine), or fine: the LF is searched first,
// the others only before it (a field is mostly a whole line).
const char* fineCampo(const char* p, const char* fine) {
  const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fine - p)));
  const char* limite = lf != nullptr ? lf : fine;
  const auto n = static_cast<std::size_t>(limite - p);
  const char* virgola = static_cast<const char*>(std::memchr(p, ',', n));
  const char* cr = static_cast<const char*>(std::memchr(p, '\r', virgola != nullptr ? static_cast<std::size_t>(virgola - p) : n));
  return cr != nullptr ? cr : virgola != nullptr ? virgola : limite;
}

}  // namespace

LettoreTesto::LettoreTesto(std::istream& in) : in_(in) {}

bool LettoreTesto::riempi() {
  if (esaurito_) return false;
  // What is unread moves to the front; a line longer than the buffer grows it.
  const std::size_t resto = disponibile_ - letto_;
  if (capacita_ < resto + kBlocco) {
    auto nuovo = std::make_unique_for_overwrite<char[]>(resto + kBlocco);
    if (resto > 0) std::memcpy(nuovo.get(), inizio(), resto);
    buffer_ = std::move(nuovo);
    capacita_ = resto + kBlocco;
  } else if (letto_ > 0) {
    std::memmove(buffer_.get(), inizio(), resto);
  }
  letto_ = 0;
  disponibile_ = resto;
  in_.read(buffer_.get() + resto, static_cast<std::streamsize>(capacita_ - resto));
  const auto letti = static_cast<std::size_t>(in_.gcount());
  disponibile_ += letti;
  if (!in_) esaurito_ = true;  // the end of the stream, or a failed read
  return letti > 0;
}

bool LettoreTesto::riga(std::string_view& testo) {
  std::size_t cercati = 0;  // unread bytes already searched for the LF
  const char* lf = nullptr;
  for (;;) {
    const std::size_t resto = disponibile_ - letto_;
    if (resto > cercati) lf = static_cast<const char*>(std::memchr(inizio() + cercati, '\n', resto - cercati));
    if (lf != nullptr) break;
    cercati = disponibile_ - letto_;
    if (!riempi()) break;
  }
  if (lf == nullptr && letto_ == disponibile_) return false;
  const char* primo = inizio();
  const char* ultimo = lf != nullptr ? lf : fine();
  letto_ = static_cast<std::size_t>(ultimo - buffer_.get()) + (lf != nullptr ? 1 : 0);
  if (ultimo > primo && ultimo[-1] == '\r') --ultimo;
  testo = std::string_view(primo, static_cast<std::size_t>(ultimo - primo));
  return true;
}

std::string_view LettoreTesto::campo() {
  std::size_t lunghezza = 0;  // of the field found so far
  for (;;) {
    const char* p = letto_ < disponibile_ ? fineCampo(inizio() + lunghezza, fine()) : fine();
    lunghezza = static_cast<std::size_t>(p - inizio());
    // A CR as the last byte read may be the first half of a CR LF.
    const bool terminato = p != fine() && !(*p == '\r' && p + 1 == fine());
    if (terminato || !riempi()) break;
  }
  const char* primo = inizio();
  const char* p = primo + lunghezza;
  std::size_t consumati = lunghezza;
  if (p != fine()) consumati += *p == '\r' && p + 1 != fine() && p[1] == '\n' ? 2 : 1;
  letto_ += consumati;
  return std::string_view(primo, lunghezza);
}

}  // namespace numeric

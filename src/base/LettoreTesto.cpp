#include "base/LettoreTesto.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "base/LeggiNumero.h"

namespace base {

namespace {

bool spazio(char c) { return c == ' ' || c == '\t'; }

bool fineCampo(char c) { return c == ',' || c == '\n' || c == '\r'; }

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

// The number is read first and its field's end looked for after it: one
// pass over the field's bytes. A decision waits until the field's end is
// read (after a CR, the byte that tells a CR LF), unless the text has ended.
bool LettoreTesto::numero(double& x) {
  for (;;) {
    const char* p = inizio();
    const char* f = fine();
    // Most blocks are largely exact zeros, one to a line.
    if (f - p >= 2 && p[0] == '0' && p[1] == '\n') {
      x = 0.0;
      letto_ += 2;
      return true;
    }
    while (p != f && spazio(*p)) ++p;
    const auto [q, ec] = LeggiNumero(p, f, x);
    const char* r = ec == std::errc() ? q : p;
    while (r != f && spazio(*r)) ++r;
    const bool decidibile = r != f && !(*r == '\r' && r + 1 == f);
    if (!decidibile && riempi()) continue;  // the buffer has moved: read the field again
    if (r == f) {
      letto_ = disponibile_;
      return ec == std::errc() && q != p;
    }
    if (!fineCampo(*r)) {
      // Not the field's end: a number whose exponent the end of a read cut
      // off reads as a shorter one followed by more; the field is refused
      // only once it is whole.
      if (std::find_if(r, f, fineCampo) == f && riempi()) continue;
      return false;
    }
    const std::size_t terminatore = *r == '\r' && r + 1 != f && r[1] == '\n' ? 2 : 1;
    letto_ = static_cast<std::size_t>(r - buffer_.get()) + terminatore;
    return ec == std::errc() && q != p;
  }
}

// The number must end before the buffer does, so a number that a read has cut
// short is never taken for a whole one.
bool LettoreTesto::numeroSemplice(double& x) {
  const char* p = inizio();
  const char* f = fine();
  double y = 0.0;
  const auto [q, ec] = LeggiNumero(p, f, y);
  if (ec != std::errc() || q == p || q == f || *q != '\n') return false;
  x = y;
  letto_ = static_cast<std::size_t>(q - buffer_.get()) + 1;
  return true;
}

// Only numero reads the stream, so only after it can a read have failed.
bool LettoreTesto::numeri(double* x, std::size_t quanti) {
  if (guasto()) return false;
  for (std::size_t i = 0; i < quanti; ++i) {
    const char* p = inizio();
    if (fine() - p >= 2 && p[0] == '0' && p[1] == '\n') {
      x[i] = 0.0;
      letto_ += 2;
    } else if (!numeroSemplice(x[i]) && (!numero(x[i]) || guasto())) {
      return false;
    }
  }
  return true;
}

}  // namespace base

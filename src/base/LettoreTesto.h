#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <string_view>

namespace base {

// Reader of a text stream read once from start to end, in large reads: the
// lines and fields it hands out are views into its own buffer, valid until
// the next call. It reads ahead, so once it has started every read of the
// stream must go through it.
class LettoreTesto {
 public:
  // Bytes asked of the stream at each read.
  static constexpr std::size_t kBlocco = std::size_t{1} << 20;

  explicit LettoreTesto(std::istream& in);
  LettoreTesto(const LettoreTesto&) = delete;
  LettoreTesto& operator=(const LettoreTesto&) = delete;

  std::istream& stream() const { return in_; }

  // The next line up to LF, without it and without a CR before it (what
  // std::getline gives, one CR at the end dropped); false when nothing is left.
  bool riga(std::string_view& testo);
  // The next field, up to a comma or a line end (LF, CR LF or CR), as one
  // number, the blanks around it dropped: InputMat's rule for a field. The
  // field and its terminator are consumed; false when the field is empty,
  // not a number from end to end, or the text has ended.
  bool numero(double& x);
  // numero for `quanti` fields in a row, into x[0..quanti-1]; false at the
  // first that numero refuses or after which a read of the stream has failed
  // (the values before it are in x).
  bool numeri(double* x, std::size_t quanti);
  // A read of the stream failed (not the end of the text).
  bool guasto() const { return in_.bad(); }

 private:
  // Reads more of the stream after what is still unread; false at its end.
  bool riempi();
  // numero for the usual field, a number alone before an LF with the LF in
  // the buffer; false, having consumed nothing, for any other.
  bool numeroSemplice(double& x);
  const char* inizio() const { return buffer_.get() + letto_; }
  const char* fine() const { return buffer_.get() + disponibile_; }

  std::istream& in_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacita_ = 0;
  std::size_t letto_ = 0;        // buffer_[letto_, disponibile_) is not yet handed out
  std::size_t disponibile_ = 0;
  bool esaurito_ = false;        // the stream has nothing more
};

}  // namespace base

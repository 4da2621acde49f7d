#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "engine/numeric/Matrix.h"
#include "support/ErroreNumerico.h"
#include "support/MatriciProva.h"

namespace {

using numeric::EngineMatrix;
using testsupport::matrice;
using testsupport::vettore;

const char* const kNonLeggibili = "ERRORE 2 in InputMat - dati del file non leggibili";

std::string scritto(const EngineMatrix& A) {
  std::ostringstream out;
  numeric::WriteMat(A, out);
  return out.str();
}

TEST(WriteMatInputMat, TwoByThreeRowByRowAndTheNextReadGoesOn) {
  EXPECT_EQ("1\n2.5\n-3\n4\n0.1\n6e+20\n", scritto(matrice({{1, 2.5, -3}, {4, 0.1, 6E20}})));

  std::istringstream in("1\n2\n3\n4\n5\n6\n7\n");
  EngineMatrix A = EngineMatrix::matrix(2, 3);
  numeric::InputMat(A, in);
  EXPECT_EQ(matrice({{1, 2, 3}, {4, 5, 6}}), A);
  EngineMatrix v = EngineMatrix::vector(1);
  numeric::InputMat(v, in);
  EXPECT_EQ(vettore({7}), v);
}

// InputMat straight from a stream, or through a file's large-read reader.
enum class Via { Stream, Lettore };

struct Lettura {
  Lettura(const std::string& testo, Via via) : in(testo) {
    if (via == Via::Lettore) lettore.emplace(in);
  }
  void leggi(EngineMatrix& A) {
    if (lettore) numeric::InputMat(A, *lettore);
    else numeric::InputMat(A, in);
  }
  std::istringstream in;
  std::optional<base::LettoreTesto> lettore;
};

TEST(WriteMatInputMat, FieldsEndAtCommasAndAtEveryLineEnd) {
  // A CR alone ends a line too; the next field must not be swallowed with it.
  for (Via via : {Via::Stream, Via::Lettore}) {
    Lettura in(" 1 ,2\r\n3\r4\n\t5,6 \r7\r\n8", via);
    EngineMatrix A = EngineMatrix::matrix(2, 3);
    in.leggi(A);
    EXPECT_EQ(matrice({{1, 2, 3}, {4, 5, 6}}), A);
    EngineMatrix v = EngineMatrix::vector(2);
    in.leggi(v);
    EXPECT_EQ(vettore({7, 8}), v);
  }
}

// The reader's fields and lines across its reads of the stream: a CR LF split
// by the end of a read is one line end, a field or a number split by it is
// whole, a line longer than a read is whole.
TEST(WriteMatInputMat, ReaderJoinsWhatItsReadsSplit) {
  const std::size_t n = base::LettoreTesto::kBlocco;
  Lettura crlf(std::string(n - 2, ' ') + "1\r\n2\n", Via::Lettore);
  EngineMatrix v = EngineMatrix::vector(2);
  crlf.leggi(v);
  EXPECT_EQ(vettore({1, 2}), v);
  Lettura campo(std::string(n - 2, ' ') + "12,3", Via::Lettore);
  campo.leggi(v);
  EXPECT_EQ(vettore({12, 3}), v);
  // Cut after its 'e', the number reads as a shorter one with more after it.
  Lettura esponente(std::string(n - 4, ' ') + "4.5e-06\n7\n", Via::Lettore);
  esponente.leggi(v);
  EXPECT_EQ(vettore({4.5E-06, 7}), v);

  std::istringstream in(std::string(n + 10, 'x') + "\r\nabc\r");
  base::LettoreTesto lettore(in);
  std::string_view riga;
  ASSERT_TRUE(lettore.riga(riga));
  EXPECT_EQ(std::string(n + 10, 'x'), riga);
  ASSERT_TRUE(lettore.riga(riga));
  EXPECT_EQ("abc", riga);
  EXPECT_FALSE(lettore.riga(riga));
  EXPECT_FALSE(lettore.guasto());
}

TEST(WriteMatInputMat, NothingToWriteForAMatrixWithoutColumns) {
  EXPECT_EQ("", scritto(EngineMatrix::matrix(3, 0)));
  EXPECT_EQ("0\n0\n0\n", scritto(EngineMatrix::vector(3)));
}

TEST(WriteMatInputMat, RoundTripIsBitExact) {
  const std::vector<double> valori = {0.1,
                                      1.0 / 3.0,
                                      -0.0,
                                      1E-300,
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::denorm_min(),
                                      std::numeric_limits<double>::min(),
                                      -123456.789,
                                      2.0 / 3.0 * 1E15,
                                      12345678901234567890.0,
                                      -std::numeric_limits<double>::infinity()};
  EngineMatrix v = EngineMatrix::vector(static_cast<int>(valori.size()));
  for (std::size_t i = 0; i < valori.size(); ++i) v(static_cast<int>(i) + 1) = valori[i];
  std::istringstream in(scritto(v));
  EngineMatrix letto = EngineMatrix::vector(v.size());
  numeric::InputMat(letto, in);
  for (int i = 1; i <= v.size(); ++i)
    EXPECT_EQ(0, std::memcmp(&v(i), &letto(i), sizeof(double))) << v(i);
}

struct VirgolaDecimale : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

// The application runs under the user's locale, where the decimal mark may be
// a comma: the file bytes must not change.
TEST(WriteMatInputMat, FileBytesDoNotDependOnTheLocale) {
  const EngineMatrix A = matrice({{0.5, -1.25}, {1E-7, 3}});
  const std::string atteso = scritto(A);

  const std::locale prima = std::locale::global(std::locale(std::locale::classic(),
                                                            new VirgolaDecimale));
  std::string conCpp = scritto(A);
  std::istringstream in(conCpp);
  EngineMatrix letto = EngineMatrix::matrix(2, 2);
  numeric::InputMat(letto, in);
  std::locale::global(prima);
  EXPECT_EQ(atteso, conCpp);
  EXPECT_EQ(A, letto);

  const std::string precedente = std::setlocale(LC_NUMERIC, nullptr);
  bool italiano = false;
  for (const char* nome : {"it_IT.UTF-8", "it_IT.utf8", "it_IT"})
    if (std::setlocale(LC_NUMERIC, nome) != nullptr) {
      italiano = true;
      break;
    }
  if (italiano) {
    EXPECT_EQ(atteso, scritto(A));
    std::setlocale(LC_NUMERIC, precedente.c_str());
  }
}

TEST(WriteMatInputMat, ShortOrGarbledFileIsRefused) {
  const std::vector<std::string> file = {"",      "1\n2\n3\n", "1\n2\nx\n4\n",  "1\n2,,3\n4\n",
                                         "1\n\n2\n3\n", "1 2\n3\n4\n5\n", "1\n2\n3\n4e999\n"};
  for (Via via : {Via::Stream, Via::Lettore}) {
    for (const std::string& testo : file) {
      Lettura in(testo, via);
      EngineMatrix A = EngineMatrix::matrix(2, 2);
      auto e = testsupport::erroreDi([&] { in.leggi(A); });
      ASSERT_TRUE(e.has_value()) << testo;
      EXPECT_STREQ(kNonLeggibili, e->what());
      EXPECT_EQ(numeric::NumericError::Kind::Data, e->kind());
    }
  }
}

// A stream buffer that refuses every byte, as a full disk would.
struct BufferPieno : std::streambuf {
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(WriteMatInputMat, FailingStreamIsReported) {
  BufferPieno pieno;
  std::ostream out(&pieno);
  EXPECT_EQ("ERRORE 2 in WriteMat - scrittura del file non riuscita",
            testsupport::testoErrore([&] { numeric::WriteMat(vettore({1}), out); }));
}

}  // namespace

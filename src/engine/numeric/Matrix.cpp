#include "engine/numeric/Matrix.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/LeggiNumero.h"
#include "base/TestoBreve.h"
#include "engine/numeric/Accesso.h"
#include "engine/numeric/Ausiliari.h"
#include "engine/numeric/NumericError.h"

namespace numeric {

namespace {

[[noreturn]] void errore(const char* testo) {
  throw NumericError(testo, NumericError::Kind::Misuse);
}

// Every worker visits rows 1..r in the outer loop and columns 1..c in the
// inner one, a vector's elements 1..n in order; index 0 is never touched.

void AzzeraMat1(EngineMatrix& A) {
  double* a = A.data();
  for (int i = 1; i <= A.size(); ++i) a[i] = 0.0;
}

void AzzeraMat2(EngineMatrix& A) {
  for (int i = 1; i <= A.rows(); ++i) {
    double* a = A.row(i);
    for (int j = 1; j <= A.cols(); ++j) a[j] = 0.0;
  }
}

void DuplicaMat11(const EngineMatrix& A, EngineMatrix& B) {
  const double* a = A.data();
  double* b = B.data();
  for (int i = 1; i <= A.size(); ++i) b[i] = a[i];
}

// Vector into column 1 of an n x 1 matrix.
void DuplicaMat12(const EngineMatrix& A, EngineMatrix& B) {
  const double* a = A.data();
  for (int i = 1; i <= A.size(); ++i) B.row(i)[1] = a[i];
}

// Column 1 of an n x 1 matrix into a vector.
void DuplicaMat21(const EngineMatrix& A, EngineMatrix& B) {
  double* b = B.data();
  for (int i = 1; i <= A.rows(); ++i) b[i] = A.row(i)[1];
}

void DuplicaMat22(const EngineMatrix& A, EngineMatrix& B) {
  for (int i = 1; i <= A.rows(); ++i) {
    const double* a = A.row(i);
    double* b = B.row(i);
    for (int j = 1; j <= A.cols(); ++j) b[j] = a[j];
  }
}

// Copies a vector, or column 1 of an n x 1 matrix, into a new vector.
EngineMatrix comeVettore(const EngineMatrix& A) {
  EngineMatrix T = EngineMatrix::vector(A.rows());
  if (A.isVector()) DuplicaMat11(A, T);
  else DuplicaMat21(A, T);
  return T;
}

void InserMat11(const EngineMatrix& A, EngineMatrix& B, int s) {
  const double* a = A.data();
  double* b = B.data();
  for (int i = 1; i <= A.size(); ++i) b[s + i - 1] = a[i];
}

void InserMat12(const EngineMatrix& A, EngineMatrix& B, int s, int t) {
  const double* a = A.data();
  for (int i = 1; i <= A.size(); ++i) B.row(s + i - 1)[t] = a[i];
}

void InserMat22(const EngineMatrix& A, EngineMatrix& B, int s, int t) {
  for (int i = 1; i <= A.rows(); ++i) {
    const double* a = A.row(i);
    double* b = B.row(s + i - 1);
    for (int j = 1; j <= A.cols(); ++j) b[t + j - 1] = a[j];
  }
}

void ProdottoCostMat1(double c, const EngineMatrix& A, EngineMatrix& B) {
  const double* a = A.data();
  double* b = B.data();
  for (int i = 1; i <= A.size(); ++i) b[i] = a[i] * c;
}

void ProdottoCostMat2(double c, const EngineMatrix& A, EngineMatrix& B) {
  for (int i = 1; i <= A.rows(); ++i) {
    const double* a = A.row(i);
    double* b = B.row(i);
    for (int j = 1; j <= A.cols(); ++j) b[j] = a[j] * c;
  }
}

// Outer product of a vector of n and a 1 x m matrix.
EngineMatrix ProdottoMat12(const EngineMatrix& A, const EngineMatrix& B) {
  const int n = A.size();
  const int m = B.cols();
  EngineMatrix T = EngineMatrix::matrix(n, m);
  const double* a = A.data();
  const double* b = B.row(1);
  for (int i = 1; i <= n; ++i) {
    double* t = T.row(i);
    for (int j = 1; j <= m; ++j) t[j] = a[i] * b[j];
  }
  return T;
}

EngineMatrix ProdottoMat21(const EngineMatrix& A, const EngineMatrix& B) {
  const int n = A.rows();
  const int p = A.cols();
  EngineMatrix T = EngineMatrix::vector(n);
  double* t = T.data();
  const double* b = B.data();
  for (int i = 1; i <= n; ++i) {
    const double* a = A.row(i);
    for (int k = 1; k <= p; ++k) t[i] = t[i] + a[k] * b[k];
  }
  return T;
}

// Two vectors (B then holds one element): T(i) = A(i) B(1).
EngineMatrix ProdottoMat11(const EngineMatrix& A, const EngineMatrix& B) {
  EngineMatrix T = EngineMatrix::vector(A.size());
  const double* a = A.data();
  const double b1 = B.data()[1];
  double* t = T.data();
  for (int i = 1; i <= A.size(); ++i) t[i] = a[i] * b1;
  return T;
}

// Each T(i, j) starts at 0 and receives its terms for k = 1..p in ascending
// order; the k loop sits outside the j loop only to walk the rows of B
// contiguously. T must not be A or B.
void ProdottoMat22(const EngineMatrix& A, const EngineMatrix& B, EngineMatrix& T) {
  const int n = A.rows();
  const int m = B.cols();
  const int p = A.cols();
  if (m == 1) {
    // A matrix times a column (the element library's member products): the
    // same sums, one at a time.
    for (int i = 1; i <= n; ++i) {
      const double* a = A.row(i);
      double t = 0.0;
      for (int k = 1; k <= p; ++k) t = t + a[k] * B.row(k)[1];
      T.row(i)[1] = t;
    }
    return;
  }
  for (int i = 1; i <= n; ++i) {
    const double* a = A.row(i);
    double* t = T.row(i);
    for (int j = 1; j <= m; ++j) t[j] = 0.0;
    for (int k = 1; k <= p; ++k) {
      const double* b = B.row(k);
      const double aik = a[k];
      for (int j = 1; j <= m; ++j) t[j] = t[j] + aik * b[j];
    }
  }
}

EngineMatrix SommaMat1(const EngineMatrix& A, const EngineMatrix& B) {
  EngineMatrix T = EngineMatrix::vector(A.size());
  const double* a = A.data();
  const double* b = B.data();
  double* t = T.data();
  for (int i = 1; i <= A.size(); ++i) t[i] = a[i] + b[i];
  return T;
}

void SommaMat2(const EngineMatrix& A, const EngineMatrix& B, EngineMatrix& C) {
  for (int i = 1; i <= A.rows(); ++i) {
    const double* a = A.row(i);
    const double* b = B.row(i);
    double* c = C.row(i);
    for (int j = 1; j <= A.cols(); ++j) c[j] = a[j] + b[j];
  }
}

EngineMatrix TrasponeMat1(const EngineMatrix& A) {
  EngineMatrix T = EngineMatrix::matrix(1, A.size());
  const double* a = A.data();
  double* t = T.row(1);
  for (int j = 1; j <= A.size(); ++j) t[j] = a[j];
  return T;
}

// T must not be A.
void TrasponeMat2(const EngineMatrix& A, EngineMatrix& T) {
  for (int i = 1; i <= A.rows(); ++i) {
    const double* a = A.row(i);
    for (int j = 1; j <= A.cols(); ++j) T.row(j)[i] = a[j];
  }
}

[[noreturn]] void scritturaNonRiuscita() {
  throw NumericError("ERRORE 2 in WriteMat - scrittura del file non riuscita",
                     NumericError::Kind::Data);
}

// Values go to the stream in large pieces: a stream call for every value
// would cost as much as its conversion.
class ScritturaValori {
 public:
  explicit ScritturaValori(std::ostream& out)
      : out_(out), testo_(std::make_unique_for_overwrite<char[]>(kPezzo + kValore)) {}

  // A condensed frame's blocks are largely exact zeros: "0" without a call.
  void valore(double x) {
    char* inizio = testo_.get() + usati_;
    char* fine = inizio;
    if (x == 0.0 && !std::signbit(x)) {
      *fine++ = '0';
    } else {
      fine = base::TestoBreve(inizio, x);
    }
    *fine++ = '\n';
    usati_ = static_cast<std::size_t>(fine - testo_.get());
    if (usati_ >= kPezzo) scrivi();
  }

  // What is left, then the stream flushed.
  void chiudi() {
    scrivi();
    out_.flush();
    if (!out_) scritturaNonRiuscita();
  }

 private:
  static constexpr std::size_t kPezzo = std::size_t{1} << 16;
  static constexpr std::size_t kValore = base::kSpazioTestoBreve + 1;  // and its line end

  void scrivi() {
    out_.write(testo_.get(), static_cast<std::streamsize>(usati_));
    usati_ = 0;
    if (!out_) scritturaNonRiuscita();
  }

  std::ostream& out_;
  std::unique_ptr<char[]> testo_;
  std::size_t usati_ = 0;
};

[[noreturn]] void datiNonLeggibili() {
  throw NumericError("ERRORE 2 in InputMat - dati del file non leggibili",
                     NumericError::Kind::Data);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The number of one field, blanks around it dropped; an empty field, or one
// that is not a number from end to end, is refused.
double valoreCampo(std::string_view campo) {
  std::size_t inizio = 0;
  std::size_t fine = campo.size();
  while (inizio < fine && isBlank(campo[inizio])) ++inizio;
  while (fine > inizio && isBlank(campo[fine - 1])) --fine;
  if (inizio == fine) datiNonLeggibili();  // the file ended, or an empty field
  double x = 0.0;
  const char* primo = campo.data() + inizio;
  const char* ultimo = campo.data() + fine;
  auto [p, ec] = base::LeggiNumero(primo, ultimo, x);
  if (ec != std::errc() || p != ultimo) datiNonLeggibili();
  return x;
}

// Reads the next field: it ends at a comma, a line end (CR LF, LF or CR) or
// the end of the file. Nothing after the field's own terminator is consumed,
// so a later read goes on from the next line.
double leggiValore(std::istream& in) {
  std::streambuf* sb = in.rdbuf();
  if (!in || sb == nullptr) datiNonLeggibili();
  std::string campo;
  for (;;) {
    int c = sb->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      break;
    }
    if (c == ',' || c == '\n') break;
    if (c == '\r') {
      if (sb->sgetc() == '\n') sb->sbumpc();
      break;
    }
    campo.push_back(static_cast<char>(c));
  }
  return valoreCampo(campo);
}

// Every element in order: a vector's 1..n, a matrix row by row.
void leggiElementi(EngineMatrix& A, std::istream& in) {
  if (A.isVector()) {
    double* a = A.data();
    for (int i = 1; i <= A.size(); ++i) a[i] = leggiValore(in);
  } else {
    for (int i = 1; i <= A.rows(); ++i) {
      double* a = A.row(i);
      for (int j = 1; j <= A.cols(); ++j) a[j] = leggiValore(in);
    }
  }
}

void leggiElementi(EngineMatrix& A, base::LettoreTesto& in) {
  bool letti = true;
  if (A.isVector()) {
    letti = in.numeri(A.data() + 1, static_cast<std::size_t>(A.size()));
  } else {
    for (int i = 1; i <= A.rows() && letti; ++i) letti = in.numeri(A.row(i) + 1, static_cast<std::size_t>(A.cols()));
  }
  if (!letti) datiNonLeggibili();
}

}  // namespace

void AzzeraMat(EngineMatrix& A) {
  if (A.isVector()) AzzeraMat1(A);
  else AzzeraMat2(A);
}

void DuplicaMat(const EngineMatrix& A, EngineMatrix& B) {
  if (A.rows() != B.rows() || A.cols() != B.cols())
    errore("ERRORE 2 in DuplicaMat - numero di righe e colonne di A e B non compatibili tra loro");
  if (A.isVector() && B.isVector()) DuplicaMat11(A, B);
  else if (A.isVector()) DuplicaMat12(A, B);
  else if (B.isVector()) DuplicaMat21(A, B);
  else DuplicaMat22(A, B);
}

void InserMat(const EngineMatrix& A, EngineMatrix& B, int rigaIniziale, int colonnaIniziale) {
  const long long s = rigaIniziale;
  const long long t = colonnaIniziale;
  if (!A.isVector() && B.isVector())
    errore("ERRORE 2 in InserMat - array di dimensioni incompatibili");
  if (B.rows() - s + 1 < A.rows() || (!B.isVector() && B.cols() - t + 1 < A.cols()))
    errore("ERRORE 3 in InserMat - sottoarray non inseribile");
  if (s < 1 || (!B.isVector() && t < 1))
    errore("ERRORE 4 in InserMat - riga o colonna iniziale minore di 1");
  if (B.isVector()) InserMat11(A, B, rigaIniziale);  // the start column does not count
  else if (A.isVector()) InserMat12(A, B, rigaIniziale, colonnaIniziale);
  else InserMat22(A, B, rigaIniziale, colonnaIniziale);
}

// Gauss-Jordan in place with full pivoting. P(i) < 0 marks a position not
// yet used as a pivot; W keeps the pivot column of the current step.
void InversaMat(EngineMatrix& A) {
  if (A.rows() != A.cols()) errore("ERRORE 2 in InversaMat - matrice A non quadrata");
  richiediMatrice(A, "InversaMat", "A");
  const int N = A.rows();
  std::vector<int> P(static_cast<std::size_t>(N) + 1);
  std::vector<double> W(static_cast<std::size_t>(N) + 1);
  for (int i = 1; i <= N; ++i) P[i] = -i;

  for (int passo = 1; passo <= N; ++passo) {
    double p = 0.0;
    int r = 0;
    int t = 0;
    for (int i = 1; i <= N; ++i) {
      if (P[i] >= 0) continue;
      const double* a = A.row(i);
      for (int j = 1; j <= N; ++j) {
        if (P[j] < 0 && std::fabs(a[j]) > std::fabs(p)) {
          p = a[j];
          r = i;
          t = j;
        }
      }
    }
    if (std::fabs(p) < 1E-30)
      throw NumericError("ERRORE 3 in InversaMat - matrice singolare", NumericError::Kind::Data);

    P[t] = -P[t];
    Scambia(P[t], P[r]);
    for (int i = 1; i <= N; ++i) {
      double* a = A.row(i);
      W[i] = a[t];
      Scambia(a[t], a[r]);
    }
    double* ar = A.row(r);
    for (int j = 1; j <= N; ++j) {
      if (j != r) ar[j] = ar[j] / p;
    }
    for (int i = 1; i <= N; ++i) {
      if (i == r) continue;
      double* a = A.row(i);
      const double w = W[i];
      for (int j = 1; j <= N; ++j) {
        if (j != r) a[j] = a[j] - ar[j] * w;
      }
    }
    W[r] = -1.0;
    for (int i = 1; i <= N; ++i) A.row(i)[r] = -W[i] / p;
  }

  // Every position has been a pivot once, so P is a permutation of 1..N.
  for (int k = 1; k <= N; ++k) {
    int i = 1;
    while (P[i] != k) ++i;
    Scambia(P[i], P[k]);
    if (i == k) continue;
    double* ai = A.row(i);
    double* ak = A.row(k);
    for (int j = 1; j <= N; ++j) Scambia(ai[j], ak[j]);
  }
}

void ProdottoCostMat(double c, const EngineMatrix& A, EngineMatrix& B) {
  if (A.rows() != B.rows() || A.cols() != B.cols())
    errore(
        "ERRORE 2 in ProdottoCostMat - numero di righe e colonne di A e B non compatibili tra "
        "loro");
  if (A.isVector() && B.isVector()) {
    ProdottoCostMat1(c, A, B);
  } else if (B.isVector()) {
    ProdottoCostMat1(c, comeVettore(A), B);
  } else if (A.isVector()) {
    EngineMatrix T = EngineMatrix::vector(A.size());
    ProdottoCostMat1(c, A, T);
    DuplicaMat12(T, B);
  } else {
    ProdottoCostMat2(c, A, B);
  }
}

void ProdottoMat(const EngineMatrix& A, const EngineMatrix& B, EngineMatrix& C) {
  if (A.cols() != B.rows() || C.rows() != A.rows() || C.cols() != B.cols())
    errore(
        "ERRORE 2 in ProdottoMat - numero di righe e colonne di A, B e C non compatibili tra "
        "loro");
  // Matrices of the element library's size: straight into C when it is
  // neither operand, else built apart and copied at the end.
  if (!A.isVector() && !B.isVector() && !C.isVector() && &C != &A && &C != &B) {
    ProdottoMat22(A, B, C);
    return;
  }
  EngineMatrix T;
  if (A.isVector() && B.isVector()) T = ProdottoMat11(A, B);
  else if (A.isVector()) T = ProdottoMat12(A, B);
  else if (B.isVector()) T = ProdottoMat21(A, B);
  else {
    T = EngineMatrix::matrix(A.rows(), B.cols());
    ProdottoMat22(A, B, T);
  }
  DuplicaMat(T, C);
}

void SommaMat(const EngineMatrix& A, const EngineMatrix& B, EngineMatrix& C) {
  if (A.rows() != B.rows() || A.cols() != B.cols() || C.rows() != A.rows() ||
      C.cols() != A.cols())
    errore(
        "ERRORE 2 in SommaMat - numero di righe e colonne di A, B e C non compatibili tra loro");
  if (A.isVector() || B.isVector() || C.isVector()) {
    // n x 1 shapes go through a temporary vector (so C may be either operand);
    // two n x 1 matrices summed into a vector give it their column 1.
    DuplicaMat(SommaMat1(comeVettore(A), comeVettore(B)), C);
  } else {
    SommaMat2(A, B, C);
  }
}

void TrasponeMat(const EngineMatrix& A, EngineMatrix& B) {
  if (B.rows() != A.cols() || B.cols() != A.rows())
    errore(
        "ERRORE 2 in TrasponeMat - numero di righe e colonne di A e B non compatibili tra loro");
  if (!A.isVector() && !B.isVector() && &A != &B) {
    TrasponeMat2(A, B);
    return;
  }
  if (A.isVector()) {
    DuplicaMat(TrasponeMat1(A), B);
    return;
  }
  EngineMatrix T = EngineMatrix::matrix(A.cols(), A.rows());
  TrasponeMat2(A, T);
  DuplicaMat(T, B);
}

void WriteMat(const EngineMatrix& A, std::ostream& out) {
  ScritturaValori scrittura(out);
  if (A.isVector()) {
    const double* a = A.data();
    for (int i = 1; i <= A.size(); ++i) scrittura.valore(a[i]);
  } else {
    for (int i = 1; i <= A.rows(); ++i) {
      const double* a = A.row(i);
      for (int j = 1; j <= A.cols(); ++j) scrittura.valore(a[j]);
    }
  }
  scrittura.chiudi();
}

void InputMat(EngineMatrix& A, std::istream& in) { leggiElementi(A, in); }

void InputMat(EngineMatrix& A, base::LettoreTesto& in) { leggiElementi(A, in); }

}  // namespace numeric

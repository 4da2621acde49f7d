// The banded condensation and solve against LAPACK's banded Cholesky on the
// same SPD system (n = 5000, half bandwidth 60 with the diagonal, no T
// degrees of freedom), and the Jacobi eigen-solver on n = 60.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "engine/numeric/EngineMatrix.h"
#include "engine/numeric/Jacobi.h"
#include "engine/numeric/SolSist.h"
#include "support/SistemiBandati.h"

extern "C" {
// Fortran LAPACK; the trailing arguments are the hidden lengths of the strings.
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info,
             std::size_t uploLen);
void dpbtrs_(const char* uplo, const int* n, const int* kd, const int* nrhs, const double* ab,
             const int* ldab, double* b, const int* ldb, int* info, std::size_t uploLen);
}

namespace {

using numeric::EngineMatrix;

constexpr int kN = 5000;
constexpr int kSemiBanda = 60;
constexpr int kKD = kSemiBanda - 1;

const testsupport::SistemaBandato& sistema() {
  static const testsupport::SistemaBandato s = testsupport::GeneraSistemaBandato(0, kN, kSemiBanda, 2024);
  return s;
}

// LAPACK's lower band storage, column j = A(j..j+KD, j): by symmetry the same
// numbers as row j of KAA, so each column is a copy of one band row.
std::vector<double> bandaLapack() {
  const EngineMatrix& KAA = sistema().KAA;
  std::vector<double> ab(static_cast<std::size_t>(kN) * (kKD + 1), 0.0);
  for (int j = 1; j <= kN; ++j)
    for (int d = 1; d <= kSemiBanda && j + d - 1 <= kN; ++d)
      ab[static_cast<std::size_t>(j - 1) * (kKD + 1) + (d - 1)] = KAA(j, d);
  return ab;
}

void BM_TriangK2(benchmark::State& state) {
  const auto& s = sistema();
  EngineMatrix KTT = s.KTT, KTA = s.KTA, KAA = s.KAA;
  std::vector<double> diagonale;
  for (auto _ : state) {
    state.PauseTiming();
    KAA = s.KAA;
    KTA = s.KTA;
    state.ResumeTiming();
    numeric::TriangK2(KTT, KTA, KAA, kSemiBanda, 0, diagonale);
    benchmark::DoNotOptimize(KAA.data());
  }
}
BENCHMARK(BM_TriangK2)->Unit(benchmark::kMillisecond);

void BM_dpbtrf(benchmark::State& state) {
  const std::vector<double> salvata = bandaLapack();
  std::vector<double> ab = salvata;
  const int n = kN, kd = kKD, ldab = kKD + 1;
  for (auto _ : state) {
    state.PauseTiming();
    ab = salvata;
    state.ResumeTiming();
    int info = 0;
    dpbtrf_("L", &n, &kd, ab.data(), &ldab, &info, 1);
    if (info != 0) state.SkipWithError("dpbtrf failed");
    benchmark::DoNotOptimize(ab.data());
  }
}
BENCHMARK(BM_dpbtrf)->Unit(benchmark::kMillisecond);

void BM_RisolveK2(benchmark::State& state) {
  const auto& s = sistema();
  EngineMatrix KTT = s.KTT, KTA = s.KTA, KAA = s.KAA;
  std::vector<double> diagonale;
  numeric::TriangK2(KTT, KTA, KAA, kSemiBanda, 0, diagonale);
  EngineMatrix B = s.Carichi;
  for (auto _ : state) {
    state.PauseTiming();
    B = s.Carichi;
    state.ResumeTiming();
    numeric::RisolveK2(KTT, KTA, KAA, kSemiBanda, 0, B);
    benchmark::DoNotOptimize(B.data());
  }
}
BENCHMARK(BM_RisolveK2)->Unit(benchmark::kMicrosecond);

void BM_dpbtrs(benchmark::State& state) {
  std::vector<double> ab = bandaLapack();
  const int n = kN, kd = kKD, ldab = kKD + 1, nrhs = 1, ldb = kN;
  int info = 0;
  dpbtrf_("L", &n, &kd, ab.data(), &ldab, &info, 1);
  const EngineMatrix& carichi = sistema().Carichi;
  const std::vector<double> salvato(carichi.data() + 1, carichi.data() + 1 + kN);
  std::vector<double> b = salvato;
  for (auto _ : state) {
    state.PauseTiming();
    b = salvato;
    state.ResumeTiming();
    dpbtrs_("L", &n, &kd, &nrhs, ab.data(), &ldab, b.data(), &ldb, &info, 1);
    if (info != 0) state.SkipWithError("dpbtrs failed");
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_dpbtrs)->Unit(benchmark::kMicrosecond);

// A storey-like SPD stiffness of order 60 (dense couplings), with masses as a
// vector or as a full SPD matrix.
void BM_Jacobi(benchmark::State& state) {
  constexpr int n = 60;
  const auto s = testsupport::GeneraSistemaBandato(0, n, n, 60);
  const EngineMatrix K = testsupport::MatriceDensa(s);
  EngineMatrix M;
  if (state.range(0) == 0) {
    M = EngineMatrix::vector(n);
    for (int i = 1; i <= n; ++i) M(i) = 1.0 + 0.01 * i;
  } else {
    const auto m = testsupport::GeneraSistemaBandato(0, n, n, 61, 0.2);
    M = testsupport::MatriceDensa(m);
  }
  EngineMatrix modi = EngineMatrix::matrix(n, n);
  EngineMatrix omega2 = EngineMatrix::vector(n);
  for (auto _ : state) {
    double tolleranza = 0;
    int maxIterazioni = 0;
    numeric::Jacobi(K, M, n, tolleranza, maxIterazioni, nullptr, modi, omega2);
    benchmark::DoNotOptimize(omega2.data());
  }
}
BENCHMARK(BM_Jacobi)->ArgName("fullM")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

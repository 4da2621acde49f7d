#include "ZolmirDiProva.h"

#include <cmath>
#include <utility>

namespace zolmirtest {

EngineMatrix complementoDiSchur(const EngineMatrix& K, int nt) {
  const int n = K.rows();
  const int na = n - nt;
  // Solve A(A,A) X = A(A,T) by Gauss-Jordan with partial pivoting on [A(A,A) | A(A,T)].
  std::vector<std::vector<double>> m(static_cast<std::size_t>(na), std::vector<double>(static_cast<std::size_t>(na + nt)));
  for (int i = 0; i < na; ++i) {
    for (int j = 0; j < na; ++j) m[i][j] = K(nt + i + 1, nt + j + 1);
    for (int j = 0; j < nt; ++j) m[i][na + j] = K(nt + i + 1, j + 1);
  }
  for (int k = 0; k < na; ++k) {
    int p = k;
    for (int i = k + 1; i < na; ++i)
      if (std::fabs(m[i][k]) > std::fabs(m[p][k])) p = i;
    std::swap(m[k], m[p]);
    const double d = m[k][k];
    for (double& x : m[k]) x /= d;
    for (int i = 0; i < na; ++i) {
      if (i == k || m[i][k] == 0) continue;
      const double f = m[i][k];
      for (int j = 0; j < na + nt; ++j) m[i][j] -= f * m[k][j];
    }
  }
  EngineMatrix S = EngineMatrix::matrix(nt, nt);
  for (int i = 1; i <= nt; ++i) {
    for (int j = 1; j <= nt; ++j) {
      double s = K(i, j);
      for (int k = 0; k < na; ++k) s -= K(i, nt + k + 1) * m[k][na + j - 1];
      S(i, j) = s;
    }
  }
  return S;
}

}  // namespace zolmirtest

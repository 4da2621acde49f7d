// The stop a run's user asks for, checked inside the long eliminations and
// sweeps: each stops at once when asked, runs as before when not, and the
// request holds only while its scope lives.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

#include "engine/numeric/Annullamento.h"
#include "engine/numeric/Jacobi.h"
#include "engine/numeric/SolSist.h"
#include "support/MatriciProva.h"

namespace {

using numeric::EngineMatrix;
using testsupport::matrice;
using testsupport::vettore;

void triang() {
  EngineMatrix A = matrice({{4, 1, 0}, {1, 4, 1}, {0, 1, 4}});
  numeric::IntTable ipvt = numeric::IntTable::vector(2);
  numeric::Triang(A, ipvt);
}

// One T and two A degrees of freedom, the band holding both of A.
void triangK2(int modo) {
  EngineMatrix KTT = matrice({{4}});
  EngineMatrix KTA = matrice({{1, 1}});
  EngineMatrix KAA = matrice({{4, 1}, {4, 0}});
  std::vector<double> diagonale;
  numeric::TriangK2(KTT, KTA, KAA, 2, modo, diagonale);
}

void jacobi() {
  double tolleranza = 0;
  int maxIterazioni = 0;
  EngineMatrix omega2 = EngineMatrix::vector(3);
  EngineMatrix modi = EngineMatrix::matrix(3, 3);
  numeric::Jacobi(matrice({{2, 1, 0}, {1, 2, 1}, {0, 1, 2}}), vettore({1, 1, 1}), 3, tolleranza, maxIterazioni,
                  nullptr, modi, omega2);
}

TEST(Annullamento, TheLongLoopsStopWhenAskedAndOnlyThen) {
  const struct {
    const char* nome;
    std::function<void()> calcolo;
  } casi[] = {{"Triang", triang},
              {"TriangK2, condensazione", [] { triangK2(1); }},
              {"TriangK2, fattorizzazione", [] { triangK2(2); }},
              {"Jacobi", jacobi}};
  std::atomic<bool> annulla{false};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_NO_THROW(c.calcolo());  // no request at all
    const numeric::RichiestaAnnullamento richiesta(&annulla);
    annulla = false;
    EXPECT_NO_THROW(c.calcolo());
    annulla = true;
    EXPECT_THROW(c.calcolo(), numeric::CalcoloAnnullato);
  }
}

TEST(Annullamento, ARequestHoldsWhileItsScopeLives) {
  std::atomic<bool> fuori{true};
  std::atomic<bool> dentro{false};
  {
    const numeric::RichiestaAnnullamento esterna(&fuori);
    {
      const numeric::RichiestaAnnullamento interna(&dentro);
      EXPECT_NO_THROW(numeric::verificaAnnullamento());
      const numeric::RichiestaAnnullamento nessuna(nullptr);
      EXPECT_NO_THROW(numeric::verificaAnnullamento());
    }
    EXPECT_THROW(numeric::verificaAnnullamento(), numeric::CalcoloAnnullato);
  }
  EXPECT_NO_THROW(numeric::verificaAnnullamento());
}

}  // namespace

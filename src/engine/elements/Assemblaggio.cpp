/*
 * Scatters element stiffness terms and spring constants into the three partition blocks and builds
 * the right-hand side of one load case. AssemblaElemento and AssemblaMolle map node components to
 * global DOF numbers through TabellaGdl, where 0 means restrained. They pass every term to
 * AssemblaCoefficiente, which alone picks the block and the position. AssemblaCarichi starts from
 * a cleared vector and adds the nodal loads. For each loaded member it then rebuilds the geometry,
 * and for Winkler kinds the stiffness, and subtracts the member's global fixed-end forces from
 * SlIncAsta.
 */
#include "engine/elements/Assemblaggio.h"

#include <stdexcept>

#include "engine/elements/Asta.h"
#include "engine/elements/SlIncAsta.h"
#include "engine/numeric/Matrix.h"

namespace elements {

using numeric::EngineMatrix;
using numeric::IntTable;

void AssemblaElemento(int NumNodiElemento, const IntTable& NodiElemento, const IntTable& TabellaGdl,
                      const EngineMatrix& KElemento, int NumGdlT, int SemiBanda, EngineMatrix& KTT,
                      EngineMatrix& KTA, EngineMatrix& KAA) {
  // Element DOF a = 3(k - 1) + c is component c of element node k; for example, node 2, rotation
  // gives a = 6.
  const int n = 3 * NumNodiElemento;
  IntTable gdl = IntTable::vector(n);
  for (int k = 1; k <= NumNodiElemento; ++k)
    for (int c = 1; c <= 3; ++c) gdl(3 * (k - 1) + c) = TabellaGdl(NodiElemento(k), c);
  // Both (a, b) and (b, a) are visited, but AssemblaCoefficiente keeps only the one whose global
  // row is not above its column. Each symmetric pair therefore enters once.
  for (int a = 1; a <= n; ++a) {
    if (gdl(a) == 0) continue;
    for (int b = 1; b <= n; ++b) {
      if (gdl(b) == 0) continue;
      AssemblaCoefficiente(gdl(a), gdl(b), KElemento(a, b), NumGdlT, SemiBanda, KTT, KTA, KAA);
    }
  }
}

void AssemblaCoefficiente(int i, int j, double valore, int NumGdlT, int SemiBanda, EngineMatrix& KTT,
                          EngineMatrix& KTA, EngineMatrix& KAA) {
  // Terms below the diagonal are dropped, because every block holds only the upper part.
  if (i > j) return;
  // Both DOFs in T: upper triangle of KTT.
  if (j <= NumGdlT) {
    KTT(i, j) = KTT(i, j) + valore;
  } else if (i <= NumGdlT) {
    KTA(i, j - NumGdlT) = KTA(i, j - NumGdlT) + valore;
  } else if (j - i < SemiBanda) {
    KAA(i - NumGdlT, j - i + 1) = KAA(i - NumGdlT, j - i + 1) + valore;
  }
}

void AssemblaMolle(int NumNodi, const IntTable& TabellaGdl, const EngineMatrix& CostantiMolle,
                   int NumGdlT, int SemiBanda, EngineMatrix& KTT, EngineMatrix& KTA, EngineMatrix& KAA) {
  for (int nodo = 1; nodo <= NumNodi; ++nodo) {
    for (int c = 1; c <= 3; ++c) {
      // Restrained components (g 0) get no spring; a zero constant adds 0 to the diagonal.
      const int g = TabellaGdl(nodo, c);
      if (g != 0) AssemblaCoefficiente(g, g, CostantiMolle(nodo, c), NumGdlT, SemiBanda, KTT, KTA, KAA);
    }
  }
}

void AssemblaCarichi(int ConTrattiRigidi, int NumNodi, int NumAste, const EngineMatrix& CoordX,
                     const EngineMatrix& CoordY, const EngineMatrix& AreaSezione,
                     const EngineMatrix& InerziaSezione, const EngineMatrix& ModuloE,
                     const Tabella<std::string>& TipoAsta, const IntTable& EstremiAsta,
                     const IntTable& SezioneAsta, const EngineMatrix& KWinkler, const EngineMatrix& BWinkler,
                     const EngineMatrix& TrattiRigidi, const IntTable& TabellaGdl,
                     const EngineMatrix& CarichiAste, const EngineMatrix& CarichiNodali,
                     EngineMatrix& VettoreSoluzione) {
  // Cleared first, because everything after it adds or subtracts.
  numeric::AzzeraMat(VettoreSoluzione);

  for (int nodo = 1; nodo <= NumNodi; ++nodo) {
    for (int c = 1; c <= 3; ++c) {
      const int g = TabellaGdl(nodo, c);
      if (g != 0) VettoreSoluzione(g) = VettoreSoluzione(g) + CarichiNodali(nodo, c);
    }
  }

  // The working arrays are made once and cleared for each member, so nothing
  // of the previous member leaks into the next.
  EngineMatrix T = EngineMatrix::matrix(6, 6);
  EngineMatrix TT = EngineMatrix::matrix(6, 6);
  EngineMatrix K = EngineMatrix::matrix(6, 6);
  EngineMatrix f = EngineMatrix::matrix(6, 1);
  EngineMatrix F = EngineMatrix::matrix(6, 1);
  for (int asta = 1; asta <= NumAste; ++asta) {
    const double px = CarichiAste(asta, 1);
    const double py = CarichiAste(asta, 2);
    const std::string& tipo = TipoAsta(asta);
    // Unloaded members and the exact kind "Q8" contribute nothing.
    if ((px == 0.0 && py == 0.0) || tipo == "Q8") continue;

    const int na = EstremiAsta(asta, 1);
    const int nb = EstremiAsta(asta, 2);
    const int s = SezioneAsta(asta);
    for (EngineMatrix* a : {&T, &TT, &K, &f, &F}) a->fill(0.0);
    double L = 0.0;
    double seno = 0.0;
    double coseno = 0.0;
    Geometria(CoordX(na), CoordX(nb), CoordY(na), CoordY(nb), L, seno, coseno, T);

    // Scaled by 1000, the form RigidezzaAsta also expects for k; the same kw goes to SlIncAsta.
    const double kw = 1000.0 * KWinkler(asta);
    // Only the Winkler kinds build K and TT here; for other kinds both stay at the zeros from the
    // clearing when SlIncAsta receives them.
    if (!tipo.empty() && tipo.front() == 'W') {
      if (tipo == "W") {
        AstaWinkler(kw, BWinkler(asta), ModuloE(asta), AreaSezione(s), InerziaSezione(s), L, T, K);
      } else if (tipo == "WR") {
        AstaWinklerTrattiRigidi(kw, BWinkler(asta), ModuloE(asta), AreaSezione(s), InerziaSezione(s), L,
                                TrattiRigidi(asta, 1) / L, TrattiRigidi(asta, 2) / L, T, K);
      }
      numeric::TrasponeMat(T, TT);
    }

    // The rigid end lengths reach SlIncAsta only with ConTrattiRigidi nonzero; otherwise they are
    // 0.
    const double sl = ConTrattiRigidi != 0 ? TrattiRigidi(asta, 1) : 0.0;
    const double tl = ConTrattiRigidi != 0 ? TrattiRigidi(asta, 2) : 0.0;
    if (!SlIncAsta(px, py, tipo, BWinkler(asta), kw, sl, tl, L, seno, coseno, T, TT, K, f))
      throw std::logic_error("AssemblaCarichi: member kind without fixed-end forces: \"" + tipo + "\"");
    // F = T f turns the local end forces into global ones.
    numeric::ProdottoMat(T, f, F);

    // The equivalent nodal loads are the fixed-end forces with their sign changed.
    for (int k = 1; k <= 6; ++k) {
      // k 1..3 belong to end node na and k 4..6 to nb; restrained components (g 0) are skipped.
      const int g = k <= 3 ? TabellaGdl(na, k) : TabellaGdl(nb, k - 3);
      if (g != 0) VettoreSoluzione(g) = VettoreSoluzione(g) - F(k, 1);
    }
  }
}

}  // namespace elements

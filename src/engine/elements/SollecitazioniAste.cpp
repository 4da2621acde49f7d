/*
 * For each member other than "Q8", rebuilds its stiffness with RigidezzaAsta, gathers its six end
 * displacements from VettoreSoluzione through TabellaGdl and forms F = TT K D, adding SlIncAsta's
 * fixed-end forces when the member is loaded. G = T F is subtracted from SquilibrioNodi at both
 * end nodes, and the rows of F become N1..M2.
 */
#include "engine/elements/SollecitazioniAste.h"

#include <stdexcept>

#include "engine/elements/Asta.h"
#include "engine/elements/SlIncAsta.h"
#include "engine/numeric/Matrix.h"

namespace elements {

using numeric::EngineMatrix;
using numeric::IntTable;

void SollecitazioniAste(bool DefTag, int ConTrattiRigidi, int NumAste, const EngineMatrix& CoordX,
                        const EngineMatrix& CoordY, const EngineMatrix& AreaSezione,
                        const EngineMatrix& AChiSezione, const EngineMatrix& InerziaSezione,
                        const EngineMatrix& ModuloE, const EngineMatrix& ModuloG,
                        const Tabella<std::string>& TipoAsta, const IntTable& EstremiAsta,
                        const IntTable& SezioneAsta, const EngineMatrix& KWinkler, const EngineMatrix& BWinkler,
                        const EngineMatrix& TrattiRigidi, const IntTable& TabellaGdl,
                        const EngineMatrix& CarichiAste, EngineMatrix& SquilibrioNodi,
                        const EngineMatrix& VettoreSoluzione, EngineMatrix& N1, EngineMatrix& V1,
                        EngineMatrix& M1, EngineMatrix& N2, EngineMatrix& V2, EngineMatrix& M2) {
  // The working arrays are made once and cleared for each member, so nothing
  // of the previous member leaks into the next.
  EngineMatrix T = EngineMatrix::matrix(6, 6);
  EngineMatrix TT = EngineMatrix::matrix(6, 6);
  EngineMatrix K = EngineMatrix::matrix(6, 6);
  EngineMatrix D = EngineMatrix::matrix(6, 1);
  EngineMatrix KD = EngineMatrix::matrix(6, 1);
  EngineMatrix F = EngineMatrix::matrix(6, 1);
  EngineMatrix G = EngineMatrix::matrix(6, 1);
  EngineMatrix incastro = EngineMatrix::matrix(6, 1);
  for (int i = 1; i <= NumAste; ++i) {
    const std::string& tipo = TipoAsta(i);
    // Skipped members keep whatever their N1..M2 entries already held.
    if (tipo == "Q8") continue;

    const int s = SezioneAsta(i);
    // Without rigid zones sl and tl are 0 and TrattiRigidi is not read.
    const double sl = ConTrattiRigidi != 0 ? TrattiRigidi(i, 1) : 0.0;
    const double tl = ConTrattiRigidi != 0 ? TrattiRigidi(i, 2) : 0.0;
    const int na = EstremiAsta(i, 1);
    const int nb = EstremiAsta(i, 2);
    // The same scaled k goes to RigidezzaAsta and to SlIncAsta, so stiffness and fixed-end forces
    // match.
    const double k = 1000.0 * KWinkler(i);

    // incastro is left out of this list; it is cleared below only for loaded members.
    for (EngineMatrix* a : {&T, &TT, &K, &D, &KD, &F, &G}) a->fill(0.0);
    double L = 0.0;
    double seno = 0.0;
    double coseno = 0.0;
    if (!RigidezzaAsta(tipo, DefTag, CoordX(na), CoordX(nb), CoordY(na), CoordY(nb), AreaSezione(s),
                       AChiSezione(s), InerziaSezione(s), k, BWinkler(i), sl, tl, ModuloE(i), ModuloG(i), L,
                       seno, coseno, T, K))
      throw std::logic_error("SollecitazioniAste: member kind without stiffness: \"" + tipo + "\"");

    for (int j = 1; j <= 6; ++j) {
      // Rows 1..3 are u, v and rotation at na, rows 4..6 at nb; a 0 in TabellaGdl marks a fixed
      // component, giving zero displacement.
      const int g = j <= 3 ? TabellaGdl(na, j) : TabellaGdl(nb, j - 3);
      D(j, 1) = g != 0 ? VettoreSoluzione(g) : 0.0;
    }
    numeric::ProdottoMat(K, D, KD);
    // TT is built before the load step because SlIncAsta reads it for "W" and "WR".
    numeric::TrasponeMat(T, TT);
    numeric::ProdottoMat(TT, KD, F);

    // Clearing incastro first means a kind SlIncAsta does not fill adds zero, since its return
    // value is not checked.
    if (CarichiAste(i, 1) != 0.0 || CarichiAste(i, 2) != 0.0) {
      incastro.fill(0.0);
      SlIncAsta(CarichiAste(i, 1), CarichiAste(i, 2), tipo, BWinkler(i), k, sl, tl, L, seno, coseno, T, TT,
                K, incastro);
      numeric::SommaMat(incastro, F, F);
    }
    numeric::ProdottoMat(T, F, G);

    for (int j = 1; j <= 3; ++j) {
      SquilibrioNodi(na, j) = SquilibrioNodi(na, j) - G(j, 1);
      SquilibrioNodi(nb, j) = SquilibrioNodi(nb, j) - G(j + 3, 1);
    }

    // The end-2 rows take the opposite sign from the end-1 rows: a member in tension gives F(1)
    // negative and F(4) positive, so N1 and N2 both come out positive.
    N1(i) = -F(1, 1);
    V1(i) = F(2, 1);
    M1(i) = -F(3, 1);
    N2(i) = F(4, 1);
    V2(i) = -F(5, 1);
    M2(i) = F(6, 1);
  }
}

}  // namespace elements

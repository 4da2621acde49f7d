/*
 * Sizes and checks the tables of a rectangular-mesh frame. dimensionaTelaioRet first refuses bad
 * counts through verificaPilastriPiani and an estimate of the memory the run will need, then
 * builds the zero-filled mesh tables. dimensionaCarichiRet and dimensionaRisultatiRet size a
 * case's load and result tables from that mesh's n and p. DecodificaCodiceTelaio and SezioneNulla
 * turn read values into what the mesh uses. Every refusal stops the run through
 * interrompiEsecuzione.
 */
#include "engine/planeframe/TelaioRet.h"

#include <climits>
#include <new>
#include <stdexcept>

#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/MemoriaFisica.h"

namespace engine {

using numeric::EngineMatrix;
using numeric::IntTable;

namespace {

// A mesh whose tables cannot be held is refused before they are made. The
// mesh tables hold about a dozen entries per (column line, level) position,
// the load and result tables of a run some twenty more, the generated
// model's nodes a few hundred bytes each.
bool meshAmmissibile(int n, int p) {
  // Counted in double so that large n and p cannot overflow int: with n = 3, p = 2 there are 12
  // positions, 3*3+2 = 11 nodes and 4 + 2*5 = 14 members.
  const double posizioni = (n + 1.0) * (p + 1.0);
  const double nodi = (p + 1.0) * n + 2;
  const double membri = (n + 1.0) + p * (2.0 * n - 1);
  // Node and member counts too large for the model's int indexes are refused before the memory
  // estimate is asked for.
  if (nodi > INT_MAX / 4 || membri > INT_MAX / 4) return false;
  return entraInMemoriaFisica(posizioni * 40 * sizeof(double) + nodi * 256 + membri * 256);
}

}  // namespace

void verificaPilastriPiani(int n, int p) {
  if (n < 1 || p < 1) interrompiEsecuzione(kPilastriPianiNonAmmissibili);
}

TelaioRet dimensionaTelaioRet(int n, int p) {
  verificaPilastriPiani(n, p);
  // The count check comes first, so the estimate only ever sees n and p of at least 1.
  if (!meshAmmissibile(n, p)) interrompiEsecuzione(kPilastriPianiNonAmmissibili);
  try {
    TelaioRet t;
    t.NumPilastri = n;
    t.NumPiani = p;
    t.NumerazioneRitti = EngineMatrix::vector(n);
    t.AltezzePiani = EngineMatrix::vector(p);
    t.AltezzePilastri = EngineMatrix::matrix(n, p);
    t.Luci = EngineMatrix::vector(n);
    t.SezioniTravi = IntTable::matrix(n - 1, p);
    t.SezioniPilastri = IntTable::matrix(n, p);
    t.SezioniFondazione = IntTable::vector(n);
    t.BFondazione = EngineMatrix::vector(n);
    t.KFondazione = EngineMatrix::vector(n);
    t.TrattiRigidiTravi = TrattiRigidiRet(n - 1, p);
    t.TrattiRigidiPilastri = TrattiRigidiRet(n, p);
    t.TrattiRigidiFondazione = EngineMatrix::matrix(n, 2);
    return t;
  } catch (const std::bad_alloc&) {
    interrompiEsecuzione(kPilastriPianiNonAmmissibili);
  } catch (const std::length_error&) {
    interrompiEsecuzione(kPilastriPianiNonAmmissibili);
  }
}

CodiceTelaioRet DecodificaCodiceTelaio(int CodiceTelaio) {
  switch (CodiceTelaio) {
    case 0:
      return {0, 0};
    case 1:
      return {0, 1};
    case 10:
      return {1, 0};
    case 11:
      return {1, 1};
    case 21:
      return {2, 1};
    default:
      interrompiEsecuzione("Esecuzione interrotta: codice del telaio " + formaConSegno(CodiceTelaio) +
                           " non ammissibile");
  }
}

int SezioneNulla(int sezione, const EngineMatrix& AreaSezione, const EngineMatrix& InerziaSezione) {
  // Numbers outside 1..size of either table, 0 included, come back unchanged.
  if (sezione < 1 || sezione > AreaSezione.size() || sezione > InerziaSezione.size()) return sezione;
  // Exact comparison: area 0 with inertia 0.001 keeps the number; both 0 give 0.
  return AreaSezione(sezione) == 0 && InerziaSezione(sezione) == 0 ? 0 : sezione;
}

CarichiRet dimensionaCarichiRet(const TelaioRet& t, int NumTraversi) {
  const int n = t.NumPilastri;
  const int p = t.NumPiani;
  CarichiRet c;
  // Sized like the matching mesh tables: beams by span and storey, nodes by column line and
  // storey.
  c.CarichiTravi = EngineMatrix::matrix(n - 1, p);
  c.CarichiFondazione = EngineMatrix::vector(n);
  c.MomentiNodi = EngineMatrix::matrix(n, p);
  c.MomentiFondazione = EngineMatrix::vector(n + 1);
  c.ForzeVerticaliNodi = EngineMatrix::matrix(n, p);
  c.ForzeVerticaliFondazione = EngineMatrix::vector(n + 1);
  c.ForzeOrizzontali = EngineMatrix::vector(NumTraversi);
  return c;
}

RisultatiRet dimensionaRisultatiRet(const TelaioRet& t, int NumTraversi) {
  const int n = t.NumPilastri;
  const int p = t.NumPiani;
  RisultatiRet r;
  r.SpostamentiAssoluti = EngineMatrix::vector(NumTraversi);
  for (EngineMatrix* a : {&r.M1Travi, &r.M2Travi, &r.V1Travi, &r.V2Travi}) *a = EngineMatrix::matrix(n - 1, p);
  for (EngineMatrix* a : {&r.M1Pilastri, &r.M2Pilastri, &r.V1Pilastri, &r.NPilastri})
    *a = EngineMatrix::matrix(n, p);
  for (EngineMatrix* a : {&r.M1Fondazione, &r.M2Fondazione, &r.V1Fondazione, &r.V2Fondazione})
    *a = EngineMatrix::vector(n);
  return r;
}

}  // namespace engine

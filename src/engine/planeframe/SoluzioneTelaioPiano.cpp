/*
 * Solves one plane frame on the ModelloTelaio the drivers fill. PreparaTelaioPiano numbers the
 * DOFs and assembles member and spring stiffness into the KTT/KTA/KAA blocks, then condenses and
 * factors them with TriangK2, keeping an unfactored full copy of the condensed KTT.
 * RisolviCasoStatico then assembles one load case, solves it and recovers end forces.
 * AnalisiModaleTelaioPiano extracts modes from that copy, and RisolviModo turns one mode into
 * displacements and end forces through the spectral ordinate. All of them share TabellaGdl,
 * NumGdlT, SemiBanda, VettoreSoluzione and SquilibrioNodi of the model, so PreparaTelaioPiano must
 * run before any solve on the same model.
 */
#include "engine/planeframe/SoluzioneTelaioPiano.h"

#include "engine/elements/AnalisiModale.h"
#include "engine/elements/Assemblaggio.h"
#include "engine/elements/Asta.h"
#include "engine/elements/CasoModale.h"
#include "engine/elements/NumeraGdl.h"
#include "engine/elements/SollecitazioniAste.h"
#include "engine/elements/Spettri.h"
#include "engine/numeric/Matrix.h"
#include "engine/numeric/NumericError.h"
#include "engine/numeric/SolSist.h"
#include "engine/planeframe/IncogniteTelaio.h"

namespace engine {

using elements::ModelloTelaio;
using numeric::EngineMatrix;
using numeric::IntTable;

namespace {

// SollecitazioniAste writes no end forces for "Q8": they are 0, never the
// values of an earlier case.
void sollecitazioni(ModelloTelaio& m, bool DefTag, const EngineMatrix& CarichiAste) {
  // The six arrays are reused by every static case and every mode, so they are cleared here rather
  // than by the callers.
  for (EngineMatrix* f : {&m.N1, &m.V1, &m.M1, &m.N2, &m.V2, &m.M2}) numeric::AzzeraMat(*f);
  elements::SollecitazioniAste(DefTag, m.ConTrattiRigidi, m.NumAste, m.CoordX, m.CoordY, m.AreaSezione,
                               m.AChiSezione, m.InerziaSezione, m.ModuloE, m.ModuloG, m.TipoAsta, m.EstremiAsta,
                               m.SezioneAsta, m.KWinkler, m.BWinkler, m.TrattiRigidi, m.TabellaGdl, CarichiAste,
                               m.SquilibrioNodi, m.VettoreSoluzione, m.N1, m.V1, m.M1, m.N2, m.V2, m.M2);
}

}  // namespace

void AssemblaRigidezzaTelaio(const ModelloTelaio& m, bool DefTag, int nt, EngineMatrix& KTT, EngineMatrix& KTA,
                             EngineMatrix& KAA) {
  EngineMatrix T = EngineMatrix::matrix(6, 6);
  EngineMatrix K = EngineMatrix::matrix(6, 6);
  IntTable nodi = IntTable::vector(2);
  // When the model has no rigid ends, the lengths are passed as 0, so values left in TrattiRigidi
  // do not change the stiffness.
  const bool trattiRigidi = m.ConTrattiRigidi != 0;
  for (int a = 1; a <= m.NumAste; ++a) {
    const int n1 = m.EstremiAsta(a, 1);
    const int n2 = m.EstremiAsta(a, 2);
    const int s = m.SezioneAsta(a);
    double L = 0, seno = 0, coseno = 0;
    // Winkler K enters the member stiffness times 1000: for example, 2.5 in the model becomes 2500
    // here.
    if (!elements::RigidezzaAsta(m.TipoAsta(a), DefTag, m.CoordX(n1), m.CoordX(n2), m.CoordY(n1), m.CoordY(n2),
                                 m.AreaSezione(s), m.AChiSezione(s), m.InerziaSezione(s), 1000 * m.KWinkler(a),
                                 m.BWinkler(a), trattiRigidi ? m.TrattiRigidi(a, 1) : 0,
                                 trattiRigidi ? m.TrattiRigidi(a, 2) : 0, m.ModuloE(a), m.ModuloG(a), L, seno,
                                 coseno, T, K))
      continue;  // "Q8": no stiffness
    nodi(1) = n1;
    nodi(2) = n2;
    // Adds the member's 6x6 K through its two end nodes and TabellaGdl; nt and SemiBanda decide
    // which block and which band column each term falls in.
    elements::AssemblaElemento(2, nodi, m.TabellaGdl, K, nt, m.SemiBanda, KTT, KTA, KAA);
  }
  if (m.ConMolle == 1)
    elements::AssemblaMolle(m.NumNodi, m.TabellaGdl, m.CostantiMolle, nt, m.SemiBanda, KTT, KTA, KAA);
}

RigidezzaTelaio PreparaTelaioPiano(Notifiche& notifiche, ModelloTelaio& m, bool DefTag, const NomeIncognita& nome) {
  notifiche.NotificaGeometria(m.NumNodi, m.NumAste, m.CoordX, m.CoordY, m.TipoAsta, m.EstremiAsta);
  // The false and 0 arguments request numbering without feet; this fills TabellaGdl, NumGdlT,
  // NumGdl and SemiBanda, which every later step reads.
  elements::NumeraGdl(m.NumNodi, m.NumAste, m.NumTraversi, m.TipoAsta, m.EstremiAsta, m.CodiceVincolo,
                      m.ListaTraversi, m.TabellaGdl, m.NumGdlT, m.NumGdl, m.SemiBanda, m.TabellaPiedi, false, 0,
                      m.NumGdlCondensati);
  m.VettoreSoluzione = EngineMatrix::vector(m.NumGdl);

  RigidezzaTelaio r;
  const int nt = m.NumGdlT;
  // The DOFs that are not floor-link DOFs. KAA is stored banded, na rows by SemiBanda columns:
  // with NumGdl 30 and NumGdlT 3, KTT is 3x3, KTA is 3x27 and KAA is 27xSemiBanda.
  const int na = m.NumGdl - nt;
  r.KTT = EngineMatrix::matrix(nt, nt);
  r.KTA = EngineMatrix::matrix(nt, na);
  r.KAA = EngineMatrix::matrix(na, m.SemiBanda);

  AssemblaRigidezzaTelaio(m, DefTag, nt, r.KTT, r.KTA, r.KAA);

  try {
    // Mode 1 condenses KAA onto KTT and fills DiagonaleOriginale, which the mode-2 factorisation
    // below uses for its test.
    numeric::TriangK2(r.KTT, r.KTA, r.KAA, m.SemiBanda, 1, r.DiagonaleOriginale);
    if (nt > 0) {
      // The condensation leaves only the upper triangle of KTT meaningful.
      r.KCondensata = EngineMatrix::matrix(nt, nt);
      // Mirrors each upper-triangle term: KTT(1,2) goes to both (1,2) and (2,1). This copy must be
      // taken before mode 2 overwrites KTT.
      for (int i = 1; i <= nt; ++i)
        for (int j = i; j <= nt; ++j) r.KCondensata(i, j) = r.KCondensata(j, i) = r.KTT(i, j);
      numeric::TriangK2(r.KTT, r.KTA, r.KAA, m.SemiBanda, 2, r.DiagonaleOriginale);
    }
  } catch (const numeric::NumericError& e) {
    // An empty nome falls back to naming the unknown by the model's nodes.
    rilanciaNominando(e, nome ? nome(e.incognita()) : nomeIncognitaTelaioPiano(m, e.incognita()));
  }
  return r;
}

void RisolviCasoStatico(ModelloTelaio& m, bool DefTag, const RigidezzaTelaio& r) {
  elements::AssemblaCarichi(m.ConTrattiRigidi, m.NumNodi, m.NumAste, m.CoordX, m.CoordY, m.AreaSezione,
                            m.InerziaSezione, m.ModuloE, m.TipoAsta, m.EstremiAsta, m.SezioneAsta, m.KWinkler,
                            m.BWinkler, m.TrattiRigidi, m.TabellaGdl, m.CarichiAste, m.CarichiNodali,
                            m.VettoreSoluzione);
  // Mode 0 solves with the assembled loads in VettoreSoluzione and leaves the displacements there.
  numeric::RisolveK2(r.KTT, r.KTA, r.KAA, m.SemiBanda, 0, m.VettoreSoluzione);
  // SquilibrioNodi starts from the nodal loads, and the end-force recovery then takes the end
  // forces off it.
  numeric::DuplicaMat(m.CarichiNodali, m.SquilibrioNodi);
  sollecitazioni(m, DefTag, m.CarichiAste);
}

ModiTelaio AnalisiModaleTelaioPiano(const ModelloTelaio& m, const RigidezzaTelaio& r,
                                    const EngineMatrix& MasseTraversi, bool SistInt, int NumModi) {
  const int n = m.NumGdlT;
  ModiTelaio modi;
  modi.Omega2 = EngineMatrix::vector(n);
  modi.ModiPropri = EngineMatrix::matrix(n, n);
  modi.Periodi = EngineMatrix::vector(NumModi);
  modi.Partecipazione = EngineMatrix::vector(NumModi);
  modi.MassaPhi = EngineMatrix::matrix(n, NumModi);
  modi.MassaGeneralizzata = EngineMatrix::vector(NumModi);
  modi.OrdinateSpettrali = EngineMatrix::vector(NumModi);
  modi.ForzeModali = EngineMatrix::vector(n);
  elements::AnalisiModalePiana(r.KCondensata, elements::masseCalcolo(m, MasseTraversi, SistInt), n, NumModi,
                               modi.Omega2, modi.ModiPropri, modi.Periodi, modi.Partecipazione, modi.MassaPhi,
                               modi.MassaGeneralizzata);
  return modi;
}

double OrdinataSpettrale(double T, const EngineMatrix& ParametriSpettro, const EngineMatrix& PeriodiTR,
                         const EngineMatrix& OrdinateTR) {
  // A kind-1 spectrum is read from the tabulated period/ordinate pairs, with parameter 2 truncated
  // to an int.
  if (ParametriSpettro(1) == 1)
    return elements::OrdinataSpettroTR(T, static_cast<int>(ParametriSpettro(2)), PeriodiTR, OrdinateTR);
  return elements::OrdinataSpettro(T, ParametriSpettro);
}

void RisolviModo(ModelloTelaio& m, bool DefTag, const RigidezzaTelaio& r, ModiTelaio& modi,
                 const EngineMatrix& ParametriSpettro, const EngineMatrix& PeriodiTR, const EngineMatrix& OrdinateTR,
                 int i) {
  const double Sa = OrdinataSpettrale(modi.Periodi(i), ParametriSpettro, PeriodiTR, OrdinateTR);
  modi.OrdinateSpettrali(i) = Sa;
  // For example, Sa 0.2 and Partecipazione 1.5 give c = 9.81 × 0.2 × 1.5 = 2.943; each floor-link
  // displacement is then ModiPropri × c / Omega2.
  const double c = 9.81 * Sa * modi.Partecipazione(i);
  const double fattoreSpostamento = c / modi.Omega2(i);

  numeric::AzzeraMat(m.VettoreSoluzione);
  numeric::AzzeraMat(m.SquilibrioNodi);
  // Maps each floor-link DOF j to the first node of its link, where that link's modal force is
  // applied.
  const IntTable primi = elements::primiNodiTraversi(m.NumTraversi, m.ListaTraversi);
  for (int j = 1; j <= m.NumGdlT; ++j) {
    modi.ForzeModali(j) = c * modi.MassaPhi(j, i);
    m.VettoreSoluzione(j) = modi.ModiPropri(j, i) * fattoreSpostamento;
    // Column 1 is the horizontal component of the node.
    m.SquilibrioNodi(primi(j), 1) = modi.ForzeModali(j);
  }
  // With the floor-link displacements already set, mode 2 fills the remaining DOFs of
  // VettoreSoluzione.
  numeric::RisolveK2(r.KCondensata, r.KTA, r.KAA, m.SemiBanda, 2, m.VettoreSoluzione);
  // A zero member-load matrix (NumAste x 2), so only the modal displacements produce end forces.
  sollecitazioni(m, DefTag, EngineMatrix::matrix(m.NumAste, 2));
}

}  // namespace engine

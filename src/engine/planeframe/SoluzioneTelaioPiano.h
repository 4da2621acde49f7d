#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Esecuzione.h"

namespace engine {

// The solution steps of one plane frame, shared by the two plane-frame
// programs: the stiffness is numbered, assembled, condensed onto the
// floor-link DOFs and factored once; then each static case costs one solve
// and each mode one recovery of the DOFs that are not floor-link DOFs. The
// numerical library's failures (a zero-length member, a mechanism) propagate
// as numeric::NumericError and end the run, a zero pivot's text followed by
// the node it stops at (rilanciaNominando).

// The condensed and factored stiffness of a frame.
struct RigidezzaTelaio {
  numeric::EngineMatrix KTT;  // condensed onto the floor-link DOFs, then factored
  numeric::EngineMatrix KTA;
  numeric::EngineMatrix KAA;
  std::vector<double> DiagonaleOriginale;  // from the condensation, for the factorisation's test
  // The condensed KTT before its factorisation, full symmetric (NumGdlT x
  // NumGdlT): the stiffness of the modal analysis. Made only when NumGdlT > 0.
  numeric::EngineMatrix KCondensata;
};

// Adds, into blocks sized for the partition NumGdlT (the floor-link DOFs of a
// plane frame, the condensed set of a space frame's frame), every member's
// RigidezzaAsta (Winkler K x 1000; rigid ends only when ConTrattiRigidi, as
// the end-force recovery reads them; the member's own moduli) by
// AssemblaElemento, "Q8" adding nothing, and AssemblaMolle when ConMolle is 1.
void AssemblaRigidezzaTelaio(const elements::ModelloTelaio& modello, bool DefTag, int NumGdlT,
                             numeric::EngineMatrix& KTT, numeric::EngineMatrix& KTA, numeric::EngineMatrix& KAA);

// The name of a zero pivot's unknown (a degree of freedom of TabellaGdl) in
// the words of the program's input.
using NomeIncognita = std::function<std::string(int gdl)>;

// NotificaGeometria; NumeraGdl without feet (TabellaGdl, NumGdlT, NumGdl,
// SemiBanda of `modello`; VettoreSoluzione sized 1..NumGdl); the blocks
// zeroed; AssemblaRigidezzaTelaio; TriangK2 Modo 1; KCondensata; TriangK2
// Modo 2. A zero pivot's error names its unknown by `nome`, by default by
// the model's nodes (nomeIncognitaTelaioPiano).
RigidezzaTelaio PreparaTelaioPiano(Notifiche& notifiche, elements::ModelloTelaio& modello, bool DefTag,
                                   const NomeIncognita& nome = {});

// One static case from CarichiNodali and CarichiAste of `modello`:
// AssemblaCarichi, RisolveK2 Modo 0, SollecitazioniAste. Leaves the
// displacements in VettoreSoluzione, the end forces in M1 ... N2 (0 for "Q8")
// and the nodal loads minus the end forces in SquilibrioNodi.
void RisolviCasoStatico(elements::ModelloTelaio& modello, bool DefTag, const RigidezzaTelaio& rigidezza);

// The modes of a modal case and what the drivers compute for each mode.
struct ModiTelaio {
  numeric::EngineMatrix Omega2;              // 1..NumGdlT
  numeric::EngineMatrix ModiPropri;          // NumGdlT x NumGdlT
  numeric::EngineMatrix Periodi;             // 1..NumModi
  numeric::EngineMatrix Partecipazione;      // 1..NumModi
  numeric::EngineMatrix MassaPhi;            // NumGdlT x NumModi
  numeric::EngineMatrix MassaGeneralizzata;  // 1..NumModi
  numeric::EngineMatrix OrdinateSpettrali;   // 1..NumModi, filled by RisolviModo
  numeric::EngineMatrix ForzeModali;         // 1..NumGdlT, of the last mode solved
};

// AnalisiModalePiana of order NumGdlT on KCondensata with the masses of the
// floor links placed by DOF (a tenth of them in technical units). The mode
// checks (elements::verificaModalePiana) must have passed: link t owns DOF t.
ModiTelaio AnalisiModaleTelaioPiano(const elements::ModelloTelaio& modello, const RigidezzaTelaio& rigidezza,
                                    const numeric::EngineMatrix& MasseTraversi, bool SistInt, int NumModi);

// Spectral ordinate (fraction of g) of period T: OrdinataSpettroTR with the
// pairs for a kind-1 spectrum, OrdinataSpettro otherwise.
double OrdinataSpettrale(double T, const numeric::EngineMatrix& ParametriSpettro,
                         const numeric::EngineMatrix& PeriodiTR, const numeric::EngineMatrix& OrdinateTR);

// Mode i of the modal case: its ordinate Sa into OrdinateSpettrali(i);
// c = 9.81 Sa Partecipazione(i); floor-link displacements ModiPropri(j, i)
// c / Omega2(i) and modal forces ForzeModali(j) = c MassaPhi(j, i); the other
// displacements by RisolveK2 Modo 2 on KCondensata; SollecitazioniAste without
// member loads. SquilibrioNodi, the modal unbalance array, starts cleared for
// every mode, takes each modal force on the horizontal component of the first
// node of its link and then loses the end forces, so nothing of an earlier
// case or mode stays in it.
void RisolviModo(elements::ModelloTelaio& modello, bool DefTag, const RigidezzaTelaio& rigidezza, ModiTelaio& modi,
                 const numeric::EngineMatrix& ParametriSpettro, const numeric::EngineMatrix& PeriodiTR,
                 const numeric::EngineMatrix& OrdinateTR, int i);

}  // namespace engine

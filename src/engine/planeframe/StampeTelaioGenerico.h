#pragma once

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Report.h"

namespace engine {

// The report sections of a generic plane frame (the DASKEL program, and the
// frames of kind "G" of the space frame). The printers keep no state: the
// frame comes through `modello`, whose tables the readers filled and the
// solution steps completed. Headings and masks have an international-units
// form (kN, m) and a technical-units form (t, m), chosen by SistInt.

// "COORDINATE E VINCOLI DEI NODI": coordinates, restraint code and, when some
// node has a spring (ConMolle), the three spring constants of every node.
void StampaNodi(Report& report, const elements::ModelloTelaio& modello);

// "DATI RELATIVI ALLE TRAVI": kind, end nodes (eight for "Q8"), section; the
// A/Chi column with DefTag, the B, K columns when some member is on Winkler
// soil, the rigid-end columns when some member has rigid ends.
void StampaAste(Report& report, const elements::ModelloTelaio& modello, bool SistInt, bool DefTag);

// The loads of a static case ("CARICHI NODALI", "CARICHI SULLE ASTE"), one
// row per loaded node or member in table order, then a blank line.
void StampaCarichi(Report& report, const elements::ModelloTelaio& modello, bool SistInt);

// "MASSE DI PIANO   ": the masses of the floor links 1..NumTraversi as read (t).
void StampaMasse(Report& report, int NumTraversi, const numeric::EngineMatrix& MasseTraversi);

// The results of one solution held in `modello` (TabellaGdl, VettoreSoluzione,
// M1 ... N2): node displacements, member end forces and the actions on the
// elastic restraints; then, unless SelettoreStampa is below 0 (the modal
// envelope), the actions on the external restraints, the node unbalance above
// 0.01 on DOFs that are not floor-link DOFs, and the actions on the floor
// links (row g: the nodes of link g in ascending order, four to a line).
// SquilibrioNodi (nodes x 3, the nodal loads minus the member end forces) is
// changed: the spring actions are subtracted and the printed reactions zeroed,
// so a caller that needs it afterwards passes a copy.
void StampaRisultati(Report& report, bool SistInt, int SelettoreStampa, const elements::ModelloTelaio& modello,
                     numeric::EngineMatrix& SquilibrioNodi);

// The seven SRSS accumulators of the modal envelope of a generic frame, held
// by the run that combines the modes.
struct AccumulatoriSRSS {
  numeric::EngineMatrix Spostamenti;  // 1..NumGdl
  numeric::EngineMatrix M1, M2, V1, V2, N1, N2;  // 1..NumAste
};

// FaseSRSS 0: the accumulators restart at 0 for NumGdl and NumAste, then
// take the squares of the arguments, as phase 1 does for every further mode;
// phase 2: the square roots are written back into the arguments, which the
// envelope then prints (StampaRisultati with SelettoreStampa -1).
void CombinaSRSS(AccumulatoriSRSS& accumulatori, int FaseSRSS, int NumAste, int NumGdl,
                 numeric::EngineMatrix& VettoreSoluzione, numeric::EngineMatrix& M1, numeric::EngineMatrix& M2,
                 numeric::EngineMatrix& V1, numeric::EngineMatrix& V2, numeric::EngineMatrix& N1,
                 numeric::EngineMatrix& N2);

}  // namespace engine

#pragma once

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/planeframe/TelaioRet.h"
#include "engine/shell/Report.h"

namespace engine {

// The report tables of a rectangular-mesh frame: its data (heights, spans
// and sections, section types, masses, loads) and its results (vertical
// displacements and rotations, member actions, unbalance), with the SRSS
// combination of the modes of a modal case. Every printer only reads its
// arguments; labels show the drawing numbers of the column lines, never
// their positions. Column positions j: 0 the left end of the foundation
// beam, 1..n the column lines, n+1 its right end; span positions l: 0 the
// left cantilever, 1..n-1 the spans, n the right cantilever; level 0 the
// foundation level. `sezioni` is the model holding the section table
// (FormaSezione, BSezione, HSezione, AreaSezione, AChiSezione, InerziaSezione).

// Storey label, 5 characters: "fond." for level 0, else " ##  ".
void StampaPiano(Report& report, int livello);
// Span label, 8 characters: "  sb.sin", the two drawing numbers ("### -" and
// "###"), "  sb.des"; nothing outside 0..n.
void StampaCampata(Report& report, int campata, int NumPilastri, const numeric::EngineMatrix& NumerazioneRitti);
// Column label, 8 characters: "estr.sin", the drawing number (" ####   "),
// "estr.des"; nothing outside 0..n+1.
void StampaNodoTrave(Report& report, int posizione, int NumPilastri, const numeric::EngineMatrix& NumerazioneRitti);
// Section entry, 25 characters (number, b, h, inertia; "----" for what a
// section 0 or a "G" type lacks), then with a rigid-ends mode other than 0
// the two rigid lengths, 10 characters each. The number is printed as it is,
// a null type's included.
void StampaSezioneRet(Report& report, int sezione, const elements::ModelloTelaio& sezioni, int ConTrattiRigidi,
                      double tratto1, double tratto2);

// "ALTEZZA DEI PIANI": the storey heights from the top, then, when some storey
// is variable, its column heights (four column lines a line) and the foot
// elevations when the lowest storey's height is negative.
void StampaAltezze(Report& report, const TelaioRet& telaio);

// "LUCI E SEZIONI DELLE TRAVI", "SEZIONI DEI PILASTRI" and, with a foundation
// beam, "CARATTERISTICHE DELLA TRAVE DI FONDAZIONE". Storeys from the top,
// two a line without rigid ends, one a line with them.
void StampaLuciSezioni(Report& report, bool SistInt, const TelaioRet& telaio, const elements::ModelloTelaio& sezioni);

// "TABELLA DEI TIPI DI SEZIONE", with the A/Chi column when DefTag; finer
// masks when no inertia exceeds 0.0005 m4.
void StampaTipiSezione(Report& report, bool DefTag, const elements::ModelloTelaio& sezioni);

// "MASSE DI PIANO   ": the masses of a modal case as read, last link first.
void StampaMasseRet(Report& report, int NumTraversi, const numeric::EngineMatrix& MasseTraversi);

// The loads of a static case, one table per group whose flag is exactly 1:
// "CARICHI VERTICALI", "MOMENTI NEI NODI ", "FORZE VERTICALI NEI NODI ",
// "FORZE ORIZZONTALI". `modello` is the generated model (restraint codes,
// section table, NumTraversi).
void StampaCarichiRet(Report& report, bool SistInt, const TelaioRet& telaio, const elements::ModelloTelaio& modello,
                      const CarichiRet& carichi);

// The results: with SelettoreStampa >= 0 (a static case or a mode) the
// vertical displacements and rotations of the nodes, the beam, column and
// foundation-beam actions, and the node and floor-link unbalance tables when
// some residual exceeds 0.01; with a negative selector (the modal envelope)
// the member tables only. `modello` is the solved generated model
// (TabellaGdl, NumGdlT, CodiceVincolo, VettoreSoluzione, SquilibrioNodi,
// section table).
void StampaRisultatiRet(Report& report, bool SistInt, int SelettoreStampa, const TelaioRet& telaio,
                        const elements::ModelloTelaio& modello, const RisultatiRet& risultati);

// SRSS combination of the modes of a modal case, kept by the caller in
// `accumulatori`: phase 0 (first mode) starts them afresh from the squares
// of the results, phase 1 (each further mode) adds the squares, phase 2
// writes the square roots back into the results. The foundation tables take
// part only with a foundation beam.
void CombinaSRSSRet(int FaseSRSS, const TelaioRet& telaio, int NumTraversi, RisultatiRet& risultati,
                    RisultatiRet& accumulatori);

}  // namespace engine

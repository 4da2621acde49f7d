#pragma once

#include <string>

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/planeframe/TelaioRet.h"
#include "engine/shell/RecordComuni.h"

namespace engine {

// The rectangular mesh and the generic plane-frame model that the solution
// works on: the generation of the model, the loads of a static case and the
// results mapped back by mesh position. No state between calls.
//
// Generated model: nodes NodoRet (1..n+2 the foot level: the left cantilever
// end, the feet of the column lines, the right cantilever end; s n + j + 2
// the node of column line j at floor level s), NumNodi = (p + 1) n + 2.
// Members, numbered in this order: the present foundation segments k = 0..n
// ("W", or "WR" in rigid-ends mode 2), the present beams level by level from
// the bottom, span 1 first, the present columns storey by storey from the
// bottom, column line 1 first ("T", or "TR" in modes 1 and 2); present means
// a section not 0 after SezioneNulla. End 1 is the left end or the foot.

// Generates the model of `telaio` into `modello`, whose section table is
// read: node coordinates and restraint codes ("010" at every beam and column
// end with DefEst off, "000" with it on; "100" at the foundation segments'
// ends; "111" where no member arrives, and at the whole foot level without a
// foundation beam), members with the run's internal moduli, and one floor
// link per run of adjacent beams of a level (a beam counts when its section
// is not 0 as read, so a null type joins the run though it makes no member),
// links numbered from the lowest level up and, within a level, from the right;
// each lists its nodes from right to left leaving out "111" nodes. The node,
// member and link tables are made afresh; PianiTraversi (1..NumTraversi)
// receives the storey of each link. Prints nothing.
void GeneraTelaioRet(const TelaioRet& telaio, bool DefEst, const ModuliElastici& moduli,
                     elements::ModelloTelaio& modello, numeric::IntTable& PianiTraversi);

// A zero pivot's unknown `gdl` of the generated model in the mesh's words:
// "pilastro 12, piano 1 (rotazione)" (the node on top of the column of line
// numbered 12 in the drawing, storey 1), "pilastro 12, al piede (...)",
// "trave di fondazione, estremo sinistro (...)"; a floor link's motion that
// no node moves with (its nodes all fixed), "piano 2".
std::string nomeIncognitaRet(const TelaioRet& telaio, const elements::ModelloTelaio& modello,
                             const numeric::IntTable& PianiTraversi, int gdl);

// The checks of the generated members, in member order (elements::VerificaAsta:
// Winkler constants, rigid ends against the length, shear area with DefTag);
// the first failure stops the run with its message.
void VerificaAsteRet(const elements::ModelloTelaio& modello, bool DefTag);

// True when every storey 1..NumPiani holds exactly one floor link (link t is
// then storey t): the condition of the relative-displacement column and of
// the storey-stiffness table.
bool UnTraversoPerPiano(const numeric::IntTable& PianiTraversi, int NumTraversi, int NumPiani);

// The loads of a static case into CarichiNodali and CarichiAste of the
// generated model, both cleared first; each group whose flag is exactly 1:
// py of the present foundation segments and beams on their members; moments
// and vertical forces on their nodes ("111" nodes skipped); the horizontal
// force of link t on the first node listed for it.
void TrasformaCarichiRet(const TelaioRet& telaio, const CarichiRet& carichi, elements::ModelloTelaio& modello);

// The solution of a static case or of one mode (VettoreSoluzione,
// SquilibrioNodi and the end forces of `modello`) into the result tables:
// the link displacements (0 when the first node of a link is fixed
// horizontally) and M1, M2, V1, V2 of the present members, with the column
// axial force N1 (DefEst on) or, with DefEst off, the vertical reaction at
// the column's head summed from the top storey down (an absent segment adds
// 0). Entries of absent members keep their values.
void RisultatiTelaioRet(const TelaioRet& telaio, bool DefEst, const elements::ModelloTelaio& modello,
                        RisultatiRet& risultati);

}  // namespace engine

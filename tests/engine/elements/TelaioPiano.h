#pragma once

// Test fixture: builds small plane frames into a ModelloTelaio and solves them
// in the order the plane-frame drivers follow, plus a dense reference solve.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/EngineMatrix.h"

namespace telaiotest {

using elements::ModelloTelaio;
using numeric::EngineMatrix;

// Concrete-like values in kN and m.
inline constexpr double E = 3.0e7;
inline constexpr double G = 1.25e7;

// The builders grow the model's tables by one record each, as the readers do;
// each returns the number of the new record.
int aggiungiNodo(ModelloTelaio& m, double x, double y, const std::string& codice);
int aggiungiSezione(ModelloTelaio& m, double A, double AChi, double I);
int aggiungiAsta(ModelloTelaio& m, const std::string& tipo, int n1, int n2, int sezione);
void aggiungiTraverso(ModelloTelaio& m, std::initializer_list<int> nodi);

// The blocks of one frame and what the driver keeps between the phases.
struct BlocchiTelaio {
  EngineMatrix KTT, KTA, KAA;
  std::vector<double> DiagonaleOriginale;
  EngineMatrix KTTCondensata;  // copy of KTT after the condensation phase
};

// NumeraGdl (no feet), blocks sized and zeroed, RigidezzaAsta and
// AssemblaElemento for every member not "Q8", AssemblaMolle when ConMolle.
BlocchiTelaio assemblaTelaio(ModelloTelaio& m, bool DefTag);
// assemblaTelaio, then TriangK2 Modo 1 (KTT copied), TriangK2 Modo 2.
BlocchiTelaio preparaTelaio(ModelloTelaio& m, bool DefTag);
// One static case on a prepared frame: AssemblaCarichi, RisolveK2 Modo 0,
// SollecitazioniAste with a copy of the case's nodal loads as SquilibrioNodi.
void risolviCaso(ModelloTelaio& m, bool DefTag, const BlocchiTelaio& blocchi);

// The whole stiffness (NumGdl x NumGdl) assembled densely by TabellaGdl.
EngineMatrix rigidezzaDensa(const ModelloTelaio& m, bool DefTag);
// The displacements of the case from the dense stiffness by Triang/Risolve.
EngineMatrix soluzioneDensa(ModelloTelaio& m, bool DefTag);

// Displacement of a node component (0 for a fixed one).
double spostamento(const ModelloTelaio& m, int nodo, int componente);

// After risolviCaso: the unbalance at free components not on a floor link is
// ~0, the actions of each floor link's nodes sum to ~0, and the actions on the
// supports (restraints and springs) balance the applied loads (forces and the
// moment about the origin). The bound is relative to the applied loads.
void verificaEquilibrio(const ModelloTelaio& m);

}  // namespace telaiotest

#pragma once

namespace numeric {

// The instruction sets the numerical kernels (the eigen-solver's rotations,
// the condensation's eliminations) are compiled for; SSE2 is in every x86-64
// processor. A kernel runs on the widest the processor has unless its caller
// names one. Every set gives the same values, bit for bit: each element gets
// the same IEEE operations in the same order, only more of them at once, and
// nothing is ever contracted into a fused multiply-add.
enum class Istruzioni { Base, Avx2, Avx512 };

// Whether the processor (and the system) has the set.
bool Disponibili(Istruzioni istruzioni);
// The widest set the processor has.
Istruzioni IstruzioniMigliori();

}  // namespace numeric

#pragma once

#include <istream>
#include <ostream>

#include "base/LettoreTesto.h"
#include "engine/numeric/EngineMatrix.h"

namespace numeric {

// The engine's matrix library. Outputs are sized by the caller (nothing is
// resized); an output may be the same object as an input. Shape errors throw
// NumericError (kind Misuse) with the routine's exact message.

void AzzeraMat(EngineMatrix& A);
void DuplicaMat(const EngineMatrix& A, EngineMatrix& B);
void InserMat(const EngineMatrix& A, EngineMatrix& B, int rigaIniziale, int colonnaIniziale);
void InversaMat(EngineMatrix& A);
void ProdottoCostMat(double c, const EngineMatrix& A, EngineMatrix& B);
void ProdottoMat(const EngineMatrix& A, const EngineMatrix& B, EngineMatrix& C);
void SommaMat(const EngineMatrix& A, const EngineMatrix& B, EngineMatrix& C);
void TrasponeMat(const EngineMatrix& A, EngineMatrix& B);

// One element per line (shortest round-trip text, '.' decimal point, LF), a
// vector's elements 1..n, a matrix row by row. InputMat reads the fields back
// (a field ends at a comma or a line end of any kind): from a stream, taking
// nothing after the last field's end, or through a file's reader.
void WriteMat(const EngineMatrix& A, std::ostream& out);
void InputMat(EngineMatrix& A, std::istream& in);
void InputMat(EngineMatrix& A, base::LettoreTesto& in);

}  // namespace numeric

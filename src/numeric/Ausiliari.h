#pragma once

#include <string>
#include <vector>

#include "base/FileMotore.h"
#include "numeric/EngineMatrix.h"

namespace numeric {

// Shape of an engine matrix: lower bounds are always 0 here; a vector reports
// two dimensions' worth of bounds with upper bound 2 = 1.
void DimensioniMat(const EngineMatrix& A, int& numDimensioni, int& limInf1, int& limInf2,
                   int& limSup1, int& limSup2);

template <class T>
void Scambia(T& x, T& y) {
  T copia = x;
  x = y;
  y = copia;
}

// The message log of one run: the echo of every record read, written into the
// report only when the run stops on bad input.
using ListaMessaggi = std::vector<std::string>;

void AggiungiRiga(ListaMessaggi& lista, std::string riga);

// Writes every log line (LF-ended) to file `numFile`, then closes files 1 to 5;
// a number that is not open is skipped. Per-mode files stay open.
void ScriviRigheEChiudi(FileMotore& file, int numFile, const ListaMessaggi& lista);

// True exactly when the path names a regular file (symlinks followed); no
// wildcard expansion; "" and folders give false.
bool EsisteFile(const std::string& percorso);

// The system temporary folder (TMPDIR counts), without a closing separator.
std::string CartellaWindows();

// The folder of the running executable, without a closing separator except "/".
std::string PercorsoApp();

// Largest element of V scanned from element 0 with a strict greater-than, so
// the first of equal largest elements wins.
double MassimoVettore(const EngineMatrix& V);

}  // namespace numeric

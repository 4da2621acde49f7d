#pragma once

#include <array>
#include <cstddef>

#include "engine/numeric/EngineMatrix.h"

namespace engine {

// A plane frame described as a rectangular mesh (the PLOVET program, and the
// frames of kind "R" of the space frame): column lines j = 1..n from left to
// right, storeys s = 1..p from the bottom (floor level s is the top of storey
// s, level 0 the feet), span j between column lines j and j+1. With a
// foundation beam the foundation line has segments k = 0..n (0 and n the
// cantilevers) and nodes k = 0..n+1 (the cantilever ends and the feet).
// Every table is used from the indexes given, index 0 included where said,
// and is sized for the whole mesh whatever the frame code, zero-filled.

// A rigid-end table of beams or columns: the length (m) at end e = 1 (left
// end of a beam, foot of a column) or e = 2 (right end, head) of the member
// at (j, s).
class TrattiRigidiRet {
 public:
  TrattiRigidiRet() = default;
  TrattiRigidiRet(int righe, int colonne)
      : estremi_{numeric::EngineMatrix::matrix(righe, colonne), numeric::EngineMatrix::matrix(righe, colonne)} {}

  double& operator()(int j, int s, int e) { return estremi_.at(static_cast<std::size_t>(e - 1))(j, s); }
  double operator()(int j, int s, int e) const { return estremi_.at(static_cast<std::size_t>(e - 1))(j, s); }

 private:
  std::array<numeric::EngineMatrix, 2> estremi_;
};

// The mesh description filled by the records of a frame.
struct TelaioRet {
  int NumPilastri = 0;      // n
  int NumPiani = 0;         // p
  int TraveFondazione = 0;  // 1 with a foundation beam
  int ConTrattiRigidi = 0;  // rigid-ends mode: 0 none, 1 beams and columns, 2 also the foundation segments

  numeric::EngineMatrix NumerazioneRitti;  // 1..n: drawing number of each column line, its label everywhere
  int AltezzaVariabile = 0;                // 1 when some storey height is <= 0
  numeric::EngineMatrix AltezzePiani;      // 1..p: storey height as read
  numeric::EngineMatrix AltezzePilastri;   // (1..n, 0..p): column heights; level 0 the foot elevations
  numeric::EngineMatrix Luci;              // 0..n: spans 1..n-1, cantilevers 0 and n
  // Section numbers, rounded half to even when read; 0 = no member.
  numeric::IntTable SezioniTravi;       // (1..n-1, 1..p)
  numeric::IntTable SezioniPilastri;    // (1..n, 1..p)
  numeric::IntTable SezioniFondazione;  // 0..n
  numeric::EngineMatrix BFondazione;    // 0..n: width B (m)
  numeric::EngineMatrix KFondazione;    // 0..n: subgrade modulus as read (N/cm3, kg/cm3)
  TrattiRigidiRet TrattiRigidiTravi;
  TrattiRigidiRet TrattiRigidiPilastri;
  numeric::EngineMatrix TrattiRigidiFondazione;  // (0..n, 1..2)
};

// The node of column line j at floor level s (s >= 1); foundation node k
// (0..n+1) is node k + 1, the foot of column line j node j + 1.
inline int NodoRet(int NumPilastri, int j, int s) { return s * NumPilastri + j + 2; }

inline constexpr const char* kPilastriPianiNonAmmissibili =
    "Esecuzione interrotta: numero di pilastri o di piani non ammissibile";

// Stops the run with kPilastriPianiNonAmmissibili when n or p is below 1.
void verificaPilastriPiani(int NumPilastri, int NumPiani);

// The mesh tables of n column lines and p storeys, zero-filled, with the
// counts set (no foundation beam, no rigid ends). Stops the run with
// kPilastriPianiNonAmmissibili when n or p is below 1 or when the tables, or
// the generated model's node table, cannot be held in memory.
TelaioRet dimensionaTelaioRet(int NumPilastri, int NumPiani);

// The frame code: tens digit the rigid-ends mode, units digit the foundation
// beam.
struct CodiceTelaioRet {
  int ConTrattiRigidi = 0;
  int TraveFondazione = 0;
};

// 0, 1, 10, 11 and 21 give (0, 0), (0, 1), (1, 0), (1, 1), (2, 1); any other
// code stops the run with "Esecuzione interrotta: codice del telaio " + code
// (signed form) + " non ammissibile".
CodiceTelaioRet DecodificaCodiceTelaio(int CodiceTelaio);

// A section number as the members see it: 0 when the section type has both
// area and inertia 0 (a null type), else unchanged. A number outside the
// table is left as it is (the readers refuse it).
int SezioneNulla(int sezione, const numeric::EngineMatrix& AreaSezione, const numeric::EngineMatrix& InerziaSezione);

// The load tables of one load case; values not read keep what they held.
struct CarichiRet {
  // The four group flags as read; a group is read and applied only when its
  // flag is exactly 1; the fourth above 1 is the number of modes of a modal case.
  double ConCarichiVerticali = 0;
  double ConMomentiNodali = 0;
  double ConForzeVerticali = 0;
  double ConForzeOrizzontali = 0;
  numeric::EngineMatrix CarichiTravi;              // (1..n-1, 1..p): py
  numeric::EngineMatrix CarichiFondazione;         // 0..n: py
  numeric::EngineMatrix MomentiNodi;               // (1..n, 1..p)
  numeric::EngineMatrix MomentiFondazione;         // 0..n+1
  numeric::EngineMatrix ForzeVerticaliNodi;        // (1..n, 1..p): Fy
  numeric::EngineMatrix ForzeVerticaliFondazione;  // 0..n+1
  numeric::EngineMatrix ForzeOrizzontali;          // 1..NumTraversi
};

CarichiRet dimensionaCarichiRet(const TelaioRet& telaio, int NumTraversi);

// The thirteen result tables of one analysis (static case, one mode or the
// modal envelope), by mesh position. Other names of the same tables:
// M1Travi/M2Travi/V1Travi/V2Travi = MomentiSinistraTravi, MomentiDestraTravi,
// TagliSinistraTravi, TagliDestraTravi; M1Pilastri/M2Pilastri/V1Pilastri/
// NPilastri = MomentiPiedePilastri, MomentiTestaPilastri, TagliPilastri,
// SforziNormaliPilastri; M1Fondazione..V2Fondazione = MomentiSinistraFondazione,
// MomentiDestraFondazione, TagliSinistraFondazione, TagliDestraFondazione.
// Elsewhere the masses of the floor links MasseTraversi are also MasseRet,
// and a floor link is also called a traverse.
struct RisultatiRet {
  numeric::EngineMatrix SpostamentiAssoluti;  // 1..NumTraversi: horizontal displacement of the link (m)
  numeric::EngineMatrix M1Travi, M2Travi, V1Travi, V2Travi;              // (1..n-1, 1..p)
  numeric::EngineMatrix M1Pilastri, M2Pilastri, V1Pilastri, NPilastri;   // (1..n, 1..p)
  numeric::EngineMatrix M1Fondazione, M2Fondazione, V1Fondazione, V2Fondazione;  // 0..n
};

RisultatiRet dimensionaRisultatiRet(const TelaioRet& telaio, int NumTraversi);

}  // namespace engine

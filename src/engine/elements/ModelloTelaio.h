#pragma once

#include <string>

#include "engine/elements/Tabella.h"
#include "engine/numeric/EngineMatrix.h"

namespace elements {

// One column foot of a frame standing on the foundation grid of a space frame.
struct Piede {
  int NumeroRitto = 0;      // column line on the foundation grid
  int NodoPiede = 0;        // node of this frame at the foot of that column line
  int GdlAbbassamento = 0;  // number of the foot's vertical displacement
  int GdlRotazione = 0;     // number of the foot's rotation
};

// The generic plane-frame model: parallel tables used from index 1 (index 0
// present and unused). The driver that owns the model sizes the tables with
// the dimensiona... operations, which set the count and keep what the tables
// already hold, so a reader may grow them record by record; the routines of
// the library receive the tables themselves, in the order of their
// signatures. Numbers are EngineMatrix, integers IntTable, codes texts.
struct ModelloTelaio {
  int NumNodi = 0;
  int NumAste = 0;
  int NumTraversi = 0;
  int NumTipiSezione = 0;

  // Nodes (1..NumNodi).
  numeric::EngineMatrix CoordX;
  numeric::EngineMatrix CoordY;
  Tabella<std::string> CodiceVincolo;  // "0" free, "1" fixed, "C" spring, for u, v, rotation
  numeric::EngineMatrix CostantiMolle = numeric::EngineMatrix::matrix(0, 3);
  int ConMolle = 0;  // 1 when some restraint code holds "C"

  // Floor links: node lists, each closed by a 0 (1..NumTraversi + NumNodi),
  // and one mass per link (1..NumTraversi).
  numeric::IntTable ListaTraversi;
  numeric::EngineMatrix MasseTraversi;

  // Section types (1..NumTipiSezione).
  numeric::EngineMatrix AreaSezione;
  numeric::EngineMatrix AChiSezione;  // shear area A/chi
  numeric::EngineMatrix InerziaSezione;
  Tabella<std::string> FormaSezione;  // "R" or "G"
  numeric::EngineMatrix BSezione;
  numeric::EngineMatrix HSezione;

  // Members (1..NumAste).
  Tabella<std::string> TipoAsta;  // "T", "C1", "C2", "P", "TR", "W", "WR", "Q8"
  numeric::IntTable EstremiAsta = numeric::IntTable::matrix(0, 8);  // end nodes; 1..8 for "Q8"
  numeric::IntTable SezioneAsta;
  numeric::EngineMatrix BWinkler;  // foundation width, m
  numeric::EngineMatrix KWinkler;  // subgrade modulus as read (N/cm3, kg/cm3): users take 1000 x
  numeric::EngineMatrix TrattiRigidi = numeric::EngineMatrix::matrix(0, 2);  // sl, tl in m
  numeric::EngineMatrix ModuloE;
  numeric::EngineMatrix ModuloG;
  int ConWinkler = 0;       // some member kind begins with "W"
  int ConTrattiRigidi = 0;  // some member kind ends with "R" (the mesh generator also uses 2)

  // One load case.
  bool RichiestaModale = false;
  int NumCarichiNodali = 0;
  int NumCarichiAste = 0;
  int NumModi = 0;
  numeric::EngineMatrix CarichiNodali = numeric::EngineMatrix::matrix(0, 3);  // Fx, Fy, M
  numeric::EngineMatrix CarichiAste = numeric::EngineMatrix::matrix(0, 2);    // px, py

  // Degree-of-freedom numbering (NumeraGdl).
  numeric::IntTable TabellaGdl = numeric::IntTable::matrix(0, 3);
  int NumGdlT = 0;
  int NumGdlCondensati = 0;
  int NumGdl = 0;
  int SemiBanda = 0;
  Tabella<Piede> TabellaPiedi;  // space-frame frames on the foundation grid only

  // Solution and end forces of one case: VettoreSoluzione (1..NumGdl) is sized
  // by the driver after the numbering.
  numeric::EngineMatrix VettoreSoluzione;
  numeric::EngineMatrix SquilibrioNodi = numeric::EngineMatrix::matrix(0, 3);
  numeric::EngineMatrix N1, V1, M1, N2, V2, M2;

  // Node tables, TabellaGdl, CarichiNodali, SquilibrioNodi and ListaTraversi.
  void dimensionaNodi(int n);
  // MasseTraversi and ListaTraversi.
  void dimensionaTraversi(int n);
  void dimensionaSezioni(int n);
  // Member tables, CarichiAste and the end forces.
  void dimensionaAste(int n);
  // A new, empty model with these counts.
  void dimensiona(int nodi, int aste, int traversi, int sezioni);
};

}  // namespace elements

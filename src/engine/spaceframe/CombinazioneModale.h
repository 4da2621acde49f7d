#pragma once

#include <cstddef>
#include <vector>

#include "engine/numeric/EngineMatrix.h"
#include "engine/planeframe/TelaioRet.h"
#include "engine/shell/Esecuzione.h"
#include "engine/spaceframe/FileTemporanei.h"

namespace spaceframe {

// The envelope of a frame's results over the modes of a modal case: the CQC
// correlation of the modes, the SRSS or CQC combination of each quantity, the
// per-mode files that carry a frame's results of every mode to its envelope,
// and the test of negligible member forces. Envelope values are magnitudes.

// The damping ratio of the CQC correlation, whatever the spectrum's own.
inline constexpr double kSmorzamentoCQC = 0.05;

// The CQC coefficients of every pair of the first NumModi modes (NumModi x
// NumModi, no use made of symmetry): with r = Omega(i) / Omega(j) and
// xi = SmorzamentoCQC, 8 xi^2 (1 + r) r^1.5 / ((1 - r^2)^2 + 4 xi^2 r (1 + r)^2).
// The diagonal is exactly 1.
numeric::EngineMatrix CoeffCQC(int NumModi, const numeric::EngineMatrix& Omega, double SmorzamentoCQC);

// The envelope of one quantity from its values x(1..NumModi) in the modes:
// SRSS, sqrt(sum of x(k)^2), never reads CoefficientiCQC; CQC, the square
// root of sum_i sum_j x(i) CoefficientiCQC(i, j) x(j), whose rounding may leave
// it a hair below 0: it is then taken as 0.
double CombinaValoriModali(bool SovrCQC, int NumModi, const numeric::EngineMatrix& CoefficientiCQC,
                           const numeric::EngineMatrix& x);

// True when no member end force of members 1..NumAste exceeds, in absolute
// value, 0.005 in international units (kN, kNm) or 0.05 in technical units
// (t, tm); displacements are not tested. No members: negligible.
bool VerificaTrascurabili(bool SistInt, int NumAste, const numeric::EngineMatrix& N1, const numeric::EngineMatrix& V1,
                          const numeric::EngineMatrix& M1, const numeric::EngineMatrix& N2,
                          const numeric::EngineMatrix& V2, const numeric::EngineMatrix& M2);

// The per-mode files of a modal case: "OutMod" + k, file 10 + k of the run's
// file table, through the checked temporary-file layer (its stop text on any
// failure). File k holds one frame's results of mode k: created for every
// frame, written once, then read back together with the others for that
// frame's envelope. There is no limit on their number: they are kept one
// after the other in one file, and their values are read into memory, so
// they are never all open together.
class FileModi {
 public:
  explicit FileModi(engine::Esecuzione& run) : run_(run), deposito_(run) {}
  FileModi(const FileModi&) = delete;
  FileModi& operator=(const FileModi&) = delete;

  // The handles of modes 1..NumModi; no file is made yet.
  void dimensiona(int NumModi);
  int NumModi() const { return static_cast<int>(file_.size()); }
  FileTemporaneo& file(int k) { return file_.at(static_cast<std::size_t>(k) - 1); }

  // Reads files 1..NumModi from their start into memory and closes them. The
  // values are then taken one at a time, in the order written; the division
  // of a file into lines plays no part.
  void rileggi();
  // x(k) := the next value of file k, for k = 1..NumModi. A file without a
  // value left stops the run with its name, as a short temporary file does.
  void prossimi(numeric::EngineMatrix& x);
  // Closes and deletes every file of the case.
  void elimina();

 private:
  engine::Esecuzione& run_;
  DepositoTemporaneo deposito_;  // before the files kept in it
  std::vector<FileTemporaneo> file_;
  std::vector<std::vector<double>> valori_;
  std::vector<std::size_t> letti_;
};

// Writers of a frame's records of one mode into its per-mode file (open for
// writing), one line per record:
// SpostamentiAssoluti(t), SpostamentiRelativi(t) for traverse t = 1..NumTraversi.
void ScriviSpostamentiTraversi(FileTemporaneo& file, int NumTraversi, const numeric::EngineMatrix& SpostamentiAssoluti,
                               const numeric::EngineMatrix& SpostamentiRelativi);
// Kind "G": VettoreSoluzione(d), d = 1..NumGdl; then M1, M2, V1, V2, N1, N2 of
// member m = 1..NumAste.
void ScriviTelaioGenerico(FileTemporaneo& file, int NumGdl, int NumAste, const numeric::EngineMatrix& VettoreSoluzione,
                          const numeric::EngineMatrix& M1, const numeric::EngineMatrix& M2,
                          const numeric::EngineMatrix& V1, const numeric::EngineMatrix& V2,
                          const numeric::EngineMatrix& N1, const numeric::EngineMatrix& N2);
// Kind "R", from its 13 result tables: the traverse table (t = 1..NumTraversi);
// per span c, per storey s: M1Travi, M2Travi, V1Travi, V2Travi; per column
// line c, per storey s: M2Pilastri (head), M1Pilastri (foot), V1Pilastri,
// NPilastri; with a foundation beam, per point p = 0..NumPilastri:
// M1Fondazione, M2Fondazione, V1Fondazione, V2Fondazione.
void ScriviTelaioRettangolare(FileTemporaneo& file, int NumTraversi, const engine::TelaioRet& telaio,
                              const engine::RisultatiRet& RisultatiRet);

// The envelope of the quantity in `Valore` from the next value of every
// per-mode file (CombinaValoriModali).
void CombinaModi(bool SovrCQC, int NumModi, const numeric::EngineMatrix& CoefficientiCQC, double& Valore,
                 FileModi& file);

// The readers of the records above, quantity by quantity in the order
// written: each quantity is replaced by its envelope.
void CombinaSpostamentiTraversi(bool SovrCQC, int NumModi, const numeric::EngineMatrix& CoefficientiCQC,
                                int NumTraversi, numeric::EngineMatrix& SpostamentiAssoluti,
                                numeric::EngineMatrix& SpostamentiRelativi, FileModi& file);
void CombinaTelaioGenerico(bool SovrCQC, int NumModi, const numeric::EngineMatrix& CoefficientiCQC, int NumGdl,
                           int NumAste, numeric::EngineMatrix& VettoreSoluzione, numeric::EngineMatrix& M1,
                           numeric::EngineMatrix& M2, numeric::EngineMatrix& V1, numeric::EngineMatrix& V2,
                           numeric::EngineMatrix& N1, numeric::EngineMatrix& N2, FileModi& file);
void CombinaTelaioRettangolare(bool SovrCQC, int NumModi, const numeric::EngineMatrix& CoefficientiCQC,
                               int NumTraversi, const engine::TelaioRet& telaio, engine::RisultatiRet& RisultatiRet,
                               FileModi& file);

}  // namespace spaceframe

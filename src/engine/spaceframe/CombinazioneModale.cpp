/*
 * Builds the envelope of a frame's results over the modes of a modal case. Each mode's results are
 * written by the Scrivi* functions into that mode's FileModi file, one record at a time. After
 * rileggi has loaded every file, the Combina* functions walk the same quantities in the same order
 * and replace each one by its SRSS or CQC combination. Each quantity takes the next value of every
 * mode through prossimi. The writer and its reader must visit quantities in identical order; for
 * "R" frames recordRettangolari is the one source of that order.
 */
#include "engine/spaceframe/CombinazioneModale.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace spaceframe {

using numeric::EngineMatrix;

// Omega is read as a vector, Omega(1..NumModi). When i = j, r = 1, so the numerator is 16 xi² and
// the denominator is 0 + 4 xi²·1·4 = 16 xi², which gives exactly 1. With xi = 0.05 and r = 0.5,
// the value is 0.010607 / 0.57375 ≈ 0.0185.
EngineMatrix CoeffCQC(int NumModi, const EngineMatrix& Omega, double SmorzamentoCQC) {
  const double xi2 = SmorzamentoCQC * SmorzamentoCQC;
  EngineMatrix C = EngineMatrix::matrix(NumModi, NumModi);
  for (int i = 1; i <= NumModi; ++i) {
    for (int j = 1; j <= NumModi; ++j) {
      const double r = Omega(i) / Omega(j);
      const double numeratore = 8 * xi2 * (1 + r) * std::pow(r, 1.5);
      const double denominatore = (1 - r * r) * (1 - r * r) + 4 * xi2 * r * (1 + r) * (1 + r);
      C(i, j) = numeratore / denominatore;
    }
  }
  return C;
}

// With SRSS and x = (3, 4), v = 25 and the result is 5. With CQC the double sum uses every pair
// (i, j), so each off-diagonal term is counted once from each side.
double CombinaValoriModali(bool SovrCQC, int NumModi, const EngineMatrix& CoefficientiCQC, const EngineMatrix& x) {
  double v = 0;
  if (!SovrCQC) {
    for (int k = 1; k <= NumModi; ++k) v += x(k) * x(k);
  } else {
    for (int i = 1; i <= NumModi; ++i)
      for (int j = 1; j <= NumModi; ++j) v += x(i) * CoefficientiCQC(i, j) * x(j);
  }
  // A v that is not above 0 gives 0, so std::sqrt never sees rounding noise below zero.
  return v > 0 ? std::sqrt(v) : 0.0;
}

bool VerificaTrascurabili(bool SistInt, int NumAste, const EngineMatrix& N1, const EngineMatrix& V1,
                          const EngineMatrix& M1, const EngineMatrix& N2, const EngineMatrix& V2,
                          const EngineMatrix& M2) {
  // The threshold is ten times finer in international units than in technical units.
  const double tolleranza = SistInt ? 0.005 : 0.05;
  for (int m = 1; m <= NumAste; ++m) {
    // Tests the six end forces of member m in turn, and stops at the first one over the threshold.
    for (const EngineMatrix* f : {&N1, &V1, &M1, &N2, &V2, &M2})
      if (std::abs((*f)(m)) > tolleranza) return false;
  }
  return true;
}

// Emptying the store advances its generation, so parts recorded in an earlier generation can no
// longer be read. Mode k uses file number 10 + k of the run, and all of its parts share deposito_.
void FileModi::dimensiona(int NumModi) {
  file_.clear();
  valori_.assign(static_cast<std::size_t>(NumModi), {});
  letti_.assign(static_cast<std::size_t>(NumModi), 0);
  deposito_.svuota();
  for (int k = 1; k <= NumModi; ++k) file_.emplace_back(run_, 10 + k, "OutMod" + std::to_string(k), deposito_);
}

// Every file must have been written and closed since the last emptying, or apriLettura stops the
// run. The read cursors go back to 0 here, so prossimi starts again from each file's first value.
void FileModi::rileggi() {
  for (std::size_t k = 0; k < file_.size(); ++k) {
    file_[k].apriLettura();
    valori_[k] = file_[k].leggiNumeri();
    file_[k].chiudi();
    letti_[k] = 0;
  }
  // The frame's values are in memory: the next frame's files start afresh.
  deposito_.svuota();
}

// x must hold at least NumModi entries. The cursor of file k advances by one for each call.
void FileModi::prossimi(EngineMatrix& x) {
  for (std::size_t k = 0; k < file_.size(); ++k) {
    if (letti_[k] == valori_[k].size()) erroreFileTemporaneo(file_[k].nome());
    x(static_cast<int>(k) + 1) = valori_[k][letti_[k]++];
  }
}

void FileModi::elimina() {
  for (FileTemporaneo& f : file_) f.elimina();
  deposito_.elimina();
}

namespace {

// One value of the result tables of a rectangular-mesh frame: its table, and
// its place (j = 0 for a table that is a vector).
struct VoceRet {
  // A pointer to one of RisultatiRet's tables, so the same entry can be read in the writer and
  // assigned in the combination.
  EngineMatrix engine::RisultatiRet::*tabella;
  int i;
  int j;
};

// The reference lets CombinaModi write the envelope straight back into the table.
double& valore(engine::RisultatiRet& r, const VoceRet& v) {
  return v.j == 0 ? (r.*v.tabella)(v.i) : (r.*v.tabella)(v.i, v.j);
}

double valore(const engine::RisultatiRet& r, const VoceRet& v) {
  return v.j == 0 ? (r.*v.tabella)(v.i) : (r.*v.tabella)(v.i, v.j);
}

// The records of a rectangular-mesh frame in per-mode file order, one call of
// `record` per line: the one order of its writer and of its combination.
template <class F>
void recordRettangolari(int NumTraversi, const engine::TelaioRet& t, F&& record) {
  using R = engine::RisultatiRet;
  // A traverse record carries only the absolute displacement.
  for (int k = 1; k <= NumTraversi; ++k) record({VoceRet{&R::SpostamentiAssoluti, k, 0}});
  // Beams span between adjacent column lines, so there are NumPilastri - 1 spans.
  for (int c = 1; c <= t.NumPilastri - 1; ++c)
    for (int s = 1; s <= t.NumPiani; ++s)
      record({VoceRet{&R::M1Travi, c, s}, VoceRet{&R::M2Travi, c, s}, VoceRet{&R::V1Travi, c, s},
              VoceRet{&R::V2Travi, c, s}});
  for (int c = 1; c <= t.NumPilastri; ++c)
    for (int s = 1; s <= t.NumPiani; ++s)
      record({VoceRet{&R::M2Pilastri, c, s}, VoceRet{&R::M1Pilastri, c, s}, VoceRet{&R::V1Pilastri, c, s},
              VoceRet{&R::NPilastri, c, s}});
  // Foundation points start at 0, so there are NumPilastri + 1 records.
  if (t.TraveFondazione == 1)
    for (int p = 0; p <= t.NumPilastri; ++p)
      record({VoceRet{&R::M1Fondazione, p, 0}, VoceRet{&R::M2Fondazione, p, 0}, VoceRet{&R::V1Fondazione, p, 0},
              VoceRet{&R::V2Fondazione, p, 0}});
}

}  // namespace

void ScriviSpostamentiTraversi(FileTemporaneo& file, int NumTraversi, const EngineMatrix& SpostamentiAssoluti,
                               const EngineMatrix& SpostamentiRelativi) {
  for (int t = 1; t <= NumTraversi; ++t) file.scriviRecord({SpostamentiAssoluti(t), SpostamentiRelativi(t)});
}

void ScriviTelaioGenerico(FileTemporaneo& file, int NumGdl, int NumAste, const EngineMatrix& VettoreSoluzione,
                          const EngineMatrix& M1, const EngineMatrix& M2, const EngineMatrix& V1,
                          const EngineMatrix& V2, const EngineMatrix& N1, const EngineMatrix& N2) {
  for (int d = 1; d <= NumGdl; ++d) file.scriviRecord({VettoreSoluzione(d)});
  for (int m = 1; m <= NumAste; ++m) file.scriviRecord({M1(m), M2(m), V1(m), V2(m), N1(m), N2(m)});
}

void ScriviTelaioRettangolare(FileTemporaneo& file, int NumTraversi, const engine::TelaioRet& telaio,
                              const engine::RisultatiRet& RisultatiRet) {
  recordRettangolari(NumTraversi, telaio, [&](std::initializer_list<VoceRet> voci) {
    // Only the traverse records have one value; every other record has four.
    if (voci.size() == 1) {
      file.scriviRecord({valore(RisultatiRet, voci.begin()[0])});
      return;
    }
    file.scriviRecord({valore(RisultatiRet, voci.begin()[0]), valore(RisultatiRet, voci.begin()[1]),
                       valore(RisultatiRet, voci.begin()[2]), valore(RisultatiRet, voci.begin()[3])});
  });
}

void CombinaModi(bool SovrCQC, int NumModi, const EngineMatrix& CoefficientiCQC, double& Valore, FileModi& file) {
  EngineMatrix x = EngineMatrix::vector(NumModi);
  file.prossimi(x);
  Valore = CombinaValoriModali(SovrCQC, NumModi, CoefficientiCQC, x);
}

// Absolute, then relative, per traverse, as ScriviSpostamentiTraversi writes them.
void CombinaSpostamentiTraversi(bool SovrCQC, int NumModi, const EngineMatrix& CoefficientiCQC, int NumTraversi,
                                EngineMatrix& SpostamentiAssoluti, EngineMatrix& SpostamentiRelativi,
                                FileModi& file) {
  for (int t = 1; t <= NumTraversi; ++t) {
    CombinaModi(SovrCQC, NumModi, CoefficientiCQC, SpostamentiAssoluti(t), file);
    CombinaModi(SovrCQC, NumModi, CoefficientiCQC, SpostamentiRelativi(t), file);
  }
}

void CombinaTelaioGenerico(bool SovrCQC, int NumModi, const EngineMatrix& CoefficientiCQC, int NumGdl, int NumAste,
                           EngineMatrix& VettoreSoluzione, EngineMatrix& M1, EngineMatrix& M2, EngineMatrix& V1,
                           EngineMatrix& V2, EngineMatrix& N1, EngineMatrix& N2, FileModi& file) {
  for (int d = 1; d <= NumGdl; ++d) CombinaModi(SovrCQC, NumModi, CoefficientiCQC, VettoreSoluzione(d), file);
  // M1, M2, V1, V2, N1, N2 per member is the order of ScriviTelaioGenerico's six-value record.
  for (int m = 1; m <= NumAste; ++m)
    for (EngineMatrix* f : {&M1, &M2, &V1, &V2, &N1, &N2}) CombinaModi(SovrCQC, NumModi, CoefficientiCQC, (*f)(m), file);
}

void CombinaTelaioRettangolare(bool SovrCQC, int NumModi, const EngineMatrix& CoefficientiCQC, int NumTraversi,
                               const engine::TelaioRet& telaio, engine::RisultatiRet& RisultatiRet, FileModi& file) {
  // prossimi ignores line division, so only the order of the values matters here, not how they are
  // grouped into records.
  recordRettangolari(NumTraversi, telaio, [&](std::initializer_list<VoceRet> voci) {
    for (const VoceRet& v : voci) CombinaModi(SovrCQC, NumModi, CoefficientiCQC, valore(RisultatiRet, v), file);
  });
}

}  // namespace spaceframe

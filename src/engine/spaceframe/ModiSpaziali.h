#pragma once

#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Esecuzione.h"
#include "engine/spaceframe/SchemaDiCarico.h"
#include "engine/spaceframe/SistemaSpaziale.h"

namespace spaceframe {

// The modes of a modal case of the space frame: the storey masses, the modes
// of the storey stiffness with the grid condensed out, their spectral
// ordinates and the CQC coefficients. Only calcolaModi writes them; the
// frames' pass of the case reads them mode by mode.
class ModiSpaziali {
 public:
  ModiSpaziali() = default;
  // MatriceMasseImpalcati 3n x 3n at zero, for the run: each modal case
  // rewrites the same entries, so the others stay 0.
  explicit ModiSpaziali(int NumImpalcati);

  // The storey masses of `schema` (MassaImpalcato / 10 in technical units),
  // the TipoSchema modes of MatriceSpazialeCondensata, each mode's ordinate,
  // storey forces and motion printed (VettoreSpaziale left with the last
  // mode's); SRSS or CQC (SovrCQC) printed, the CQC table unless OutRid. An
  // eigenproblem that is not positive definite (a storey of mass 0) ends the
  // run with the solver's message.
  void calcolaModi(engine::Esecuzione& run, const SchemaDiCarico& schema, const SistemaSpaziale& sistema,
                   numeric::EngineMatrix& VettoreSpaziale);
  // VettoreSpaziale: mode k's storey displacements ModiPropri(., k) D_k and
  // the grid DOFs they bring (CompletaGraticcio).
  void MotoModale(int k, const SistemaSpaziale& sistema, numeric::EngineMatrix& VettoreSpaziale) const;
  // A_k = 9.81 Partecipazione(k) OrdinateSpettrali(k).
  double FattoreForzeModali(int k) const;

  int NumModi() const { return NumModi_; }
  // Test seam: read by the tests alone, which check the modes against it.
  const numeric::EngineMatrix& MatriceMasseImpalcati() const { return MatriceMasseImpalcati_; }  // 3n x 3n
  const numeric::EngineMatrix& Omega2() const { return Omega2_; }                                // 1..3n
  const numeric::EngineMatrix& ModiPropri() const { return ModiPropri_; }  // 3n x 3n, column k mode k
  const numeric::EngineMatrix& Periodi() const { return Periodi_; }
  const numeric::EngineMatrix& Partecipazione() const { return Partecipazione_; }
  const numeric::EngineMatrix& MPhi() const { return MPhi_; }  // 3n x NumModi, column k = M phi_k
  const numeric::EngineMatrix& MassaGeneralizzata() const { return MassaGeneralizzata_; }
  const numeric::EngineMatrix& Omega() const { return Omega_; }                          // 1..NumModi, rad/s
  const numeric::EngineMatrix& OrdinateSpettrali() const { return OrdinateSpettrali_; }  // 1..NumModi, fraction of g
  // NumModi x NumModi, filled under CQC only.
  const numeric::EngineMatrix& CoefficientiCQC() const { return CoefficientiCQC_; }

 private:
  int NumImpalcati_ = 0;
  int NumModi_ = 0;
  numeric::EngineMatrix MatriceMasseImpalcati_;
  numeric::EngineMatrix Omega2_, ModiPropri_, Periodi_, Partecipazione_, MPhi_, MassaGeneralizzata_;
  numeric::EngineMatrix Omega_;
  numeric::EngineMatrix OrdinateSpettrali_;
  numeric::EngineMatrix CoefficientiCQC_;
};

}  // namespace spaceframe

#pragma once

#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Esecuzione.h"

namespace spaceframe {

// The load case being run: its number, kind and frame-loads flag, and the
// storey data it reads. The storey data of a case stay until a later case
// overwrites them: a modal case does not touch the storey forces and a static
// case does not touch the masses.
class SchemaDiCarico {
 public:
  SchemaDiCarico() = default;
  // Storey arrays 1..NumImpalcati at zero, the spectrum arrays at their first
  // size, no case read yet.
  explicit SchemaDiCarico(int NumImpalcati);

  // The next case: NumeroSchema one more, its kind, and its frame-loads flag
  // when the data go on (a missing flag is 0, never the previous case's).
  void leggiTipoSchema(engine::Esecuzione& run);
  // Storey data of a case of kind 1 (forces) or of a modal case (masses,
  // direction, spectrum).
  void LeggiImpalcati(engine::Esecuzione& run);
  // "SCHEMA DI CARICO N." with the storey forces, or "... - ANALISI MODALE"
  // with the masses, the seismic angle and the spectrum.
  void StampaIntestazioneSchema(engine::Esecuzione& run) const;
  // VettoreSpaziale from the storey forces of a case of kind 1 (torque about
  // the plan origin: Mz + Fy x0 - Fx y0; grid entries 0), from zeros otherwise.
  void CarichiImpalcati(numeric::EngineMatrix& VettoreSpaziale) const;

  int NumeroSchema() const { return NumeroSchema_; }
  int TipoSchema() const { return TipoSchema_; }
  int CarichiSuiTelai() const { return CarichiSuiTelai_; }
  // Storey k, 1..NumImpalcati: the point (m) of its forces or mass, its
  // forces and torque (kind 1), its mass (t) and radius of gyration (m).
  const numeric::EngineMatrix& XmImpalcato() const { return XmImpalcato_; }
  const numeric::EngineMatrix& YmImpalcato() const { return YmImpalcato_; }
  const numeric::EngineMatrix& FxImpalcato() const { return FxImpalcato_; }
  const numeric::EngineMatrix& FyImpalcato() const { return FyImpalcato_; }
  const numeric::EngineMatrix& MzImpalcato() const { return MzImpalcato_; }
  const numeric::EngineMatrix& MassaImpalcato() const { return MassaImpalcato_; }
  const numeric::EngineMatrix& RhoImpalcato() const { return RhoImpalcato_; }
  // Modal case: the earthquake's direction (degrees) and the spectrum.
  double AngoloSisma() const { return AngoloSisma_; }
  const numeric::EngineMatrix& ParametriSpettro() const { return ParametriSpettro_; }
  const numeric::EngineMatrix& PeriodiTR() const { return PeriodiTR_; }
  const numeric::EngineMatrix& OrdinateTR() const { return OrdinateTR_; }

 private:
  int NumImpalcati_ = 0;
  int NumeroSchema_ = 0;
  int TipoSchema_ = 0;
  int CarichiSuiTelai_ = 0;
  numeric::EngineMatrix XmImpalcato_, YmImpalcato_;
  numeric::EngineMatrix FxImpalcato_, FyImpalcato_, MzImpalcato_;
  numeric::EngineMatrix MassaImpalcato_, RhoImpalcato_;
  double AngoloSisma_ = 0;
  numeric::EngineMatrix ParametriSpettro_, PeriodiTR_, OrdinateTR_;
};

}  // namespace spaceframe

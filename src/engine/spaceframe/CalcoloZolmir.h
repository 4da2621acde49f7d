#pragma once

#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Esecuzione.h"
#include "engine/spaceframe/CombinazioneModale.h"
#include "engine/spaceframe/DatiGenerali.h"
#include "engine/spaceframe/FileTemporanei.h"
#include "engine/spaceframe/Graticcio.h"
#include "engine/spaceframe/ModiSpaziali.h"
#include "engine/spaceframe/SchemaDiCarico.h"
#include "engine/spaceframe/SistemaSpaziale.h"
#include "engine/spaceframe/TelaioInMemoria.h"

namespace spaceframe {

class CalcoloZolmir;

// Where tests and tools look at a run while it goes. Every hook does nothing
// here.
class OsservatoreZolmir {
 public:
  virtual ~OsservatoreZolmir() = default;
  // Frame phase: frame `telaio` has been condensed (KTT, KTA, KAA, the
  // numbering and TabellaPiedi of the frame in memory) and added to the
  // storey blocks.
  virtual void TelaioCondensato(const CalcoloZolmir& /*calcolo*/, int /*telaio*/) {}
  // Frame results of the current case: frame `telaio` has its results for
  // SelettoreStampa (0 static, k mode k, -1 envelope) in the frame in memory,
  // just printed. Called for every frame of a static solution and for every
  // mode; for the envelope only when one was formed (some mode not
  // negligible), its end forces and displacements then the enveloped ones.
  virtual void RisultatiTelaio(const CalcoloZolmir& /*calcolo*/, int /*telaio*/, int /*SelettoreStampa*/) {}
};

// The space-frame program ZOLMIR ("SPA"): plane frames of kind "G" (generic)
// and "R" (rectangular mesh) standing in plan at their positions and
// directions, tied by rigid floors and optionally by a foundation grid. Each
// frame is read, printed, condensed onto its traverse and foot DOFs, added to
// the storey system and kept in the run's temporary files; the storey system
// is condensed and factored once; then every load case reads the frames back.
// One frame is in memory at a time.
//
// The driver owns the run's state in parts, one per phase that writes it: the
// general data, the foundation grid, the frame in memory, the storey system,
// the load case and the modes of a modal case, with VettoreSpaziale passing
// the storey loads and motion between them. Esegui runs the steps in their
// order; observers and tests read the parts through the const views below,
// and tests drive single steps on parts of their own. Bad input stops the run
// (engine::EsecuzioneInterrotta), numerical failures end it
// (numeric::NumericError); the run boundary reports both.
class CalcoloZolmir {
 public:
  explicit CalcoloZolmir(engine::Esecuzione& run, OsservatoreZolmir* osservatore = nullptr);
  // The frame in memory refers to the general data of its own driver.
  CalcoloZolmir(const CalcoloZolmir&) = delete;
  CalcoloZolmir& operator=(const CalcoloZolmir&) = delete;

  // The whole run.
  void Esegui();

  const engine::Esecuzione& esecuzione() const { return run_; }
  // Test seam, with sistemaSpaziale below: read by the tests alone, which
  // follow a run's counts and blocks phase by phase.
  const DatiGenerali& datiGenerali() const { return dati_; }
  // Up to NumNodiGraticcio records, filled by the frame phase.
  const TabellaGraticcio& graticcio() const { return Graticcio_; }
  const TelaioInMemoria& telaio() const { return telaio_; }
  const SistemaSpaziale& sistemaSpaziale() const { return sistema_; }
  const SchemaDiCarico& schema() const { return schema_; }
  const ModiSpaziali& modi() const { return modi_; }
  // 3n + 3g: the storey loads and grid loads of a case in, the displacements out.
  const numeric::EngineMatrix& VettoreSpaziale() const { return VettoreSpaziale_; }

 private:
  // Frame phase: every frame read, printed, condensed, assembled and saved.
  void faseTelai();
  // Every node common to two frames shared: NodiComuni with DefEst (the
  // columns that do not shorten leave no vertical motion to share).
  bool nodiNelloSpazio() const;
  // Frame i read, generated, mapped onto the storeys and printed.
  void leggiTelaio(int i);
  // The frame in memory condensed, added to the storey blocks and saved.
  void condensaTelaio(int i);
  // With shared nodes: the frame in memory's stiffness assembled anew, as it
  // was before its condensation, for the building's sparse system.
  RigidezzaAssemblata rigidezzaAssemblata() const;
  // With nodiNelloSpazio: every frame read first; the nodes they share and
  // the members they hold side by side found from their geometry, merged
  // with the input's shared nodes and listed in the report; then each frame
  // condensed.
  void faseTelaiNelloSpazio();
  // The storey system solved in place (Risolvi): storey and grid motion.
  void RisolviImpalcati();
  // Two blank lines, "RISULTATI" and the storey motion.
  void StampaRisultatiImpalcati();
  // The closing notes, after the flags of the run's frames.
  void NoteCalcolo();
  // Deletes MATRSPA.TMP and GEOMSPA.TMP.
  void CancellaFileTemporanei();
  // The frame passes of a static solution (a case of kind 1 or with frame
  // loads): the frames' own loads (reading, printing, reduction, CARSPA.TMP,
  // onto VettoreSpaziale), then the storey solution and the frame results
  // with SelettoreStampa 0.
  void passataCarichi();
  void passataRisultati();
  // The modal case: its modes, then every frame's response to every mode,
  // printed and written to the per-mode files, and its envelope.
  void AnalisiModaleInsieme();
  void modiDelTelaio(int i);
  // The observer's RisultatiTelaio for the frame in memory.
  void osservaRisultati();

  engine::Esecuzione& run_;
  OsservatoreZolmir* osservatore_;

  DatiGenerali dati_;
  TabellaGraticcio Graticcio_;
  TelaioInMemoria telaio_;
  RiepilogoTelai riepilogo_;
  SistemaSpaziale sistema_;
  SchemaDiCarico schema_;
  ModiSpaziali modi_;
  numeric::EngineMatrix VettoreSpaziale_;
  // What the frame results of the current step are: 0 a static solution, k
  // mode k, -1 the modal envelope.
  int SelettoreStampa_ = 0;

  // The temporary files: 3 MATRSPA.TMP, 4 GEOMSPA.TMP, 5 CARSPA.TMP, and the
  // per-mode files 10 + k.
  FileTelai fileTelai_;
  FileTemporaneo FileCarichi_;
  FileModi FileModali_;
};

// The driver of the "SPA" slot of the engine's program table.
void EseguiCalcoloZolmir(engine::Esecuzione& run);

}  // namespace spaceframe

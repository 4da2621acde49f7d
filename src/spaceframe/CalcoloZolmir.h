#pragma once

#include <string>
#include <vector>

#include "elements/ModelloTelaio.h"
#include "elements/Tabella.h"
#include "engine/Esecuzione.h"
#include "engine/RecordComuni.h"
#include "engine/TelaioRet.h"
#include "numeric/EngineMatrix.h"
#include "spaceframe/CombinazioneModale.h"
#include "spaceframe/FileTemporanei.h"
#include "spaceframe/Graticcio.h"
#include "spaceframe/TrasformazioneTelaio.h"

namespace spaceframe {

class CalcoloZolmir;

// Where tests and tools look at a run while it goes. Every hook does nothing
// here.
class OsservatoreZolmir {
 public:
  virtual ~OsservatoreZolmir() = default;
  // Frame phase: frame `telaio` has been condensed (KTT, KTA, KAA, the
  // numbering and TabellaPiedi of the driver) and added to the storey blocks.
  virtual void TelaioCondensato(const CalcoloZolmir& /*calcolo*/, int /*telaio*/) {}
  // Frame results of the current case: frame `telaio` has its results for
  // SelettoreStampa (0 static, k mode k, -1 envelope) in the driver's tables,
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
// The run state is public so that tests can drive single steps on a fixture;
// Esegui runs the whole program in its order. Bad input stops the run
// (engine::EsecuzioneInterrotta), numerical failures end it
// (numeric::NumericError); the run boundary reports both.
class CalcoloZolmir {
 public:
  explicit CalcoloZolmir(engine::Esecuzione& run, OsservatoreZolmir* osservatore = nullptr);

  // The whole run.
  void Esegui();

  // ---- General data -------------------------------------------------------
  // Header, counts, frame list, units, elastic modulus, section types.
  void LeggiDatiGenerali();
  // Report header, frame placement table, grid line, section table, moduli.
  void StampaDatiGenerali();

  // ---- Frame phase, for frame TelaioCorrente -------------------------------
  // The frame's block (kind "G": four counts, nodes, traverses, members;
  // kind "R": three counts and the mesh records, columns registered on the
  // grid), then the refusal of Winkler members and foundation beams with
  // DefEst off.
  void LeggiTelaio();
  // Kind "R": the generic model of the mesh, its member checks, and
  // ImpalcatoTraverso sized to the generated traverses.
  void GeneraTelaio();
  // One storey per traverse; for a "G" frame on the grid its foot pairs.
  void LeggiCorrispondenzaImpalcati();
  // "TELAIO N." with the frame's data tables and its traverse-to-storey table.
  void StampaTelaio();
  // Numbering (feet included), assembly with springs, condensation onto the
  // traverse and foot DOFs: KTT full symmetric, KTA and KAA as RisolveK2 needs
  // them. A traverse left without a DOF stops the run.
  void CondensaTelaio();
  // MatriceGraticcio, MatriceAccoppiamento and VettoreSpaziale grown to the
  // grid records filled so far, keeping what they hold: memory follows the
  // grid nodes the frames use, not the count the data declare. Blocks that
  // cannot be held stop the run.
  void dimensionaGraticcio();
  // dimensionaGraticcio, then adds T' KTT T (TrasformazioneTelaio) into
  // MatriceSpaziale, MatriceAccoppiamento (storey rows, grid columns) and
  // MatriceGraticcio.
  void FormaMatSpa();
  // The frame into GEOMSPA.TMP and MATRSPA.TMP.
  void SalvaTelaio();
  // The rows of the frame in memory (TelaioCorrente, its numbering and feet):
  // T for its motion from VettoreSpaziale, T' for its loads onto it.
  TrasformazioneTelaio TrasformazioneTelaioCorrente() const;

  // ---- Storey system ------------------------------------------------------
  // Once after the frame phase. Grid DOFs whose diagonal is 0 or a rounding
  // residue (not above 1E-10 x the largest diagonal of their kind: settlements,
  // rotations) are inactive and left out; the active grid block is condensed
  // out (a singular one stops the run: "il graticcio di travi di fondazione è
  // labile") into MatriceSpazialeCondensata, then the system is factored
  // (TriangK2; without active grid DOFs, Triang with IPVT).
  void CondensaSpaziale();
  // Full solution in place: VettoreSpaziale holds the storey loads (1..3n)
  // and grid loads (3n + g) and receives the displacements; inactive grid
  // DOFs come back 0, whatever load reached them.
  void Risolvi(numeric::EngineMatrix& VettoreSpaziale) const;
  // The grid DOFs from the storey DOFs 1..3n alone (no grid load): grid
  // entries set to 0, then the recovery of the factored system; inactive
  // ones stay 0.
  void CompletaGraticcio(numeric::EngineMatrix& VettoreSpaziale) const;
  // The grid DOFs g (1..3 NumNodiGraticcio) that take part in the system, in
  // ascending order: DOFs of filled records whose stiffness is not nil.
  const std::vector<int>& GdlGraticcioAttivi() const { return gdlAttivi_; }

  // ---- Load cases, for case NumeroSchema ----------------------------------
  // Storey data of a case of kind 1 (forces) or of a modal case (masses,
  // direction, spectrum).
  void LeggiImpalcati();
  // "SCHEMA DI CARICO N." with the storey forces, or "... - ANALISI MODALE"
  // with the masses, the seismic angle and the spectrum.
  void StampaIntestazioneSchema();
  // The case's loads of frame TelaioCorrente, in generic form in CarichiNodali
  // and CarichiAste of Telaio (an "R" frame's tables in CarichiTelaioRet).
  void LeggiCarichiTelaio();
  // "TELAIO N. i - schema di carico n. n" and the loads; nothing for a frame
  // without loads.
  void StampaCarichiTelaio();
  // The next frame back from GEOMSPA.TMP and MATRSPA.TMP (files open), as
  // the frame phase left it: the model with the run's section table and every
  // member's ModuloE and ModuloG, its numbering and feet, ImpalcatoTraverso,
  // KTT, KTA, KAA; VettoreSoluzione, VettoreCondensato, VettoreInterno sized
  // and zero; for kind "R" the mesh tables that the results need (column
  // numbers, spans, sections, foundation data).
  void RileggiTelaio();
  // CarichiNodali, CarichiAste, VettoreInterno, VettoreCondensato into
  // CARSPA.TMP (open).
  void SalvaCarichiTelaio();
  // CarichiNodali and CarichiAste re-created at 0; with conCarichi the four
  // arrays from CARSPA.TMP (open), otherwise VettoreInterno and
  // VettoreCondensato set to 0.
  void RileggiCarichiTelaio(bool conCarichi);
  // Deletes MATRSPA.TMP and GEOMSPA.TMP.
  void CancellaFileTemporanei();

  // ---- Static solution ------------------------------------------------------
  // A case of kind 1 or with frame loads runs CarichiImpalcati, the load pass
  // (per frame, after LeggiCarichiTelaio and StampaCarichiTelaio:
  // CondensaCarichiTelaio, SalvaCarichiTelaio, CarichiTelaioSpaziali),
  // RisolviImpalcati, StampaRisultatiImpalcati, the results pass (per frame,
  // after RileggiTelaio and RileggiCarichiTelaio: SpostamentiTelaio,
  // SollecitazioniTelaio, RisultatiRettangolari, StampaRisultatiTelaio with
  // SelettoreStampa 0, then the observer's RisultatiTelaio) and NoteCalcolo.
  //
  // VettoreSpaziale from the storey forces of a case of kind 1 (torque about
  // the plan origin: Mz + Fy x0 - Fx y0; grid entries 0), from zeros otherwise.
  void CarichiImpalcati();
  // The frame's loads assembled (AssemblaCarichi) and reduced onto its
  // condensed DOFs (RisolveK2 mode 1): VettoreCondensato, VettoreInterno.
  void CondensaCarichiTelaio();
  // VettoreSpaziale += T' VettoreCondensato (the frame's transformation rows).
  void CarichiTelaioSpaziali();
  // The storey system solved in place (Risolvi): storey and grid motion.
  void RisolviImpalcati();
  // Two blank lines, "RISULTATI" and the storey motion.
  void StampaRisultatiImpalcati();

  // ---- Frame response to the storey motion in VettoreSpaziale --------------
  // VettoreCondensato = T VettoreSpaziale (traverse displacements, foot
  // settlements and rotations), SpostamentiAssoluti and SpostamentiRelativi
  // (to the traverse numbered one lower), then every DOF of the frame
  // (RisolveK2 mode 2 with the reduced loads in VettoreInterno). The floor and
  // grid actions start in Telaio.SquilibrioNodi from the case's nodal loads
  // less the reduced ones.
  void SpostamentiTelaio();
  // ForzeCondensate = KTT VettoreCondensato added at each traverse's first
  // node and at each foot component; ForzaTraverso (the whole horizontal
  // force of a traverse, the action at a foot DOF), TaglioTraverso; the end
  // forces, SquilibrioNodi becoming the node unbalance (SollecitazioniAste).
  void SollecitazioniTelaio();
  // Kind "R": the 13 result tables of the mesh (RisultatiTelaioRet).
  void RisultatiRettangolari();

  // ---- Modal case -----------------------------------------------------------
  // The storey masses (MassaImpalcato / 10 in technical units), the modes of
  // MatriceSpazialeCondensata, each mode's ordinate, storey forces and motion
  // printed; SRSS or CQC (SovrCQC); every frame's response to every mode,
  // printed and written to the per-mode files, then its envelope. An
  // eigenproblem that is not positive definite (a storey of mass 0) ends the
  // run with the solver's message.
  void AnalisiModaleInsieme();
  // VettoreSpaziale: mode k's storey displacements ModiPropri(., k) D_k and
  // the grid DOFs they bring (CompletaGraticcio). Needs the eigen-analysis.
  void MotoModale(int k);
  // A_k = 9.81 Partecipazione(k) OrdinateSpettrali(k).
  double FattoreForzeModali(int k) const;

  // ---- Result report ----------------------------------------------------------
  // The frame's results for SelettoreStampa (0 static, k mode k, -1 the
  // envelope): "TELAIO N." heading, traverse displacements, member results
  // or the negligible line, the stiffness table (CalcRig, never for the
  // envelope); reduced output prints nothing of a mode. Sets Trascurabile;
  // for a mode writes the frame's records to that mode's per-mode file (open).
  void StampaRisultatiTelaio();
  // "Rigidezza del telaio a ciascun piano" of the frame's current results.
  void StampaRigidezzaTelaio();
  // The closing notes.
  void NoteCalcolo();

  // ---- Run state ----------------------------------------------------------
  engine::Esecuzione& run;
  OsservatoreZolmir* osservatore;

  std::string Titolo;
  int NumTelai = 0;
  int NumImpalcati = 0;
  int NumTipiSezione = 0;
  int NumNodiGraticcio = 0;  // 0 when the fourth count was a frame kind
  bool ConPiedi = false;     // the fourth count was a number
  // The grid exists: ConPiedi and NumNodiGraticcio not 0.
  bool ConGraticcio() const { return ConPiedi && NumNodiGraticcio != 0; }

  // Frame list, 1..NumTelai.
  elements::Tabella<std::string> TipoTelaio;  // "G" or "R"
  numeric::EngineMatrix XTelaio, YTelaio, AngoloTelaio;
  // Per frame: every storey holds exactly one of its traverses, traverse t on
  // storey t (kind "R": from the storeys of the generated mesh; kind "G":
  // ImpalcatoTraverso(t) = t). 1 or 0.
  numeric::IntTable UnTraversoPerPiano;

  // Storey data of the current case, 1..NumImpalcati.
  numeric::EngineMatrix XmImpalcato, YmImpalcato;
  numeric::EngineMatrix FxImpalcato, FyImpalcato, MzImpalcato;
  numeric::EngineMatrix MassaImpalcato, RhoImpalcato;
  double AngoloSisma = 0;
  numeric::EngineMatrix ParametriSpettro, PeriodiTR, OrdinateTR;

  engine::ModuliElastici Moduli;  // E, G as read and in internal units
  // The section table of the whole run (only its section tables are used);
  // every frame's model starts with a copy.
  elements::ModelloTelaio Sezioni;

  // Storey system: n = NumImpalcati, 3n storey DOFs, 3 g grid DOFs, g the
  // grid records filled (at most NumNodiGraticcio). Before CondensaSpaziale
  // the assembled blocks; after it the factors (MatriceAccoppiamento and
  // MatriceGraticcio then reduced to the active grid DOFs, the latter in band
  // form).
  numeric::EngineMatrix MatriceSpaziale;            // 3n x 3n
  numeric::EngineMatrix MatriceAccoppiamento;       // 3n x 3g
  numeric::EngineMatrix MatriceGraticcio;           // 3g square
  numeric::EngineMatrix MatriceSpazialeCondensata;  // 3n x 3n, full symmetric, unfactored
  numeric::EngineMatrix MatriceMasseImpalcati;      // 3n x 3n
  numeric::EngineMatrix VettoreSpaziale;            // 3n + 3g
  numeric::IntTable IPVT;                           // 3n
  TabellaGraticcio Graticcio;                       // up to NumNodiGraticcio records

  // Flags for the closing notes.
  int ConTelaiRet = 0;
  int ConMolleTelai = 0;
  int ConWinklerTelai = 0;

  int NumeroSchema = 0;
  int TipoSchema = 0;
  int CarichiSuiTelai = 0;
  // What the frame results of the current step are: 0 a static solution, k
  // mode k, -1 the modal envelope.
  int SelettoreStampa = 0;

  // ---- The frame in memory ------------------------------------------------
  int TelaioCorrente = 0;  // i, 1..NumTelai
  // Generic model (an "R" frame's generated one): nodes, members, traverses,
  // numbering (NumGdlT, NumGdlCondensati, NumGdl, SemiBanda, TabellaGdl,
  // TabellaPiedi), VettoreSoluzione, the case's CarichiNodali and
  // CarichiAste, and the end forces.
  elements::ModelloTelaio Telaio;
  engine::TelaioRet TelaioRet;                // kind "R": the mesh
  engine::CarichiRet CarichiTelaioRet;        // kind "R": the case's mesh loads
  numeric::IntTable ImpalcatoTraverso;        // 1..NumTraversi: storey of each traverse
  int NumPiedi = 0;                           // kind "G": feet on the grid
  numeric::EngineMatrix KTT, KTA, KAA;        // condensed stiffness (Telaio's numbering)
  numeric::EngineMatrix VettoreCondensato;    // 1..NumGdlCondensati
  numeric::EngineMatrix VettoreInterno;       // 1..NumGdl - NumGdlCondensati

  // Results of the frame in memory for SelettoreStampa (Telaio holds its
  // VettoreSoluzione, SquilibrioNodi and end forces).
  numeric::EngineMatrix SpostamentiAssoluti;  // 1..NumTraversi, m
  numeric::EngineMatrix SpostamentiRelativi;  // 1..NumTraversi: to the traverse numbered one lower
  numeric::EngineMatrix ForzeCondensate;      // 1..NumGdlCondensati: KTT VettoreCondensato
  numeric::EngineMatrix ForzaTraverso;        // 1..NumGdlCondensati
  numeric::EngineMatrix TaglioTraverso;       // 1..NumTraversi: ForzaTraverso from t up
  engine::RisultatiRet RisultatiRet;          // kind "R"
  bool Trascurabile = false;                  // member forces within the tolerance

  // ---- Modal case -----------------------------------------------------------
  int NumModi = 0;
  numeric::EngineMatrix Omega2, ModiPropri, Periodi, Partecipazione, MPhi, MassaGeneralizzata;
  numeric::EngineMatrix Omega;              // 1..NumModi, rad/s
  numeric::EngineMatrix OrdinateSpettrali;  // 1..NumModi, fraction of g
  numeric::EngineMatrix CoefficientiCQC;    // NumModi x NumModi, filled under CQC only

  // The temporary files: 3 MATRSPA.TMP, 4 GEOMSPA.TMP, 5 CARSPA.TMP, and the
  // per-mode files 10 + k.
  FileTemporaneo FileMatrici;
  FileTemporaneo FileGeometria;
  FileTemporaneo FileCarichi;
  FileModi FileModali;

 private:
  void leggiElencoTelai(bool primoTipoLetto, const std::string& primoTipo);
  void leggiTelaioGenerico();
  void leggiTelaioRettangolare();
  void nuovoTelaio();
  void dimensionaBlocchiTelaio();
  void stampaElencoTelai();
  void apriFileTelai();
  void chiudiFileTelai();
  // The frame passes of a static solution: the frames' own loads (reading,
  // printing, reduction, CARSPA.TMP), and the frame results.
  void passataCarichi();
  void passataRisultati();
  void osservaRisultati();
  // The modal case's frame pass: every frame's modes and envelope.
  void modiDeiTelai();

  std::vector<int> gdlAttivi_;  // active grid DOFs, ascending
};

// The driver of the "SPA" slot of the engine's program table.
void EseguiCalcoloZolmir(engine::Esecuzione& run);

}  // namespace spaceframe

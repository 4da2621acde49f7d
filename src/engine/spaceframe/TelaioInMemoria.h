#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/elements/ModelloTelaio.h"
#include "engine/numeric/EngineMatrix.h"
#include "engine/planeframe/TelaioRet.h"
#include "engine/shell/Esecuzione.h"
#include "engine/spaceframe/CombinazioneModale.h"
#include "engine/spaceframe/DatiGenerali.h"
#include "engine/spaceframe/FileTemporanei.h"
#include "engine/spaceframe/Graticcio.h"
#include "engine/spaceframe/NodiNelloSpazio.h"
#include "engine/spaceframe/TrasformazioneTelaio.h"

namespace spaceframe {

// MATRSPA.TMP (file 3: the numbering counts and, without shared nodes, the
// condensed blocks) and
// GEOMSPA.TMP (file 4: the mesh, the model and the feet): every frame is
// written in the frame phase and read back, in the same order, in every pass
// over the frames of a case. Both are opened and closed together, MATRSPA.TMP
// first.
class FileTelai {
 public:
  explicit FileTelai(engine::Esecuzione& run);

  void apriScrittura();
  void apriLettura();
  void chiudi();
  // Deletes both.
  void elimina();

  FileTemporaneo FileMatrici;
  FileTemporaneo FileGeometria;
};

// The one frame a space-frame run holds at a time: frame `numero()` of the
// list, read and condensed in the frame phase, read back from the temporary
// files in every pass of a case with the case's loads, and its response to the
// storey motion. Only its steps write its tables; the other phases read them.
class TelaioInMemoria {
 public:
  // `dati`: the run's general data, read before any frame.
  TelaioInMemoria(engine::Esecuzione& run, const DatiGenerali& dati);

  // ---- Frame phase ----------------------------------------------------------
  // Frame i's block (kind "G": four counts, nodes, traverses, members; kind
  // "R": three counts and the mesh records, columns registered on the grid),
  // then the refusal of Winkler members and foundation beams with DefEst off.
  void LeggiTelaio(int i, TabellaGraticcio& Graticcio);
  // Kind "R": the generic model of the mesh, its member checks, and
  // ImpalcatoTraverso sized to the generated traverses.
  void GeneraTelaio();
  // One storey per traverse; for a "G" frame on the grid its foot pairs.
  // Then the frame's nodes in the input's shared-node records: each must
  // stand where the first node of its record read so far stands, within
  // the tolerance in plan and level, or the run stops naming the record.
  void LeggiCorrispondenzaImpalcati(TabellaGraticcio& Graticcio);
  // "TELAIO N." with the frame's data tables and its traverse-to-storey table.
  void StampaTelaio() const;
  // Numbering (feet included), assembly with springs, condensation onto the
  // traverse and foot DOFs: KTT full symmetric, KTA and KAA as RisolveK2 needs
  // them. A traverse left without a DOF stops the run.
  void CondensaTelaio();
  // The frame into GEOMSPA.TMP and MATRSPA.TMP (open for writing).
  void SalvaTelaio(FileTelai& file) const;

  // A frame as the steps before CondensaTelaio leave it. When every node
  // common to two frames is shared, all the frames are read before the
  // first is condensed: what each shares is known from the others only.
  struct TelaioLetto {
    int numero = 0;
    elements::ModelloTelaio Telaio;
    engine::TelaioRet TelaioRet;
    numeric::IntTable ImpalcatoTraverso;
    int NumPiedi = 0;
    bool UnTraversoPerPiano = false;
  };
  TelaioLetto letto() const;
  // `letto` in memory again, ready for CondensaTelaio: the section table
  // with the run's divided sections, and each member that telaiPerAsta[a - 1]
  // frames hold taking its section divided among them.
  void riprendi(TelaioLetto letto, const std::vector<int>& telaiPerAsta);

  // ---- Load cases -----------------------------------------------------------
  // Frame i back from GEOMSPA.TMP and MATRSPA.TMP (open for reading, at its
  // records), as the frame phase left it: the model with the run's section
  // table and every member's ModuloE and ModuloG, its numbering and feet,
  // ImpalcatoTraverso, KTT, KTA, KAA (read, or condensed again: ricondensato);
  // VettoreSoluzione, VettoreCondensato,
  // VettoreInterno sized and zero; for kind "R" the mesh tables that the
  // results need (column numbers, spans, sections, foundation data).
  void RileggiTelaio(int i, FileTelai& file);
  // The case's loads of the frame, in generic form in CarichiNodali and
  // CarichiAste of Telaio (an "R" frame's tables in CarichiTelaioRet).
  void LeggiCarichiTelaio();
  // "TELAIO N. i - schema di carico n. n" and the loads; nothing for a frame
  // without loads.
  void StampaCarichiTelaio(int NumeroSchema) const;
  // The frame's loads assembled (AssemblaCarichi) and reduced onto its
  // condensed DOFs (RisolveK2 mode 1): VettoreCondensato, VettoreInterno.
  void CondensaCarichiTelaio();
  // CarichiNodali, CarichiAste, VettoreInterno, VettoreCondensato into
  // CARSPA.TMP (open for writing).
  void SalvaCarichiTelaio(FileTemporaneo& FileCarichi) const;
  // CarichiNodali and CarichiAste re-created at 0; with conCarichi the four
  // arrays from CARSPA.TMP (open for reading), otherwise VettoreInterno and
  // VettoreCondensato set to 0.
  void RileggiCarichiTelaio(bool conCarichi, FileTemporaneo& FileCarichi);
  // Before each mode of a modal case: no frame loads, reduced ones included,
  // and no solution, so that nothing of the previous mode counts as a load.
  void azzeraCarichi();

  // ---- Response to the storey motion ----------------------------------------
  // The frame's rows (its placement, numbering and feet on `Graticcio`): T for
  // its motion from VettoreSpaziale, T' for its loads onto it.
  TrasformazioneTelaio trasformazione(const TabellaGraticcio& Graticcio) const;
  // The frame's nodes shared with other frames, once numbered: their
  // condensed vertical DOFs, in the order of the shared-node list.
  std::vector<GdlComune> gdlComuni() const;
  // VettoreCondensato = T VettoreSpaziale (traverse displacements, foot
  // settlements and rotations), SpostamentiAssoluti and SpostamentiRelativi
  // (to the traverse numbered one lower), then every DOF of the frame
  // (RisolveK2 mode 2 with the reduced loads in VettoreInterno). The floor and
  // grid actions start in Telaio.SquilibrioNodi from the case's nodal loads
  // less the reduced ones.
  void SpostamentiTelaio(const numeric::EngineMatrix& VettoreSpaziale, const TabellaGraticcio& Graticcio);
  // ForzeCondensate = KTT VettoreCondensato added at each traverse's first
  // node and at each foot component; ForzaTraverso (the whole horizontal
  // force of a traverse, the action at a foot DOF), TaglioTraverso; the end
  // forces, SquilibrioNodi becoming the node unbalance (SollecitazioniAste).
  void SollecitazioniTelaio();
  // Kind "R": the 13 result tables of the mesh (RisultatiTelaioRet).
  void RisultatiRettangolari();
  // The envelope of the frame's results over the modes, from the per-mode
  // files written for it (Combina...).
  void inviluppoModi(bool SovrCQC, int NumModi, const numeric::EngineMatrix& CoefficientiCQC, FileModi& FileModali);

  // ---- Result report ---------------------------------------------------------
  // The frame's results for SelettoreStampa (0 static, k mode k, -1 the
  // envelope): "TELAIO N." heading, traverse displacements (UnTraversoPerPiano
  // as the frame phase found it), member results or the negligible line, the
  // stiffness table (CalcRig, never for the envelope); reduced output prints
  // nothing of a mode. Sets Trascurabile; for a mode writes the frame's
  // records to that mode's per-mode file (open).
  void StampaRisultatiTelaio(int SelettoreStampa, bool UnTraversoPerPiano, FileModi& FileModali);

  // ---- What the steps leave -------------------------------------------------
  int numero() const { return numero_; }  // i, 1..NumTelai
  const std::string& TipoTelaio() const { return dati_.TipoTelaio(numero_); }
  // Generic model (an "R" frame's generated one): nodes, members, traverses,
  // numbering (NumGdlT, NumGdlCondensati, NumGdl, SemiBanda, TabellaGdl,
  // TabellaPiedi), VettoreSoluzione, the case's CarichiNodali and
  // CarichiAste, and the end forces.
  const elements::ModelloTelaio& Telaio() const { return Telaio_; }
  const engine::TelaioRet& TelaioRet() const { return TelaioRet_; }                  // kind "R": the mesh
  const engine::CarichiRet& CarichiTelaioRet() const { return CarichiTelaioRet_; }  // kind "R": the case's mesh loads
  const numeric::IntTable& ImpalcatoTraverso() const { return ImpalcatoTraverso_; }  // storey of each traverse
  int NumPiedi() const { return NumPiedi_; }  // kind "G": feet on the grid
  // Some member kind begins with "W" (kind "G"), or the mesh has a
  // foundation beam (kind "R").
  bool suWinkler() const;
  // Kind "G" holding a shared node, the columns inextensible: its members
  // are read axially rigid (their areas a million times larger).
  bool assiRigidi() const;
  // Frame phase only, not kept in the temporary files: every storey holds
  // exactly one traverse, traverse t on storey t (kind "R": from the storeys
  // of the generated mesh).
  bool UnTraversoPerPiano() const { return UnTraversoPerPiano_; }
  // Condensed stiffness (Telaio's numbering).
  const numeric::EngineMatrix& KTT() const { return KTT_; }
  const numeric::EngineMatrix& KTA() const { return KTA_; }
  const numeric::EngineMatrix& KAA() const { return KAA_; }
  const numeric::EngineMatrix& VettoreCondensato() const { return VettoreCondensato_; }  // 1..NumGdlCondensati
  // Test seam: read by the tests alone, which check what the frame's
  // reduction kept and what the temporary files give back.
  const numeric::EngineMatrix& VettoreInterno() const { return VettoreInterno_; }  // 1..NumGdl - NumGdlCondensati
  // Results for the current SelettoreStampa (Telaio holds its
  // VettoreSoluzione, SquilibrioNodi and end forces).
  const numeric::EngineMatrix& SpostamentiAssoluti() const { return SpostamentiAssoluti_; }  // 1..NumTraversi, m
  // 1..NumTraversi: to the traverse numbered one lower.
  const numeric::EngineMatrix& SpostamentiRelativi() const { return SpostamentiRelativi_; }
  const numeric::EngineMatrix& ForzeCondensate() const { return ForzeCondensate_; }  // KTT VettoreCondensato
  const numeric::EngineMatrix& ForzaTraverso() const { return ForzaTraverso_; }      // 1..NumGdlCondensati
  const numeric::EngineMatrix& TaglioTraverso() const { return TaglioTraverso_; }    // ForzaTraverso from t up
  const engine::RisultatiRet& RisultatiRet() const { return RisultatiRet_; }         // kind "R"
  // In the order of gdlComuni: the vertical force the other frames give this
  // one at each of its shared nodes (upward positive), set by
  // SollecitazioniTelaio.
  const std::vector<double>& ForzeComuni() const { return ForzeComuni_; }
  bool Trascurabile() const { return Trascurabile_; }  // member forces within the tolerance

 private:
  void nuovoTelaio(int i);
  // The run's divided sections (DatiGenerali::SezioniDivise) after the
  // frame's section table.
  void aggiungiSezioniDivise();
  void dimensionaBlocchiTelaio();
  // The blocks sized, assembled and condensed (KTT full symmetric), from the
  // numbered model: in the frame phase, and again in every pass over the
  // frames where they are not kept.
  void condensaBlocchi();
  // With shared nodes a frame's condensed blocks are as large as its shared
  // nodes squared: MATRSPA.TMP keeps only its counts, and each pass condenses
  // the frame again, to the same figures, faster than the blocks' text is
  // written and read back.
  bool ricondensato() const { return dati_.NumNodiComuni() > 0; }
  void leggiTelaioGenerico();
  void leggiTelaioRettangolare(TabellaGraticcio& Graticcio);
  // The frame's nodes in the shared-node list, checked against the frame: a
  // node it does not have, fixed vertically or standing on the grid stops the
  // run.
  std::vector<int> nodiComuni() const;
  void verificaPuntiComuni();
  // The frame with its sections' own areas, as the data echo prints them:
  // an axially rigid frame's are the engine's alone.
  elements::ModelloTelaio conAreeProprie() const;
  // Node and component (2 settlement, 3 rotation) of condensed DOF d above
  // the traverses: a foot's or a shared node's (`comuni`, the frame's
  // gdlComuni, made once by the caller for all its DOFs); 0 when neither
  // holds it.
  int nodoCondensato(int d, const std::vector<GdlComune>& comuni, int& componente) const;

  engine::Esecuzione& run_;
  const DatiGenerali& dati_;
  int numero_ = 0;
  elements::ModelloTelaio Telaio_;
  engine::TelaioRet TelaioRet_;
  engine::CarichiRet CarichiTelaioRet_;
  numeric::IntTable ImpalcatoTraverso_;
  int NumPiedi_ = 0;
  bool UnTraversoPerPiano_ = false;
  numeric::EngineMatrix KTT_, KTA_, KAA_;
  numeric::EngineMatrix VettoreCondensato_;
  numeric::EngineMatrix VettoreInterno_;
  numeric::EngineMatrix SpostamentiAssoluti_;
  numeric::EngineMatrix SpostamentiRelativi_;
  numeric::EngineMatrix ForzeCondensate_;
  numeric::EngineMatrix ForzaTraverso_;
  numeric::EngineMatrix TaglioTraverso_;
  engine::RisultatiRet RisultatiRet_;
  std::vector<double> ForzeComuni_;
  bool Trascurabile_ = false;
  // Of each shared-node record (1..), its first node read and where it stands.
  std::map<int, std::pair<NodoDiTelaio, PuntoNelloSpazio>> PuntiComuni_;
};

// What the frame phase learns of the frames for the result report: the
// closing notes' flags, 1 when some frame is of kind "R", has a spring
// (ConMolle), or has a Winkler member or a foundation beam; and per frame
// whether every storey holds exactly one of its traverses.
class RiepilogoTelai {
 public:
  explicit RiepilogoTelai(int NumTelai = 0);

  // The frame in memory as the frame phase left it (read, generated, mapped).
  void registra(const TelaioInMemoria& telaio);

  int ConTelaiRet() const { return ConTelaiRet_; }
  int ConMolleTelai() const { return ConMolleTelai_; }
  int ConWinklerTelai() const { return ConWinklerTelai_; }
  bool UnTraversoPerPiano(int i) const { return UnTraversoPerPiano_(i) == 1; }

 private:
  int ConTelaiRet_ = 0;
  int ConMolleTelai_ = 0;
  int ConWinklerTelai_ = 0;
  numeric::IntTable UnTraversoPerPiano_;  // 1..NumTelai, 1 or 0
};

}  // namespace spaceframe

/*
 * Runs the rectangular-mesh plane-frame analysis. leggiEStampaDati reads the mesh and generates
 * the plane-frame model from it, PreparaTelaioPiano builds the stiffness once, and casoDiCarico
 * then handles each load case until the data ends. StatoPlovet carries the mesh, the generated
 * model, the stiffness and the load, mass, spectrum and result arrays, all sized once and reused
 * by every case. After each solve, RisultatiTelaioRet maps the model's member results back onto
 * the mesh, and the printers read those mesh results. Storey stiffnesses are printed only after
 * static cases, using frame limits found once at the start.
 */
#include "engine/planeframe/CalcoloPlovet.h"

#include <string>
#include <vector>

#include "engine/elements/CasoModale.h"
#include "engine/elements/Spettri.h"
#include "engine/planeframe/GenerazioneTelaioRet.h"
#include "engine/planeframe/RecordTelaioGenerico.h"
#include "engine/planeframe/RecordTelaioRet.h"
#include "engine/planeframe/SoluzioneTelaioPiano.h"
#include "engine/planeframe/StampeTelaioRet.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/Numformat.h"
#include "engine/shell/RecordComuni.h"
#include "engine/shell/Spettro.h"
#include "engine/shell/StampaModi.h"
#include "engine/shell/StampeComuni.h"

namespace engine {

using elements::ModelloTelaio;
using base::AggiungiRiga;
using numeric::EngineMatrix;
using numeric::IntTable;

namespace {

// Everything a run keeps from the data to its last case.
struct StatoPlovet {
  // run is held by reference, so the execution must outlive this state.
  explicit StatoPlovet(Esecuzione& r) : run(r) {}

  Esecuzione& run;
  bool SistInt = true;
  TelaioRet telaio;
  ModelloTelaio modello;
  IntTable PianiTraversi;
  // True when each storey has exactly one link, link k on storey k; stampaRigidezze prints nothing
  // useful without it.
  bool unTraversoPerPiano = false;
  // Filled only when CalcRig asks for storey stiffnesses.
  std::vector<int> ConfiniTelai;  // last column line of each frame of the mesh, left to right
  RigidezzaTelaio rigidezza;
  CarichiRet carichi;
  EngineMatrix MasseTraversi;
  EngineMatrix ParametriSpettro = EngineMatrix::vector(elements::kNumParametriSpettro);
  EngineMatrix PeriodiTR;
  EngineMatrix OrdinateTR;
  RisultatiRet risultati;
  // Running SRSS sums over the modes of a modal case, kept apart from risultati, which holds the
  // current mode.
  RisultatiRet accumulatoriSRSS;

  const ImpostazioniCalcolo& imp() const { return run.impostazioni; }
  Report& report() { return run.report; }
  int NumTraversi() const { return modello.NumTraversi; }
};

// Counts record, the frame code, the readers of the mesh records and the
// generated model with its checks (every stop comes before the report), then
// the data report.
void leggiEStampaDati(StatoPlovet& st) {
  Esecuzione& run = st.run;
  const std::string titolo = LeggiIntestazione(run);
  const int n = run.dati.leggiIntero();
  const int p = run.dati.leggiIntero();
  const int NumTipiSezione = run.dati.leggiIntero();
  const int CodiceTelaio = run.dati.leggiIntero();
  AggiungiRiga(run.log, "numero di pilastri: " + formaPiana(n));
  AggiungiRiga(run.log, "numero di piani: " + formaPiana(p));
  AggiungiRiga(run.log, "numero di tipi di sezione: " + formaPiana(NumTipiSezione));
  // Every stop on counts or code comes before anything is written to the report.
  verificaPilastriPiani(n, p);
  if (NumTipiSezione < 0) interrompiEsecuzione(std::string(kConteggiNonAmmissibili));
  const CodiceTelaioRet codice = DecodificaCodiceTelaio(CodiceTelaio);
  if (codice.TraveFondazione == 1) {
    AggiungiRiga(run.log, "è presente la trave di fondazione");
    if (!st.imp().DefEst)
      interrompiEsecuzione(
          "Esecuzione interrotta:  il programma non consente l'ipotesi di aste inestensibili quando esiste una "
          "trave di fondazione");
  }

  // The mesh is dimensioned first, because the frame code's flags are copied into it and the mesh
  // records are read into it.
  st.telaio = DimensionaTelaioRetLetto(run, n, p);
  st.telaio.ConTrattiRigidi = codice.ConTrattiRigidi;
  st.telaio.TraveFondazione = codice.TraveFondazione;
  LeggiNumerazioneRitti(run, st.telaio);
  LeggiAltezze(run, st.telaio);
  LeggiLuci(run, st.telaio);
  double E = 0;
  LeggiSistemaUnita(run, run.impostazioni.SistInt, E);
  // Copied only after the units record, because reading that record may change the setting.
  st.SistInt = run.impostazioni.SistInt;
  const ModuliElastici moduli = LeggiModuloElastico(run, st.SistInt, E);
  LeggiSezioni(run, NumTipiSezione, st.modello);
  LeggiSezioniRet(run, NumTipiSezione, st.telaio);
  // The column continuity check runs only without axial deformation.
  if (!st.imp().DefEst) VerificaContinuitaRitti(st.telaio, st.modello.AreaSezione, st.modello.InerziaSezione);

  GeneraTelaioRet(st.telaio, st.imp().DefEst, moduli, st.modello, st.PianiTraversi);
  VerificaAsteRet(st.modello, st.imp().DefTag);
  // Relies on the storey of each link that GeneraTelaioRet has just recorded, so it must follow
  // that call.
  st.unTraversoPerPiano = UnTraversoPerPiano(st.PianiTraversi, st.NumTraversi(), p);

  StampaIntestazione(run.report, "PLOVET 2.4", st.imp().FileInp, titolo);
  StampaAltezze(run.report, st.telaio);
  StampaLuciSezioni(run.report, st.SistInt, st.telaio, st.modello);
  StampaTipiSezione(run.report, st.imp().DefTag, st.modello);
  StampaModuliElastici(run.report, st.SistInt, st.imp().DefTag, moduli.E, moduli.G);
}

// The mesh splits into separate frames at every span where no storey has a
// beam of inertia other than 0.
std::vector<int> confiniTelai(const TelaioRet& t, const ModelloTelaio& m) {
  std::vector<int> confini;
  for (int j = 1; j <= t.NumPilastri - 1; ++j) {
    bool trave = false;
    for (int s = 1; s <= t.NumPiani && !trave; ++s) {
      const int sezione = t.SezioniTravi(j, s);
      trave = sezione != 0 && m.InerziaSezione(sezione) != 0;
    }
    if (!trave) confini.push_back(j);
  }
  confini.push_back(t.NumPilastri);
  return confini;
}

// Relative displacement of each floor link: to the link below, link 1 its own.
EngineMatrix spostamentiRelativi(const EngineMatrix& assoluti, int NumTraversi) {
  EngineMatrix relativi = EngineMatrix::vector(NumTraversi);
  // For example, absolute displacements (3, 5, 9) give relative ones (3, 2, 4).
  for (int k = 1; k <= NumTraversi; ++k) relativi(k) = assoluti(k) - (k > 1 ? assoluti(k - 1) : 0.0);
  return relativi;
}

void stampaRisultati(StatoPlovet& st, int selettore) {
  Report& r = st.report();
  // Selector -1 marks the modal envelope and adds its heading; 0 prints a single case or mode.
  if (selettore == -1) {
    r.righeVuote(3);
    r.riga("ANALISI MODALE - inviluppo dei modi");
  }
  const EngineMatrix& assoluti = st.risultati.SpostamentiAssoluti;
  StampaSpostamentiTraversi(r, st.NumTraversi(), assoluti, spostamentiRelativi(assoluti, st.NumTraversi()),
                            st.unTraversoPerPiano);
  StampaRisultatiRet(r, st.SistInt, selettore, st.telaio, st.modello, st.risultati);
}

void stampaNote(StatoPlovet& st) {
  Report& r = st.report();
  r.righeVuote(2);
  r.riga("Il calcolo e' stato eseguito :");
  r.riga(st.imp().DefEst ? "- tenendo conto della deformazione estensionale dei pilastri"
                         : "- trascurando la deformazione estensionale dei pilastri");
  if (st.imp().DefTag) {
    r.riga("- tenendo conto della deformazione a taglio di travi e pilastri");
    if (st.telaio.TraveFondazione == 1) r.riga("- trascurando la deformazione a taglio della trave di fondazione");
  } else {
    r.riga("- trascurando la deformazione a taglio delle aste");
  }
  r.righeVuote(2);
}

// A mask of field places only, filled with '+' as Numformat fills a value
// too wide for it.
std::string campoRiempito(std::string maschera) {
  // For example, "###.###" becomes "+++++++"; spaces and other characters are kept, so the field
  // width is unchanged.
  for (char& c : maschera)
    if (c == '#' || c == '.') c = '+';
  return maschera;
}

// Storey stiffness of each frame of the mesh: its column shears over the
// storey's relative displacement. A storey that did not move has no
// stiffness: its field is filled with '+'.
void stampaRigidezze(StatoPlovet& st) {
  Report& r = st.report();
  // The relative displacement below is indexed by storey, which holds only when link k lies on
  // storey k.
  if (!st.unTraversoPerPiano) {
    r.riga(
        "Impossibile effettuare il calcolo delle rigidezze perchè il numero di piani è diverso dal numero di "
        "traversi inestensibili");
    return;
  }
  // Each mask is cut into fields. On a frame's first row, characters 0–8 hold the frame number,
  // 9–15 the storey and the rest the shear. On later rows, characters 0–15 hold the storey.
  const std::string primaRiga = st.SistInt ? "      ##     ##        #######.#          "
                                           : "      ##     ##        ######.##          ";
  const std::string altraRiga = st.SistInt ? "             ##        #######.#          "
                                           : "             ##        ######.##          ";
  const std::string ultimi = st.SistInt ? "###.###             #####.##" : "###.###             ####.###";
  const TelaioRet& t = st.telaio;
  const EngineMatrix relativi = spostamentiRelativi(st.risultati.SpostamentiAssoluti, st.NumTraversi());

  r.riga("    RIGIDEZZE DEI TELAI:");
  r.righeVuote(1);
  r.riga(st.SistInt ? "    telaio  piano       Taglio (kN)    Spost.rel. (mm)     Rigidezza (kN/mm)"
                    : "    telaio  piano       Taglio (t)     Spost.rel. (mm)     Rigidezza (t/mm)");
  r.righeVuote(1);
  // primo is the first column line of the current frame. Each frame covers lines primo to its
  // boundary, then primo moves one past that boundary.
  int primo = 1;
  for (std::size_t f = 0; f < st.ConfiniTelai.size(); ++f) {
    const int ultimo = st.ConfiniTelai[f];
    // Storeys are printed from the top down, and only the top storey's row carries the frame
    // number.
    for (int p = t.NumPiani; p >= 1; --p) {
      double taglio = 0;
      // The storey shear is the sum of the V1 shears of the frame's column lines on that storey.
      for (int c = primo; c <= ultimo; ++c) taglio += st.risultati.V1Pilastri(c, p);
      if (p == t.NumPiani) {
        r.scrivi(Numformat(primaRiga.substr(0, 9), static_cast<double>(f + 1)));
        r.scrivi(Numformat(primaRiga.substr(9, 7), p));
        r.scrivi(Numformat(primaRiga.substr(16), taglio));
      } else {
        r.scrivi(Numformat(altraRiga.substr(0, 16), p));
        r.scrivi(Numformat(altraRiga.substr(16), taglio));
      }
      // Displacement times 1000 fills the mm column. Stiffness is shear over displacement over
      // 1000: a shear of 120 kN with 0.004 gives 4 mm and 30 kN/mm.
      r.scrivi(Numformat(ultimi.substr(0, 8), 1000 * relativi(p)));
      // A storey with zero relative displacement would divide by zero, so its stiffness field is
      // filled with '+'.
      r.scrivi(relativi(p) == 0 ? campoRiempito(ultimi.substr(8))
                                : Numformat(ultimi.substr(8), taglio / relativi(p) / 1000));
      r.fineRiga();
    }
    r.righeVuote(1);
    primo = ultimo + 1;
  }
  r.righeVuote(2);
}

void analisiStatica(StatoPlovet& st, int numero) {
  stampaSchemaDiCarico(st.report(), numero, false);
  StampaCarichiRet(st.report(), st.SistInt, st.telaio, st.modello, st.carichi);
  // Mesh loads are placed on the model's members and nodes before solving; RisultatiTelaioRet then
  // maps the member results back onto the mesh for printing.
  TrasformaCarichiRet(st.telaio, st.carichi, st.modello);
  RisolviCasoStatico(st.modello, st.imp().DefTag, st.rigidezza);
  RisultatiTelaioRet(st.telaio, st.imp().DefEst, st.modello, st.risultati);
  stampaRisultati(st, 0);
  stampaNote(st);
  // Storey stiffnesses are printed only for static cases.
  if (st.imp().CalcRig) stampaRigidezze(st);
}

// Every mode starts from a cleared unbalance array (RisolviModo), so nothing
// of an earlier static case reaches the modal results.
void analisiModale(StatoPlovet& st, int numero, int NumModi) {
  Report& r = st.report();
  stampaSchemaDiCarico(r, numero, true);
  StampaMasseRet(r, st.NumTraversi(), st.MasseTraversi);
  StampaSpettro(r, st.ParametriSpettro, st.PeriodiTR, st.OrdinateTR);
  ModiTelaio modi = AnalisiModaleTelaioPiano(st.modello, st.rigidezza, st.MasseTraversi, st.SistInt, NumModi);
  for (int k = 1; k <= NumModi; ++k) {
    RisolviModo(st.modello, st.imp().DefTag, st.rigidezza, modi, st.ParametriSpettro, st.PeriodiTR, st.OrdinateTR,
                k);
    // Mapped for every mode, because the printers and CombinaSRSSRet read the mesh results rather
    // than the model.
    RisultatiTelaioRet(st.telaio, st.imp().DefEst, st.modello, st.risultati);
    StampaModoPiano(r, st.SistInt, st.NumTraversi(), k, modi.Omega2, modi.ModiPropri, modi.Periodi,
                    modi.OrdinateSpettrali, modi.Partecipazione, modi.ForzeModali);
    if (!st.imp().OutRid) {
      StampaSpostamentiTraversi(r, st.NumTraversi(), st.risultati.SpostamentiAssoluti,
                                spostamentiRelativi(st.risultati.SpostamentiAssoluti, st.NumTraversi()),
                                st.unTraversoPerPiano);
      StampaRisultatiRet(r, st.SistInt, 0, st.telaio, st.modello, st.risultati);
    }
    // Phase 0 for mode 1, phase 1 for later modes, and phase 2 once after the loop.
    // stampaRisultati with -1 then prints st.risultati under the envelope heading.
    CombinaSRSSRet(k == 1 ? 0 : 1, st.telaio, st.NumTraversi(), st.risultati, st.accumulatoriSRSS);
  }
  CombinaSRSSRet(2, st.telaio, st.NumTraversi(), st.risultati, st.accumulatoriSRSS);
  stampaRisultati(st, -1);
  stampaNote(st);
}

void casoDiCarico(StatoPlovet& st, int numero) {
  Esecuzione& run = st.run;
  AggiungiRiga(run.log, "    Schema di carico n. " + formaPiana(numero));
  LeggiCarichiRet(run, st.telaio, st.modello, st.carichi);
  const CarichiRet& c = st.carichi;
  // A fourth flag above 1 is the number of modes. The mass and spectrum records follow the loads
  // and are read before the modal check and the analysis.
  if (c.ConForzeOrizzontali > 1) {
    AggiungiRiga(run.log, "richiesta analisi modale, con uso di " + formaGenerale(c.ConForzeOrizzontali) + "modi");
    LeggiMasseRet(run, st.NumTraversi(), st.MasseTraversi);
    LeggiSpettro(run, st.ParametriSpettro, st.PeriodiTR, st.OrdinateTR);
    // A failed modal check stops the run before any output for this case.
    if (const auto fermata = elements::verificaModalePiana(st.modello, c.ConForzeOrizzontali))
      interrompiEsecuzione(*fermata);
    analisiModale(st, numero, static_cast<int>(c.ConForzeOrizzontali));
  }
  // A fourth flag of exactly 1 means static horizontal forces on the links. A case may need both
  // analyses; the modal one has already run.
  if (c.ConCarichiVerticali + c.ConMomentiNodali + c.ConForzeVerticali > 0 || c.ConForzeOrizzontali == 1)
    analisiStatica(st, numero);
}

}  // namespace

void CalcoloPlovet(Esecuzione& run) {
  StatoPlovet st(run);
  run.fase(FaseCalcolo::LetturaTelai, 1, 1);
  leggiEStampaDati(st);
  // The frame limits are needed only for the storey stiffness table.
  if (st.imp().CalcRig) st.ConfiniTelai = confiniTelai(st.telaio, st.modello);

  run.fase(FaseCalcolo::CondensazioneTelai, 1, 1);
  // The callback names an unknown by its mesh position and captures st by reference.
  st.rigidezza = PreparaTelaioPiano(run.notifiche, st.modello, st.imp().DefTag, [&st](int gdl) {
    return nomeIncognitaRet(st.telaio, st.modello, st.PianiTraversi, gdl);
  });
  // Sized once from the mesh and the link count, then reused and refilled by every case.
  st.carichi = dimensionaCarichiRet(st.telaio, st.NumTraversi());
  st.MasseTraversi = EngineMatrix::vector(st.NumTraversi());
  st.risultati = dimensionaRisultatiRet(st.telaio, st.NumTraversi());

  for (int numero = 1; run.dati.AltriDati(); ++numero) {
    run.fase(FaseCalcolo::SchemiDiCarico, numero, 0);
    casoDiCarico(st, numero);
  }
}

}  // namespace engine

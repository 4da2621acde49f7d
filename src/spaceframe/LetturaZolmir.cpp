// The input records of the space frame: general data, frame blocks, the
// traverse-to-storey map, the storey data and the frame loads of a case.
#include <algorithm>
#include <optional>
#include <string>

#include "elements/CasoModale.h"
#include "elements/Spettri.h"
#include "elements/VerificaAsta.h"
#include "engine/EsecuzioneInterrotta.h"
#include "engine/FormeNumeri.h"
#include "engine/GenerazioneTelaioRet.h"
#include "engine/LetturaDati.h"
#include "engine/MemoriaFisica.h"
#include "engine/RecordComuni.h"
#include "engine/RecordTelaioGenerico.h"
#include "engine/RecordTelaioRet.h"
#include "engine/Spettro.h"
#include "engine/Testo.h"
#include "numeric/Ausiliari.h"
#include "spaceframe/CalcoloZolmir.h"

namespace spaceframe {

using engine::formaConSegno;
using engine::formaGenerale;
using engine::formaPiana;
using engine::interrompiEsecuzione;
using numeric::AggiungiRiga;
using numeric::EngineMatrix;
using numeric::IntTable;

namespace {

// One message serves both the refused counts and the memory refusals of impalcatiAmmissibili and
// dimensionaGraticcio, so the user cannot tell a bad count from one that does not fit.
constexpr const char* kConteggiSpazialiNonAmmissibili =
    "Esecuzione interrotta: numero di telai, impalcati, tipi di sezione o nodi del graticcio non ammissibile";

// The storey matrices of the run must fit in memory before they are made.
bool impalcatiAmmissibili(int NumImpalcati) {
  // 3n is computed in double, so a huge storey count cannot overflow int. The 1E9 bound refuses it
  // before the memory query.
  const double piano = 3.0 * NumImpalcati;
  // Asks for room for four 3n x 3n blocks of doubles. For example, n = 10 gives 30 DOFs and 4 x
  // 900 x 8 = 28800 bytes.
  return piano < 1E9 && engine::entraInMemoriaFisica(4 * piano * piano * sizeof(double));
}

// Direction of a frame or of the earthquake: "X"/"x" 0, "Y"/"y" 90, any other
// text the number it reads as (not trimmed: "Y " reads 0).
double angoloDaDirezione(const std::string& direzione) {
  // X gives 0 and Y gives 90, so an angle written as a number is taken in degrees.
  if (direzione == "X" || direzione == "x") return 0;
  if (direzione == "Y" || direzione == "y") return 90;
  return engine::ValoreCampo(direzione);
}

}  // namespace

// The fourth general count is either the number of grid nodes or already the kind of the first
// frame. The sizing below depends on which one it was, and the frame list must be read before
// units and sections.
void CalcoloZolmir::LeggiDatiGenerali() {
  Titolo = engine::LeggiIntestazione(run);
  NumTelai = run.dati.leggiIntero();
  NumImpalcati = run.dati.leggiIntero();
  NumTipiSezione = run.dati.leggiIntero();
  double quarto = 0;
  std::string primoTipo;
  // Data "3 5 2 G ..." leave ConPiedi false and primoTipo "G". Data "3 5 2 12 ..." set ConPiedi
  // and quarto 12.
  run.dati.LeggiNumeroOTipo(quarto, ConPiedi, primoTipo);
  NumNodiGraticcio = ConPiedi ? engine::arrotondaIntero(quarto) : 0;
  AggiungiRiga(run.log, "numero di telai: " + formaGenerale(NumTelai));
  AggiungiRiga(run.log, "numero di impalcati: " + formaGenerale(NumImpalcati));
  AggiungiRiga(run.log, "numero di tipi di sezione: " + formaGenerale(NumTipiSezione));
  // When the fourth field was a kind, the log line ends without a count.
  AggiungiRiga(run.log, "numero di nodi del graticcio di travi di fondazione " +
                            (ConPiedi ? formaGenerale(NumNodiGraticcio) : std::string()));
  // Zero section types and zero grid nodes are accepted. Zero grid nodes means there is no grid.
  if (NumTelai < 1 || NumImpalcati < 1 || NumTipiSezione < 0 || NumNodiGraticcio < 0)
    interrompiEsecuzione(kConteggiSpazialiNonAmmissibili);
  // Every storey takes at least one field of the data, the storey of some
  // traverse: a storey that no traverse reaches leaves the system singular.
  run.dati.richiediCampi(NumImpalcati);
  if (!impalcatiAmmissibili(NumImpalcati)) interrompiEsecuzione(kConteggiSpazialiNonAmmissibili);

  // These per-storey vectors are sized only here. Each load case overwrites the entries its kind
  // reads.
  const int n = NumImpalcati;
  for (EngineMatrix* v : {&XmImpalcato, &YmImpalcato, &FxImpalcato, &FyImpalcato, &MzImpalcato, &MassaImpalcato,
                          &RhoImpalcato})
    *v = EngineMatrix::vector(n);
  MatriceSpaziale = EngineMatrix::matrix(3 * n, 3 * n);
  MatriceSpazialeCondensata = EngineMatrix::matrix(3 * n, 3 * n);
  MatriceMasseImpalcati = EngineMatrix::matrix(3 * n, 3 * n);
  // Holds only the 3n storey entries for now. dimensionaGraticcio appends the grid entries as
  // frames fill grid records.
  VettoreSpaziale = EngineMatrix::vector(3 * n);
  IPVT = IntTable::vector(3 * n);
  ParametriSpettro = EngineMatrix::vector(elements::kNumParametriSpettro);
  // Size 1 keeps the tables valid until LeggiSpettro refills them for a modal case.
  PeriodiTR = EngineMatrix::vector(1);
  OrdinateTR = EngineMatrix::vector(1);
  // The grid blocks grow with the records the frames fill (FormaMatSpa).
  MatriceGraticcio = EngineMatrix::matrix(0, 0);
  // The coupling block starts with 3n rows and no grid columns, so a run without a grid never
  // allocates grid storage.
  MatriceAccoppiamento = EngineMatrix::matrix(3 * n, 0);
  // Without a grid, Graticcio stays as constructed and the frame readers skip every grid step.
  if (ConGraticcio()) Graticcio = TabellaGraticcio(NumNodiGraticcio);

  // !ConPiedi means the fourth field was consumed as the first frame's kind and must not be read
  // again.
  leggiElencoTelai(!ConPiedi, primoTipo);

  // The same E variable passes from the unit-system reading to the modulus reading.
  double E = 0;
  engine::LeggiSistemaUnita(run, run.impostazioni.SistInt, E);
  Moduli = engine::LeggiModuloElastico(run, run.impostazioni.SistInt, E);
  // Cleared before reading, so the run's section table holds only the types read here. nuovoTelaio
  // copies it into every frame.
  Sezioni = elements::ModelloTelaio{};
  engine::LeggiSezioni(run, NumTipiSezione, Sezioni);
}

void CalcoloZolmir::leggiElencoTelai(bool primoTipoLetto, const std::string& primoTipo) {
  // The list grows frame by frame: an absurd count ends at the end of the data.
  for (int i = 1; i <= NumTelai; ++i) {
    // Fields are read in the order kind, x, y, direction.
    std::string tipo = i == 1 && primoTipoLetto ? primoTipo : run.dati.LeggiCampo();
    const double x = run.dati.LeggiNumero();
    const double y = run.dati.LeggiNumero();
    const std::string direzione = run.dati.LeggiCampo();
    tipo = engine::maiuscole(tipo);
    // Capacity doubles from at least 16 and is capped at NumTelai. For NumTelai = 100 it grows to
    // 16, 32, 64 and then 100 at frames 1, 17, 33 and 65, so a false count fails on missing data,
    // not on one huge allocation.
    if (i > TipoTelaio.size()) {
      const int spazio = std::min(NumTelai, std::max(2 * TipoTelaio.size(), 16));
      TipoTelaio.ridimensiona(spazio);
      XTelaio = elements::ridimensionata(XTelaio, spazio);
      YTelaio = elements::ridimensionata(YTelaio, spazio);
      AngoloTelaio = elements::ridimensionata(AngoloTelaio, spazio);
      UnTraversoPerPiano = elements::ridimensionata(UnTraversoPerPiano, spazio);
    }
    TipoTelaio(i) = tipo;
    XTelaio(i) = x;
    YTelaio(i) = y;
    AngoloTelaio(i) = angoloDaDirezione(direzione);
    // Only remembered for the closing notes.
    if (tipo == "R") ConTelaiRet = 1;
    AggiungiRiga(run.log, "Telaio: " + formaPiana(i));
    AggiungiRiga(run.log, "   Tipo: " + tipo + "   x = " + formaGenerale(x) + "   y = " + formaGenerale(y) +
                              "   Direzione (o angolo) = " + direzione);
    // The check comes after logging, so the rejected frame's line appears in the log before the
    // run stops.
    if (tipo != "G" && tipo != "R")
      interrompiEsecuzione("Esecuzione interrotta: Il codice " + tipo + " che identifica la tipologia del telaio " +
                           formaConSegno(i) + " non è ammissibile");
  }
}

// The frame's condensed blocks and vectors, sized after its numbering.
void CalcoloZolmir::dimensionaBlocchiTelaio() {
  elements::ModelloTelaio& m = Telaio;
  // nc counts the traverse and foot DOFs kept by condensation. na counts the internal DOFs.
  const int nc = m.NumGdlCondensati;
  const int na = m.NumGdl - nc;
  KTT = EngineMatrix::matrix(nc, nc);
  KTA = EngineMatrix::matrix(nc, na);
  // KAA is stored in band form, na rows by SemiBanda. For NumGdl 30 and nc 6: KTT 6x6, KTA 6x24,
  // KAA 24xSemiBanda.
  KAA = EngineMatrix::matrix(na, m.SemiBanda);
  m.VettoreSoluzione = EngineMatrix::vector(m.NumGdl);
  VettoreCondensato = EngineMatrix::vector(nc);
  VettoreInterno = EngineMatrix::vector(na);
}

void CalcoloZolmir::dimensionaGraticcio() {
  const int n3 = 3 * NumImpalcati;
  // The size follows the grid records filled so far, three DOFs each, not NumNodiGraticcio.
  const int ng = 3 * Graticcio.riempiti();
  // Blocks only grow. A frame that adds no grid record leaves them untouched.
  if (ng <= MatriceGraticcio.rows()) return;
  // The byte count is done in double to avoid int overflow. It covers ng^2 + 3n ng + ng doubles.
  // For example, 10 records and 5 storeys give (900 + 450 + 30) x 8 = 11040 bytes.
  const double byte = (static_cast<double>(ng) * ng + static_cast<double>(n3) * ng + ng) * sizeof(double);
  if (!engine::entraInMemoriaFisica(byte)) interrompiEsecuzione(kConteggiSpazialiNonAmmissibili);
  MatriceGraticcio = elements::ridimensionata(MatriceGraticcio, ng, ng);
  MatriceAccoppiamento = elements::ridimensionata(MatriceAccoppiamento, n3, ng);
  VettoreSpaziale = elements::ridimensionata(VettoreSpaziale, n3 + ng);
}

void CalcoloZolmir::nuovoTelaio() {
  // Every frame starts from an empty model carrying only the run's section tables. Mesh, mesh
  // loads, storey map and foot count are cleared so nothing leaks from the previous frame.
  Telaio = elements::ModelloTelaio{};
  Telaio.dimensionaSezioni(Sezioni.NumTipiSezione);
  Telaio.AreaSezione = Sezioni.AreaSezione;
  Telaio.AChiSezione = Sezioni.AChiSezione;
  Telaio.InerziaSezione = Sezioni.InerziaSezione;
  Telaio.FormaSezione = Sezioni.FormaSezione;
  Telaio.BSezione = Sezioni.BSezione;
  Telaio.HSezione = Sezioni.HSezione;
  TelaioRet = engine::TelaioRet{};
  CarichiTelaioRet = engine::CarichiRet{};
  ImpalcatoTraverso = IntTable{};
  NumPiedi = 0;
}

void CalcoloZolmir::LeggiTelaio() {
  nuovoTelaio();
  if (TipoTelaio(TelaioCorrente) == "G")
    leggiTelaioGenerico();
  else
    leggiTelaioRettangolare();
  if (Telaio.ConMolle == 1) ConMolleTelai = 1;
  // "G" frames count Winkler members; "R" frames count the mesh's foundation beam.
  const bool winkler = TipoTelaio(TelaioCorrente) == "G" ? Telaio.ConWinkler == 1 : TelaioRet.TraveFondazione == 1;
  if (winkler) ConWinklerTelai = 1;
  // With DefEst off, a frame with members on elastic soil stops the run.
  if (!run.impostazioni.DefEst && winkler)
    interrompiEsecuzione(
        "Esecuzione interrotta:  il programma non consente l'ipotesi di aste inestensibili quando esiste una trave "
        "di fondazione");
}

void CalcoloZolmir::leggiTelaioGenerico() {
  const int nodi = run.dati.leggiIntero();
  const int aste = run.dati.leggiIntero();
  const int traversi = run.dati.leggiIntero();
  // The fourth count is the number of feet on the grid. LeggiCorrispondenzaImpalcati reads those
  // feet later, only when the grid exists.
  NumPiedi = run.dati.leggiIntero();
  AggiungiRiga(run.log, "numero di nodi: " + formaGenerale(nodi));
  AggiungiRiga(run.log, "numero di aste: " + formaGenerale(aste));
  AggiungiRiga(run.log, "numero di traversi orizzontali inestensibili: " + formaGenerale(traversi));
  AggiungiRiga(run.log, "Nodi appartenenti al graticcio di fondazione " + formaPiana(NumPiedi));
  if (nodi < 0 || aste < 0 || traversi < 0 || NumPiedi < 0)
    interrompiEsecuzione(std::string(engine::kConteggiNonAmmissibili));
  // The data give the blocks as nodes, traverses, members, which is not the order of the counts
  // above.
  engine::LeggiNodi(run, nodi, Telaio);
  engine::LeggiTraversi(run, traversi, Telaio);
  engine::LeggiAste(run, aste, Telaio, Moduli, run.impostazioni.DefTag, false);
}

void CalcoloZolmir::leggiTelaioRettangolare() {
  const int pilastri = run.dati.leggiIntero();
  const int piani = run.dati.leggiIntero();
  const int codice = run.dati.leggiIntero();
  AggiungiRiga(run.log, "numero di pilastri: " + formaGenerale(pilastri));
  AggiungiRiga(run.log, "numero di piani: " + formaGenerale(piani));
  // Checks the column and storey counts before the mesh is sized.
  engine::verificaPilastriPiani(pilastri, piani);
  // One integer code carries the mesh options, here the foundation beam and the rigid end zones.
  const engine::CodiceTelaioRet modi = engine::DecodificaCodiceTelaio(codice);
  if (modi.TraveFondazione == 1) AggiungiRiga(run.log, "e' presente la trave di fondazione");
  if (modi.ConTrattiRigidi > 0) AggiungiRiga(run.log, "si considerano tratti rigidi agli estremi delle aste");

  TelaioRet = engine::DimensionaTelaioRetLetto(run, pilastri, piani);
  TelaioRet.ConTrattiRigidi = modi.ConTrattiRigidi;
  TelaioRet.TraveFondazione = modi.TraveFondazione;
  engine::LeggiNumerazioneRitti(run, TelaioRet);
  // Columns are registered on the grid right after their numbering, because the feet are built
  // from those column numbers.
  if (ConGraticcio()) {
    RegistraTelaioSulGraticcio(pilastri, TelaioRet.NumerazioneRitti, Graticcio);
    InizializzaPiediTelaio(pilastri, TelaioRet.NumerazioneRitti, Telaio.TabellaPiedi);
  }
  engine::LeggiAltezze(run, TelaioRet);
  engine::LeggiLuci(run, TelaioRet);
  engine::LeggiSezioniRet(run, NumTipiSezione, TelaioRet);
  // The continuity check runs only for inextensible members and uses the run's section table.
  if (!run.impostazioni.DefEst)
    engine::VerificaContinuitaRitti(TelaioRet, Sezioni.AreaSezione, Sezioni.InerziaSezione);
}

void CalcoloZolmir::GeneraTelaio() {
  if (TipoTelaio(TelaioCorrente) != "R") return;
  IntTable PianiTraversi;
  engine::GeneraTelaioRet(TelaioRet, run.impostazioni.DefEst, Moduli, Telaio, PianiTraversi);
  engine::VerificaAsteRet(Telaio, run.impostazioni.DefTag);
  // The flag is 1 when the generated traverses fall one per storey in order.
  UnTraversoPerPiano(TelaioCorrente) =
      engine::UnTraversoPerPiano(PianiTraversi, Telaio.NumTraversi, TelaioRet.NumPiani) ? 1 : 0;
}

void CalcoloZolmir::LeggiCorrispondenzaImpalcati() {
  const int i = TelaioCorrente;
  // A frame with no traverses reads no storey numbers.
  ImpalcatoTraverso = IntTable::vector(Telaio.NumTraversi);
  for (int t = 1; t <= Telaio.NumTraversi; ++t) {
    const int k = run.dati.leggiIntero();
    AggiungiRiga(run.log, "traverso " + formaPiana(t) + " appartenente all'impalcato " + formaGenerale(k));
    // Each storey number must lie in 1..NumImpalcati.
    if (k < 1 || k > NumImpalcati)
      interrompiEsecuzione("Esecuzione interrotta: Il numero d'ordine " + formaConSegno(k) +
                           "dell'impalcato corrispondente al traverso " + formaConSegno(t) + " non è accettabile");
    ImpalcatoTraverso(t) = k;
  }
  if (TipoTelaio(i) == "G") {
    bool unoPerPiano = true;
    // The flag is set only when traverse t sits on storey t for every t. Map 1,2,3 gives 1; map
    // 1,1,2 gives 0. "R" frames keep the value set by GeneraTelaio.
    for (int t = 1; t <= Telaio.NumTraversi; ++t) unoPerPiano = unoPerPiano && ImpalcatoTraverso(t) == t;
    UnTraversoPerPiano(i) = unoPerPiano ? 1 : 0;
    // Feet are read after the storey map, only when the grid exists.
    if (ConGraticcio()) LeggiPiediRitti(run, NumPiedi, Graticcio, Telaio, Telaio.TabellaPiedi);
  }
}

void CalcoloZolmir::LeggiImpalcati() {
  // Case kind 1 reads forces. Any other kind is a modal request, and the kind is the number of
  // modes.
  if (TipoSchema == 1) {
    // Storeys are read from the top, NumImpalcati, down to 1.
    for (int k = NumImpalcati; k >= 1; --k) {
      XmImpalcato(k) = run.dati.LeggiNumero();
      YmImpalcato(k) = run.dati.LeggiNumero();
      FxImpalcato(k) = run.dati.LeggiNumero();
      FyImpalcato(k) = run.dati.LeggiNumero();
      MzImpalcato(k) = run.dati.LeggiNumero();
      AggiungiRiga(run.log, "impalcato " + formaPiana(k));
      AggiungiRiga(run.log, "  x0 = " + formaGenerale(XmImpalcato(k)) + "   y0 = " + formaGenerale(YmImpalcato(k)));
    }
    return;
  }
  AggiungiRiga(run.log, "richiesta analisi modale, con uso di " + formaGenerale(TipoSchema) + "modi");
  // The check returns a message only when the storey count and mode count cannot go together.
  if (const std::optional<std::string> errore = elements::verificaModaleSpaziale(NumImpalcati, TipoSchema))
    interrompiEsecuzione(*errore);
  for (int k = NumImpalcati; k >= 1; --k) {
    XmImpalcato(k) = run.dati.LeggiNumero();
    YmImpalcato(k) = run.dati.LeggiNumero();
    MassaImpalcato(k) = run.dati.LeggiNumero();
    RhoImpalcato(k) = run.dati.LeggiNumero();
    AggiungiRiga(run.log, "impalcato " + formaPiana(k));
    AggiungiRiga(run.log, "  x0 = " + formaGenerale(XmImpalcato(k)) + "   y0 = " + formaGenerale(YmImpalcato(k)) +
                              " Massa = " + formaGenerale(MassaImpalcato(k)) +
                              "   rho = " + formaGenerale(RhoImpalcato(k)));
  }
  // After the storeys come the earthquake direction and then the spectrum.
  const std::string direzione = run.dati.LeggiCampo();
  AggiungiRiga(run.log, "Direzione (o angolo) sisma = " + direzione);
  AngoloSisma = angoloDaDirezione(direzione);
  engine::LeggiSpettro(run, ParametriSpettro, PeriodiTR, OrdinateTR);
}

void CalcoloZolmir::LeggiCarichiTelaio() {
  // The load tables are re-created at zero each case, so loads from earlier cases never add up.
  Telaio.CarichiNodali = EngineMatrix::matrix(Telaio.NumNodi, 3);
  Telaio.CarichiAste = EngineMatrix::matrix(Telaio.NumAste, 2);
  if (TipoTelaio(TelaioCorrente) == "G") {
    // A modal request "M=n" of a frame's loads is not used here.
    engine::LeggiCarichi(run, Telaio, engine::VerificaModiCarichi::AlmenoUnModo);
    return;
  }
  // "R" mesh loads are sized by the traverses, read, then turned into the generic nodal and member
  // tables, so later steps treat both kinds alike.
  CarichiTelaioRet = engine::dimensionaCarichiRet(TelaioRet, Telaio.NumTraversi);
  engine::LeggiCarichiRet(run, TelaioRet, Telaio, CarichiTelaioRet);
  engine::TrasformaCarichiRet(TelaioRet, CarichiTelaioRet, Telaio);
}

}  // namespace spaceframe

// The input records of the space frame: general data, frame blocks, the
// traverse-to-storey map, the storey data and the frame loads of a case; and
// what the frame phase records of each frame read.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "base/ListaMessaggi.h"
#include "engine/elements/CasoModale.h"
#include "engine/elements/Spettri.h"
#include "engine/elements/VerificaAsta.h"
#include "engine/planeframe/GenerazioneTelaioRet.h"
#include "engine/planeframe/RecordTelaioGenerico.h"
#include "engine/planeframe/RecordTelaioRet.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/LetturaDati.h"
#include "engine/shell/MemoriaFisica.h"
#include "engine/shell/RecordComuni.h"
#include "engine/shell/Spettro.h"
#include "engine/shell/Testo.h"
#include "engine/spaceframe/DatiGenerali.h"
#include "engine/spaceframe/NodiNelloSpazio.h"
#include "engine/spaceframe/SchemaDiCarico.h"
#include "engine/spaceframe/SistemaSpaziale.h"
#include "engine/spaceframe/TelaioInMemoria.h"

namespace spaceframe {

using engine::formaConSegno;
using engine::formaGenerale;
using engine::formaPiana;
using engine::interrompiEsecuzione;
using base::AggiungiRiga;
using numeric::EngineMatrix;
using numeric::IntTable;

namespace {

// How many times its own area an axially rigid member is given: a column's
// shortening falls a million times, below any printed digit, while the
// frame's stiffnesses stay within what the condensation solves exactly.
constexpr double kAreaAsseRigido = 1e6;

// The storey matrices of the run must fit in memory before they are made.
bool impalcatiAmmissibili(int NumImpalcati) {
  const double piano = 3.0 * NumImpalcati;
  return piano < 1E9 && engine::entraInMemoriaFisica(4 * piano * piano * sizeof(double));
}

// Direction of a frame or of the earthquake: "X"/"x" 0, "Y"/"y" 90, any other
// text the number it reads as (not trimmed: "Y " reads 0).
double angoloDaDirezione(const std::string& direzione) {
  if (direzione == "X" || direzione == "x") return 0;
  if (direzione == "Y" || direzione == "y") return 90;
  return engine::ValoreCampo(direzione);
}

// A rectangle with a negative side has a negative area and inertia: every
// member of that section would push back along its own displacement, and
// the floors would move against their forces with no word. A side of 0 is
// a section of no size, the member that is not there (the null section).
void verificaLatiSezioni(const elements::ModelloTelaio& s) {
  for (int i = 1; i <= s.NumTipiSezione; ++i) {
    if (s.FormaSezione(i) != "R") continue;
    if (!(s.BSezione(i) >= 0))
      interrompiEsecuzione("Esecuzione interrotta: base della sezione " + formaConSegno(i) + " non ammissibile");
    if (!(s.HSezione(i) >= 0))
      interrompiEsecuzione("Esecuzione interrotta: altezza della sezione " + formaConSegno(i) + " non ammissibile");
  }
}

// A member several frames hold side by side, its section's shear area A/Chi
// above its area A (Chi below 1): an input that already divided that area
// among the frames, its shear area left whole, to tie every common node
// itself. The tie would divide it once more. Any other section, a member of
// one frame alone, is the input's own, whatever its shear area: the tie
// leaves it whole.
void verificaSezioneIntera(const elements::ModelloTelaio& s, int i) {
  if (s.FormaSezione(i) == "G" && s.AChiSezione(i) > s.AreaSezione(i))
    interrompiEsecuzione("Esecuzione interrotta: la sezione " + formaConSegno(i) +
                         " ha l'area a taglio maggiore dell'area, come una sezione già divisa tra i telai dei "
                         "nodi comuni: l'opzione dei nodi comuni (/NC, NODICOMUNI=TRUE) la dividerebbe di nuovo; "
                         "eseguire questo input senza l'opzione");
}

}  // namespace

void DatiGenerali::LeggiDatiGenerali(engine::Esecuzione& run) {
  Titolo_ = engine::LeggiIntestazione(run);
  NumTelai_ = run.dati.leggiIntero();
  NumImpalcati_ = run.dati.leggiIntero();
  NumTipiSezione_ = run.dati.leggiIntero();
  double quarto = 0;
  std::string primoTipo;
  run.dati.LeggiNumeroOTipo(quarto, ConPiedi_, primoTipo);
  NumNodiGraticcio_ = ConPiedi_ ? engine::arrotondaIntero(quarto) : 0;
  AggiungiRiga(run.log, "numero di telai: " + formaGenerale(NumTelai_));
  AggiungiRiga(run.log, "numero di impalcati: " + formaGenerale(NumImpalcati_));
  AggiungiRiga(run.log, "numero di tipi di sezione: " + formaGenerale(NumTipiSezione_));
  AggiungiRiga(run.log, "numero di nodi del graticcio di travi di fondazione " +
                            (ConPiedi_ ? formaGenerale(NumNodiGraticcio_) : std::string()));
  if (NumTelai_ < 1 || NumImpalcati_ < 1 || NumTipiSezione_ < 0 || NumNodiGraticcio_ < 0)
    interrompiEsecuzione(kConteggiSpazialiNonAmmissibili);
  // A fifth count, after the grid's, gives the shared nodes; without it the
  // first frame's type follows the grid count as it always has.
  bool primoTipoLetto = !ConPiedi_;
  int NumNodiComuni = 0;
  if (ConPiedi_) {
    double quinto = 0;
    bool conNodiComuni = false;
    run.dati.LeggiNumeroOTipo(quinto, conNodiComuni, primoTipo);
    primoTipoLetto = !conNodiComuni;
    if (conNodiComuni) {
      NumNodiComuni = engine::arrotondaIntero(quinto);
      AggiungiRiga(run.log, "numero di nodi comuni a piu' telai: " + formaGenerale(NumNodiComuni));
      // Named apart: the four counts before it are the ones the message above lists.
      if (NumNodiComuni < 0)
        interrompiEsecuzione("Esecuzione interrotta: numero di nodi comuni a piu' telai non ammissibile");
    }
  }
  // Every storey takes at least one field of the data, the storey of some
  // traverse: a storey that no traverse reaches leaves the system singular.
  run.dati.richiediCampi(NumImpalcati_);
  if (!impalcatiAmmissibili(NumImpalcati_)) interrompiEsecuzione(kConteggiSpazialiNonAmmissibili);

  leggiElencoTelai(run, primoTipoLetto, primoTipo);

  double E = 0;
  engine::LeggiSistemaUnita(run, run.impostazioni.SistInt, E);
  Moduli_ = engine::LeggiModuloElastico(run, run.impostazioni.SistInt, E);
  Sezioni_ = elements::ModelloTelaio{};
  engine::LeggiSezioni(run, NumTipiSezione_, Sezioni_);
  verificaLatiSezioni(Sezioni_);
  leggiNodiComuni(run, NumNodiComuni);
}

void DatiGenerali::leggiNodiComuni(engine::Esecuzione& run, int NumNodiComuni) {
  // The list grows record by record: an absurd count ends at the end of the data.
  NodiComuni_.clear();
  // Every node named so far, in any record: a file of many nodes is checked
  // in a time that grows with them, not with their square.
  std::set<std::pair<int, int>> letti;
  for (int s = 1; s <= NumNodiComuni; ++s) {
    const std::string comune = " del nodo comune " + formaConSegno(s);
    const int quanti = run.dati.leggiIntero();
    // One frame alone shares nothing: a record of fewer is a slip of the writer.
    if (quanti < 2) interrompiEsecuzione("Esecuzione interrotta: numero di nodi" + comune + " non ammissibile");
    NodoComune nodi;
    std::set<int> telai;
    for (int k = 1; k <= quanti; ++k) {
      NodoDiTelaio n;
      n.telaio = run.dati.leggiIntero();
      n.nodo = run.dati.leggiIntero();
      AggiungiRiga(run.log, "nodo comune " + formaPiana(s) + ": telaio " + formaGenerale(n.telaio) + " nodo " +
                                formaGenerale(n.nodo));
      if (n.telaio < 1 || n.telaio > NumTelai_)
        interrompiEsecuzione("Esecuzione interrotta: telaio " + formaConSegno(n.telaio) + " inesistente" + comune);
      if (n.nodo < 1)
        interrompiEsecuzione("Esecuzione interrotta: nodo " + formaConSegno(n.nodo) + " inesistente" + comune);
      // A node in two records would tie them into one: the data should say so.
      if (!letti.insert({n.telaio, n.nodo}).second)
        interrompiEsecuzione("Esecuzione interrotta: nodo " + formaConSegno(n.nodo) + " del telaio " +
                             formaConSegno(n.telaio) + " ripetuto" + comune);
      // Two nodes of one frame tied would be a member the frame does not have.
      if (!telai.insert(n.telaio).second)
        interrompiEsecuzione("Esecuzione interrotta: due nodi del telaio " + formaConSegno(n.telaio) + comune +
                             ": i nodi di un nodo comune sono di telai distinti");
      nodi.push_back(n);
    }
    NodiComuni_.push_back(std::move(nodi));
  }
}

void DatiGenerali::condividiNodiTelai(std::vector<NodoComune> nodi, std::vector<SezioneDivisa> sezioni) {
  for (const SezioneDivisa& d : sezioni) verificaSezioneIntera(Sezioni_, d.sezione);
  NodiComuni_ = std::move(nodi);
  SezioniDivise_ = std::move(sezioni);
}

int DatiGenerali::numeroSezioneDivisa(int sezione, int telai) const {
  const auto d = std::ranges::find(SezioniDivise_, SezioneDivisa{sezione, telai});
  return d == SezioniDivise_.end() ? 0 : NumTipiSezione_ + 1 + static_cast<int>(d - SezioniDivise_.begin());
}

bool DatiGenerali::ConNodiComuni(int i) const {
  return std::any_of(NodiComuni_.begin(), NodiComuni_.end(), [i](const NodoComune& nodi) {
    return std::any_of(nodi.begin(), nodi.end(), [i](const NodoDiTelaio& n) { return n.telaio == i; });
  });
}

void DatiGenerali::leggiElencoTelai(engine::Esecuzione& run, bool primoTipoLetto, const std::string& primoTipo) {
  // The list grows frame by frame: an absurd count ends at the end of the data.
  for (int i = 1; i <= NumTelai_; ++i) {
    std::string tipo = i == 1 && primoTipoLetto ? primoTipo : run.dati.LeggiCampo();
    const double x = run.dati.LeggiNumero();
    const double y = run.dati.LeggiNumero();
    const std::string direzione = run.dati.LeggiCampo();
    tipo = engine::maiuscole(tipo);
    if (i > TipoTelaio_.size()) {
      const int spazio = std::min(NumTelai_, std::max(2 * TipoTelaio_.size(), 16));
      TipoTelaio_.ridimensiona(spazio);
      XTelaio_ = elements::ridimensionata(XTelaio_, spazio);
      YTelaio_ = elements::ridimensionata(YTelaio_, spazio);
      AngoloTelaio_ = elements::ridimensionata(AngoloTelaio_, spazio);
    }
    TipoTelaio_(i) = tipo;
    XTelaio_(i) = x;
    YTelaio_(i) = y;
    AngoloTelaio_(i) = angoloDaDirezione(direzione);
    AggiungiRiga(run.log, "Telaio: " + formaPiana(i));
    AggiungiRiga(run.log, "   Tipo: " + tipo + "   x = " + formaGenerale(x) + "   y = " + formaGenerale(y) +
                              "   Direzione (o angolo) = " + direzione);
    if (tipo != "G" && tipo != "R")
      interrompiEsecuzione("Esecuzione interrotta: Il codice " + tipo + " che identifica la tipologia del telaio " +
                           formaConSegno(i) + " non è ammissibile");
  }
}

// The frame's condensed blocks and vectors, sized after its numbering.
void TelaioInMemoria::dimensionaBlocchiTelaio() {
  elements::ModelloTelaio& m = Telaio_;
  const int nc = m.NumGdlCondensati;
  const int na = m.NumGdl - nc;
  KTT_ = EngineMatrix::matrix(nc, nc);
  KTA_ = EngineMatrix::matrix(nc, na);
  KAA_ = EngineMatrix::matrix(na, m.SemiBanda);
  m.VettoreSoluzione = EngineMatrix::vector(m.NumGdl);
  VettoreCondensato_ = EngineMatrix::vector(nc);
  VettoreInterno_ = EngineMatrix::vector(na);
}

TelaioInMemoria::TelaioInMemoria(engine::Esecuzione& run, const DatiGenerali& dati) : run_(run), dati_(dati) {}

// Frame i's tables made anew: the model with the run's section table, the
// mesh and its loads empty, no traverse map, no feet.
void TelaioInMemoria::nuovoTelaio(int i) {
  const elements::ModelloTelaio& Sezioni = dati_.Sezioni();
  numero_ = i;
  Telaio_ = elements::ModelloTelaio{};
  Telaio_.dimensionaSezioni(Sezioni.NumTipiSezione);
  Telaio_.AreaSezione = Sezioni.AreaSezione;
  if (assiRigidi())
    for (int s = 1; s <= Telaio_.AreaSezione.size(); ++s) Telaio_.AreaSezione(s) *= kAreaAsseRigido;
  Telaio_.AChiSezione = Sezioni.AChiSezione;
  Telaio_.InerziaSezione = Sezioni.InerziaSezione;
  Telaio_.FormaSezione = Sezioni.FormaSezione;
  Telaio_.BSezione = Sezioni.BSezione;
  Telaio_.HSezione = Sezioni.HSezione;
  aggiungiSezioniDivise();
  TelaioRet_ = engine::TelaioRet{};
  CarichiTelaioRet_ = engine::CarichiRet{};
  ImpalcatoTraverso_ = IntTable{};
  NumPiedi_ = 0;
  UnTraversoPerPiano_ = false;
}

void TelaioInMemoria::aggiungiSezioniDivise() {
  const std::vector<SezioneDivisa>& divise = dati_.SezioniDivise();
  if (divise.empty()) return;
  elements::ModelloTelaio& m = Telaio_;
  const int n = m.NumTipiSezione;
  m.dimensionaSezioni(n + static_cast<int>(divise.size()));
  for (std::size_t d = 0; d < divise.size(); ++d) {
    const int s = divise[d].sezione;
    const int k = n + 1 + static_cast<int>(d);
    // The shear area and the inertia stay whole: the floors make the frames'
    // copies sway together, not bend as one.
    m.AreaSezione(k) = m.AreaSezione(s) / divise[d].telai;
    m.AChiSezione(k) = m.AChiSezione(s);
    m.InerziaSezione(k) = m.InerziaSezione(s);
    m.FormaSezione(k) = m.FormaSezione(s);
    m.BSezione(k) = m.BSezione(s);
    m.HSezione(k) = m.HSezione(s);
  }
}

TelaioInMemoria::TelaioLetto TelaioInMemoria::letto() const {
  return {numero_, Telaio_, TelaioRet_, ImpalcatoTraverso_, NumPiedi_, UnTraversoPerPiano_};
}

void TelaioInMemoria::riprendi(TelaioLetto letto, const std::vector<int>& telaiPerAsta) {
  nuovoTelaio(letto.numero);
  Telaio_ = std::move(letto.Telaio);
  TelaioRet_ = std::move(letto.TelaioRet);
  ImpalcatoTraverso_ = std::move(letto.ImpalcatoTraverso);
  NumPiedi_ = letto.NumPiedi;
  UnTraversoPerPiano_ = letto.UnTraversoPerPiano;
  aggiungiSezioniDivise();
  for (int a = 1; a <= Telaio_.NumAste && a <= static_cast<int>(telaiPerAsta.size()); ++a) {
    const int telai = telaiPerAsta[static_cast<std::size_t>(a) - 1];
    if (const int s = telai > 1 ? dati_.numeroSezioneDivisa(Telaio_.SezioneAsta(a), telai) : 0; s != 0)
      Telaio_.SezioneAsta(a) = s;
  }
}

// A generic frame counts its members' shortening whatever the run's option
// says, as it always has; one that shares the vertical motion of a node with
// other frames does not where the columns are inextensible, or its columns
// would shorten while the rest of the building's do not, and the floors
// would turn and the shared node sink more than they do. Its members are made axially rigid by an
// area so large that what is left of their shortening is far below the
// printed digits, while their axial forces still come from it.
bool TelaioInMemoria::assiRigidi() const {
  return !run_.impostazioni.DefEst && TipoTelaio() == "G" && dati_.ConNodiComuni(numero_);
}

bool TelaioInMemoria::suWinkler() const {
  return TipoTelaio() == "G" ? Telaio_.ConWinkler == 1 : TelaioRet_.TraveFondazione == 1;
}

void TelaioInMemoria::LeggiTelaio(int i, TabellaGraticcio& Graticcio) {
  nuovoTelaio(i);
  if (TipoTelaio() == "G")
    leggiTelaioGenerico();
  else
    leggiTelaioRettangolare(Graticcio);
  if (!run_.impostazioni.DefEst && suWinkler())
    interrompiEsecuzione(
        "Esecuzione interrotta:  il programma non consente l'ipotesi di aste inestensibili quando esiste una trave "
        "di fondazione");
}

void TelaioInMemoria::leggiTelaioGenerico() {
  engine::Esecuzione& run = run_;
  const int nodi = run.dati.leggiIntero();
  const int aste = run.dati.leggiIntero();
  const int traversi = run.dati.leggiIntero();
  NumPiedi_ = run.dati.leggiIntero();
  AggiungiRiga(run.log, "numero di nodi: " + formaGenerale(nodi));
  AggiungiRiga(run.log, "numero di aste: " + formaGenerale(aste));
  AggiungiRiga(run.log, "numero di traversi orizzontali inestensibili: " + formaGenerale(traversi));
  AggiungiRiga(run.log, "Nodi appartenenti al graticcio di fondazione " + formaPiana(NumPiedi_));
  if (nodi < 0 || aste < 0 || traversi < 0 || NumPiedi_ < 0)
    interrompiEsecuzione(std::string(engine::kConteggiNonAmmissibili));
  engine::LeggiNodi(run, nodi, Telaio_);
  engine::LeggiTraversi(run, traversi, Telaio_);
  engine::LeggiAste(run, aste, Telaio_, dati_.Moduli(), run.impostazioni.DefTag, false);
}

void TelaioInMemoria::leggiTelaioRettangolare(TabellaGraticcio& Graticcio) {
  engine::Esecuzione& run = run_;
  const int pilastri = run.dati.leggiIntero();
  const int piani = run.dati.leggiIntero();
  const int codice = run.dati.leggiIntero();
  AggiungiRiga(run.log, "numero di pilastri: " + formaGenerale(pilastri));
  AggiungiRiga(run.log, "numero di piani: " + formaGenerale(piani));
  engine::verificaPilastriPiani(pilastri, piani);
  const engine::CodiceTelaioRet modi = engine::DecodificaCodiceTelaio(codice);
  if (modi.TraveFondazione == 1) AggiungiRiga(run.log, "e' presente la trave di fondazione");
  if (modi.ConTrattiRigidi > 0) AggiungiRiga(run.log, "si considerano tratti rigidi agli estremi delle aste");

  TelaioRet_ = engine::DimensionaTelaioRetLetto(run, pilastri, piani);
  TelaioRet_.ConTrattiRigidi = modi.ConTrattiRigidi;
  TelaioRet_.TraveFondazione = modi.TraveFondazione;
  engine::LeggiNumerazioneRitti(run, TelaioRet_);
  if (dati_.ConGraticcio()) {
    RegistraTelaioSulGraticcio(pilastri, TelaioRet_.NumerazioneRitti, Graticcio);
    InizializzaPiediTelaio(pilastri, TelaioRet_.NumerazioneRitti, Telaio_.TabellaPiedi);
  }
  engine::LeggiAltezze(run, TelaioRet_);
  engine::LeggiLuci(run, TelaioRet_);
  engine::LeggiSezioniRet(run, dati_.NumTipiSezione(), TelaioRet_);
  if (!run.impostazioni.DefEst)
    engine::VerificaContinuitaRitti(TelaioRet_, dati_.Sezioni().AreaSezione, dati_.Sezioni().InerziaSezione);
}

void TelaioInMemoria::GeneraTelaio() {
  if (TipoTelaio() != "R") return;
  IntTable PianiTraversi;
  engine::GeneraTelaioRet(TelaioRet_, run_.impostazioni.DefEst, dati_.Moduli(), Telaio_, PianiTraversi);
  engine::VerificaAsteRet(Telaio_, run_.impostazioni.DefTag);
  UnTraversoPerPiano_ = engine::UnTraversoPerPiano(PianiTraversi, Telaio_.NumTraversi, TelaioRet_.NumPiani);
}

void TelaioInMemoria::LeggiCorrispondenzaImpalcati(TabellaGraticcio& Graticcio) {
  engine::Esecuzione& run = run_;
  const int nt = Telaio_.NumTraversi;
  ImpalcatoTraverso_ = IntTable::vector(nt);
  for (int t = 1; t <= nt; ++t) {
    const int k = run.dati.leggiIntero();
    AggiungiRiga(run.log, "traverso " + formaPiana(t) + " appartenente all'impalcato " + formaGenerale(k));
    if (k < 1 || k > dati_.NumImpalcati())
      interrompiEsecuzione("Esecuzione interrotta: Il numero d'ordine " + formaConSegno(k) +
                           "dell'impalcato corrispondente al traverso " + formaConSegno(t) + " non è accettabile");
    ImpalcatoTraverso_(t) = k;
  }
  if (TipoTelaio() == "G") {
    bool unoPerPiano = true;
    for (int t = 1; t <= nt; ++t) unoPerPiano = unoPerPiano && ImpalcatoTraverso_(t) == t;
    UnTraversoPerPiano_ = unoPerPiano;
    if (dati_.ConGraticcio()) LeggiPiediRitti(run, NumPiedi_, Graticcio, Telaio_, Telaio_.TabellaPiedi);
  }
  verificaPuntiComuni();
}

void TelaioInMemoria::verificaPuntiComuni() {
  const elements::ModelloTelaio& m = Telaio_;
  // A rectangular-mesh frame's node 2 is the foot of its first column line.
  const double inizio = TipoTelaio() == "R" && m.NumNodi >= 2 ? m.CoordX(2) : 0;
  const TelaioNelloSpazio telaio{numero_, dati_.XTelaio(numero_), dati_.YTelaio(numero_),
                                 dati_.AngoloTelaio(numero_), &m, inizio};
  for (int s = 1; s <= dati_.NumNodiComuni(); ++s) {
    for (const NodoDiTelaio& n : dati_.NodoComuneN(s)) {
      // A node the frame does not have is refused by name when it is numbered.
      if (n.telaio != numero_ || n.nodo > m.NumNodi) continue;
      const PuntoNelloSpazio punto = puntoNelloSpazio(telaio, n.nodo);
      const auto [primo, nuovo] = PuntiComuni_.try_emplace(s, n, punto);
      if (nuovo || coincidenti(primo->second.second, punto)) continue;
      const NodoDiTelaio& p = primo->second.first;
      interrompiEsecuzione("Esecuzione interrotta: nodo " + formaConSegno(n.nodo) + " del telaio " +
                           formaConSegno(n.telaio) + " (nodo comune " + formaConSegno(s) +
                           ") non coincidente con il nodo " + formaConSegno(p.nodo) + " del telaio " +
                           formaConSegno(p.telaio) + ": i nodi di un nodo comune stanno in uno stesso punto, in "
                           "pianta e in quota entro 0,5 mm");
    }
  }
}

void TelaioInMemoria::LeggiCarichiTelaio() {
  Telaio_.CarichiNodali = EngineMatrix::matrix(Telaio_.NumNodi, 3);
  Telaio_.CarichiAste = EngineMatrix::matrix(Telaio_.NumAste, 2);
  if (TipoTelaio() == "G") {
    // A modal request "M=n" of a frame's loads is not used here.
    engine::LeggiCarichi(run_, Telaio_, engine::VerificaModiCarichi::AlmenoUnModo);
    return;
  }
  CarichiTelaioRet_ = engine::dimensionaCarichiRet(TelaioRet_, Telaio_.NumTraversi);
  engine::LeggiCarichiRet(run_, TelaioRet_, Telaio_, CarichiTelaioRet_);
  engine::TrasformaCarichiRet(TelaioRet_, CarichiTelaioRet_, Telaio_);
}

RiepilogoTelai::RiepilogoTelai(int NumTelai) : UnTraversoPerPiano_(IntTable::vector(NumTelai)) {}

void RiepilogoTelai::registra(const TelaioInMemoria& telaio) {
  if (telaio.TipoTelaio() == "R") ConTelaiRet_ = 1;
  if (telaio.Telaio().ConMolle == 1) ConMolleTelai_ = 1;
  if (telaio.suWinkler()) ConWinklerTelai_ = 1;
  UnTraversoPerPiano_(telaio.numero()) = telaio.UnTraversoPerPiano() ? 1 : 0;
}

SchemaDiCarico::SchemaDiCarico(int NumImpalcati)
    : NumImpalcati_(NumImpalcati),
      XmImpalcato_(EngineMatrix::vector(NumImpalcati)),
      YmImpalcato_(EngineMatrix::vector(NumImpalcati)),
      FxImpalcato_(EngineMatrix::vector(NumImpalcati)),
      FyImpalcato_(EngineMatrix::vector(NumImpalcati)),
      MzImpalcato_(EngineMatrix::vector(NumImpalcati)),
      MassaImpalcato_(EngineMatrix::vector(NumImpalcati)),
      RhoImpalcato_(EngineMatrix::vector(NumImpalcati)),
      ParametriSpettro_(EngineMatrix::vector(elements::kNumParametriSpettro)),
      PeriodiTR_(EngineMatrix::vector(1)),
      OrdinateTR_(EngineMatrix::vector(1)) {}

void SchemaDiCarico::leggiTipoSchema(engine::Esecuzione& run) {
  ++NumeroSchema_;
  TipoSchema_ = 0;
  CarichiSuiTelai_ = 0;
  TipoSchema_ = run.dati.leggiIntero();
  if (run.dati.AltriDati()) CarichiSuiTelai_ = run.dati.leggiIntero();
}

void SchemaDiCarico::LeggiImpalcati(engine::Esecuzione& run) {
  if (TipoSchema_ == 1) {
    for (int k = NumImpalcati_; k >= 1; --k) {
      XmImpalcato_(k) = run.dati.LeggiNumero();
      YmImpalcato_(k) = run.dati.LeggiNumero();
      FxImpalcato_(k) = run.dati.LeggiNumero();
      FyImpalcato_(k) = run.dati.LeggiNumero();
      MzImpalcato_(k) = run.dati.LeggiNumero();
      AggiungiRiga(run.log, "impalcato " + formaPiana(k));
      AggiungiRiga(run.log,
                   "  x0 = " + formaGenerale(XmImpalcato_(k)) + "   y0 = " + formaGenerale(YmImpalcato_(k)));
    }
    return;
  }
  AggiungiRiga(run.log, "richiesta analisi modale, con uso di " + formaGenerale(TipoSchema_) + "modi");
  if (const std::optional<std::string> errore = elements::verificaModaleSpaziale(NumImpalcati_, TipoSchema_))
    interrompiEsecuzione(*errore);
  for (int k = NumImpalcati_; k >= 1; --k) {
    XmImpalcato_(k) = run.dati.LeggiNumero();
    YmImpalcato_(k) = run.dati.LeggiNumero();
    MassaImpalcato_(k) = run.dati.LeggiNumero();
    RhoImpalcato_(k) = run.dati.LeggiNumero();
    AggiungiRiga(run.log, "impalcato " + formaPiana(k));
    AggiungiRiga(run.log, "  x0 = " + formaGenerale(XmImpalcato_(k)) + "   y0 = " + formaGenerale(YmImpalcato_(k)) +
                              " Massa = " + formaGenerale(MassaImpalcato_(k)) +
                              "   rho = " + formaGenerale(RhoImpalcato_(k)));
  }
  const std::string direzione = run.dati.LeggiCampo();
  AggiungiRiga(run.log, "Direzione (o angolo) sisma = " + direzione);
  AngoloSisma_ = angoloDaDirezione(direzione);
  engine::LeggiSpettro(run, ParametriSpettro_, PeriodiTR_, OrdinateTR_);
}

}  // namespace spaceframe

/*
 * Reads the input records of a generic plane frame into the node, link, member and load tables of
 * a ModelloTelaio. Each record is echoed into run.log, and the first value that is refused stops
 * the run. The readers depend on their order: LeggiDimensioni gives the counts, and LeggiNodi sets
 * the NumNodi that LeggiTraversi and LeggiCarichi test node numbers against. LeggiAste needs
 * NumTipiSezione from the section table, and LeggiMasseTraversi reads one mass per link sized by
 * LeggiTraversi. Node and member tables start empty and grow through spazioPer as records arrive,
 * so their final size equals the count read.
 */
#include "engine/planeframe/RecordTelaioGenerico.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/elements/CasoModale.h"
#include "engine/elements/VerificaAsta.h"
#include "engine/numeric/Matrix.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/LetturaDati.h"
#include "engine/shell/Testo.h"

namespace engine {

using elements::ModelloTelaio;
using base::AggiungiRiga;

namespace {

// New size of tables grown as their records are read, when the next record
// does not fit: the size doubles, so n records cost O(n) copies, and it never
// passes the count read nor, beyond a small start, twice the records that exist.
int spazioPer(int dimensione, int conteggio) { return std::min(conteggio, std::max(2 * dimensione, 64)); }

// Only leading and trailing blanks are dropped, not tabs; a field of blanks alone gives the empty
// string, which no member kind matches.
std::string senzaSpaziEsterni(const std::string& testo) {
  const std::size_t inizio = testo.find_first_not_of(' ');
  if (inizio == std::string::npos) return "";
  const std::size_t fine = testo.find_last_not_of(' ');
  return testo.substr(inizio, fine - inizio + 1);
}

// The match is exact and case-sensitive, so callers put the field in capitals first.
bool tipoAstaNoto(const std::string& tipo) {
  for (const char* t : {"W", "T", "C1", "C2", "P", "TR", "WR", "Q8"})
    if (tipo == t) return true;
  return false;
}

// Character k (1..3) of a restraint code; 0 when the code is shorter.
char carattereCodice(const std::string& codice, int k) {
  // For a code shorter than three characters the missing positions give '\0'. LeggiNodi refuses
  // that with the "Elemento k" stop, so a short code stops the run at its first missing character.
  return codice.size() >= static_cast<std::size_t>(k) ? codice[static_cast<std::size_t>(k) - 1] : '\0';
}

}  // namespace

DimensioniTelaio LeggiDimensioni(Esecuzione& run) {
  DimensioniTelaio d;
  d.NumNodi = run.dati.leggiIntero();
  d.NumAste = run.dati.leggiIntero();
  d.NumTraversi = run.dati.leggiIntero();
  d.NumTipiSezione = run.dati.leggiIntero();
  AggiungiRiga(run.log, "numero di nodi: " + formaGenerale(d.NumNodi));
  AggiungiRiga(run.log, "numero di aste: " + formaGenerale(d.NumAste));
  AggiungiRiga(run.log, "numero di traversi orizzontali inestensibili: " + formaGenerale(d.NumTraversi));
  AggiungiRiga(run.log, "numero di tipi di sezione: " + formaGenerale(d.NumTipiSezione));
  // The counts are echoed before the sign test, so the log shows the refused values; a count of 0
  // passes.
  if (d.NumNodi < 0 || d.NumAste < 0 || d.NumTraversi < 0 || d.NumTipiSezione < 0)
    interrompiEsecuzione(std::string(kConteggiNonAmmissibili));
  return d;
}

void LeggiNodi(Esecuzione& run, int NumNodi, ModelloTelaio& m) {
  // The table is emptied first because the growth test below compares the record number with
  // m.NumNodi, the table's current size.
  m.dimensionaNodi(0);
  m.ConMolle = 0;
  for (int i = 1; i <= NumNodi; ++i) {
    const double x = run.dati.LeggiNumero();
    const double y = run.dati.LeggiNumero();
    const std::string codice = maiuscole(run.dati.LeggiCampo());
    // With 100 nodes the table grows from 0 to 64 at node 1, then to 100 at node 65 (min(100,
    // 128)), so after the last record NumNodi equals the count read.
    if (i > m.NumNodi) m.dimensionaNodi(spazioPer(m.NumNodi, NumNodi));
    m.CoordX(i) = x;
    m.CoordY(i) = y;
    m.CodiceVincolo(i) = codice;
    AggiungiRiga(run.log, "nodo " + formaPiana(i) + "   x = " + formaGenerale(x) + "   y = " + formaGenerale(y) +
                              "   vincolo " + codice);
    // The three characters are taken in order: '0' and '1' clear that component's spring, and 'C'
    // reads the next number as its constant. A code "C0C" therefore takes two constants after the
    // record, for components 1 and 3.
    for (int k = 1; k <= 3; ++k) {
      const char c = carattereCodice(codice, k);
      if (c == '0' || c == '1') {
        m.CostantiMolle(i, k) = 0;
      } else if (c == 'C') {
        m.ConMolle = 1;
        m.CostantiMolle(i, k) = run.dati.LeggiNumero();
        AggiungiRiga(run.log, "      costante elastica " + formaPiana(k) + " = " + formaGenerale(m.CostantiMolle(i, k)));
        // A negative spring pulls the node along its own displacement, as a
        // Winkler constant not above 0 would.
        if (!(m.CostantiMolle(i, k) >= 0))
          interrompiEsecuzione("Esecuzione interrotta: costante elastica " + formaConSegno(k) + " del nodo " +
                               formaConSegno(i) + " non ammissibile");
      } else {
        interrompiEsecuzione("Esecuzione interrotta: Elemento " + formaConSegno(k) + " del codice vincolo nodo " +
                             formaConSegno(i) + " non ammissibile ");
      }
    }
  }
}

void LeggiTraversi(Esecuzione& run, int NumTraversi, ModelloTelaio& m) {
  // The lists are gathered first: the model sizes ListaTraversi from its
  // counts, and links that repeat a node may need more entries than that.
  std::vector<int> lista;
  // Each link's nodes run until a 0, and that 0 is kept as the link's terminator: links "3 4 0"
  // and "5 0" give ListaTraversi 3, 4, 0, 5, 0.
  for (int t = 1; t <= NumTraversi; ++t) {
    std::string riga = "traverso orizzontale inestensibile" + formaPiana(t) + " :  ";
    const std::size_t primo = lista.size();
    int nodo = 0;
    do {
      nodo = run.dati.leggiIntero();
      lista.push_back(nodo);
      riga += formaConSegno(nodo);
    } while (nodo != 0);
    AggiungiRiga(run.log, riga);
    // The test skips the closing 0 and stops at the first node outside 1..m.NumNodi, the node
    // count LeggiNodi left.
    for (std::size_t p = primo; p + 1 < lista.size(); ++p) {
      if (lista[p] < 1 || lista[p] > m.NumNodi)
        interrompiEsecuzione("Esecuzione interrotta: nodo inesistente nel traverso " + formaConSegno(t));
    }
  }
  m.dimensionaTraversi(NumTraversi);
  // ListaTraversi is widened only when the gathered lists are longer than the size
  // dimensionaTraversi gave it.
  if (static_cast<int>(lista.size()) > m.ListaTraversi.size())
    m.ListaTraversi = elements::ridimensionata(m.ListaTraversi, static_cast<int>(lista.size()));
  for (std::size_t p = 0; p < lista.size(); ++p) m.ListaTraversi(static_cast<int>(p) + 1) = lista[p];
}

void LeggiAste(Esecuzione& run, int NumAste, ModelloTelaio& m, const ModuliElastici& moduli, bool DefTag,
               bool ammettiQ8) {
  // Both flags are reset here and set again by any member with Winkler soil or rigid ends.
  m.dimensionaAste(0);
  m.ConWinkler = 0;
  m.ConTrattiRigidi = 0;
  for (int a = 1; a <= NumAste; ++a) {
    // The first field decides the record's order. A known kind means the current order; anything
    // else is read as the first end node of the old order, taken from the text already in
    // capitals.
    std::string primo = senzaSpaziEsterni(maiuscole(run.dati.LeggiCampo()));
    if (primo == "R") primo = "TR";
    std::string tipo;
    int estremi[8] = {};
    int numEstremi = 2;
    int sezione = 0;
    if (tipoAstaNoto(primo)) {
      tipo = primo;
      if (tipo == "Q8") numEstremi = 8;
      // Only the current order reads eight end nodes for "Q8"; the old order always reads two.
      for (int e = 0; e < numEstremi; ++e) estremi[e] = run.dati.leggiIntero();
      sezione = run.dati.leggiIntero();
    } else {
      estremi[0] = arrotondaIntero(ValoreCampo(primo));
      estremi[1] = run.dati.leggiIntero();
      tipo = maiuscole(run.dati.LeggiCampo());
      if (tipo == "R") tipo = "TR";
      sezione = run.dati.leggiIntero();
    }

    if (a > m.NumAste) m.dimensionaAste(spazioPer(m.NumAste, NumAste));
    m.TipoAsta(a) = tipo;
    for (int e = 0; e < numEstremi; ++e) m.EstremiAsta(a, e + 1) = estremi[e];
    m.SezioneAsta(a) = sezione;
    m.ModuloE(a) = moduli.EInterno;
    m.ModuloG(a) = moduli.GInterno;

    std::string riga = "asta " + formaPiana(a) + "      estremi: ";
    for (int e = 0; e < numEstremi; ++e) riga += "-" + formaPiana(estremi[e]);
    AggiungiRiga(run.log, riga);
    AggiungiRiga(run.log, "asta tipo \"" + tipo + "\"       sezione tipo " + formaPiana(sezione));

    // The checks come after the echo lines, so the refused record is in the log. Passing them also
    // makes tipo non-empty, which the front() and back() tests below need.
    if (!tipoAstaNoto(tipo) || (tipo == "Q8" && !ammettiQ8))
      interrompiEsecuzione("Esecuzione interrotta: Il codice che identifica il tipo di asta per l'asta " +
                           formaConSegno(a) + " non è ammissibile");
    if (sezione > m.NumTipiSezione || sezione < 1)
      interrompiEsecuzione("Esecuzione interrotta: Tipo di sezione inaccettabile per la trave " + formaConSegno(a));

    // Kinds starting with 'W' (W, WR) read B and K, and kinds ending with 'R' (TR, WR) then read
    // the two rigid lengths, so a "WR" record carries B, K, sl, tl in that order.
    if (tipo.front() == 'W') {
      m.ConWinkler = 1;
      m.BWinkler(a) = run.dati.LeggiNumero();
      m.KWinkler(a) = run.dati.LeggiNumero();
      AggiungiRiga(run.log, "   asta su suolo alla Winkler    B = " + formaGenerale(m.BWinkler(a)) +
                                "   K = " + formaGenerale(m.KWinkler(a)));
    }
    if (tipo.back() == 'R') {
      m.ConTrattiRigidi = 1;
      m.TrattiRigidi(a, 1) = run.dati.LeggiNumero();
      m.TrattiRigidi(a, 2) = run.dati.LeggiNumero();
      AggiungiRiga(run.log, "   asta con tratti rigidi       sl = " + formaGenerale(m.TrattiRigidi(a, 1)) +
                                "  tl = " + formaGenerale(m.TrattiRigidi(a, 2)));
    }
    // VerificaAsta runs once all of the member's fields are in the model.
    if (const std::optional<std::string> errore = elements::VerificaAsta(m, a, DefTag)) interrompiEsecuzione(*errore);
  }
}

void LeggiCarichi(Esecuzione& run, ModelloTelaio& m, VerificaModiCarichi verificaModi) {
  const std::string primo = run.dati.LeggiCampo();
  // A first field starting with M or m is a modal request; otherwise that field is itself the
  // number of nodal loads.
  m.RichiestaModale = !primo.empty() && (primo.front() == 'M' || primo.front() == 'm');
  if (m.RichiestaModale) {
    const std::size_t uguale = primo.find('=');
    // The number of modes comes from the text after '=', or from the whole field when there is
    // none. For "M=3" this gives 3 modes, and the next two fields are then the nodal and member
    // load counts.
    m.NumModi = arrotondaIntero(ValoreCampo(uguale == std::string::npos ? primo : primo.substr(uguale + 1)));
    AggiungiRiga(run.log, "richiesta di analisi modale: \"" + primo + "\"");
    AggiungiRiga(run.log, "richiesta analisi modale con uso di " + formaGenerale(m.NumModi) + " modi");
    if (verificaModi == VerificaModiCarichi::AlmenoUnModo) {
      if (m.NumModi < 1) interrompiEsecuzione(elements::kNumeroModiNonAmmissibile);
    } else if (const std::optional<std::string> errore = elements::verificaModalePiana(m, m.NumModi)) {
      interrompiEsecuzione(*errore);
    }
    m.NumCarichiNodali = run.dati.leggiIntero();
  } else {
    m.NumCarichiNodali = arrotondaIntero(ValoreCampo(primo));
  }
  m.NumCarichiAste = run.dati.leggiIntero();
  // Both tables are cleared, so a node or member not named in this case keeps no load from an
  // earlier case.
  numeric::AzzeraMat(m.CarichiNodali);
  numeric::AzzeraMat(m.CarichiAste);

  if (m.NumCarichiNodali != 0) AggiungiRiga(run.log, formaGenerale(m.NumCarichiNodali) + " carichi nodali");
  for (int k = 1; k <= m.NumCarichiNodali; ++k) {
    // The node is tested as read and used rounded: 1.5 passes and loads node 2.
    const double nodo = run.dati.LeggiNumero();
    const double fx = run.dati.LeggiNumero();
    const double fy = run.dati.LeggiNumero();
    const double mz = run.dati.LeggiNumero();
    if (nodo > m.NumNodi || nodo < 1)
      interrompiEsecuzione("Esecuzione interrotta: Carico inaccettabile perché applicato al nodo " +
                           formaConSegno(nodo));
    const int i = arrotondaIntero(nodo);
    // Loads are assigned, not added: a node listed twice keeps only its last load.
    m.CarichiNodali(i, 1) = fx;
    m.CarichiNodali(i, 2) = fy;
    m.CarichiNodali(i, 3) = mz;
    AggiungiRiga(run.log, "   nodo " + formaGenerale(nodo) + "   Fx = " + formaGenerale(fx) + "   Fy = " +
                              formaGenerale(fy) + "   M = " + formaGenerale(mz));
  }

  if (m.NumCarichiAste != 0)
    AggiungiRiga(run.log, formaGenerale(m.NumCarichiAste) + " carichi distribuiti sulle aste");
  for (int k = 1; k <= m.NumCarichiAste; ++k) {
    // The member number is rounded as it is read and tested after rounding, unlike the node above;
    // a member listed twice also keeps only its last load.
    const int asta = run.dati.leggiIntero();
    const double px = run.dati.LeggiNumero();
    const double py = run.dati.LeggiNumero();
    if (asta > m.NumAste || asta < 1)
      interrompiEsecuzione("Esecuzione interrotta: Carico inaccettabile perché applicato all'asta " +
                           formaConSegno(asta));
    m.CarichiAste(asta, 1) = px;
    m.CarichiAste(asta, 2) = py;
    AggiungiRiga(run.log, "   asta " + formaPiana(asta) + "   px = " + formaGenerale(px) + "   py = " +
                              formaGenerale(py));
  }
}

void LeggiMasseTraversi(Esecuzione& run, ModelloTelaio& m) {
  for (int t = 1; t <= m.NumTraversi; ++t) {
    // Masses are read for links 1..NumTraversi in that order; zero, negative and NaN values fail
    // the test after the echo line.
    m.MasseTraversi(t) = run.dati.LeggiNumero();
    AggiungiRiga(run.log, "traverso " + formaPiana(t) + "   m = " + formaGenerale(m.MasseTraversi(t)));
    if (!(m.MasseTraversi(t) > 0))
      interrompiEsecuzione("Esecuzione interrotta: massa del traverso " + formaConSegno(t) + " non ammissibile");
  }
}

}  // namespace engine

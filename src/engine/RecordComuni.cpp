/*
 * Reads the records that open a data file through the run's field reader and logs each value read.
 * These are the heading line, the unit system or an elastic modulus given in its place, the moduli
 * derived from it, and the table of section types. Input that cannot be accepted ends the run with
 * a message through interrompiEsecuzione or EsecuzioneInterrotta.
 */
#include "engine/RecordComuni.h"

#include <cmath>
#include <utility>

#include "engine/EsecuzioneInterrotta.h"
#include "engine/FormeNumeri.h"
#include "engine/Testo.h"

namespace engine {

namespace {

bool conParolaChiave(const std::string& testo) {
  const std::string t = maiuscole(testo);
  for (const char* parola : {"ZOLMIR", "DASKEL", "PLOVET"}) {
    if (t.find(parola) != std::string::npos) return true;
  }
  return false;
}

bool bianco(char c) { return c == ' ' || c == '\t'; }

// Splits line 1 into its first item and, when a comma follows the item, the
// rest of the line after that comma.
struct PrimoElemento {
  std::string elemento;
  bool conResto = false;
  std::string resto;
};

// A quoted item runs to the next quote, and the comma is sought after it, so `"A, B" x, 3` gives
// item "A, B" and rest " 3". An unclosed quote takes the rest of the line and leaves no rest. An
// unquoted item ends at the first comma, with trailing blanks dropped.
PrimoElemento dividiPrimaRiga(const std::string& riga) {
  PrimoElemento p;
  std::size_t i = 0;
  while (i < riga.size() && bianco(riga[i])) ++i;
  std::size_t virgola;
  if (i < riga.size() && riga[i] == '"') {
    const std::size_t chiusura = riga.find('"', i + 1);
    if (chiusura == std::string::npos) {
      p.elemento = riga.substr(i + 1);
      return p;
    }
    p.elemento = riga.substr(i + 1, chiusura - i - 1);
    virgola = riga.find(',', chiusura + 1);
  } else {
    virgola = riga.find(',', i);
    p.elemento = riga.substr(i, virgola == std::string::npos ? std::string::npos : virgola - i);
    while (!p.elemento.empty() && bianco(p.elemento.back())) p.elemento.pop_back();
  }
  if (virgola != std::string::npos) {
    p.conResto = true;
    p.resto = riga.substr(virgola + 1);
  }
  return p;
}

}  // namespace

std::string LeggiIntestazione(Esecuzione& run) {
  std::string riga;
  if (!run.dati.leggiRigaIntera(riga)) {
    throw EsecuzioneInterrotta(kTitoloErroreLettura, kDatiIncompleti);
  }
  PrimoElemento primo = dividiPrimaRiga(riga);
  // The text after the comma is given back to the reader for the fields that follow.
  if (primo.conResto) run.dati.rimettiRiga(std::move(primo.resto));
  std::string titolo;
  // When the first item holds one of the keywords, the title is the next field read; otherwise the
  // first item itself is the title.
  if (conParolaChiave(primo.elemento)) {
    titolo = run.dati.LeggiCampo();
  } else if (conParolaChiave(riga)) {
    // The program would be taken from a keyword that the title hides.
    interrompiEsecuzione("Esecuzione interrotta: intestazione del file dati non valida");
  } else {
    titolo = std::move(primo.elemento);
  }
  numeric::AggiungiRiga(run.log, "intestazione: \"" + titolo + "\"");
  return titolo;
}

// A nonzero value in the field is taken as the elastic modulus and leaves SistInt unchanged.
// Otherwise the field must be SISTINT or SISTEC, and E is set to 0 so that LeggiModuloElastico
// reads the modulus itself.
void LeggiSistemaUnita(Esecuzione& run, bool& SistInt, double& E) {
  const std::string letto = run.dati.LeggiCampo();
  const double valore = ValoreCampo(letto);
  if (valore != 0) {
    E = valore;
    return;
  }
  E = 0;
  const std::string campo = maiuscole(letto);
  if (campo == "SISTINT") {
    SistInt = true;
    numeric::AggiungiRiga(run.log, "Si utilizzano le unità di misura del sistema internazione");
  } else if (campo == "SISTEC") {
    SistInt = false;
    numeric::AggiungiRiga(run.log, "Si utilizzano le unità di misura del sistema tecnico");
  } else {
    interrompiEsecuzione(
        "Esecuzione interrotta: non è stato specificato correttamente il sistema di misura da "
        "adottare nel calcoli");
  }
}

ModuliElastici LeggiModuloElastico(Esecuzione& run, bool SistInt, double E) {
  if (E == 0) E = run.dati.LeggiNumero();
  numeric::AggiungiRiga(run.log, "modulo elastico E = " + formaGenerale(E));
  // The negated test also stops a NaN modulus.
  if (!(E > 0)) interrompiEsecuzione("Esecuzione interrotta: modulo elastico non ammissibile");
  // Internal moduli are the given ones times 1000 in SI units or times 10 in technical units: E =
  // 210000 in SI gives G = 94500 and EInterno = 2.1E8.
  const double k = SistInt ? 1000 : 10;
  ModuliElastici m;
  m.E = E;
  m.G = 0.45 * E;
  m.EInterno = k * m.E;
  m.GInterno = k * m.G;
  return m;
}

TabellaSezioni LeggiSezioni(Esecuzione& run, int NumTipiSezione) {
  // Grown record by record; index 0 unused.
  std::vector<std::string> forma(1);
  std::vector<double> b(1, 0.0), h(1, 0.0), area(1, 0.0), inerzia(1, 0.0), aChi(1, 0.0);
  for (int i = 1; i <= NumTipiSezione; ++i) {
    const std::string codice = maiuscole(run.dati.LeggiCampo());
    numeric::AggiungiRiga(run.log, "tipo di sezione " + formaPiana(i));
    numeric::AggiungiRiga(run.log, "   forma della sezione \"" + codice + "\"");
    double bi = 0, hi = 0, ai = 0, ii = 0, ci = 0;
    // A rectangle 30 by 50 gives A = 1500, I = 30·50³/12 = 312500 and A/Chi = A/1.2 = 1250.
    if (codice == "R") {
      bi = run.dati.LeggiNumero();
      hi = run.dati.LeggiNumero();
      numeric::AggiungiRiga(run.log, "   sezione rettangolare     B = " + formaGenerale(bi) +
                                         "   H = " + formaGenerale(hi));
      ai = bi * hi;
      ii = bi * std::pow(hi, 3) / 12;
      ci = ai / 1.2;
    } else if (codice == "G") {
      ai = run.dati.LeggiNumero();
      ci = run.dati.LeggiNumero();
      ii = run.dati.LeggiNumero();
      numeric::AggiungiRiga(run.log, "   sezione generica     A = " + formaGenerale(ai) +
                                         "   A/Chi = " + formaGenerale(ci) +
                                         "   I = " + formaGenerale(ii));
    } else {
      interrompiEsecuzione(
          "Esecuzione interrotta: Il codice che identifica la forma della sezione " +
          formaConSegno(i) + " non è ammissibile");
    }
    forma.push_back(codice);
    b.push_back(bi);
    h.push_back(hi);
    area.push_back(ai);
    inerzia.push_back(ii);
    aChi.push_back(ci);
  }

  // The engine vectors are filled only after every record is read, with indices 1 to n as in the
  // lists.
  const int n = static_cast<int>(forma.size()) - 1;
  TabellaSezioni t;
  t.FormaSezione = std::move(forma);
  t.BSezione = numeric::EngineMatrix::vector(n);
  t.HSezione = numeric::EngineMatrix::vector(n);
  t.AreaSezione = numeric::EngineMatrix::vector(n);
  t.InerziaSezione = numeric::EngineMatrix::vector(n);
  t.AChiSezione = numeric::EngineMatrix::vector(n);
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    t.BSezione(i) = b[k];
    t.HSezione(i) = h[k];
    t.AreaSezione(i) = area[k];
    t.InerziaSezione(i) = inerzia[k];
    t.AChiSezione(i) = aChi[k];
  }
  return t;
}

}  // namespace engine

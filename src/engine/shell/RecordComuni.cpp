#include "engine/shell/RecordComuni.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/Testo.h"

namespace engine {

namespace {

// True when any program keyword appears anywhere in the text, in any case, so "xdaskelx" matches
// just as "DASKEL" does.
bool conParolaChiave(const std::string& testo) {
  const std::string t = maiuscole(testo);
  for (const ParolaChiave& p : kParoleChiave) {
    if (t.find(p.parola) != std::string::npos) return true;
  }
  return false;
}

// Only space and tab count as blanks; any other whitespace stays part of the item.
bool bianco(char c) { return c == ' ' || c == '\t'; }

// Splits line 1 into its first item and, when a comma follows the item, the
// rest of the line after that comma.
struct PrimoElemento {
  std::string elemento;
  bool conResto = false;
  std::string resto;
};

// Worked case: the line `  "A, B" x, rest` gives the item "A, B", drops the " x" after the quote
// and leaves the rest " rest". The line "Titolo  " gives "Titolo" with no rest.
PrimoElemento dividiPrimaRiga(const std::string& riga) {
  PrimoElemento p;
  std::size_t i = 0;
  while (i < riga.size() && bianco(riga[i])) ++i;
  std::size_t virgola;
  if (i < riga.size() && riga[i] == '"') {
    const std::size_t chiusura = riga.find('"', i + 1);
    // An unclosed quote takes the rest of the line as the item and leaves no rest, even when
    // commas follow.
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
  // The text after the comma goes back to the data reader before any other field is read, so the
  // title field below and the records after it start there.
  if (primo.conResto) run.dati.rimettiRiga(std::move(primo.resto));
  std::string titolo;
  if (conParolaChiave(primo.elemento)) {
    titolo = run.dati.LeggiCampo();
  } else if (conParolaChiave(riga)) {
    // The program would be taken from a keyword that the title hides.
    interrompiEsecuzione("Esecuzione interrotta: intestazione del file dati non valida");
  } else {
    titolo = std::move(primo.elemento);
  }
  base::AggiungiRiga(run.log, "intestazione: \"" + titolo + "\"");
  return titolo;
}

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
    base::AggiungiRiga(run.log, "Si utilizzano le unità di misura del sistema internazione");
  } else if (campo == "SISTEC") {
    SistInt = false;
    base::AggiungiRiga(run.log, "Si utilizzano le unità di misura del sistema tecnico");
  } else {
    interrompiEsecuzione(
        "Esecuzione interrotta: non è stato specificato correttamente il sistema di misura da "
        "adottare nel calcoli");
  }
}

ModuliElastici LeggiModuloElastico(Esecuzione& run, bool SistInt, double E) {
  // Zero means the units record gave a unit name instead of E, so only then is a field read here.
  if (E == 0) E = run.dati.LeggiNumero();
  base::AggiungiRiga(run.log, "modulo elastico E = " + formaGenerale(E));
  // Written as !(E > 0) so that a NaN modulus is refused along with zero and negative values.
  if (!(E > 0)) interrompiEsecuzione("Esecuzione interrotta: modulo elastico non ammissibile");
  const double k = SistInt ? 1000 : 10;
  ModuliElastici m;
  m.E = E;
  m.G = 0.45 * E;
  m.EInterno = k * m.E;
  m.GInterno = k * m.G;
  return m;
}

void LeggiSezioni(Esecuzione& run, int NumTipiSezione, elements::ModelloTelaio& modello) {
  struct Sezione {
    std::string forma;
    double b = 0, h = 0, area = 0, inerzia = 0, aChi = 0;
  };
  std::vector<Sezione> lette;
  for (int i = 1; i <= NumTipiSezione; ++i) {
    Sezione s;
    s.forma = maiuscole(run.dati.LeggiCampo());
    base::AggiungiRiga(run.log, "tipo di sezione " + formaPiana(i));
    base::AggiungiRiga(run.log, "   forma della sezione \"" + s.forma + "\"");
    if (s.forma == "R") {
      s.b = run.dati.LeggiNumero();
      s.h = run.dati.LeggiNumero();
      base::AggiungiRiga(run.log, "   sezione rettangolare     B = " + formaGenerale(s.b) +
                                         "   H = " + formaGenerale(s.h));
      s.area = s.b * s.h;
      // Example: B = 0.3 and H = 0.5 give A = 0.15, I = 0.3 * 0.125 / 12 = 0.003125 and A/chi =
      // 0.125.
      s.inerzia = s.b * std::pow(s.h, 3) / 12;
      s.aChi = s.area / 1.2;
    } else if (s.forma == "G") {
      s.area = run.dati.LeggiNumero();
      s.aChi = run.dati.LeggiNumero();
      s.inerzia = run.dati.LeggiNumero();
      base::AggiungiRiga(run.log, "   sezione generica     A = " + formaGenerale(s.area) +
                                         "   A/Chi = " + formaGenerale(s.aChi) +
                                         "   I = " + formaGenerale(s.inerzia));
    } else {
      interrompiEsecuzione(
          "Esecuzione interrotta: Il codice che identifica la forma della sezione " +
          formaConSegno(i) + " non è ammissibile");
    }
    lette.push_back(std::move(s));
  }

  // No section table is sized or written before the last record has been accepted.
  modello.dimensionaSezioni(static_cast<int>(lette.size()));
  for (int i = 1; i <= modello.NumTipiSezione; ++i) {
    // lette counts from 0 while the model tables count from 1, hence i - 1.
    const Sezione& s = lette[static_cast<std::size_t>(i - 1)];
    modello.FormaSezione(i) = s.forma;
    modello.BSezione(i) = s.b;
    modello.HSezione(i) = s.h;
    modello.AreaSezione(i) = s.area;
    modello.InerziaSezione(i) = s.inerzia;
    modello.AChiSezione(i) = s.aChi;
  }
}

}  // namespace engine

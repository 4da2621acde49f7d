/*
 * Formats the workbench listing: each number goes through db::formatMask with a mask and is
 * right-aligned in a fixed-width field, so columns line up under the header lines of
 * righeCondizione. A condition block takes node and support numbering from the frame data and its
 * values from the solved result.
 */
#include "app/workbench/ListatoTelaio.h"

#include "app/db/NumberText.h"

namespace workbench {

std::string allineaDestra(const std::string& testo, std::size_t larghezza) {
  // Example: ("7", 3) gives "  7", and ("1234", 3) gives "1234" unchanged.
  return testo.size() >= larghezza ? testo : std::string(larghezza - testo.size(), ' ') + testo;
}

namespace {

constexpr const char* kMaschera = "#######";

// A value's field: at least one blank before the number, so that it never
// runs into the field before it nor pushes the next ones along; a number too
// wide for that fills its places with '+', as the engine's report does.
std::string campo(double x, const char* maschera, std::size_t larghezza) {
  const std::string testo = db::formatMask(x, maschera);
  // The test keeps one place for the leading blank: with width 14, a 14-character text gives " "
  // and 13 '+', while a 13-character one is right-aligned after one blank.
  if (testo.size() >= larghezza) return " " + std::string(larghezza - 1, '+');
  return allineaDestra(testo, larghezza);
}

std::string numeroRiga(std::int64_t n) { return allineaDestra(std::to_string(n), 3); }

}  // namespace

std::vector<std::string> righeTitolo() {
  return {std::string(21, ' ') + "TELAIO  ",
          std::string(21, ' ') + "******  " + "*******",
          "",
          "COMPONENTI DI SPOSTAMENTO NODI E CARATTERISTICHE SOLLECITAZIONE ASTE",
          std::string(68, '='),
          "",
          ""};
}

std::string rigaSpostamenti(std::int64_t nodo, double rotazione, double verticale, double orizzontale) {
  return numeroRiga(nodo) + campo(rotazione, "##.##########", 25) + campo(verticale, "###.#########", 25) +
         campo(orizzontale, "###.#########", 25);
}

std::string rigaForze(std::int64_t asta, const ForzeAsta& f) {
  std::string riga = numeroRiga(asta);
  // Moments are divided by 100, from kgcm to kgm, and the axial forces come before the shears,
  // matching the column header rather than the order in Momento.
  for (double x : {f.m1 / 100, f.m2 / 100, f.n1, f.n2, f.t1, f.t2}) riga += campo(x, kMaschera, 14);
  return riga;
}

std::string rigaReazioni(std::int64_t nodo, const ReazioneVincolo& r) {
  return numeroRiga(nodo) + campo(r.momento / 100, kMaschera, 14) + campo(r.orizzontale, kMaschera, 14) +
         campo(r.verticale, kMaschera, 14);
}

std::vector<std::string> righeCondizione(std::int64_t k, const DatiTelaio& dati, const RisultatoCondizione& ris) {
  std::vector<std::string> righe = {"", "", "", "CONDIZIONE DI CARICO " + std::to_string(k), std::string(23, '='),
                                    "", "", "COMPONENTI DELLO SPOSTAMENTO DEI NODI", std::string(37, '-'), "",
                                    " NODO               ROTAZ.                 SPOST.VERT.            SPOST.ORIZZ.",
                                    "                                               (cm)                  (cm)"};
  for (std::int64_t i = 1; i <= dati.numNodi(); ++i) {
    righe.push_back(rigaSpostamenti(i, ris.rotazione(i), ris.verticale(i), ris.orizzontale(i)));
  }
  righe.insert(righe.end(), {"", "", "CARATTERISTICHE DELLA SOLLECITAZIONE", std::string(36, '-'), "",
                             " ASTA     M1 (kgm)       M2 (kgm)       N1 (kg)      N2 (kg)        T1 (kg)      T2 (kg)"});
  for (std::size_t j = 0; j < ris.forze.size(); ++j) righe.push_back(rigaForze(std::int64_t(j + 1), ris.forze[j]));
  righe.insert(righe.end(), {"", "", "REAZIONI VINCOLARI", std::string(18, '-'), "",
                             "NODO       M  (kgm)      Fo (kg)      Fv (kg)"});
  for (std::size_t v = 0; v < ris.reazioni.size(); ++v) {
    // Each reaction takes its node number from the support at the same index, so ris.reazioni must
    // not outnumber dati.vincoli; the stored double is truncated to a whole number.
    righe.push_back(rigaReazioni(std::int64_t(dati.vincoli[v].nodo), ris.reazioni[v]));
  }
  return righe;
}

}  // namespace workbench

#pragma once

// The column axial forces of a rectangular frame as its report prints them,
// summed storey by storey, and the check that they carry the vertical loads
// applied above.

#include <algorithm>
#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

inline std::vector<std::string> righeReport(const std::string& testo) {
  std::vector<std::string> r;
  std::istringstream in(testo);
  for (std::string riga; std::getline(in, riga);) r.push_back(riga);
  return r;
}

// The index of the first line equal to `riga` from `da`; r.size() when none.
inline std::size_t cercaRiga(const std::vector<std::string>& r, const std::string& riga, std::size_t da = 0) {
  for (std::size_t i = da; i < r.size(); ++i)
    if (r[i] == riga) return i;
  return r.size();
}

inline const std::string kTabellaPilastri = "CARATTERISTICHE DI SOLLECITAZIONE NEI PILASTRI";

// One storey's axial forces summed, with the number of columns that print one
// (the rounding of the sum grows with it).
struct SforziPiano {
  double somma = 0;
  int pilastri = 0;
};
using SforziPerPiano = std::map<int, SforziPiano>;

// The column table whose title is line `titolo`: the title, a blank line and
// two heading lines, then per column line a blank line and one row per
// storey: the column's number ("   ###     "), the storey ("##") and four
// fields of 14 characters (the two moments, the shear and the axial force,
// `campo` 0 to 3); an absent column has dashes there.
inline SforziPerPiano sforziPilastri(const std::vector<std::string>& r, std::size_t titolo, std::size_t campo = 3) {
  SforziPerPiano sforzi;
  for (std::size_t i = titolo + 4; i < r.size(); ++i) {
    const std::string& riga = r[i];
    if (riga.empty()) continue;
    if (riga.size() != 13 + 4 * 14) break;
    const std::string valore = riga.substr(13 + campo * 14, 14);
    if (valore.find("-----") != std::string::npos) continue;
    SforziPiano& piano = sforzi[std::stoi(riga.substr(11, 2))];
    piano.somma += std::stod(valore);
    ++piano.pilastri;
  }
  return sforzi;
}

// A frame's part of the report under load scheme `schema`: from its title
// "TELAIO N. k" (k from 0 here) to the next frame's, the next scheme's or
// the end of the results; {r.size(), r.size()} when the report has no such frame.
inline std::pair<std::size_t, std::size_t> parteTelaio(const std::vector<std::string>& r, int schema, std::size_t k) {
  const std::size_t risultati =
      cercaRiga(r, "RISULTATI", cercaRiga(r, "SCHEMA DI CARICO N. " + std::to_string(schema) + " "));
  const std::size_t inizio = cercaRiga(r, "TELAIO N. " + std::to_string(k + 1) + " ", risultati);
  if (inizio == r.size()) return {inizio, inizio};
  return {inizio, std::min({cercaRiga(r, "TELAIO N. " + std::to_string(k + 2) + " ", inizio),
                            cercaRiga(r, "SCHEMA DI CARICO N. " + std::to_string(schema + 1) + " ", inizio),
                            cercaRiga(r, "Il calcolo e' stato eseguito :", inizio)})};
}

// The rows of numbers of the table titled `titolo` in lines [inizio, fine):
// after its title, a blank line and its heading, up to the next blank line;
// the dashes of a restrained component read 0.
inline std::vector<std::vector<double>> tabellaNumeri(const std::vector<std::string>& r, const std::string& titolo,
                                                      std::size_t inizio, std::size_t fine) {
  std::vector<std::vector<double>> righe;
  std::size_t i = cercaRiga(r, titolo, inizio);
  if (i >= fine) return righe;
  for (i += 2; i < fine && !r[i].empty(); ++i) {}  // the heading
  for (++i; i < fine && !r[i].empty(); ++i) {
    std::istringstream in(r[i]);
    righe.emplace_back();
    for (std::string v; in >> v;) righe.back().push_back(v.starts_with("--") ? 0 : std::stod(v));
  }
  return righe;
}

// The heights of the nodes of frame k (from 0) as the report's data give
// them ("COORDINATE E VINCOLI DEI NODI", a generic frame's), node 1 first;
// empty for a rectangular frame.
inline std::vector<double> quoteNodi(const std::vector<std::string>& r, std::size_t k) {
  const std::size_t schemi = cercaRiga(r, "SCHEMA DI CARICO N. 1 ");
  const std::size_t inizio = cercaRiga(r, "TELAIO N. " + std::to_string(k + 1) + " ");
  const std::size_t fine = std::min(cercaRiga(r, "TELAIO N. " + std::to_string(k + 2) + " ", inizio), schemi);
  std::vector<double> quote;
  for (const auto& nodo : tabellaNumeri(r, "COORDINATE E VINCOLI DEI NODI", inizio, fine)) quote.push_back(nodo.at(2));
  return quote;
}

// What the frames of a space-frame report take down to the ground under
// load scheme `schema`, every frame summed (downward negative): a
// rectangular frame stands on the feet of its lowest columns alone, so their
// axial forces; a generic frame on its restraints, so the vertical actions
// of those on the ground (a restraint above it holds nothing up to the
// ground). With the number of values summed (the rounding grows with it).
inline SforziPiano caricoATerra(const std::vector<std::string>& r, int schema) {
  SforziPiano totale;
  for (std::size_t k = 0;; ++k) {
    const auto [inizio, fine] = parteTelaio(r, schema, k);
    if (inizio == r.size()) return totale;
    const auto vincoli = tabellaNumeri(r, "AZIONI SUI VINCOLI ESTERNI", inizio, fine);
    const std::vector<double> quote = quoteNodi(r, k);
    for (const auto& v : vincoli) {
      const auto nodo = static_cast<std::size_t>(v.at(0));
      if (nodo < 1 || nodo > quote.size() || quote[nodo - 1] != 0) continue;
      totale.somma += v.at(2);
      ++totale.pilastri;
    }
    const std::size_t pilastri = cercaRiga(r, kTabellaPilastri, inizio);
    if (!vincoli.empty() || pilastri >= fine) continue;
    const SforziPiano piede = sforziPilastri(r, pilastri)[1];
    totale.somma += piede.somma;
    totale.pilastri += piede.pilastri;
  }
}

// Storey s's columns carry every vertical load applied at level s and above
// (carichiLivelli[s - 1]; a downward load is negative, as is the axial force
// of a compressed column), within the report's rounding of each force to a
// hundredth.
inline void verificaEquilibrio(SforziPerPiano sforzi, const std::vector<double>& carichiLivelli,
                               const std::string& dove) {
  double sopra = 0;
  for (int s = static_cast<int>(carichiLivelli.size()); s >= 1; --s) {
    sopra += carichiLivelli[static_cast<std::size_t>(s) - 1];
    const SforziPiano& piano = sforzi[s];
    EXPECT_NEAR(piano.somma, sopra, 0.005 * piano.pilastri + 0.002) << dove << ", piano " << s;
  }
}

}  // namespace testsupport

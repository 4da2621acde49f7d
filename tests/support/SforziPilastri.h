#pragma once

// The column axial forces of a rectangular frame as its report prints them,
// summed storey by storey, and the check that they carry the vertical loads
// applied above.

#include <cstddef>
#include <map>
#include <sstream>
#include <string>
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

/*
 * Reads one frame of a job as a 2D elevation drawing. leggiCampate groups the frame's spans by
 * storey, and lineePilastri turns the ordered spans of a storey into its column lines.
 * leggiElevazione stacks the storey heights into elevations from the lowest storey up. At each
 * storey it draws the present columns and the beams between neighbouring lines, and it steps the
 * progress once per storey.
 */
#include "frames/ElevazioneTelaio.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "frames/MeshTelaio.h"

namespace frames {

namespace {

// Drawing margins: columns start at elevation kBase, and the top keeps kSopra above the last
// storey.
constexpr double kBase = 1.5;
constexpr double kSopra = 2.5;
constexpr double kProporzione = 2.55;  // width to height of the drawing

// Only the exact text "NO" marks a member absent; a null, a number or any other text counts as
// present.
bool assente(const db::Value& presente) {
  const auto* testo = std::get_if<std::string>(&presente);
  return testo != nullptr && *testo == "NO";
}

}  // namespace

CampatePerPiano leggiCampate(db::Database& database, std::int64_t job, const db::Value& numTelaio,
                             const std::string& asse) {
  CampatePerPiano campate;
  for (const auto& r : database.query(
           "SELECT NumPiano, Pil1, Pil2 FROM Campata_Telaio WHERE NumCantiere = ?1 AND NumTelaio IS ?2 "
           "AND upper(trim(Direzione)) = ?3 AND NumPiano IS NOT NULL AND Pil1 IS NOT NULL AND Pil2 IS NOT NULL "
           "ORDER BY NumPiano, Pil1, Pil2, rowid",
           {job, numTelaio, asse})) {
    const auto piano = db::asInteger(r[0]), pil1 = db::asInteger(r[1]), pil2 = db::asInteger(r[2]);
    // Rows whose storey or column numbers are not integers are skipped; within a storey the spans
    // keep the query's (Pil1, Pil2) order.
    if (piano && pil1 && pil2) campate[*piano].push_back({*pil1, *pil2});
  }
  return campate;
}

std::vector<std::int64_t> lineePilastri(const std::vector<std::pair<std::int64_t, std::int64_t>>& campate) {
  std::vector<std::int64_t> linee;
  for (const auto& c : campate) linee.push_back(c.first);
  // The lines are the first column of each span plus the second column of the last span: spans
  // (1,2),(2,3) give 1,2,3. This matches the columns only when each Pil2 equals the next Pil1.
  if (!campate.empty()) linee.push_back(campate.back().second);
  return linee;
}

ElevazioneTelaio leggiElevazione(db::Database& database, std::int64_t job, const db::Value& numTelaio,
                                 const std::string& direzione, Avanzamento& avanzamento) {
  ChiusuraAvanzamento chiusura(avanzamento);
  const std::string asse = maiuscoloRifilato(direzione) == "Y" ? "Y" : "X";

  CampatePerPiano campate = leggiCampate(database, job, numTelaio, maiuscoloRifilato(direzione));
  // cima is the highest span storey, or 0 when there are no spans or the highest is negative. It
  // caps the Piano query and is the progress maximum.
  const std::int64_t cima = campate.empty() ? 0 : std::max<std::int64_t>(campate.rbegin()->first, 0);
  // The storeys up to the highest span storey: those with a height or a span
  // (a storey number can be any integer); an empty height counts 0.
  std::map<std::int64_t, double> altezze;
  for (const auto& r : database.query(
           "SELECT NumPiano, Alt FROM Piano WHERE NumCantiere = ?1 AND NumPiano >= 1 AND NumPiano <= ?2", {job, cima})) {
    if (const auto piano = db::asInteger(r[0])) altezze[*piano] = db::asDouble(r[1]).value_or(0);
  }
  for (const auto& c : campate) {
    // emplace keeps a height already read, so a span storey without a Piano row only adds a storey
    // of height 0.
    if (c.first >= 1) altezze.emplace(c.first, 0);
  }

  // A column of a storey: its abscissa (none without a row or a position) and presence.
  auto pilastro = [&](std::int64_t piano, std::int64_t numero) -> std::pair<std::optional<double>, bool> {
    const auto righe = asse == "Y" ? database.query(
                                         "SELECT BarY, Presente FROM Pilastro WHERE NumCantiere = ?1 AND Piano = ?2 "
                                         "AND NumPilastro = ?3 ORDER BY rowid LIMIT 1",
                                         {job, piano, numero})
                                   : database.query(
                                         "SELECT BarX, Presente FROM Pilastro WHERE NumCantiere = ?1 AND Piano = ?2 "
                                         "AND NumPilastro = ?3 ORDER BY rowid LIMIT 1",
                                         {job, piano, numero});
    if (righe.empty()) return {std::nullopt, false};
    return {db::asDouble(righe[0][0]), !assente(righe[0][1])};
  };

  ElevazioneTelaio e;
  avanzamento.inizia(int(cima));
  double quota = 0;
  double xmax = 0;
  for (const auto& [s, h] : altezze) {
    quota += h;
    const double y = kBase + quota;
    const std::vector<std::int64_t> colonne = lineePilastri(campate[s]);
    std::map<std::int64_t, std::optional<double>> ascisse;
    for (std::int64_t c : colonne) {
      const auto [x, presente] = pilastro(s, c);
      ascisse[c] = x;
      if (x) xmax = std::max(xmax, *x);
      // Every abscissa found widens the drawing, but only a present column is drawn, from kBase up
      // to the storey's elevation.
      if (x && presente) e.pilastri.push_back({*x, kBase, *x, y});
    }
    for (std::size_t i = 0; i + 1 < colonne.size(); ++i) {
      const std::optional<double> x1 = ascisse[colonne[i]];
      const std::optional<double> x2 = ascisse[colonne[i + 1]];
      const auto righe = database.query(
          "SELECT ID, CaricoVert, Presente FROM Trave WHERE NumCantiere = ?1 AND Piano = ?2 AND NumPil1 = ?3 "
          "AND NumPil2 = ?4 ORDER BY rowid LIMIT 1",
          {job, s, colonne[i], colonne[i + 1]});
      // A beam needs both end abscissae and a Trave row not marked absent; its ID and vertical
      // load are carried as raw values.
      if (!x1 || !x2 || righe.empty() || assente(righe[0][2])) continue;
      e.travi.push_back({s, colonne[i], colonne[i + 1], *x1, *x2, y, righe[0][0], righe[0][1]});
    }
    avanzamento.passo();
  }
  // The top is the larger of the frame height plus kSopra and the height the width needs at the
  // 2.55 proportion: quota 6 and xmax 20.5 give max(8.5, 8.43) = 8.5.
  e.sommita = std::max(quota + kSopra, (xmax + 1) / kProporzione);
  return e;
}

}  // namespace frames

#include "app/frames/ElevazioneTelaio.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "app/frames/LetturaTelai.h"
#include "app/job/Snapshot.h"

namespace frames {

namespace {

constexpr double kBase = 1.5;
constexpr double kSopra = 2.5;
constexpr double kProporzione = 2.55;  // width to height of the drawing

}  // namespace

ElevazioneTelaio leggiElevazione(db::Database& database, std::int64_t job, const job::Whole& numTelaio,
                                 const std::string& direzione, Avanzamento& avanzamento) {
  ChiusuraAvanzamento chiusura(avanzamento);
  // The spans match the direction as stored, trimmed and upper-cased; the abscissa is BarY only along Y.
  const std::string direzioneCampate = maiuscoloRifilato(direzione);
  const std::string asse = direzioneCampate == "Y" ? "Y" : "X";
  const job::Snapshot dati = job::Snapshot::readFrame(database, job, numTelaio, direzioneCampate);

  std::map<std::int64_t, std::vector<Campata>> campate = campateTelaio(dati, numTelaio, direzioneCampate).perPiano;
  const std::int64_t cima = campate.empty() ? 0 : std::max<std::int64_t>(campate.rbegin()->first, 0);
  // The storeys up to the highest span storey: those with a height or a span
  // (a storey number can be any integer); an empty height counts 0.
  std::map<std::int64_t, double> altezze;
  for (const job::Piano& p : dati.piani) {
    if (p.NumPiano && *p.NumPiano >= 1 && *p.NumPiano <= cima) altezze[*p.NumPiano] = p.Alt.value_or(0);
  }
  for (const auto& c : campate) {
    if (c.first >= 1) altezze.emplace(c.first, 0);
  }

  // A column of a storey: its abscissa (none without a row or a position) and presence.
  auto pilastro = [&](std::int64_t piano, std::int64_t numero) -> std::pair<std::optional<double>, bool> {
    const job::Pilastro* p = dati.column(piano, numero);
    if (p == nullptr) return {std::nullopt, false};
    return {asse == "Y" ? p->BarY : p->BarX, job::isPresent(p->Presente)};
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
      if (x && presente) e.pilastri.push_back({*x, kBase, *x, y});
    }
    for (std::size_t i = 0; i + 1 < colonne.size(); ++i) {
      const std::optional<double> x1 = ascisse[colonne[i]];
      const std::optional<double> x2 = ascisse[colonne[i + 1]];
      const job::Trave* t = dati.traveTra(s, colonne[i], colonne[i + 1]);
      if (!x1 || !x2 || t == nullptr || !job::isPresent(t->Presente)) continue;
      e.travi.push_back({s, colonne[i], colonne[i + 1], *x1, *x2, y, t->ID, t->CaricoVert});
    }
    avanzamento.passo();
  }
  e.sommita = std::max(quota + kSopra, (xmax + 1) / kProporzione);
  return e;
}

}  // namespace frames

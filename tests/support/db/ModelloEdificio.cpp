#include "support/db/ModelloEdificio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "app/job/Reads.h"
#include "engine/numeric/NumericError.h"
#include "engine/numeric/SolSist.h"

namespace testsupport {

namespace {

using numeric::EngineMatrix;

// A node: a column's number and the level it stands at (the top of storey k
// is level k, the ground level 0).
using Nodo = std::pair<std::int64_t, std::int64_t>;

std::string nomeNodo(const Nodo& n) {
  return "pilastro " + std::to_string(n.first) + " al livello del piano " + std::to_string(n.second);
}

// Presente read as "SI", blanks around it and case aside.
bool presente(const job::Text& t) {
  if (!t) return false;
  const std::size_t inizio = t->find_first_not_of(" \t");
  if (inizio == std::string::npos) return false;
  const std::string s = t->substr(inizio, t->find_last_not_of(" \t") + 1 - inizio);
  return s.size() == 2 && (s[0] == 'S' || s[0] == 's') && (s[1] == 'I' || s[1] == 'i');
}

// The plane a member bends in.
enum class Verso { X, Y };

// One unknown of the model times a coefficient; a displacement of a node is
// a sum of these (none: it does not move).
struct Termine {
  int incognita = 0;
  double coefficiente = 0;
};
using Spostamento = std::vector<Termine>;

// A present column of one storey, or a present beam, with its section.
struct Sezione {
  double base = 0;
  double altezza = 0;
};
struct Pilastro {
  std::int64_t numero = 0;
  std::int64_t piano = 0;
  Sezione sezione;
};
struct Trave {
  std::int64_t piano = 0;
  std::int64_t pil1 = 0;
  std::int64_t pil2 = 0;
  Verso verso = Verso::X;
  Sezione sezione;
  double carico = 0;  // kN/m, downward
};

// The job's rows as the model reads them.
struct Edificio {
  std::vector<double> altezze;  // storey k at k - 1
  std::vector<double> pesi;
  std::vector<std::pair<double, double>> baricentri;
  std::vector<std::pair<double, double>> momenti;  // the typed moments of schemes 1 and 2
  double E = 0;                                     // kN/m2
  std::vector<Pilastro> pilastri;
  std::vector<Trave> travi;
  std::map<Nodo, std::pair<double, double>> posizioni;  // by storey: BarX, BarY of the column's row there
  std::set<Nodo> colonne;                                // (column, storey) present
  std::set<Nodo> legati;                                 // nodes a present beam ends on
  // Per plane, the arm of each column's frame: the y of its row (plane X),
  // the x of its line (plane Y).
  std::map<std::int64_t, double> bracciX, bracciY;

  // A node's plan position: its column's row on the storey below it, else
  // above it, else the column's lowest row.
  std::pair<double, double> dove(const Nodo& n) const {
    for (std::int64_t piano : {n.second, n.second + 1}) {
      const auto it = posizioni.find({n.first, piano});
      if (it != posizioni.end()) return it->second;
    }
    const auto it = posizioni.lower_bound({n.first, std::numeric_limits<std::int64_t>::min()});
    if (it == posizioni.end() || it->first.first != n.first) {
      throw std::runtime_error("modelloEdificio: no position of column " + std::to_string(n.first));
    }
    return it->second;
  }
};

// Rows (lines) as sets of columns joined by beams: each column's
// representative, found with the path halved.
std::int64_t radice(std::map<std::int64_t, std::int64_t>& fila, std::int64_t c) {
  fila.try_emplace(c, c);
  while (fila[c] != c) c = fila[c] = fila[fila[c]];
  return c;
}
void unisci(std::map<std::int64_t, std::int64_t>& fila, std::int64_t a, std::int64_t b) {
  fila[radice(fila, a)] = radice(fila, b);
}

// A plane frame stands on one line, at its first column along its axis (a
// row along X at the y of its column of least x): each column of a row acts
// there, whatever its own offset; a column in no row acts where it stands.
std::map<std::int64_t, double> bracci(const Edificio& e, std::map<std::int64_t, std::int64_t>& fila, Verso verso) {
  auto chiave = [&](std::int64_t c) {
    const auto [x, y] = e.dove({c, 1});
    return verso == Verso::X ? std::pair{x, y} : std::pair{y, x};
  };
  std::map<std::int64_t, std::int64_t> primo;  // by representative
  for (const auto& [c, r] : fila) {
    const std::int64_t radiceC = radice(fila, c);
    const auto it = primo.find(radiceC);
    if (it == primo.end() || chiave(c) < chiave(it->second)) primo[radiceC] = c;
  }
  std::map<std::int64_t, double> bracci;
  for (const auto& [nodo, xy] : e.posizioni) {
    const std::int64_t c = nodo.first;
    const auto it = fila.count(c) ? primo.find(radice(fila, c)) : primo.end();
    bracci[c] = chiave(it != primo.end() ? it->second : c).second;
  }
  return bracci;
}

Edificio leggi(db::Database& db, std::int64_t job) {
  Edificio e;
  const std::optional<job::Cantiere> cantiere = job::readJob(db, job);
  if (!cantiere || !cantiere->ModuloElast) throw std::runtime_error("modelloEdificio: no modulus");
  e.E = *cantiere->ModuloElast * 1000;
  const std::vector<job::Piano> piani = job::readStoreys(db, job);
  for (std::size_t k = 0; k < piani.size(); ++k) {
    const job::Piano& p = piani[k];
    if (p.NumPiano != std::int64_t(k + 1) || !p.Alt || !p.WiPiano || !p.Xm || !p.Ym) {
      throw std::runtime_error("modelloEdificio: storey " + std::to_string(k + 1));
    }
    e.altezze.push_back(*p.Alt);
    e.pesi.push_back(*p.WiPiano);
    e.baricentri.emplace_back(*p.Xm, *p.Ym);
    e.momenti.emplace_back(p.MzSchemaCaricoCond1.value_or(0), p.MzSchemaCaricoCond2.value_or(0));
  }
  std::map<std::int64_t, Sezione> catalogo;
  for (const job::Sezione& s : job::readSections(db)) catalogo[s.Sez] = {s.Base.value_or(0), s.Altezza.value_or(0)};
  // A section of no area is no member, as the engine takes it.
  auto sezione = [&](const job::Whole& sez) -> std::optional<Sezione> {
    const auto it = sez ? catalogo.find(*sez) : catalogo.end();
    if (it == catalogo.end() || it->second.base * it->second.altezza == 0) return std::nullopt;
    return it->second;
  };
  for (const job::Pilastro& p : job::readColumns(db, job)) {
    if (!p.NumPilastro) continue;
    if (p.BarX && p.BarY) e.posizioni.emplace(Nodo{*p.NumPilastro, p.Piano}, std::pair{*p.BarX, *p.BarY});
    const std::optional<Sezione> s = sezione(p.Sezione);
    if (!presente(p.Presente) || !s) continue;
    e.pilastri.push_back({*p.NumPilastro, p.Piano, *s});
    e.colonne.insert({*p.NumPilastro, p.Piano});
  }
  // The rows and lines the beams make, present or not, on any storey.
  std::map<std::int64_t, std::int64_t> filaX, filaY;
  for (const job::Trave& t : job::readBeams(db, job)) {
    if (!t.NumPil1 || !t.NumPil2) continue;
    Trave trave{t.Piano, *t.NumPil1, *t.NumPil2, Verso::X, {}, t.CaricoVert.value_or(0)};
    const char d = t.Dir && !t.Dir->empty() ? char((*t.Dir)[0] & ~0x20) : ' ';
    if (d == 'Y') trave.verso = Verso::Y;
    if (d != 'X' && d != 'Y') {
      const auto [x1, y1] = e.dove({trave.pil1, trave.piano});
      const auto [x2, y2] = e.dove({trave.pil2, trave.piano});
      if (std::abs(y2 - y1) > std::abs(x2 - x1)) trave.verso = Verso::Y;
    }
    unisci(trave.verso == Verso::X ? filaX : filaY, trave.pil1, trave.pil2);
    const std::optional<Sezione> s = sezione(t.Sezione);
    if (!presente(t.Presente) || !s) continue;
    trave.sezione = *s;
    e.travi.push_back(trave);
    for (const std::int64_t c : {trave.pil1, trave.pil2}) e.legati.insert({c, trave.piano});
  }
  e.bracciX = bracci(e, filaX, Verso::X);
  e.bracciY = bracci(e, filaY, Verso::Y);
  return e;
}

// What keeps the building from standing, found from its members alone: a
// floor no column is tied to, a column with nothing under it.
std::string labilita(const Edificio& e) {
  const auto nPiani = std::int64_t(e.altezze.size());
  for (std::int64_t k = 1; k <= nPiani; ++k) {
    const bool tenuto = std::any_of(e.legati.begin(), e.legati.end(), [k](const Nodo& n) { return n.second == k; });
    if (!tenuto) return "il piano " + std::to_string(k) + " non è legato ad alcun pilastro";
  }
  for (const Pilastro& p : e.pilastri) {
    const Nodo piede{p.numero, p.piano - 1};
    if (p.piano > 1 && !e.colonne.count(piede) && !e.legati.count(piede)) {
      return "il pilastro " + std::to_string(p.numero) + " al piano " + std::to_string(p.piano) +
             " poggia sul vuoto";
    }
  }
  return {};
}

// The nodes where a present member rests and no column stands under it: a
// column standing on beams, a beam ending where no column stands.
std::vector<Nodo> senzaPilastroSotto(const Edificio& e) {
  std::set<Nodo> caricati;
  for (const Pilastro& p : e.pilastri) caricati.insert({p.numero, p.piano - 1});
  for (const Trave& t : e.travi) caricati.insert({{t.pil1, t.piano}, {t.pil2, t.piano}});
  std::vector<Nodo> nodi;
  for (const Nodo& n : caricati) {
    if (n.second > 0 && !e.colonne.count(n)) nodi.push_back(n);
  }
  return nodi;
}

// A member as assembled: what it is, its ends' displacements in its plane
// (horizontal, vertical, rotation of end 1, then of end 2), the matrices of
// its stiffness (natural deformations B d, their forces k B d) and the forces
// that hold its ends fixed under its load (load scheme 3).
struct Membro {
  AstaModello asta;
  Nodo n1, n2;
  std::array<Spostamento, 6> d;
  std::array<std::array<double, 6>, 3> B{};
  std::array<std::array<double, 3>, 3> k{};
  std::array<double, 6> fissi{};
};

// The stiffness and the loads of the model, gathered as terms and put into
// the suite's matrices once the unknowns are all numbered. Unknowns 1..3n are
// the floors' u, v and rotation (storey k at k, n + k, 2n + k).
class Assemblaggio {
 public:
  Assemblaggio(const Edificio& e, const OpzioniModello& o) : e_(e), o_(o), nPiani_(int(e.altezze.size())) {
    n_ = 3 * nPiani_;
  }

  int u(std::int64_t k) const { return int(k); }
  int v(std::int64_t k) const { return nPiani_ + int(k); }
  int rot(std::int64_t k) const { return 2 * nPiani_ + int(k); }
  int incognite() const { return n_; }
  const std::vector<Membro>& membri() const { return membri_; }

  // The horizontal displacement, in plane `verso`, of a node.
  Spostamento orizzontale(const Nodo& nodo, Verso verso) {
    if (nodo.second == 0) return {};
    if (!e_.legati.count(nodo)) return {{propria(nodo, verso, 0), 1}};
    if (verso == Verso::X) return {{u(nodo.second), 1}, {rot(nodo.second), -e_.bracciX.at(nodo.first)}};
    return {{v(nodo.second), 1}, {rot(nodo.second), e_.bracciY.at(nodo.first)}};
  }
  // A node with no column under it moves vertically once, whichever plane
  // asks; one with a column under it once per plane when the columns
  // shorten (once in all, in space), or with the node its chain of columns
  // stands on when they do not: not at all when the chain reaches the ground.
  Spostamento verticale(const Nodo& nodo, Verso verso) {
    if (nodo.second == 0) return {};
    if (!o_.deformabilitaEstensionale) {
      const Nodo base = baseCatena(nodo);
      if (base.second == 0) return {};
      return {{propria(base, Verso::X, 1), 1}};
    }
    if (!e_.colonne.count(nodo) || o_.spaziale) return {{propria(nodo, Verso::X, 1), 1}};
    return {{propria(nodo, verso, 1), 1}};
  }
  Spostamento rotazione(const Nodo& nodo, Verso verso) {
    if (nodo.second == 0) return {};
    return {{propria(nodo, verso, 2), 1}};
  }

  // A member bending in its plane between nodes 1 and 2, its axis at (c, s)
  // from end 1, of length L, with EI, EA (0: rigid along its axis, or not
  // carrying along it) and the shear parameter phi = 3 E I chi / (G A L^2).
  void membro(Membro m, double c, double s, double L, double EI, double EA, double phi) {
    const double a = 4 * EI / L * (1 + phi) / (1 + 4 * phi);
    const double b = 2 * EI / L * (1 - 2 * phi) / (1 + 4 * phi);
    // The natural coordinates: the ends' rotations from the chord, the elongation.
    m.B = {{{-s / L, c / L, 1, s / L, -c / L, 0}, {-s / L, c / L, 0, s / L, -c / L, 1}, {-c, -s, 0, c, s, 0}}};
    m.k = {{{a, b, 0}, {b, a, 0}, {0, 0, EA / L}}};
    for (std::size_t p = 0; p < 6; ++p) {
      for (std::size_t q = 0; q < 6; ++q) {
        double K = 0;
        for (std::size_t i = 0; i < 3; ++i)
          for (std::size_t j = 0; j < 3; ++j) K += m.B[i][p] * m.k[i][j] * m.B[j][q];
        if (K == 0) continue;
        for (const Termine& tp : m.d[p])
          for (const Termine& tq : m.d[q])
            rigidezza_.push_back({tp.incognita, tq.incognita, tp.coefficiente * tq.coefficiente * K});
      }
      carico(3, m.d[p], -m.fissi[p]);
    }
    membri_.push_back(std::move(m));
  }
  void carico(int schema, const Spostamento& d, double forza) {
    for (const Termine& t : d) carichi_.push_back({schema, t.incognita, t.coefficiente * forza});
  }

  EngineMatrix matrice() const {
    EngineMatrix K = EngineMatrix::matrix(n_, n_);
    for (const auto& [i, j, k] : rigidezza_) K(i, j) += k;
    return K;
  }
  EngineMatrix vettore(int schema) const {
    EngineMatrix P = EngineMatrix::vector(n_);
    for (const auto& [s, i, f] : carichi_) {
      if (s == schema) P(i) += f;
    }
    return P;
  }

 private:
  // The node a chain of columns through `nodo` stands on: the first down
  // it with no column under it, or its foot on the ground (level 0).
  Nodo baseCatena(Nodo nodo) const {
    while (nodo.second > 0 && e_.colonne.count(nodo)) --nodo.second;
    return nodo;
  }
  // The node's own unknown `quale` (0 horizontal, 1 vertical, 2 rotation) in plane `verso`, numbered at its first use.
  int propria(const Nodo& nodo, Verso verso, int quale) {
    const auto [it, nuova] = proprie_.try_emplace({nodo, verso, quale}, n_ + 1);
    if (nuova) ++n_;
    return it->second;
  }

  const Edificio& e_;
  const OpzioniModello& o_;
  int nPiani_ = 0;
  int n_ = 0;
  std::map<std::tuple<Nodo, Verso, int>, int> proprie_;
  std::vector<std::tuple<int, int, double>> rigidezza_;
  std::vector<std::tuple<int, int, double>> carichi_;
  std::vector<Membro> membri_;
};

// The shear parameter of a member, 0 without shear deformability: with
// chi = 1.2 and G = 0.45 E, 3 E I chi / (G A L^2) = 8 I / (A L^2).
double taglio(const OpzioniModello& o, double I, double A, double L) {
  return o.deformabilitaTaglio ? 8 * I / (A * L * L) : 0;
}

char lettera(Verso verso) { return verso == Verso::X ? 'X' : 'Y'; }

// The model assembled; returns the storeys' static seismic forces.
std::vector<double> assembla(const Edificio& e, const OpzioniModello& o, double coefficienteSismico, Assemblaggio& a) {
  // Columns: storey k from level k - 1 to level k, in both planes. They
  // carry along their axis only when they shorten, and in space in one
  // plane only, shortening once.
  for (const Pilastro& p : e.pilastri) {
    const double h = e.altezze[std::size_t(p.piano - 1)];
    const double A = p.sezione.base * p.sezione.altezza;
    const bool accorcia = o.deformabilitaEstensionale;
    for (const Verso verso : {Verso::X, Verso::Y}) {
      Membro m;
      m.asta = {false, lettera(verso), p.piano, p.numero, p.numero, {}};
      m.n1 = {p.numero, p.piano - 1};
      m.n2 = {p.numero, p.piano};
      m.d = {a.orizzontale(m.n1, verso), a.verticale(m.n1, verso), a.rotazione(m.n1, verso),
             a.orizzontale(m.n2, verso), a.verticale(m.n2, verso), a.rotazione(m.n2, verso)};
      const double lato = verso == Verso::X ? p.sezione.altezza : p.sezione.base;  // the side in the plane
      const double I = A * lato * lato / 12;
      const bool assiale = accorcia && !(o.spaziale && verso == Verso::Y);
      a.membro(std::move(m), 0, 1, h, e.E * I, assiale ? e.E * A : 0, taglio(o, I, A, h));
    }
  }
  // Beams from the end nearer the plane's origin, so that their axis runs along +X (+Y).
  for (const Trave& t : e.travi) {
    Membro m;
    m.n1 = {t.pil1, t.piano};
    m.n2 = {t.pil2, t.piano};
    auto [x1, y1] = e.dove(m.n1);
    auto [x2, y2] = e.dove(m.n2);
    if ((t.verso == Verso::X ? x2 - x1 : y2 - y1) < 0) {
      std::swap(m.n1, m.n2);
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    m.asta = {true, lettera(t.verso), t.piano, m.n1.first, m.n2.first, {}};
    const double L = std::hypot(x2 - x1, y2 - y1);
    const double A = t.sezione.base * t.sezione.altezza;
    const double I = A * t.sezione.altezza * t.sezione.altezza / 12;
    m.d = {Spostamento{}, a.verticale(m.n1, t.verso), a.rotazione(m.n1, t.verso),
           Spostamento{}, a.verticale(m.n2, t.verso), a.rotazione(m.n2, t.verso)};
    // What holds the ends fixed under the downward load: its halves, and the moments.
    const double q = t.carico;
    m.fissi = {0, q * L / 2, q * L * L / 12, 0, q * L / 2, -q * L * L / 12};
    a.membro(std::move(m), 1, 0, L, e.E * I, 0, taglio(o, I, A, L));
  }
  // The storeys' static seismic forces, at their centres of mass.
  double somma = 0;
  double sommaWz = 0;
  double z = 0;
  std::vector<double> quote;
  for (std::size_t k = 0; k < e.altezze.size(); ++k) {
    quote.push_back(z += e.altezze[k]);
    somma += e.pesi[k];
    sommaWz += e.pesi[k] * z;
  }
  std::vector<double> forze;
  for (std::size_t k = 0; k < e.altezze.size(); ++k) {
    const double F = std::round(coefficienteSismico * (quote[k] * somma / sommaWz) * e.pesi[k] * 100) / 100;
    forze.push_back(F);
    const auto [xm, ym] = e.baricentri[k];
    const auto piano = std::int64_t(k + 1);
    a.carico(1, {{a.u(piano), 1}}, F);
    a.carico(1, {{a.rot(piano), 1}}, -F * ym + e.momenti[k].first);
    a.carico(2, {{a.v(piano), 1}}, F);
    a.carico(2, {{a.rot(piano), 1}}, F * xm + e.momenti[k].second);
  }
  return forze;
}

double valore(const Spostamento& d, const EngineMatrix& x) {
  double w = 0;
  for (const Termine& t : d) w += t.coefficiente * x(t.incognita);
  return w;
}

// What holds a member's ends under a load scheme's solution x: its
// stiffness's forces and, under load scheme 3, those of its load fixed.
std::array<double, 6> forzeEstremi(const Membro& m, const EngineMatrix& x, int schema) {
  std::array<double, 6> d{};
  for (std::size_t p = 0; p < 6; ++p) d[p] = valore(m.d[p], x);
  std::array<double, 3> F{};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) {
      for (std::size_t p = 0; p < 6; ++p) F[i] += m.k[i][j] * m.B[j][p] * d[p];
    }
  }
  std::array<double, 6> f{};
  for (std::size_t p = 0; p < 6; ++p) {
    f[p] = schema == 3 ? m.fissi[p] : 0;
    for (std::size_t i = 0; i < 3; ++i) f[p] += m.B[i][p] * F[i];
  }
  return f;
}

// The members' end forces and the ground's reactions under load scheme
// `schema`. A column's axial force is what the nodes above it hand down,
// from the top: the beams' ends on each node of its chain; so it holds
// whether the columns shorten or not.
void sforzi(const Assemblaggio& a, const EngineMatrix& x, int schema, ModelloEdificio& m) {
  const auto s = std::size_t(schema - 1);
  std::map<Nodo, double> sostegni;  // the upward forces the beams need at each node
  std::map<Nodo, std::size_t> colonne;  // a column's first entry in m.aste, by its top node
  std::map<Nodo, std::array<double, 6>> piedi[2];  // the feet's forces, per plane
  for (std::size_t i = 0; i < a.membri().size(); ++i) {
    const Membro& membro = a.membri()[i];
    const std::array<double, 6> f = forzeEstremi(membro, x, schema);
    ForzeAsta& forze = m.aste[i].schemi[s];
    forze.momento1 = -f[2];
    forze.momento2 = f[5];
    if (membro.asta.trave) {
      forze.taglio1 = f[1];
      forze.taglio2 = -f[4];
      sostegni[membro.n1] += f[1];
      sostegni[membro.n2] += f[4];
    } else {
      forze.taglio1 = -f[0];
      forze.taglio2 = f[3];
      colonne.try_emplace(membro.n2, i);
      if (membro.n1.second == 0) piedi[membro.asta.verso == 'X' ? 0 : 1][membro.n1] = f;
    }
  }
  // From the top down, each column carrying the one over it.
  std::map<Nodo, double> assiali;
  for (auto it = colonne.rbegin(); it != colonne.rend(); ++it) {
    const Nodo testa = it->first;
    const auto sopra = assiali.find({testa.first, testa.second + 1});
    const double N = (sopra != assiali.end() ? sopra->second : 0) - sostegni[testa];
    assiali[testa] = N;
    m.aste[it->second].schemi[s].assiale = N;
    m.aste[it->second + 1].schemi[s].assiale = N;  // the same column in plane Y
  }
  for (const auto& [piede, fX] : piedi[0]) {
    const std::array<double, 6>& fY = piedi[1].at(piede);
    m.reazioni[s].push_back({piede.first, fX[0], fY[0], -assiali.at({piede.first, 1}), fX[2], fY[2]});
  }
}

double raggio(const Edificio& e) {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  bool primo = true;
  for (const auto& [nodo, xy] : e.posizioni) {
    const auto [x, y] = xy;
    xMin = primo ? x : std::min(xMin, x);
    xMax = primo ? x : std::max(xMax, x);
    yMin = primo ? y : std::min(yMin, y);
    yMax = primo ? y : std::max(yMax, y);
    primo = false;
  }
  return std::max(1.0, std::hypot(xMax - xMin, yMax - yMin) / 2);
}

}  // namespace

const AstaModello* ModelloEdificio::trave(std::int64_t piano, std::int64_t a, std::int64_t b) const {
  for (const AstaModello& t : aste) {
    if (t.trave && t.piano == piano && ((t.pil1 == a && t.pil2 == b) || (t.pil1 == b && t.pil2 == a))) return &t;
  }
  return nullptr;
}

const AstaModello* ModelloEdificio::pilastro(std::int64_t numero, std::int64_t piano, char verso) const {
  for (const AstaModello& p : aste) {
    if (!p.trave && p.piano == piano && p.pil1 == numero && p.verso == verso) return &p;
  }
  return nullptr;
}

ModelloEdificio modelloEdificio(db::Database& db, std::int64_t job, const OpzioniModello& opzioni,
                                double coefficienteSismico) {
  const Edificio e = leggi(db, job);
  ModelloEdificio m;
  m.raggio = raggio(e);
  m.puntiForze = e.baricentri;
  for (const Trave& t : e.travi) {
    const auto [x1, y1] = e.dove({t.pil1, t.piano});
    const auto [x2, y2] = e.dove({t.pil2, t.piano});
    m.caricoTravi += t.carico * std::hypot(x2 - x1, y2 - y1);
  }
  const std::vector<Nodo> senzaPilastro = senzaPilastroSotto(e);
  if (!senzaPilastro.empty()) m.inestensibile = "il " + nomeNodo(senzaPilastro.front()) + " non ha pilastro sotto";
  m.labile = labilita(e);
  if (!m.labile.empty()) return m;

  Assemblaggio a(e, opzioni);
  m.forzePiani = assembla(e, opzioni, coefficienteSismico, a);
  std::vector<Spostamento> verticali;  // of the nodes with no column under them
  for (const Nodo& n : senzaPilastro) verticali.push_back(a.verticale(n, Verso::X));
  EngineMatrix K = a.matrice();
  const int n = a.incognite();
  std::vector<double> diagonale(std::size_t(n) + 1);
  for (int i = 1; i <= n; ++i) diagonale[std::size_t(i)] = K(i, i);
  numeric::IntTable pivot = numeric::IntTable::vector(n);
  try {
    numeric::Triang(K, pivot);
  } catch (const numeric::NumericError& errore) {
    m.labile = std::string("il sistema della struttura non ha soluzione: ") + errore.what();
    return m;
  }
  // How much of each floor unknown's stiffness is its own: the diagonal of
  // the flexibility, one unit load at a time.
  const auto nPiani = int(e.altezze.size());
  m.condizionamento = 1;
  std::vector<double> flessibilita;
  for (int i = 1; i <= 3 * nPiani; ++i) {
    EngineMatrix x = EngineMatrix::vector(n);
    x(i) = 1;
    numeric::Risolve(K, x, pivot);
    m.condizionamento = std::min(m.condizionamento, 1 / (diagonale[std::size_t(i)] * x(i)));
    for (int j = 1; j <= 3 * nPiani; ++j) flessibilita.push_back(x(j));
  }
  if (!(m.condizionamento > 1e-9)) {
    m.labile = "la struttura è quasi labile (condizionamento " + std::to_string(m.condizionamento) + ")";
    return m;
  }
  m.sta = true;
  m.flessibilita = std::move(flessibilita);
  for (const Membro& membro : a.membri()) m.aste.push_back(membro.asta);
  for (const Nodo& nodo : senzaPilastro) m.nodiSenzaPilastro.push_back({{nodo.first, nodo.second}, {}});
  for (int schema = 1; schema <= 3; ++schema) {
    EngineMatrix x = a.vettore(schema);
    numeric::Risolve(K, x, pivot);
    for (int k = 1; k <= nPiani; ++k) {
      m.moti[std::size_t(schema - 1)].push_back({1000 * x(a.u(k)), 1000 * x(a.v(k)), 1000 * x(a.rot(k))});
    }
    for (std::size_t i = 0; i < verticali.size(); ++i) {
      m.nodiSenzaPilastro[i].spostamentoVerticale[std::size_t(schema - 1)] = 1000 * valore(verticali[i], x);
    }
    sforzi(a, x, schema, m);
  }
  return m;
}

}  // namespace testsupport

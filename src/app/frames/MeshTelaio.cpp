#include "app/frames/MeshTelaio.h"

#include <algorithm>
#include <map>

#include "app/db/NumberText.h"
#include "app/frames/LetturaTelai.h"
#include "app/job/Reads.h"

namespace frames {

namespace {

template <class T>
std::string unisci(const std::vector<T>& items, std::string (*testo)(T)) {
  std::string riga;
  for (const T& item : items) {
    if (!riga.empty()) riga += ',';
    riga += testo(item);
  }
  return riga;
}

std::string testoIntero(std::int64_t n) { return std::to_string(n); }
std::string testoNumero(int n) { return std::to_string(n); }
std::string testoPunto(double x) { return db::pointForm(x); }

// The storeys of the engine's floor links of a rectangular-mesh frame: from
// the lowest level up, one per run of spans whose section number is not 0,
// the runs of a level from its right end (as the engine makes them).
std::vector<std::int64_t> pianiTraversi(const MeshTelaio& m) {
  std::vector<std::int64_t> piani;
  for (auto l = m.livelli.rbegin(); l != m.livelli.rend(); ++l) {
    bool inCorsa = false;
    for (std::size_t k = l->travi.size(); k-- > 0;) {
      if (l->travi[k] != 0 && !inCorsa) piani.push_back(l->piano);
      inCorsa = l->travi[k] != 0;
    }
  }
  return piani;
}

// The generic form of a frame: its nodes (the feet of its columns, then per
// level from the lowest those a member reaches) and its members (the beams
// per level from the lowest, then the columns), numbered from 1.
struct FormaGenerica {
  struct Nodo {
    double x = 0, y = 0;
    std::string vincolo;
  };
  std::vector<Nodo> nodi;
  std::vector<std::string> aste;                  // "T,a,b,sez"
  std::vector<std::optional<double>> carichi;     // per beam, in member order
  std::vector<std::vector<int>> traversi;         // per floor link, its nodes
  std::vector<std::int64_t> piani;                // per floor link, its storey
  std::map<std::pair<std::size_t, std::size_t>, int> numero;  // (line, level from the lowest, the ground 0)

  FormaGenerica(const MeshTelaio& m, const CatalogoSezioni& catalogo) {
    const std::size_t n = m.ritti.size();
    const std::size_t p = m.livelli.size();
    // Level i from 1 (the lowest) to p; level 0 is the ground.
    auto livello = [&](std::size_t i) -> const LivelloTelaio& { return m.livelli[p - i]; };
    auto pilastro = [&](std::size_t j, std::size_t i) { return i >= 1 && i <= p && catalogo.reale(livello(i).pilastri[j]); };
    auto trave = [&](std::size_t k, std::size_t i) { return catalogo.reale(livello(i).travi[k]); };
    auto membro = [&](std::size_t j, std::size_t i) { return m.conMembri(catalogo, p - i, j); };
    std::vector<double> ascisse{0};
    for (double luce : m.luci) ascisse.push_back(ascisse.back() + luce);
    for (std::size_t j = 0; j < n; ++j) {
      if (!pilastro(j, 1)) continue;
      nodi.push_back({ascisse[j], 0, "111"});
      numero[{j, 0}] = int(nodi.size());
    }
    double quota = 0;
    for (std::size_t i = 1; i <= p; ++i) {
      quota += livello(i).altezza;
      std::vector<int> legati;
      for (std::size_t j = 0; j < n; ++j) {
        if (!membro(j, i)) continue;
        // Resting on beams of the other direction, the node moves with them
        // where it is shared; held up only where it is not (a guard).
        const bool appoggiato = livello(i).appoggiati[j] && !m.comuni.contains({p - i, j});
        nodi.push_back({ascisse[j], quota, appoggiato ? "010" : "000"});
        numero[{j, i}] = int(nodi.size());
        if (livello(i).legati[j]) legati.push_back(int(nodi.size()));
      }
      if (!legati.empty()) {
        traversi.push_back(legati);
        piani.push_back(livello(i).piano);
      }
    }
    auto asta = [&](int a, int b, int sezione) {
      aste.push_back("T," + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(sezione));
    };
    for (std::size_t i = 1; i <= p; ++i) {
      for (std::size_t k = 0; k + 1 < n; ++k) {
        if (!trave(k, i)) continue;
        asta(numero[{k, i}], numero[{k + 1, i}], livello(i).travi[k]);
        carichi.push_back(livello(i).carichi[k]);
      }
    }
    for (std::size_t i = 1; i <= p; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        if (pilastro(j, i)) asta(numero[{j, i - 1}], numero[{j, i}], livello(i).pilastri[j]);
      }
    }
  }
};

}  // namespace

CatalogoSezioni::CatalogoSezioni(const std::vector<job::Sezione>& sezioni) {
  for (const job::Sezione& s : sezioni) {
    if (!s.Base || !s.Altezza) throw RifiutoDati("catalogo delle sezioni vuoto o incompleto.");
    sezioni_.push_back({s.Sez, *s.Base, *s.Altezza});
  }
  if (sezioni_.empty()) throw RifiutoDati("catalogo delle sezioni vuoto o incompleto.");
  std::sort(sezioni_.begin(), sezioni_.end(), [](const Sezione& a, const Sezione& b) { return a.sez < b.sez; });
  for (const Sezione& propria : sezioni_) {
    const auto girata = job::sectionBySides(sezioni, propria.altezza, propria.base);
    girate_.push_back(girata ? posizione(girata->Sez) : std::nullopt);
  }
  reali_.assign(sezioni_.size() + 2, 0);
  // The engine takes a section of no area as no member.
  for (std::size_t k = 0; k < sezioni_.size(); ++k) reali_[k + 1] = sezioni_[k].base * sezioni_[k].altezza != 0;
}

std::optional<int> CatalogoSezioni::posizione(std::int64_t sez) const {
  auto it = std::lower_bound(sezioni_.begin(), sezioni_.end(), sez,
                             [](const Sezione& s, std::int64_t n) { return s.sez < n; });
  if (it == sezioni_.end() || it->sez != sez) return std::nullopt;
  return int(it - sezioni_.begin()) + 1;
}


bool pilastroReale(const job::Snapshot& dati, const CatalogoSezioni& catalogo, std::int64_t piano, std::int64_t c) {
  const job::Pilastro* p = dati.column(piano, c);
  if (p == nullptr || !job::isPresent(p->Presente) || !p->Sezione) return false;
  const std::optional<int> n = catalogo.posizione(*p->Sezione);
  return n && catalogo.reale(*n);
}

DatiCantiere::DatiCantiere(const job::Snapshot& dati, const CatalogoSezioni& catalogo)
    : dati(dati), quote(quotePiani(dati.piani)), catalogo(catalogo) {
  const auto n = std::int64_t(quote.size());
  // The rows are large: each is gone through once, what is asked of it kept
  // in a short list until the places are known.
  struct Colonna {
    std::int64_t numero;
    const job::Pilastro* riga;
    std::int32_t piano;  // 1..n, or 1
    std::int32_t sezione;
  };
  std::vector<Colonna> colonne;
  colonne.reserve(dati.pilastri.size());
  for (const job::Pilastro& p : dati.pilastri) {
    if (!p.NumPilastro) continue;
    // A number comes once per storey: its first coming makes it known.
    if (posti_.try_emplace(*p.NumPilastro, 0).second) numeri_.push_back(*p.NumPilastro);
    // Storey 1 gives the frames their positions, whatever storeys the job has.
    if (p.Piano < 1 || (p.Piano > n && p.Piano != 1)) continue;
    const bool conSezione = job::isPresent(p.Presente) && p.Sezione;
    colonne.push_back({*p.NumPilastro, &p, std::int32_t(p.Piano),
                       conSezione ? catalogo.posizione(*p.Sezione).value_or(kFuoriCatalogo) : kSenza});
  }
  std::sort(numeri_.begin(), numeri_.end());
  for (std::size_t k = 0; k < numeri_.size(); ++k) posti_[numeri_[k]] = int(k);
  if (!numeri_.empty() && numeri_.front() >= 0 && numeri_.back() < std::int64_t(4 * numeri_.size() + 64)) {
    postiDiretti_.assign(std::size_t(numeri_.back()) + 1, -1);
    for (std::size_t k = 0; k < numeri_.size(); ++k) postiDiretti_[std::size_t(numeri_[k])] = int(k);
  }
  // The rows come by storey, number and ID: the first of each key is its row.
  righe_.assign(quote.size() * numeri_.size(), nullptr);
  sezioni_.assign(righe_.size(), kSenza);
  posizioni_.assign(numeri_.size(), std::nullopt);
  std::vector<char> posto1(numeri_.size());
  for (const Colonna& c : colonne) {
    const auto k = std::size_t(posto(c.numero));
    if (c.piano == 1 && !posto1[k]) {
      posto1[k] = 1;
      if (c.riga->BarX && c.riga->BarY) posizioni_[k] = std::pair{*c.riga->BarX, *c.riga->BarY};
    }
    if (c.piano > n) continue;
    const std::size_t i = at(c.piano, k);
    if (righe_[i] != nullptr) continue;
    righe_[i] = c.riga;
    sezioni_[i] = c.sezione;
  }
  // The beams by storey and end: counted, then placed. A beam with an end no
  // column row or span names is no span's beam.
  struct Estremi {
    std::uint32_t riga;
    std::int32_t posto1, posto2;
    std::uint32_t primo, secondo;  // at(storey, place) of each end, or kNessuno
  };
  constexpr std::uint32_t kNessuno = std::uint32_t(-1);
  std::vector<Estremi> estremi;
  estremi.reserve(dati.travi.size());
  travi_.resize(dati.travi.size());
  primaTrave_.assign(righe_.size() + 1, 0);
  for (std::size_t r = 0; r < dati.travi.size(); ++r) {
    const job::Trave& t = dati.travi[r];
    Trave& trave = travi_[r];
    trave.carico = t.CaricoVert;
    if (job::isPresent(t.Presente) && t.Sezione) trave.sezione = catalogo.posizione(*t.Sezione).value_or(kFuoriCatalogo);
    trave.estremi = t.NumPil1 && t.NumPil2 && t.Piano >= 1 && t.Piano <= n;
    if (!trave.estremi) continue;
    const int a = posto(*t.NumPil1);
    const int b = posto(*t.NumPil2);
    if (a < 0 && b < 0) continue;
    Estremi x{std::uint32_t(r), a, b, kNessuno, kNessuno};
    if (a >= 0) ++primaTrave_[(x.primo = std::uint32_t(at(t.Piano, std::size_t(a)))) + 1];
    if (b >= 0) ++primaTrave_[(x.secondo = std::uint32_t(at(t.Piano, std::size_t(b)))) + 1];
    estremi.push_back(x);
  }
  for (std::size_t i = 1; i < primaTrave_.size(); ++i) primaTrave_[i] += primaTrave_[i - 1];
  estremi_.resize(primaTrave_.back());
  std::vector<std::uint32_t> prossima(primaTrave_.begin(), primaTrave_.end() - 1);
  for (const Estremi& x : estremi) {
    if (x.primo != kNessuno) estremi_[prossima[x.primo]++] = {x.posto2, x.riga};
    if (x.secondo != kNessuno) estremi_[prossima[x.secondo]++] = {x.posto1, x.riga};
  }
}

std::optional<std::size_t> DatiCantiere::trave(std::int64_t piano, std::size_t k, std::int64_t c) const {
  const std::size_t i = at(piano, k);
  const int altro = posto(c);
  for (std::uint32_t j = primaTrave_[i]; j < primaTrave_[i + 1]; ++j) {
    const Estremo& e = estremi_[j];
    if (e.altro != altro) continue;
    // An end no column row names has no place: its row tells it apart.
    const job::Trave& t = dati.travi[e.riga];
    if (altro >= 0 || *t.NumPil1 == c || *t.NumPil2 == c) return e.riga;
  }
  return std::nullopt;
}

int DatiCantiere::posto(std::int64_t c) const {
  if (!postiDiretti_.empty()) return c >= 0 && c < std::int64_t(postiDiretti_.size()) ? postiDiretti_[std::size_t(c)] : -1;
  const auto it = posti_.find(c);
  return it == posti_.end() ? -1 : it->second;
}

std::vector<double> quotePiani(const std::vector<job::Piano>& piani) {
  std::vector<double> quote;
  double quota = 0;
  for (const job::Piano& p : piani) quote.push_back(quota += *p.Alt);
  return quote;
}

std::string testoCarico(const std::optional<double>& carico) {
  if (!carico || *carico == 0) return "0";
  return db::pointForm(-*carico);
}

int MeshTelaio::nodoGenerico(const CatalogoSezioni& catalogo, std::size_t i, std::size_t j) const {
  const FormaGenerica g(*this, catalogo);
  const auto nodo = g.numero.find({j, livelli.size() - i});
  return nodo == g.numero.end() ? 0 : nodo->second;
}

int MeshTelaio::nodoInput(const CatalogoSezioni& catalogo, std::size_t i, std::size_t j) const {
  if (generico) return nodoGenerico(catalogo, i, j);
  return int((livelli.size() - i) * ritti.size() + j + 3);
}

bool MeshTelaio::conMembri(const CatalogoSezioni& catalogo, std::size_t i, std::size_t j) const {
  const LivelloTelaio& l = livelli[i];
  return catalogo.reale(l.pilastri[j]) || (i > 0 && catalogo.reale(livelli[i - 1].pilastri[j])) ||
         (j > 0 && catalogo.reale(l.travi[j - 1])) || (j + 1 < ritti.size() && catalogo.reale(l.travi[j]));
}

std::string MeshTelaio::nome() const {
  if (!numTelaio) return "telaio del pilastro " + std::to_string(solo) + " in direzione " + direzione;
  const std::string telaio = nomeTelaio(numTelaio, direzione);
  return tratto > 0 ? "tratto " + std::to_string(tratto) + " del " + telaio : telaio;
}

std::vector<std::string> MeshTelaio::righeGeometria(const CatalogoSezioni& catalogo) const {
  if (generico) {
    const FormaGenerica g(*this, catalogo);
    std::vector<std::string> righe{std::to_string(g.nodi.size()) + "," + std::to_string(g.aste.size()) + "," +
                                   std::to_string(g.traversi.size()) + ",0"};
    for (const auto& nodo : g.nodi) righe.push_back(testoPunto(nodo.x) + "," + testoPunto(nodo.y) + "," + nodo.vincolo);
    for (const auto& traverso : g.traversi) righe.push_back(unisci(traverso, testoNumero) + ",0");
    righe.insert(righe.end(), g.aste.begin(), g.aste.end());
    if (!g.piani.empty()) righe.push_back(unisci(g.piani, testoIntero));
    return righe;
  }
  std::vector<double> altezze;
  std::vector<int> travi;
  std::vector<int> pilastri;
  for (const LivelloTelaio& l : livelli) {
    altezze.push_back(l.altezza);
    travi.insert(travi.end(), l.travi.begin(), l.travi.end());
    pilastri.insert(pilastri.end(), l.pilastri.begin(), l.pilastri.end());
  }
  std::vector<std::string> righe{
      std::to_string(ritti.size()) + "," + std::to_string(livelli.size()) + ",0",
      unisci(ritti, testoIntero),
      unisci(altezze, testoPunto),
      unisci(luci, testoPunto),
      unisci(travi, testoNumero),
      unisci(pilastri, testoNumero),
  };
  const std::vector<std::int64_t> piani = pianiTraversi(*this);
  if (!piani.empty()) righe.push_back(unisci(piani, testoIntero));
  return righe;
}

std::vector<std::string> MeshTelaio::righeCarichi(const CatalogoSezioni& catalogo) const {
  if (generico) {
    const FormaGenerica g(*this, catalogo);
    std::vector<std::string> righe{"0," + std::to_string(g.carichi.size())};
    for (std::size_t a = 0; a < g.carichi.size(); ++a) {
      righe.push_back(std::to_string(a + 1) + ",0," + testoCarico(g.carichi[a]));
    }
    return righe;
  }
  std::vector<std::string> righe{"1,0,0,0"};
  for (const LivelloTelaio& l : livelli) {
    std::string riga;
    for (std::size_t i = 0; i < l.travi.size(); ++i) {
      if (!catalogo.reale(l.travi[i])) continue;
      if (!riga.empty()) riga += ',';
      riga += testoCarico(l.carichi[i]);
    }
    if (!riga.empty()) righe.push_back(riga);
  }
  return righe;
}

}  // namespace frames

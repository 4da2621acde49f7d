#include "app/frames/ControlloDati.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "app/db/NumberText.h"
#include "app/frames/Gruppi.h"
#include "app/frames/LetturaTelai.h"

namespace frames {

std::vector<std::size_t> coefficientiMancanti(const job::Coefficients& coefficienti) {
  std::vector<std::size_t> mancanti;
  for (std::size_t i = 0; i < coefficienti.values.size(); ++i) {
    if (!coefficienti.values[i]) mancanti.push_back(i);
  }
  return mancanti;
}

std::vector<DatoMancante> datiPianiMancanti(const std::vector<job::Piano>& piani, bool altezzaPositiva) {
  std::map<std::int64_t, const job::Piano*> perNumero;
  for (const job::Piano& p : piani) {
    if (p.NumPiano) perNumero.try_emplace(*p.NumPiano, &p);
  }
  std::vector<DatoMancante> mancanti;
  for (auto i = std::int64_t(piani.size()); i >= 1; --i) {
    const auto it = perNumero.find(i);
    const job::Piano* p = it == perNumero.end() ? nullptr : it->second;
    const std::array<job::Number, 5> valori =
        p ? std::array<job::Number, 5>{p->Alt, p->Area, p->Xm, p->Ym, p->WiPiano} : std::array<job::Number, 5>{};
    for (std::size_t k = 0; k < valori.size(); ++k) {
      const job::Number& v = valori[k];
      const bool manca = !v || *v == 0 || (k == 0 && altezzaPositiva && *v < 0);
      if (manca) mancanti.push_back({i, DatoPiano(k)});
    }
  }
  return mancanti;
}

namespace {

// A frame's members by level from the bottom (level 0 is the ground): the
// engine's numbering of its mesh.
struct Maglia {
  const MeshTelaio& mesh;
  const CatalogoSezioni& catalogo;
  std::size_t livelli() const { return mesh.livelli.size(); }
  std::size_t ritti() const { return mesh.ritti.size(); }
  const LivelloTelaio& livello(std::size_t s) const { return mesh.livelli[livelli() - s]; }  // s from 1
  bool pilastro(std::size_t j, std::size_t s) const {
    return s >= 1 && s <= livelli() && catalogo.reale(livello(s).pilastri[j]);
  }
  bool trave(std::size_t j, std::size_t s) const { return catalogo.reale(livello(s).travi[j]); }
  bool travi(std::size_t j, std::size_t s) const { return (j > 0 && trave(j - 1, s)) || (j + 1 < ritti() && trave(j, s)); }
  // Whether the column of level s stiffens its floors: present, and held
  // from turning at one end at least. A column resting on beams of the
  // other direction turns freely there; with nothing else at its top it is
  // hinged at both ends.
  bool rigido(std::size_t j, std::size_t s) const {
    if (!pilastro(j, s)) return false;
    const bool appoggiato = s > 1 && livello(s - 1).appoggiati[j];
    return !appoggiato || travi(j, s) || pilastro(j, s + 1);
  }
  // The job's storey where the column of level s begins.
  std::int64_t pianoDa(std::size_t s) const { return s > 1 ? livello(s - 1).piano + 1 : 1; }
  // "pilastro <c> del telaio <t> in direzione <d> al piano <p>", p the job's storey.
  std::string pilastroAlPiano(std::size_t j, std::size_t s) const {
    return "pilastro " + std::to_string(mesh.ritti[j]) + " del " + mesh.nome() + " al piano " +
           std::to_string(livello(s).piano);
  }
};

// The members of a frame that reach the ground through no other member nor
// rest on beams of the other direction: per group joined by members, its
// lowest column, or its lowest beam. A group whose lowest column the job
// already has standing on nothing is not said again.
void membriSospesi(const Maglia& m, const std::set<PostoPilastro>& sulVuoto, std::vector<Instabilita>& trovate) {
  const std::size_t n = m.ritti();
  // Node (j, s) is j + s n; the nodes of level 0 are the ground.
  Gruppi gruppi((m.livelli() + 1) * n);
  for (std::size_t j = 1; j < n; ++j) gruppi.unisci(j, 0);
  for (std::size_t s = 1; s <= m.livelli(); ++s) {
    for (std::size_t j = 0; j < n; ++j) {
      if (m.livello(s).appoggiati[j]) gruppi.unisci(j + s * n, 0);
      if (m.pilastro(j, s)) gruppi.unisci(j + s * n, j + (s - 1) * n);
      if (j + 1 < n && m.trave(j, s)) gruppi.unisci(j + s * n, j + 1 + s * n);
    }
  }
  std::vector<char> detti(gruppi.nodi());
  auto sospeso = [&](std::size_t nodo) {
    const std::size_t r = gruppi.radice(nodo);
    if (r == gruppi.radice(0) || detti[r]) return false;
    detti[r] = 1;
    return true;
  };
  for (std::size_t s = 1; s <= m.livelli(); ++s) {
    const std::int64_t piano = m.livello(s).piano;
    for (std::size_t j = 0; j < n; ++j) {
      if (!m.pilastro(j, s) || !sospeso(j + s * n) || sulVuoto.count({m.pianoDa(s), m.mesh.ritti[j]})) continue;
      trovate.push_back({piano, "Il " + m.pilastroAlPiano(j, s) + " poggia sul vuoto"});
    }
    for (std::size_t j = 0; j + 1 < n; ++j) {
      if (m.trave(j, s) && sospeso(j + s * n)) {
        trovate.push_back({piano, "La trave " + std::to_string(m.mesh.ritti[j]) + "-" +
                                      std::to_string(m.mesh.ritti[j + 1]) + " del " + m.mesh.nome() +
                                      " non poggia su alcun pilastro"});
      }
    }
  }
}

// The members of a frame that reach the ground through nothing of it and
// rest on one node alone, where beams of the other direction hold them up
// (the tip of a cantilever of the other direction): with no node of theirs
// held by a floor at another level, they turn about it. Per such group, its
// lowest beam; a lone column is the check of columns free to turn.
void membriPendenti(const Maglia& m, std::vector<Avviso>& avvisi) {
  const std::size_t n = m.ritti();
  Gruppi gruppi((m.livelli() + 1) * n);
  for (std::size_t j = 1; j < n; ++j) gruppi.unisci(j, 0);
  for (std::size_t s = 1; s <= m.livelli(); ++s) {
    for (std::size_t j = 0; j < n; ++j) {
      if (m.pilastro(j, s)) gruppi.unisci(j + s * n, j + (s - 1) * n);
      if (j + 1 < n && m.trave(j, s)) gruppi.unisci(j + s * n, j + 1 + s * n);
    }
  }
  struct Gruppo {
    int appoggi = 0;
    std::size_t livello = 0;                // of its last support
    std::size_t j = 0;                      // line of its last support
    std::set<std::size_t> livelliTenuti;    // the levels where a floor holds a node of it
  };
  std::map<std::size_t, Gruppo> appesi;
  for (std::size_t s = 1; s <= m.livelli(); ++s) {
    for (std::size_t j = 0; j < n; ++j) {
      const std::size_t r = gruppi.radice(j + s * n);
      if (r == gruppi.radice(0)) continue;
      Gruppo& g = appesi[r];
      if (m.livello(s).appoggiati[j]) {
        ++g.appoggi;
        g.livello = s;
        g.j = j;
      }
      if (m.livello(s).legati[j]) g.livelliTenuti.insert(s);
    }
  }
  std::set<std::size_t> detti;
  for (std::size_t s = 1; s <= m.livelli(); ++s) {
    for (std::size_t j = 0; j + 1 < n; ++j) {
      if (!m.trave(j, s)) continue;
      const std::size_t r = gruppi.radice(j + s * n);
      const auto it = appesi.find(r);
      if (it == appesi.end() || it->second.appoggi != 1 || detti.count(r)) continue;
      const Gruppo& g = it->second;
      if (std::any_of(g.livelliTenuti.begin(), g.livelliTenuti.end(), [&](std::size_t l) { return l != g.livello; }))
        continue;
      detti.insert(r);
      const std::int64_t piano = m.livello(s).piano;
      avvisi.push_back({piano, "La trave " + std::to_string(m.mesh.ritti[j]) + "-" +
                                   std::to_string(m.mesh.ritti[j + 1]) + " del " + m.mesh.nome() + " al piano " +
                                   std::to_string(piano) + " è labile: è appesa al solo nodo del pilastro " +
                                   std::to_string(m.mesh.ritti[g.j]) + " al piano " +
                                   std::to_string(m.livello(g.livello).piano) +
                                   ", tenuto da travi dell'altra direzione, e può ruotarvi attorno; il calcolo si "
                                   "fermerà su quel nodo"});
    }
  }
}

// A column resting on beams of the other direction turns freely on them in
// this plane: it stands only if a floor or a beam of the frame holds it
// higher up, else it would fall over.
void pilastriLiberi(const Maglia& m, std::vector<Instabilita>& trovate) {
  for (std::size_t s = 1; s < m.livelli(); ++s) {
    for (std::size_t j = 0; j < m.ritti(); ++j) {
      if (!m.livello(s).appoggiati[j] || !m.pilastro(j, s + 1)) continue;
      bool tenuto = false;
      for (std::size_t k = s + 1; m.pilastro(j, k) && !tenuto; ++k) tenuto = m.livello(k).legati[j] || m.travi(j, k);
      if (tenuto) continue;
      trovate.push_back({m.pianoDa(s + 1), "Il pilastro " + std::to_string(m.mesh.ritti[j]) + " al piano " +
                                               std::to_string(m.pianoDa(s + 1)) + " del " + m.mesh.nome() +
                                               " poggia su una trave e nessun piano né alcuna trave lo tiene in "
                                               "cima: è libero di ruotare"});
    }
  }
}

// The floors that the frames of one direction join to the ground: each
// column that stiffens its floors joins the node at its foot to the node at
// its head, a node tied to a floor being that floor, one of level 0 the
// ground. A floor held only by columns that stand on beams resting on
// nothing is held by frames, but not to the ground.
std::set<std::int64_t> pianiATerra(const std::vector<MeshTelaio>& meshes, const CatalogoSezioni& catalogo,
                                   const std::string& direzione, std::size_t piani) {
  // 0 the ground, 1..piani the floors, then the frames' nodes tied to none.
  Gruppi gruppi(piani + 1);
  constexpr std::size_t kNessuno = std::size_t(-1);
  for (const MeshTelaio& mesh : meshes) {
    if (mesh.direzione != direzione) continue;
    const Maglia m{mesh, catalogo};
    std::vector<std::size_t> liberi((m.livelli() + 1) * m.ritti(), kNessuno);  // (level, line)
    auto punto = [&](std::size_t j, std::size_t s) -> std::size_t {
      if (s == 0) return 0;
      if (m.livello(s).legati[j]) return std::size_t(m.livello(s).piano);
      std::size_t& libero = liberi[s * m.ritti() + j];
      if (libero == kNessuno) libero = gruppi.aggiungi();
      return libero;
    };
    for (std::size_t s = 1; s <= m.livelli(); ++s) {
      for (std::size_t j = 0; j < m.ritti(); ++j) {
        if (!m.rigido(j, s)) continue;
        const std::size_t piede = punto(j, s - 1);
        gruppi.unisci(piede, punto(j, s));
      }
    }
  }
  std::set<std::int64_t> aTerra;
  for (std::size_t k = 1; k <= piani; ++k) {
    if (gruppi.uniti(k, 0)) aTerra.insert(std::int64_t(k));
  }
  return aTerra;
}

}  // namespace

std::vector<Instabilita> instabilita(const TelaiComposti& telai) {
  if (!telai.composti()) return {};
  const CatalogoSezioni& catalogo = telai.catalogo();
  const std::vector<MeshTelaio>& meshes = telai.telai();
  const std::set<PostoPilastro>& vuoto = telai.sulVuoto();
  const auto piani = std::int64_t(telai.dati().piani.size());
  // Per storey, the frames holding its floor: a floor link there on a node
  // with a column that stiffens it (one hinged at both ends does not).
  std::vector<std::vector<const MeshTelaio*>> sostegni(std::size_t(piani) + 1);
  std::vector<Instabilita> sospesi;
  for (const MeshTelaio& mesh : meshes) {
    const Maglia m{mesh, catalogo};
    for (std::size_t s = 1; s <= m.livelli(); ++s) {
      for (std::size_t j = 0; j < m.ritti(); ++j) {
        if (m.livello(s).legati[j] && (m.rigido(j, s) || m.rigido(j, s + 1))) {
          sostegni[std::size_t(m.livello(s).piano)].push_back(&mesh);
          break;
        }
      }
    }
    membriSospesi(m, vuoto, sospesi);
    pilastriLiberi(m, sospesi);
  }
  for (const auto& [piano, c] : vuoto) sospesi.push_back({piano, "Il " + testoSulVuoto(piano, c)});
  std::vector<std::vector<Instabilita>> sospesiPerPiano(std::size_t(piani) + 1);
  for (Instabilita& i : sospesi) sospesiPerPiano[std::size_t(i.piano)].push_back(std::move(i));
  std::array<std::set<std::int64_t>, 2> aTerra{pianiATerra(meshes, catalogo, "X", std::size_t(piani)),
                                               pianiATerra(meshes, catalogo, "Y", std::size_t(piani))};
  std::vector<Instabilita> trovate;
  for (std::int64_t piano = piani; piano >= 1; --piano) {
    std::array<std::set<double>, 2> linee;  // the y of the frames along X that hold it, the x of those along Y
    for (const MeshTelaio* t : sostegni[std::size_t(piano)]) {
      if (t->direzione == "X") {
        linee[0].insert(t->y);
      } else {
        linee[1].insert(t->x);
      }
    }
    for (std::size_t a = 0; a < 2; ++a) {
      const std::string asse = a == 0 ? "X" : "Y";
      if (linee[a].empty()) {
        trovate.push_back({piano, "Nessun telaio in direzione " + asse + " sostiene il piano"});
      } else if (!aTerra[a].count(piano)) {
        trovate.push_back({piano, "I telai in direzione " + asse + " che sostengono il piano non arrivano a terra"});
      }
    }
    if (linee[0].size() == 1 && linee[1].size() == 1) {
      std::string nomi;
      for (const MeshTelaio* t : sostegni[std::size_t(piano)]) nomi += (nomi.empty() ? "" : ", ") + t->nome();
      trovate.push_back(
          {piano, "Piano libero di ruotare: lo sostengono solo " + nomi + ", che si incrociano in un punto"});
    }
    const std::vector<Instabilita>& diQuesto = sospesiPerPiano[std::size_t(piano)];
    trovate.insert(trovate.end(), diQuesto.begin(), diQuesto.end());
  }
  return trovate;
}

namespace {

// A stored coordinate in nanometres: the offsets of columns typed to any
// sensible number of decimals are then exact, with no binary edge at the
// half millimetre (6,7005 - 6,7 is below 0,0005 in doubles).
std::int64_t nanometri(double x) { return std::llround(x * 1e9); }
constexpr std::int64_t kMezzoMillimetro = 500'000;

// A frame's columns across its line: each column's number, its stored
// coordinate across the frame (y along X, x along Y) and that in nanometres.
struct Traverso {
  std::int64_t pilastro = 0;
  double valore = 0;
  std::int64_t nm = 0;
};

// The column whose line most of the frame's columns stand on, within half a
// millimetre of it (columns a hair's breadth apart share one line); of lines
// as many columns stand on, the one of the column that comes first along the
// frame, the frame's first column's when it is one of them.
const Traverso& primoSullaLinea(const std::vector<Traverso>& colonne) {
  std::vector<std::int64_t> ordinati;
  for (const Traverso& c : colonne) ordinati.push_back(c.nm);
  std::sort(ordinati.begin(), ordinati.end());
  const auto sullaLinea = [&](std::int64_t nm) {
    const auto da = std::upper_bound(ordinati.begin(), ordinati.end(), nm - kMezzoMillimetro);
    const auto a = std::lower_bound(ordinati.begin(), ordinati.end(), nm + kMezzoMillimetro);
    return a - da;
  };
  std::size_t migliore = 0;
  std::ptrdiff_t quanti = 0;
  for (std::size_t i = 0; i < colonne.size(); ++i) {
    const std::ptrdiff_t n = sullaLinea(colonne[i].nm);
    if (n > quanti) {
      quanti = n;
      migliore = i;
    }
  }
  return colonne[migliore];
}

std::string numeroMostrato(double x) { return db::boxText(db::Value(x)); }

}  // namespace

std::vector<Avviso> pilastriFuoriLinea(const TelaiComposti& telai) {
  if (!telai.composti()) return {};
  const DatiCantiere& d = telai.cantiere();
  std::vector<Avviso> avvisi;
  for (const MeshTelaio& m : telai.telai()) {
    if (!m.numTelaio) continue;  // a column of its own is its own line
    const bool lungoX = m.direzione == "X";
    std::vector<Traverso> colonne;
    for (std::int64_t c : m.ritti) {
      if (c == 0) continue;
      // Written, the frame has every column's storey-1 position.
      const std::pair<double, double>& p = *d.posizione(std::size_t(d.posto(c)));
      const double valore = lungoX ? p.second : p.first;
      colonne.push_back({c, valore, nanometri(valore)});
    }
    if (colonne.empty()) continue;
    const Traverso& linea = primoSullaLinea(colonne);
    const Traverso& primo = colonne.front();
    const bool primoFuori = std::abs(primo.nm - linea.nm) >= kMezzoMillimetro;
    const std::string coordinata = lungoX ? "y" : "x";
    for (const Traverso& c : colonne) {
      const std::int64_t scarto = std::abs(c.nm - linea.nm);
      if (scarto < kMezzoMillimetro) continue;
      // The frame goes on its first column's line: with that column off the
      // shared line, the others are the ones the model moves.
      const std::string calcolo =
          !primoFuori ? "il calcolo lo pone sulla linea"
          : c.pilastro == primo.pilastro
              ? "il calcolo pone il telaio sulla sua linea"
              : "il calcolo pone il telaio sulla linea del pilastro " + std::to_string(primo.pilastro);
      avvisi.push_back({1, "Il pilastro " + std::to_string(c.pilastro) + " è a " +
                               numeroMostrato(double(scarto) / 1e9) + " m dalla linea del " + m.nome() +
                               ", che passa per il pilastro " + std::to_string(linea.pilastro) + " (" + coordinata +
                               " = " + numeroMostrato(c.valore) + " invece di " + numeroMostrato(linea.valore) +
                               "): " + calcolo});
    }
  }
  return avvisi;
}

std::vector<Avviso> telaiSempreEstensibili(const TelaiComposti& telai) {
  if (!telai.composti()) return {};
  std::vector<Avviso> avvisi;
  for (const MeshTelaio& m : telai.telai()) {
    // One that shares a node with other frames keeps its members as rigid
    // along their axes as the rest of the building.
    if (!m.generico || !m.comuni.empty()) continue;
    avvisi.push_back({0, "Il " + m.nome() +
                             " è un telaio generico: il calcolo tiene conto della deformazione estensionale delle "
                             "sue aste anche senza \"Deformabilità estensionale\""});
  }
  return avvisi;
}

std::vector<Avviso> nodiCondivisi(const TelaiComposti& telai) {
  if (!telai.composti()) return {};
  std::vector<Avviso> avvisi;
  for (const NodoComuneTelai& nodo : telai.nodiComuni()) {
    std::string telaiNodo;
    for (std::size_t k = 0; k < nodo.nodi.size(); ++k) {
      telaiNodo += k == 0 ? "" : k + 1 == nodo.nodi.size() ? " e " : ", ";
      telaiNodo += "il " + telai.telai()[nodo.nodi[k].telaio].nome();
    }
    const std::string pilastro = std::to_string(nodo.pilastro);
    const std::string piano = std::to_string(nodo.piano);
    const std::string cosa = nodo.pilastroSopra
                                 ? "Il pilastro " + pilastro + " sopra il piano " + piano +
                                       " poggia su travi senza pilastro sotto"
                                 : "Le travi del piano " + piano + " che arrivano al pilastro " + pilastro +
                                       " non hanno pilastro sotto";
    avvisi.push_back({nodo.piano, cosa + ": " + telaiNodo + " ne condividono lo spostamento verticale"});
  }
  std::stable_sort(avvisi.begin(), avvisi.end(), [](const Avviso& a, const Avviso& b) { return a.piano > b.piano; });
  return avvisi;
}

std::vector<Avviso> membriPendenti(const TelaiComposti& telai) {
  if (!telai.composti()) return {};
  std::vector<Avviso> avvisi;
  for (const MeshTelaio& mesh : telai.telai()) membriPendenti(Maglia{mesh, telai.catalogo()}, avvisi);
  std::stable_sort(avvisi.begin(), avvisi.end(), [](const Avviso& a, const Avviso& b) { return a.piano > b.piano; });
  return avvisi;
}

namespace {

const std::string kFermata = "Con pilastri inestensibili il calcolo non si può eseguire: ";
const std::string kDeformabilita = " si calcola selezionando \"Deformabilità estensionale\".";

std::string pilastroSuTrave(const Maglia& m, std::size_t j, std::size_t s) {
  return kFermata + "il pilastro " + std::to_string(m.mesh.ritti[j]) + " al piano " + std::to_string(m.pianoDa(s)) +
         " del " + m.mesh.nome() + " poggia su una trave. Un pilastro che poggia su una trave" + kDeformabilita;
}

}  // namespace

std::optional<std::string> fermataInestensibile(const MeshTelaio& mesh, const CatalogoSezioni& catalogo) {
  const Maglia m{mesh, catalogo};
  const std::size_t n = m.ritti();
  const std::size_t p = m.livelli();
  // The generic form has no such stop: a column on beams moves down with
  // the beams of the frames it shares its foot with; held up in the air
  // only where it shares it with none (a guard), it is stopped alike.
  for (std::size_t s = 1; mesh.generico && s < p; ++s) {
    for (std::size_t j = 0; j < n; ++j) {
      if (m.livello(s).appoggiati[j] && m.pilastro(j, s + 1) && !mesh.comuni.contains({p - s, j}))
        return pilastroSuTrave(m, j, s + 1);
    }
  }
  // The engine's test: a missing column with a column above it, or a beam
  // at its level or above on either side. Said by the column standing
  // highest on the gap's beams, else by the beam left with no column under
  // that end.
  for (std::size_t s = 1; s <= p && !mesh.generico; ++s) {
    for (std::size_t j = 0; j < n; ++j) {
      if (m.pilastro(j, s)) continue;
      for (std::size_t k = s + 1; k <= p; ++k) {
        if (m.pilastro(j, k)) return pilastroSuTrave(m, j, k);
      }
      auto trave = [&](std::size_t a, std::size_t k) {
        return kFermata + "la trave " + std::to_string(mesh.ritti[a]) + "-" + std::to_string(mesh.ritti[a + 1]) +
               " al piano " + std::to_string(m.livello(k).piano) + " del " + mesh.nome() +
               " non poggia su un pilastro all'estremo " + std::to_string(mesh.ritti[j]) +
               ". Una trave che non poggia su un pilastro" + kDeformabilita;
      };
      for (std::size_t k = s; k <= p; ++k) {
        if (j > 0 && m.trave(j - 1, k)) return trave(j - 1, k);
        if (j + 1 < n && m.trave(j, k)) return trave(j, k);
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> fermataInestensibile(const TelaiComposti& telai) {
  if (!telai.composti()) return std::nullopt;
  for (const MeshTelaio& mesh : telai.telai()) {
    if (auto fermata = fermataInestensibile(mesh, telai.catalogo())) return fermata;
  }
  return std::nullopt;
}

}  // namespace frames

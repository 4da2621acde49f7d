#include "app/frames/ControlloDati.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <numeric>
#include <set>

#include "app/frames/LetturaTelai.h"
#include "app/frames/ComposizioneTelai.h"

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

// The frames as the writer writes them, with the catalogue their section
// numbers refer to; nullopt when the writer would refuse the job.
struct TelaiScritti {
  CatalogoSezioni catalogo;
  std::vector<MeshTelaio> meshes;
};
std::optional<TelaiScritti> telaiScritti(const job::Snapshot& dati) {
  try {
    const std::vector<job::Piano>& piani = pianiNumerati(dati);
    if (std::any_of(piani.begin(), piani.end(), [](const job::Piano& p) { return !p.Alt || *p.Alt <= 0; })) {
      return std::nullopt;
    }
    TelaiScritti t{CatalogoSezioni(dati.sezioni), {}};
    t.meshes = telaiDaScrivere(DatiCantiere{dati, quotePiani(piani), t.catalogo});
    return t;
  } catch (const RifiutoDati&) {
    return std::nullopt;
  }
}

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
  std::vector<std::size_t> capo((m.livelli() + 1) * n);
  std::iota(capo.begin(), capo.end(), 0);
  std::function<std::size_t(std::size_t)> radice = [&](std::size_t a) {
    return capo[a] == a ? a : capo[a] = radice(capo[a]);
  };
  auto unisci = [&](std::size_t a, std::size_t b) { capo[radice(a)] = radice(b); };
  for (std::size_t j = 1; j < n; ++j) unisci(j, 0);
  for (std::size_t s = 1; s <= m.livelli(); ++s) {
    for (std::size_t j = 0; j < n; ++j) {
      if (m.livello(s).appoggiati[j]) unisci(j + s * n, 0);
      if (m.pilastro(j, s)) unisci(j + s * n, j + (s - 1) * n);
      if (j + 1 < n && m.trave(j, s)) unisci(j + s * n, j + 1 + s * n);
    }
  }
  std::set<std::size_t> detti;
  auto sospeso = [&](std::size_t nodo) { return radice(nodo) != radice(0) && detti.insert(radice(nodo)).second; };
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
  std::vector<std::size_t> capo(piani + 1);
  std::iota(capo.begin(), capo.end(), 0);
  const std::function<std::size_t(std::size_t)> radice = [&](std::size_t a) {
    return capo[a] == a ? a : capo[a] = radice(capo[a]);
  };
  for (const MeshTelaio& mesh : meshes) {
    if (mesh.direzione != direzione) continue;
    const Maglia m{mesh, catalogo};
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> liberi;  // (line, level)
    auto punto = [&](std::size_t j, std::size_t s) -> std::size_t {
      if (s == 0) return 0;
      if (m.livello(s).legati[j]) return std::size_t(m.livello(s).piano);
      const auto [it, nuovo] = liberi.try_emplace({j, s}, capo.size());
      if (nuovo) capo.push_back(capo.size());
      return it->second;
    };
    for (std::size_t s = 1; s <= m.livelli(); ++s) {
      for (std::size_t j = 0; j < m.ritti(); ++j) {
        if (!m.rigido(j, s)) continue;
        const std::size_t piede = radice(punto(j, s - 1));
        capo[piede] = radice(punto(j, s));
      }
    }
  }
  std::set<std::int64_t> aTerra;
  for (std::size_t k = 1; k <= piani; ++k) {
    if (radice(k) == radice(0)) aTerra.insert(std::int64_t(k));
  }
  return aTerra;
}

}  // namespace

std::vector<Instabilita> instabilita(const job::Snapshot& dati) {
  const std::optional<TelaiScritti> telai = telaiScritti(dati);
  if (!telai) return {};
  const std::set<PostoPilastro> vuoto =
      pilastriSulVuoto(DatiCantiere{dati, quotePiani(dati.piani), telai->catalogo}, telai->meshes);
  // Per storey, the frames holding its floor: a floor link there on a node
  // with a column that stiffens it (one hinged at both ends does not).
  std::map<std::int64_t, std::vector<const MeshTelaio*>> sostegni;
  std::vector<Instabilita> sospesi;
  for (const MeshTelaio& mesh : telai->meshes) {
    const Maglia m{mesh, telai->catalogo};
    for (std::size_t s = 1; s <= m.livelli(); ++s) {
      for (std::size_t j = 0; j < m.ritti(); ++j) {
        if (m.livello(s).legati[j] && (m.rigido(j, s) || m.rigido(j, s + 1))) {
          sostegni[m.livello(s).piano].push_back(&mesh);
          break;
        }
      }
    }
    membriSospesi(m, vuoto, sospesi);
    pilastriLiberi(m, sospesi);
  }
  for (const auto& [piano, c] : vuoto) sospesi.push_back({piano, "Il " + testoSulVuoto(piano, c)});
  std::map<std::string, std::set<std::int64_t>> aTerra;
  for (const std::string asse : {"X", "Y"}) {
    aTerra[asse] = pianiATerra(telai->meshes, telai->catalogo, asse, dati.piani.size());
  }
  std::vector<Instabilita> trovate;
  for (auto piano = std::int64_t(dati.piani.size()); piano >= 1; --piano) {
    std::set<double> lungoX;  // the y of the frames along X that hold it
    std::set<double> lungoY;
    std::string nomi;
    for (const MeshTelaio* t : sostegni[piano]) {
      (t->direzione == "X" ? lungoX : lungoY).insert(t->direzione == "X" ? t->y : t->x);
      nomi += (nomi.empty() ? "" : ", ") + t->nome();
    }
    for (const auto& [frames, asse] : {std::pair{&lungoX, "X"}, std::pair{&lungoY, "Y"}}) {
      if (frames->empty()) {
        trovate.push_back({piano, std::string("Nessun telaio in direzione ") + asse + " sostiene il piano"});
      } else if (!aTerra.at(asse).count(piano)) {
        trovate.push_back(
            {piano, std::string("I telai in direzione ") + asse + " che sostengono il piano non arrivano a terra"});
      }
    }
    if (!lungoX.empty() && !lungoY.empty() && lungoX.size() < 2 && lungoY.size() < 2) {
      trovate.push_back(
          {piano, "Piano libero di ruotare: lo sostengono solo " + nomi + ", che si incrociano in un punto"});
    }
    for (const Instabilita& i : sospesi) {
      if (i.piano == piano) trovate.push_back(i);
    }
  }
  return trovate;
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
  // The generic form has no such stop, but holds its columns on beams alike.
  for (std::size_t s = 1; mesh.generico && s < p; ++s) {
    for (std::size_t j = 0; j < n; ++j) {
      if (m.livello(s).appoggiati[j] && m.pilastro(j, s + 1)) return pilastroSuTrave(m, j, s + 1);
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

std::optional<std::string> fermataInestensibile(const job::Snapshot& dati) {
  const std::optional<TelaiScritti> telai = telaiScritti(dati);
  if (!telai) return std::nullopt;
  for (const MeshTelaio& mesh : telai->meshes) {
    if (auto fermata = fermataInestensibile(mesh, telai->catalogo)) return fermata;
  }
  return std::nullopt;
}

}  // namespace frames

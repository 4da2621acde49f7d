#include "app/frames/ControlloDati.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <numeric>
#include <set>

#include "app/frames/LetturaTelai.h"
#include "app/frames/MeshTelaio.h"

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
  bool pilastro(std::size_t j, std::size_t s) const { return catalogo.reale(livello(s).pilastri[j]); }
  bool trave(std::size_t j, std::size_t s) const { return catalogo.reale(livello(s).travi[j]); }
  // "pilastro <c> del telaio <t> in direzione <d> al piano <p>", p the job's storey.
  std::string pilastroAlPiano(std::size_t j, std::size_t s) const {
    return "pilastro " + std::to_string(mesh.ritti[j]) + " del " + mesh.nome() + " al piano " +
           std::to_string(livello(s).piano);
  }
};

// The members of a frame that reach the ground through no other member:
// per group joined by members, its lowest column, or its lowest beam.
void membriSospesi(const Maglia& m, std::vector<Instabilita>& trovate) {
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
      if (m.pilastro(j, s)) unisci(j + s * n, j + (s - 1) * n);
      if (j + 1 < n && m.trave(j, s)) unisci(j + s * n, j + 1 + s * n);
    }
  }
  std::set<std::size_t> detti;
  auto sospeso = [&](std::size_t nodo) { return radice(nodo) != radice(0) && detti.insert(radice(nodo)).second; };
  for (std::size_t s = 1; s <= m.livelli(); ++s) {
    const std::int64_t piano = m.livello(s).piano;
    for (std::size_t j = 0; j < n; ++j) {
      if (m.pilastro(j, s) && sospeso(j + s * n)) {
        trovate.push_back({piano, "Il " + m.pilastroAlPiano(j, s) + " poggia sul vuoto"});
      }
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

// Column c of storey `piano` has neither a column nor a present beam under it.
bool sulVuoto(const job::Snapshot& dati, const CatalogoSezioni& catalogo, std::int64_t piano, std::int64_t c) {
  if (piano == 1 || pilastroReale(dati, catalogo, piano - 1, c)) return false;
  return std::none_of(dati.travi.begin(), dati.travi.end(), [&](const job::Trave& t) {
    if (t.Piano != piano - 1 || !t.NumPil1 || !t.NumPil2 || (*t.NumPil1 != c && *t.NumPil2 != c)) return false;
    const job::Trave* prima = dati.beam(t.Piano, *t.NumPil1, *t.NumPil2);
    return prima != nullptr && presente(prima->Presente);
  });
}

// The columns of the job that no frame as written holds: present on a
// storey, yet a member of no frame's level standing for that storey (the
// writer leaves out a column with nothing under it), so the run would go
// on as if it did not exist.
void pilastriScartati(const job::Snapshot& dati, const TelaiScritti& telai, std::vector<Instabilita>& trovate) {
  std::set<std::pair<std::int64_t, std::int64_t>> tenuti;  // (storey, column)
  for (const MeshTelaio& mesh : telai.meshes) {
    const Maglia m{mesh, telai.catalogo};
    for (std::size_t s = 1; s <= m.livelli(); ++s) {
      const std::int64_t sotto = s > 1 ? m.livello(s - 1).piano : 0;
      for (std::size_t j = 0; j < m.ritti(); ++j) {
        if (!m.pilastro(j, s)) continue;
        // A level's column stands for the storeys it reaches down over.
        for (std::int64_t piano = sotto + 1; piano <= m.livello(s).piano; ++piano) {
          tenuti.insert({piano, mesh.ritti[j]});
        }
      }
    }
  }
  std::set<std::pair<std::int64_t, std::int64_t>> detti;
  for (const job::Pilastro& p : dati.pilastri) {
    if (!p.NumPilastro || p.Piano < 1 || p.Piano > std::int64_t(dati.piani.size())) continue;
    const std::pair chiave{p.Piano, *p.NumPilastro};
    if (tenuti.count(chiave) || !pilastroReale(dati, telai.catalogo, p.Piano, *p.NumPilastro) ||
        !detti.insert(chiave).second) {
      continue;
    }
    const std::string nome = "Il pilastro " + std::to_string(*p.NumPilastro) + " al piano " + std::to_string(p.Piano);
    trovate.push_back({p.Piano, sulVuoto(dati, telai.catalogo, p.Piano, *p.NumPilastro)
                                    ? nome + " poggia sul vuoto: non ha pilastro sotto né travi che lo reggano"
                                    : nome + " non è in alcun telaio: il calcolo lo ignorerebbe"});
  }
}

}  // namespace

std::vector<Instabilita> instabilita(const job::Snapshot& dati) {
  const std::optional<TelaiScritti> telai = telaiScritti(dati);
  if (!telai) return {};
  // Per storey, the frames holding its floor: a level there with a column under it.
  std::map<std::int64_t, std::vector<const MeshTelaio*>> sostegni;
  std::vector<Instabilita> sospesi;
  for (const MeshTelaio& mesh : telai->meshes) {
    const Maglia m{mesh, telai->catalogo};
    for (std::size_t s = 1; s <= m.livelli(); ++s) {
      for (std::size_t j = 0; j < m.ritti(); ++j) {
        if (m.pilastro(j, s)) {
          sostegni[m.livello(s).piano].push_back(&mesh);
          break;
        }
      }
    }
    membriSospesi(m, sospesi);
  }
  pilastriScartati(dati, *telai, sospesi);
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

std::optional<std::string> fermataInestensibile(const MeshTelaio& mesh, const CatalogoSezioni& catalogo) {
  const Maglia m{mesh, catalogo};
  const std::size_t n = m.ritti();
  const std::size_t p = m.livelli();
  // The engine's test: a missing column with a column above it, or a beam
  // at its level or above on either side.
  auto caricato = [&](std::size_t j, std::size_t s) {
    for (std::size_t k = s + 1; k <= p; ++k) {
      if (m.pilastro(j, k)) return true;
    }
    for (std::size_t k = s; k <= p; ++k) {
      if ((j > 0 && m.trave(j - 1, k)) || (j + 1 < n && m.trave(j, k))) return true;
    }
    return false;
  };
  for (std::size_t s = 1; s <= p; ++s) {
    for (std::size_t j = 0; j < n; ++j) {
      if (m.pilastro(j, s) || !caricato(j, s)) continue;
      return "Con pilastri inestensibili il calcolo si ferma: manca il " + m.pilastroAlPiano(j, s) +
             ", sotto un pilastro o una trave presenti. Un pilastro che poggia su una trave si calcola "
             "selezionando \"Deformabilità estensionale\".";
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

// Condensation of each frame onto its traverse and foot DOFs, assembly of the
// frames on the rigid floors and the grid, and the storey system's
// condensation, factorisation and solutions; with shared nodes, the sparse
// system of the frames as assembled.
#include <omp.h>
#include <sys/resource.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <Eigen/CholmodSupport>
#include <Eigen/SparseCore>

#include "engine/elements/NumeraGdl.h"
#include "engine/numeric/Annullamento.h"
#include "engine/numeric/Matrix.h"
#include "engine/numeric/NumericError.h"
#include "engine/numeric/SolSist.h"
#include "engine/planeframe/SoluzioneTelaioPiano.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/MemoriaFisica.h"
#include "engine/spaceframe/SistemaSpaziale.h"
#include "engine/spaceframe/TelaioInMemoria.h"

namespace spaceframe {

using numeric::EngineMatrix;
using numeric::IntTable;

void TelaioInMemoria::CondensaTelaio() {
  elements::ModelloTelaio& m = Telaio_;
  elements::NumeraGdl(m.NumNodi, m.NumAste, m.NumTraversi, m.TipoAsta, m.EstremiAsta, m.CodiceVincolo,
                      m.ListaTraversi, m.TabellaGdl, m.NumGdlT, m.NumGdl, m.SemiBanda, m.TabellaPiedi,
                      dati_.ConPiedi(), dati_.NumNodiGraticcio(), m.NumGdlCondensati, nodiComuni());
  // Traverse t must own condensed DOF t: the storey rows, the loads and the
  // motion of the traverses all rely on it.
  int p = 1;
  for (int t = 1; t <= m.NumTraversi; ++t) {
    for (; m.ListaTraversi(p) != 0; ++p) {
      if (m.TabellaGdl(m.ListaTraversi(p), 1) == 0)
        engine::interrompiEsecuzione("Esecuzione interrotta: traverso " + engine::formaConSegno(t) + " del telaio " +
                                     engine::formaConSegno(numero_) + " senza grado di libertà");
    }
    ++p;
  }

  condensaBlocchi();
}

void TelaioInMemoria::condensaBlocchi() {
  elements::ModelloTelaio& m = Telaio_;
  dimensionaBlocchiTelaio();
  const int nc = m.NumGdlCondensati;
  engine::AssemblaRigidezzaTelaio(m, run_.impostazioni.DefTag, nc, KTT_, KTA_, KAA_);
  std::vector<double> diagonale;
  numeric::TriangK2(KTT_, KTA_, KAA_, m.SemiBanda, 1, diagonale);
  for (int i = 2; i <= nc; ++i)
    for (int j = 1; j < i; ++j) KTT_(i, j) = KTT_(j, i);
}

std::vector<int> TelaioInMemoria::nodiComuni() const {
  const elements::ModelloTelaio& m = Telaio_;
  std::vector<int> nodi;
  for (int s = 1; s <= dati_.NumNodiComuni(); ++s) {
    for (const NodoDiTelaio& n : dati_.NodoComuneN(s)) {
      if (n.telaio != numero_) continue;
      const std::string nome = "Esecuzione interrotta: nodo " + engine::formaConSegno(n.nodo) + " del telaio " +
                               engine::formaConSegno(numero_) + " (nodo comune " + engine::formaConSegno(s) + ")";
      if (n.nodo > m.NumNodi) engine::interrompiEsecuzione(nome + " inesistente");
      // Its vertical motion is the other frames' too: a support there would
      // hold them all up in the air.
      if (m.CodiceVincolo(n.nodo).size() >= 2 && m.CodiceVincolo(n.nodo)[1] == '1')
        engine::interrompiEsecuzione(nome + " vincolato verticalmente");
      for (int j = 1; j <= m.TabellaPiedi.size(); ++j)
        if (m.TabellaPiedi(j).NodoPiede == n.nodo) engine::interrompiEsecuzione(nome + " sul graticcio di fondazione");
      nodi.push_back(n.nodo);
    }
  }
  return nodi;
}

std::vector<GdlComune> TelaioInMemoria::gdlComuni() const {
  std::vector<GdlComune> gdl;
  for (int s = 1; s <= dati_.NumNodiComuni(); ++s)
    for (const NodoDiTelaio& n : dati_.NodoComuneN(s))
      if (n.telaio == numero_) gdl.push_back({Telaio_.TabellaGdl(n.nodo, 2), n.nodo, 3 * dati_.NumImpalcati() + s});
  return gdl;
}

int TelaioInMemoria::nodoCondensato(int d, const std::vector<GdlComune>& comuni, int& componente) const {
  for (const GdlComune& c : comuni) {
    if (c.gdl != d) continue;
    componente = 2;
    return c.nodo;
  }
  componente = d;
  return CercaPiedeTelaio(Telaio_.TabellaPiedi, componente, 2);
}

TrasformazioneTelaio TelaioInMemoria::trasformazione(const TabellaGraticcio& Graticcio) const {
  const int i = numero_;
  return trasformazioneTelaio(dati_.AngoloTelaio(i), dati_.XTelaio(i), dati_.YTelaio(i), dati_.NumImpalcati(),
                              Telaio_.NumTraversi, ImpalcatoTraverso_, Telaio_.NumGdlCondensati, Telaio_.TabellaPiedi,
                              Graticcio, gdlComuni(), dati_.NumNodiComuni());
}

std::string nodiComuniNonAmmissibili(int NumNodiComuni, double byte, bool oltreIlLimite) {
  return "Esecuzione interrotta: i" + engine::formaConSegno(NumNodiComuni) + " nodi comuni a piu' telai richiedono " +
         engine::formaPiana(std::llround(std::ceil(byte / (1024.0 * 1024.0)))) + " MB di memoria, " +
         (oltreIlLimite ? "oltre il limite di memoria posto al programma" : "oltre la memoria fisica");
}

namespace {

// The work buffer OpenBLAS maps at its first call (the factorization's
// dense blocks), whatever their size: 128 MB and a page or so. Under an
// address-space limit that leaves no room for it, it does not fail: it
// crashes or tries again for ever.
constexpr double kLavoroBlas = 134221824.0;

}  // namespace

// The sparse system of the building with shared nodes. Its unknowns R are the
// active shared-node and grid DOFs (in the order of gdlAttivi_), then every
// frame's internal DOFs; the storeys' are condensed out of it last.
struct SistemaSpaziale::Sparso {
  // An entry of the assembled stiffness: a position of VettoreSpaziale (> 0)
  // or an internal DOF (-its number among all frames').
  struct Voce {
    int i = 0, j = 0;
    double valore = 0;
  };
  // CHOLMOD's supernodal LL' (its fill-reducing order chosen by CHOLMOD:
  // AMD, or METIS where AMD fills much), with what the refusals read of it:
  // its factor's entries, known once the pattern is analysed (to check the
  // memory before the factorization), and the factor itself.
  struct Fattori : Eigen::CholmodSupernodalLLT<Eigen::SparseMatrix<double>, Eigen::Lower> {
    // A mechanism is the engine's to name: CHOLMOD prints nothing of it.
    // Its supernodes are factored in one thread: CHOLMOD's OpenMP regions
    // are many and small, and their threads, waiting busy between them,
    // spent several times the factorization's processor time.
    Fattori() {
      cholmod().print = 0;
      omp_set_max_active_levels(0);
    }
    double nonNulli() const { return static_cast<double>(m_cholmodFactor->xsize); }
    const cholmod_factor& L() const { return *m_cholmodFactor; }
  };
  std::vector<Voce> voci;
  int interni = 0;
  // The diagonal of the frames' condensed stiffness at the grid positions
  // (shared nodes first): which of them take part.
  std::vector<double> diagonale;
  std::map<int, std::string> nomi;  // a shared node's position or -an internal DOF: its node and frame
  std::vector<int> indice;          // 3n + g -> its place in R, -1 when inactive
  Eigen::SparseMatrix<double> C;    // the storeys' rows against R
  Fattori R;
  numeric::EngineMatrix KTAvuota, KAAvuota;  // the storeys factored alone, as TriangK2 takes them

  // The first pivot of R (R as factored, attivi the grid DOFs in it) that is
  // 0, negative or a rounding residue of its diagonal stops the run, naming
  // its node.
  void verificaPivot(const Eigen::SparseMatrix<double>& R, const std::vector<int>& attivi, int n3) const;
};

SistemaSpaziale::SistemaSpaziale() = default;
SistemaSpaziale::~SistemaSpaziale() = default;
SistemaSpaziale::SistemaSpaziale(SistemaSpaziale&&) noexcept = default;
SistemaSpaziale& SistemaSpaziale::operator=(SistemaSpaziale&&) noexcept = default;

SistemaSpaziale::SistemaSpaziale(int NumImpalcati, int NumNodiComuni)
    : NumImpalcati_(NumImpalcati),
      NumNodiComuni_(NumNodiComuni),
      MatriceSpaziale_(EngineMatrix::matrix(3 * NumImpalcati, 3 * NumImpalcati)),
      MatriceAccoppiamento_(EngineMatrix::matrix(3 * NumImpalcati, 0)),
      MatriceGraticcio_(EngineMatrix::matrix(0, 0)),
      MatriceSpazialeCondensata_(EngineMatrix::matrix(3 * NumImpalcati, 3 * NumImpalcati)),
      IPVT_(IntTable::vector(3 * NumImpalcati)) {}

double SistemaSpaziale::memoriaBlocchi(int ng) const {
  const double n3 = 3.0 * NumImpalcati_;
  const double g = ng;
  // MatriceGraticcio and MatriceAccoppiamento, then their active parts in
  // band form made while they live (at most as large), and the vector.
  return (2 * (g * g + n3 * g) + n3 + g) * sizeof(double);
}

void SistemaSpaziale::dimensiona(int riempiti) {
  const int ng = NumNodiComuni_ + 3 * riempiti;
  if (ng <= NumGdlGraticcio_) return;
  if (!engine::entraInMemoriaFisica(memoriaBlocchi(ng))) engine::interrompiEsecuzione(kConteggiSpazialiNonAmmissibili);
  MatriceGraticcio_ = elements::ridimensionata(MatriceGraticcio_, ng, ng);
  MatriceAccoppiamento_ = elements::ridimensionata(MatriceAccoppiamento_, 3 * NumImpalcati_, ng);
  NumGdlGraticcio_ = ng;
}

void SistemaSpaziale::dimensionaGraticcio(const TabellaGraticcio& Graticcio) { dimensiona(Graticcio.riempiti()); }

void SistemaSpaziale::FormaMatSpa(const TrasformazioneTelaio& T, const EngineMatrix& KTT,
                                  const TabellaGraticcio& Graticcio) {
  assert(stato_ == Stato::Assemblaggio && NumNodiComuni_ == 0);
  riempiti_ = Graticcio.riempiti();
  dimensiona(riempiti_);
  assembla(T, KTT);
}

void SistemaSpaziale::assembla(const TrasformazioneTelaio& T, const EngineMatrix& KTT) {
  const int n3 = 3 * NumImpalcati_;
  // T' KTT T over every ordered pair of condensed DOFs: storey rows with
  // storey columns, storey rows with grid columns (the grid rows with storey
  // columns are its transpose, not kept), grid with grid; no mirroring.
  for (int d = 1; d <= T.NumGdlCondensati(); ++d) {
    for (int f = 1; f <= T.NumGdlCondensati(); ++f) {
      const double K = KTT(d, f);
      for (const TermineTrasformazione& a : T.riga(d)) {
        for (const TermineTrasformazione& b : T.riga(f)) {
          const double valore = a.coefficiente * b.coefficiente * K;
          if (a.posizione <= n3 && b.posizione <= n3)
            MatriceSpaziale_(a.posizione, b.posizione) += valore;
          else if (a.posizione <= n3)
            MatriceAccoppiamento_(a.posizione, b.posizione - n3) += valore;
          else if (b.posizione > n3)
            MatriceGraticcio_(a.posizione - n3, b.posizione - n3) += valore;
        }
      }
    }
  }
}

void SistemaSpaziale::FormaMatSpa(const TrasformazioneTelaio& T, const EngineMatrix& KTT,
                                  const TabellaGraticcio& Graticcio, const RigidezzaAssemblata& a) {
  assert(stato_ == Stato::Assemblaggio && NumNodiComuni_ > 0);
  riempiti_ = Graticcio.riempiti();
  if (!sparso_) sparso_ = std::make_unique<Sparso>();
  Sparso& p = *sparso_;
  const int n3 = 3 * NumImpalcati_;
  const int nc = T.NumGdlCondensati();
  // The condensed diagonal at the grid positions, as the dense block has it:
  // at each, the DOFs whose rows reach it (a row reaches a position once),
  // the terms added in the order of the DOFs.
  std::map<int, std::vector<std::pair<int, double>>> perPosizione;
  for (int d = 1; d <= nc; ++d)
    for (const TermineTrasformazione& t : T.riga(d))
      if (t.posizione > n3) perPosizione[t.posizione].emplace_back(d, t.coefficiente);
  for (const auto& [posizione, termini] : perPosizione) {
    const auto g = static_cast<std::size_t>(posizione - n3);
    if (p.diagonale.size() <= g) p.diagonale.resize(g + 1, 0.0);
    for (const auto& [d, cd] : termini)
      for (const auto& [f, cf] : termini) p.diagonale[g] += cd * cf * KTT(d, f);
  }
  // The frame as assembled: its condensed DOFs placed by T, its internal
  // ones numbered after every frame's before it.
  const int base = p.interni;
  const int na = a.KTA.cols();
  for (int d = 1; d <= nc; ++d) {
    for (int f = 1; f <= nc; ++f) {
      // Its upper triangle, as the assembly fills it.
      if (const double K = d <= f ? a.KTT(d, f) : a.KTT(f, d); K != 0)
        for (const TermineTrasformazione& ta : T.riga(d))
          for (const TermineTrasformazione& tb : T.riga(f))
            p.voci.push_back({ta.posizione, tb.posizione, ta.coefficiente * tb.coefficiente * K});
    }
    for (int j = 1; j <= na; ++j) {
      if (const double K = a.KTA(d, j); K != 0)
        for (const TermineTrasformazione& ta : T.riga(d)) {
          p.voci.push_back({ta.posizione, -(base + j), ta.coefficiente * K});
          p.voci.push_back({-(base + j), ta.posizione, ta.coefficiente * K});
        }
    }
  }
  for (int j = 1; j <= na; ++j) {
    for (int k = 1; k <= a.SemiBanda && j + k - 1 <= na; ++k) {
      const double K = a.KAA(j, k);
      if (K == 0) continue;
      p.voci.push_back({-(base + j), -(base + j + k - 1), K});
      if (k > 1) p.voci.push_back({-(base + j + k - 1), -(base + j), K});
    }
  }
  const std::string delTelaio = " del telaio" + engine::formaConSegno(a.telaio);
  for (int j = 1; j <= na; ++j)
    p.nomi[-(base + j)] = "nodo" + engine::formaConSegno(a.nodiInterni[static_cast<std::size_t>(j) - 1]) + delTelaio;
  for (const GdlComune& c : a.comuni)
    p.nomi.try_emplace(c.posizione, "nodo comune" + engine::formaConSegno(c.posizione - n3) + ": nodo" +
                                        engine::formaConSegno(c.nodo) + delTelaio);
  p.interni += na;
}

namespace {

// The stop of a grid or of frames that the shared nodes leave free to move:
// in the sparse system, the node named beside it.
constexpr const char* kNodiComuniLabili =
    "Esecuzione interrotta: il graticcio di travi di fondazione o i telai nei nodi comuni sono labili";

// The grid DOFs g (diagonale[g], from 1) that take part. A grid DOF no frame
// stiffens (a record never filled, a foot that is fixed or stands only on
// frames at 90 degrees for a rotation about y) has a nil diagonal, or a
// rounding residue: it takes no part, and its displacement is 0. The shared
// nodes come first, then the grid's settlements and rotations, each kind
// against its own largest diagonal.
std::vector<int> gdlAttivi(const std::vector<double>& diagonale, int NumNodiComuni) {
  const int ng = static_cast<int>(diagonale.size()) - 1;
  const auto tipo = [NumNodiComuni](int g) {
    return g <= NumNodiComuni ? 2 : (g - NumNodiComuni) % 3 == 1 ? 0 : 1;
  };
  double massimo[3] = {0, 0, 0};  // settlements, rotations, shared nodes
  for (int g = 1; g <= ng; ++g) {
    double& m = massimo[tipo(g)];
    m = std::max(m, diagonale[static_cast<std::size_t>(g)]);
  }
  std::vector<int> attivi;
  for (int g = 1; g <= ng; ++g) {
    const double d = diagonale[static_cast<std::size_t>(g)];
    if (d != 0 && d > 1E-10 * massimo[tipo(g)]) attivi.push_back(g);
  }
  return attivi;
}

}  // namespace

void SistemaSpaziale::CondensaSpaziale() {
  assert(stato_ == Stato::Assemblaggio);
  if (sparso_) {
    condensaSparso();
    return;
  }
  const int n3 = 3 * NumImpalcati_;
  dimensiona(riempiti_);
  // Without a grid there is no grid block.
  std::vector<double> diagonaleGraticcio(static_cast<std::size_t>(MatriceGraticcio_.rows()) + 1, 0.0);
  for (int g = 1; g <= MatriceGraticcio_.rows(); ++g) diagonaleGraticcio[static_cast<std::size_t>(g)] = MatriceGraticcio_(g, g);
  gdlAttivi_ = gdlAttivi(diagonaleGraticcio, NumNodiComuni_);
  if (gdlAttivi_.empty()) {
    numeric::DuplicaMat(MatriceSpaziale_, MatriceSpazialeCondensata_);
    stato_ = Stato::Condensato;
    numeric::Triang(MatriceSpaziale_, IPVT_);
    stato_ = Stato::Fattorizzato;
    return;
  }

  // The active grid block in band form (half bandwidth: all of it) and the
  // coupling of the storeys with the active grid DOFs.
  const int na = static_cast<int>(gdlAttivi_.size());
  EngineMatrix banda = EngineMatrix::matrix(na, na);
  EngineMatrix accoppiamento = EngineMatrix::matrix(n3, na);
  for (int i = 1; i <= na; ++i) {
    for (int j = 1; j <= na - i + 1; ++j)
      banda(i, j) = MatriceGraticcio_(gdlAttivi_[i - 1], gdlAttivi_[i + j - 2]);
    for (int k = 1; k <= n3; ++k) accoppiamento(k, i) = MatriceAccoppiamento_(k, gdlAttivi_[i - 1]);
  }
  MatriceGraticcio_ = std::move(banda);
  MatriceAccoppiamento_ = std::move(accoppiamento);

  std::vector<double> diagonale;
  try {
    numeric::TriangK2(MatriceSpaziale_, MatriceAccoppiamento_, MatriceGraticcio_, na, 1, diagonale);
  } catch (const numeric::NumericError& e) {
    if (e.routine() == "TriangK2" && e.numero() == 5)
      engine::interrompiEsecuzione("Esecuzione interrotta: il graticcio di travi di fondazione è labile");
    throw;
  }
  for (int i = 1; i <= n3; ++i)
    for (int j = i; j <= n3; ++j)
      MatriceSpazialeCondensata_(i, j) = MatriceSpazialeCondensata_(j, i) = MatriceSpaziale_(i, j);
  stato_ = Stato::Condensato;
  numeric::TriangK2(MatriceSpaziale_, MatriceAccoppiamento_, MatriceGraticcio_, na, 2, diagonale);
  stato_ = Stato::Fattorizzato;
}

namespace {

// The system's vector in the order the factors know: the storeys, then the
// active grid DOFs.
EngineMatrix ridotto(const EngineMatrix& VettoreSpaziale, int n3, const std::vector<int>& attivi) {
  EngineMatrix b = EngineMatrix::vector(n3 + static_cast<int>(attivi.size()));
  for (int k = 1; k <= n3; ++k) b(k) = VettoreSpaziale(k);
  for (std::size_t a = 0; a < attivi.size(); ++a) b(n3 + static_cast<int>(a) + 1) = VettoreSpaziale(n3 + attivi[a]);
  return b;
}

void riporta(const EngineMatrix& b, int n3, const std::vector<int>& attivi, EngineMatrix& VettoreSpaziale) {
  for (int k = n3 + 1; k <= VettoreSpaziale.size(); ++k) VettoreSpaziale(k) = 0;
  for (int k = 1; k <= n3; ++k) VettoreSpaziale(k) = b(k);
  for (std::size_t a = 0; a < attivi.size(); ++a) VettoreSpaziale(n3 + attivi[a]) = b(n3 + static_cast<int>(a) + 1);
}

}  // namespace

void SistemaSpaziale::Risolvi(EngineMatrix& V) const {
  assert(stato_ == Stato::Fattorizzato);
  if (sparso_) {
    risolviSparso(V, false);
    return;
  }
  const int n3 = 3 * NumImpalcati_;
  if (gdlAttivi_.empty()) {
    numeric::Risolve(MatriceSpaziale_, V, IPVT_);
    for (int k = n3 + 1; k <= V.size(); ++k) V(k) = 0;
    return;
  }
  EngineMatrix b = ridotto(V, n3, gdlAttivi_);
  numeric::RisolveK2(MatriceSpaziale_, MatriceAccoppiamento_, MatriceGraticcio_, static_cast<int>(gdlAttivi_.size()),
                     0, b);
  riporta(b, n3, gdlAttivi_, V);
}

void SistemaSpaziale::CompletaGraticcio(EngineMatrix& V) const {
  assert(stato_ == Stato::Fattorizzato);
  if (sparso_) {
    risolviSparso(V, true);
    return;
  }
  const int n3 = 3 * NumImpalcati_;
  for (int k = n3 + 1; k <= V.size(); ++k) V(k) = 0;
  if (gdlAttivi_.empty()) return;
  EngineMatrix b = ridotto(V, n3, gdlAttivi_);
  numeric::RisolveK2(MatriceSpaziale_, MatriceAccoppiamento_, MatriceGraticcio_, static_cast<int>(gdlAttivi_.size()),
                     2, b);
  riporta(b, n3, gdlAttivi_, V);
}

void SistemaSpaziale::condensaSparso() {
  Sparso& p = *sparso_;
  const int n3 = 3 * NumImpalcati_;
  NumGdlGraticcio_ = NumNodiComuni_ + 3 * riempiti_;
  p.diagonale.resize(static_cast<std::size_t>(NumGdlGraticcio_) + 1, 0.0);
  gdlAttivi_ = gdlAttivi(p.diagonale, NumNodiComuni_);
  const int na = static_cast<int>(gdlAttivi_.size());
  const int nr = na + p.interni;
  p.indice.assign(static_cast<std::size_t>(NumGdlGraticcio_) + 1, -1);
  for (int a = 0; a < na; ++a) p.indice[static_cast<std::size_t>(gdlAttivi_[static_cast<std::size_t>(a)])] = a;
  // Where an entry's unknown stands: a storey (its position, 1..3n, as is),
  // R (1 + its place), or nowhere (0: an inactive grid DOF, held at 0).
  const auto dove = [&](int i) {
    if (i < 0) return n3 + na - i;
    if (i <= n3) return i;
    const int r = p.indice[static_cast<std::size_t>(i - n3)];
    return r < 0 ? 0 : n3 + 1 + r;
  };
  std::vector<Eigen::Triplet<double>> rr, sr;
  for (const Sparso::Voce& v : p.voci) {
    const int i = dove(v.i), j = dove(v.j);
    if (i == 0 || j == 0) continue;
    if (i <= n3 && j <= n3)
      MatriceSpaziale_(i, j) += v.valore;
    else if (i <= n3)
      sr.emplace_back(i - 1, j - n3 - 1, v.valore);
    else if (j > n3 && i >= j)
      rr.emplace_back(i - n3 - 1, j - n3 - 1, v.valore);
  }
  std::vector<Sparso::Voce>().swap(p.voci);
  Eigen::SparseMatrix<double> R(nr, nr);
  R.setFromTriplets(rr.begin(), rr.end());
  p.C.resize(n3, nr);
  p.C.setFromTriplets(sr.begin(), sr.end());
  std::vector<Eigen::Triplet<double>>().swap(rr);
  std::vector<Eigen::Triplet<double>>().swap(sr);

  // CHOLMOD's steps do not look for a stop asked for: it is heard before and
  // after each. The longest, the factorization, takes about a quarter of a
  // second on 20 x 20 columns of 15 storeys (bench_zolmir).
  numeric::verificaAnnullamento();
  p.R.analyzePattern(R);
  numeric::verificaAnnullamento();
  // The factor, its workspace and the storeys' columns solved, with R and C,
  // checked before the factorization makes them, beside what the run holds
  // already (the frames, the report, the program).
  // Under an address-space limit, what the solve adds to what is mapped now,
  // with the BLAS's work buffer, is checked against what the limit leaves.
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  const double soluzione = p.R.nonNulli() * 12.0 + 2.0 * static_cast<double>(R.nonZeros()) * 12.0 + 40.0 * nr +
                           2.0 * n3 * nr * 8.0 + static_cast<double>(p.C.nonZeros()) * 12.0;
  const double byte = soluzione + uso.ru_maxrss * 1024.0;
  if (!engine::entraInMemoriaFisica(byte)) engine::interrompiEsecuzione(nodiComuniNonAmmissibili(NumNodiComuni_, byte));
  if (soluzione + kLavoroBlas >= engine::spazioIndirizziRimasto())
    engine::interrompiEsecuzione(nodiComuniNonAmmissibili(NumNodiComuni_, soluzione + kLavoroBlas, true));
  p.R.factorize(R);
  numeric::verificaAnnullamento();
  p.verificaPivot(R, gdlAttivi_, n3);
  R = Eigen::SparseMatrix<double>();  // CHOLMOD holds what it needs

  // The storeys condensed: S = Kss - C R^-1 C', a few storey columns
  // solved at a time, each a multi-column solve, so that no nr x 3n block is
  // held beside the factor.
  constexpr Eigen::Index kColonne = 16;
  const Eigen::SparseMatrix<double> Ct = p.C.transpose();
  Eigen::MatrixXd CY(n3, n3);
  for (Eigen::Index j = 0; j < n3; j += kColonne) {
    numeric::verificaAnnullamento();
    const Eigen::Index quante = std::min<Eigen::Index>(kColonne, n3 - j);
    const Eigen::MatrixXd Y = p.R.solve(Eigen::MatrixXd(Ct.middleCols(j, quante)));
    CY.middleCols(j, quante) = p.C * Y;
  }
  std::vector<double> diagonale(static_cast<std::size_t>(n3) + 1, 0.0);
  for (int i = 1; i <= n3; ++i) diagonale[static_cast<std::size_t>(i)] = MatriceSpaziale_(i, i);
  for (int i = 1; i <= n3; ++i)
    for (int j = i; j <= n3; ++j)
      MatriceSpazialeCondensata_(i, j) = MatriceSpazialeCondensata_(j, i) = MatriceSpaziale_(i, j) - CY(i - 1, j - 1);
  numeric::DuplicaMat(MatriceSpazialeCondensata_, MatriceSpaziale_);
  stato_ = Stato::Condensato;
  p.KTAvuota = EngineMatrix::matrix(n3, 0);
  p.KAAvuota = EngineMatrix::matrix(0, 0);
  numeric::TriangK2(MatriceSpaziale_, p.KTAvuota, p.KAAvuota, 0, 2, diagonale);
  stato_ = Stato::Fattorizzato;
}

void SistemaSpaziale::risolviSparso(EngineMatrix& V, bool completa) const {
  const Sparso& p = *sparso_;
  const int n3 = 3 * NumImpalcati_;
  const auto nr = p.C.cols();
  Eigen::VectorXd b = Eigen::VectorXd::Zero(nr);
  Eigen::VectorXd us(n3);
  if (!completa) {
    for (std::size_t a = 0; a < gdlAttivi_.size(); ++a) b(static_cast<Eigen::Index>(a)) = V(n3 + gdlAttivi_[a]);
    const Eigen::VectorXd y = p.R.solve(b);
    const Eigen::VectorXd Cy = p.C * y;
    EngineMatrix bs = EngineMatrix::vector(n3);
    for (int k = 1; k <= n3; ++k) bs(k) = V(k) - Cy(k - 1);
    numeric::RisolveK2(MatriceSpaziale_, p.KTAvuota, p.KAAvuota, 0, 0, bs);
    for (int k = 1; k <= n3; ++k) V(k) = bs(k);
  }
  for (int k = 1; k <= n3; ++k) us(k - 1) = V(k);
  const Eigen::VectorXd ur = p.R.solve(b - p.C.transpose() * us);
  for (int k = n3 + 1; k <= V.size(); ++k) V(k) = 0;
  for (std::size_t a = 0; a < gdlAttivi_.size(); ++a) V(n3 + gdlAttivi_[a]) = ur(static_cast<Eigen::Index>(a));
}

void SistemaSpaziale::Sparso::verificaPivot(const Eigen::SparseMatrix<double>& R, const std::vector<int>& attivi,
                                             int n3) const {
  const Sparso& p = *this;
  const cholmod_factor& L = p.R.L();
  const auto* perm = static_cast<const int*>(L.Perm);
  const auto* super = static_cast<const int*>(L.super);
  const auto* pi = static_cast<const int*>(L.pi);
  const auto* px = static_cast<const int*>(L.px);
  const auto* x = static_cast<const double*>(L.x);
  // CHOLMOD stops at the first pivot not positive (L.minor, in the order of
  // elimination; n when none), the columns before it factored: the first of
  // them that is a rounding residue of its diagonal, or the one it stopped
  // at, names the node.
  const auto minore = static_cast<Eigen::Index>(L.minor);
  Eigen::Index singolare = minore;
  for (std::size_t s = 0; s < L.nsuper && super[s] < minore && singolare == minore; ++s) {
    const int righe = pi[s + 1] - pi[s];
    for (int k = super[s]; k < super[s + 1] && k < minore; ++k) {
      const double l = x[px[s] + (k - super[s]) * (righe + 1)];
      if (l * l <= 1E-10 * std::fabs(R.coeff(perm[k], perm[k]))) {
        singolare = k;
        break;
      }
    }
  }
  if (singolare == static_cast<Eigen::Index>(L.n)) {
    if (p.R.info() != Eigen::Success) engine::interrompiEsecuzione(kNodiComuniLabili);
    return;
  }
  const Eigen::Index i = perm[singolare];
  const int na = static_cast<int>(attivi.size());
  const int chiave = i < na ? n3 + attivi[static_cast<std::size_t>(i)] : -(static_cast<int>(i) - na + 1);
  const auto nome = p.nomi.find(chiave);
  engine::interrompiEsecuzione(std::string(kNodiComuniLabili) +
                               (nome != p.nomi.end() ? " (" + nome->second + ")" : std::string()));
}

}  // namespace spaceframe

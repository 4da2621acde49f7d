// Condensation of each frame onto its traverse and foot DOFs, assembly of the
// frames on the rigid floors and the grid, and the storey system's
// condensation, factorisation and solutions.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "engine/elements/NumeraGdl.h"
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

int TelaioInMemoria::nodoCondensato(int d, int& componente) const {
  for (const GdlComune& c : gdlComuni()) {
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

std::string nodiComuniNonAmmissibili(int NumNodiComuni, double byte) {
  return "Esecuzione interrotta: i" + engine::formaConSegno(NumNodiComuni) + " nodi comuni a piu' telai richiedono " +
         engine::formaPiana(std::llround(std::ceil(byte / (1024.0 * 1024.0)))) +
         " MB di memoria, oltre la memoria fisica";
}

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
  double doppi = 2 * (g * g + n3 * g) + n3 + g;
  for (const TelaioRinviato& t : rinviati_)
    doppi += static_cast<double>(t.KTT.rows()) * t.KTT.cols() + 6.0 * t.T.NumGdlCondensati();
  return doppi * sizeof(double);
}

void SistemaSpaziale::dimensiona(int riempiti) {
  const int ng = NumNodiComuni_ + 3 * riempiti;
  if (ng <= NumGdlGraticcio_) return;
  if (const double byte = memoriaBlocchi(ng); !engine::entraInMemoriaFisica(byte))
    engine::interrompiEsecuzione(NumNodiComuni_ > 0 ? nodiComuniNonAmmissibili(NumNodiComuni_, byte)
                                                    : kConteggiSpazialiNonAmmissibili);
  MatriceGraticcio_ = elements::ridimensionata(MatriceGraticcio_, ng, ng);
  MatriceAccoppiamento_ = elements::ridimensionata(MatriceAccoppiamento_, 3 * NumImpalcati_, ng);
  NumGdlGraticcio_ = ng;
}

void SistemaSpaziale::dimensionaGraticcio(const TabellaGraticcio& Graticcio) { dimensiona(Graticcio.riempiti()); }

void SistemaSpaziale::FormaMatSpa(const TrasformazioneTelaio& T, const EngineMatrix& KTT,
                                  const TabellaGraticcio& Graticcio) {
  assert(stato_ == Stato::Assemblaggio);
  riempiti_ = Graticcio.riempiti();
  if (NumNodiComuni_ > 0) {
    rinviati_.push_back({T, KTT});
    return;
  }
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

void SistemaSpaziale::CondensaSpaziale() {
  assert(stato_ == Stato::Assemblaggio);
  const int n3 = 3 * NumImpalcati_;
  dimensiona(riempiti_);
  for (const TelaioRinviato& t : rinviati_) assembla(t.T, t.KTT);
  std::vector<TelaioRinviato>().swap(rinviati_);
  gdlAttivi_.clear();
  // A grid DOF no frame stiffens (a record never filled, a foot that is
  // fixed or stands only on frames at 90 degrees for a rotation about y)
  // has a nil diagonal: it takes no part, and its displacement is 0. Without
  // a grid there is no grid block.
  const int ng = MatriceGraticcio_.rows();
  // The shared nodes come first, then the grid's settlements and rotations.
  const auto tipo = [this](int g) { return g <= NumNodiComuni_ ? 2 : (g - NumNodiComuni_) % 3 == 1 ? 0 : 1; };
  double massimo[3] = {0, 0, 0};  // settlements, rotations, shared nodes
  for (int g = 1; g <= ng; ++g) {
    double& m = massimo[tipo(g)];
    m = std::max(m, MatriceGraticcio_(g, g));
  }
  for (int g = 1; g <= ng; ++g) {
    const double d = MatriceGraticcio_(g, g);
    if (d != 0 && d > 1E-10 * massimo[tipo(g)]) gdlAttivi_.push_back(g);
  }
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
      engine::interrompiEsecuzione(NumNodiComuni_ == 0
                                       ? "Esecuzione interrotta: il graticcio di travi di fondazione è labile"
                                       : "Esecuzione interrotta: il graticcio di travi di fondazione o i telai nei "
                                         "nodi comuni sono labili");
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
  const int n3 = 3 * NumImpalcati_;
  for (int k = n3 + 1; k <= V.size(); ++k) V(k) = 0;
  if (gdlAttivi_.empty()) return;
  EngineMatrix b = ridotto(V, n3, gdlAttivi_);
  numeric::RisolveK2(MatriceSpaziale_, MatriceAccoppiamento_, MatriceGraticcio_, static_cast<int>(gdlAttivi_.size()),
                     2, b);
  riporta(b, n3, gdlAttivi_, V);
}

}  // namespace spaceframe

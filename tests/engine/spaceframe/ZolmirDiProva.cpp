/*
 * Supports the space-frame tests with three helpers. One condenses a dense matrix onto its leading
 * degrees of freedom. One is an observer that records, for each frame result of a run, its tables,
 * its storey actions and, once per modal case, the modal arrays. One writes a double as text that
 * reads back exactly. The observer's records are filtered afterwards by case and selector through
 * di.
 */
#include "ZolmirDiProva.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace zolmirtest {

// The eliminated set A is rows and columns nt+1..n of K; with nt = n it is empty and S is just K.
EngineMatrix complementoDiSchur(const EngineMatrix& K, int nt) {
  const int n = K.rows();
  const int na = n - nt;
  // Solve A(A,A) X = A(A,T) by Gauss-Jordan with partial pivoting on [A(A,A) | A(A,T)].
  std::vector<std::vector<double>> m(static_cast<std::size_t>(na), std::vector<double>(static_cast<std::size_t>(na + nt)));
  for (int i = 0; i < na; ++i) {
    for (int j = 0; j < na; ++j) m[i][j] = K(nt + i + 1, nt + j + 1);
    // Right block holds A(A,T) with its columns in T order, so after elimination column na+j-1 is
    // column j of A(A,A)^-1 A(A,T).
    for (int j = 0; j < nt; ++j) m[i][na + j] = K(nt + i + 1, j + 1);
  }
  for (int k = 0; k < na; ++k) {
    // Partial pivoting takes the row with the largest magnitude in column k, among rows k..na-1.
    int p = k;
    for (int i = k + 1; i < na; ++i)
      if (std::fabs(m[i][k]) > std::fabs(m[p][k])) p = i;
    std::swap(m[k], m[p]);
    const double d = m[k][k];
    for (double& x : m[k]) x /= d;
    for (int i = 0; i < na; ++i) {
      if (i == k || m[i][k] == 0) continue;
      const double f = m[i][k];
      for (int j = 0; j < na + nt; ++j) m[i][j] -= f * m[k][j];
    }
  }
  EngineMatrix S = EngineMatrix::matrix(nt, nt);
  for (int i = 1; i <= nt; ++i) {
    for (int j = 1; j <= nt; ++j) {
      double s = K(i, j);
      // Worked case with K = [[4,2],[2,2]] and nt = 1: the block [2 | 2] reduces to [1 | 1], so S
      // = 4 - 2*1 = 2.
      for (int k = 0; k < na; ++k) s -= K(i, nt + k + 1) * m[k][na + j - 1];
      S(i, j) = s;
    }
  }
  return S;
}

void RegistraRisultati::RisultatiTelaio(const spaceframe::CalcoloZolmir& z, int telaio, int selettore) {
  const spaceframe::TelaioInMemoria& t = z.telaio();
  const spaceframe::SchemaDiCarico& schema = z.schema();
  const spaceframe::ModiSpaziali& modi = z.modi();
  RisultatoTelaio r;
  r.schema = schema.NumeroSchema();
  r.telaio = telaio;
  r.selettore = selettore;
  r.tipo = z.datiGenerali().TipoTelaio(telaio);
  r.modello = t.Telaio();
  r.VettoreCondensato = t.VettoreCondensato();
  r.VettoreInterno = t.VettoreInterno();
  r.VettoreSpaziale = z.VettoreSpaziale();
  r.AngoloTelaio = z.datiGenerali().AngoloTelaio(telaio);
  r.SpostamentiAssoluti = t.SpostamentiAssoluti();
  r.SpostamentiRelativi = t.SpostamentiRelativi();
  r.ForzaTraverso = t.ForzaTraverso();
  r.TaglioTraverso = t.TaglioTraverso();
  r.RisultatiRet = t.RisultatiRet();
  r.Trascurabile = t.Trascurabile();
  // Each sparse row d of the transformation scatters ForzaTraverso(d) onto its positions, giving
  // T' ForzaTraverso.
  r.forzeSugliImpalcati = EngineMatrix::vector(z.VettoreSpaziale().size());
  const spaceframe::TrasformazioneTelaio T = t.trasformazione(z.graticcio());
  for (int d = 1; d <= T.NumGdlCondensati(); ++d)
    for (const spaceframe::TermineTrasformazione& termine : T.riga(d))
      r.forzeSugliImpalcati(termine.posizione) += termine.coefficiente * t.ForzaTraverso()(d);
  const int n = z.datiGenerali().NumImpalcati();
  if (selettore == 0) {
    const EngineMatrix &Xm = schema.XmImpalcato(), &Ym = schema.YmImpalcato();
    const EngineMatrix &Fx = schema.FxImpalcato(), &Fy = schema.FyImpalcato(), &Mz = schema.MzImpalcato();
    r.carichiImpalcati = EngineMatrix::vector(3 * n);
    // Loads are filled only for schema type 1; otherwise the vector stays all zeros.
    for (int k = 1; k <= n && schema.TipoSchema() == 1; ++k) {
      r.carichiImpalcati(k) = Fx(k);
      r.carichiImpalcati(n + k) = Fy(k);
      // Moves the storey torque to the plan origin: with Fx=2, Fy=3, Xm=1, Ym=4 and Mz=5, the
      // result is 5+3-8 = 0.
      r.carichiImpalcati(2 * n + k) = Mz(k) + Fy(k) * Xm(k) - Fx(k) * Ym(k);
    }
  } else if (selettore > 0) {
    r.carichiImpalcati = EngineMatrix::vector(3 * n);
    const double A = modi.FattoreForzeModali(selettore);
    for (int j = 1; j <= 3 * n; ++j) r.carichiImpalcati(j) = modi.MPhi()(j, selettore) * A;
  }
  risultati.push_back(std::move(r));
  // Overwritten on every call, so these keep the last frame's values.
  graticcio = z.graticcio();
  NumImpalcati = n;

  // The modal arrays are shared by all frames of a case, so they are recorded once, at frame 1 of
  // mode 1.
  if (selettore != 1 || telaio != 1) return;
  ModaleRegistrato m;
  m.schema = schema.NumeroSchema();
  m.AngoloSisma = schema.AngoloSisma();
  m.Omega2 = modi.Omega2();
  m.ModiPropri = modi.ModiPropri();
  m.Partecipazione = modi.Partecipazione();
  m.MPhi = modi.MPhi();
  m.OrdinateSpettrali = modi.OrdinateSpettrali();
  m.MatriceSpazialeCondensata = z.sistemaSpaziale().MatriceSpazialeCondensata();
  m.MatriceMasseImpalcati = modi.MatriceMasseImpalcati();
  const int n3 = 3 * n;
  m.forzeModali = EngineMatrix::matrix(n3, modi.NumModi());
  for (int k = 1; k <= modi.NumModi(); ++k)
    for (int j = 1; j <= n3; ++j) m.forzeModali(j, k) = modi.MPhi()(j, k) * modi.FattoreForzeModali(k);
  modali.push_back(std::move(m));
}

std::vector<const RisultatoTelaio*> RegistraRisultati::di(int schema, int selettore) const {
  // The pointers point into risultati and stay valid only while it does not grow.
  std::vector<const RisultatoTelaio*> v;
  for (const RisultatoTelaio& r : risultati)
    if (r.schema == schema && r.selettore == selettore) v.push_back(&r);
  return v;
}

std::string numeroEsatto(double x) {
  char buf[40];
  const auto [fine, ec] = std::to_chars(buf, buf + sizeof buf, x);
  std::string testo(buf, fine);
  for (char& c : testo)
    if (c == 'e') c = 'E';
  return testo;
}

}  // namespace zolmirtest

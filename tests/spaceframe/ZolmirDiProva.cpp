/*
 * Reference helpers for the space-frame tests: a dense Schur complement worked out apart from the
 * engine, a recorder that copies a driver's per-frame and modal results into plain records, and a
 * number printer. Each RisultatiTelaio call appends one RisultatoTelaio taken from the driver's
 * current state. The call for frame 1 with selector 1 also appends the scheme's modal data. di
 * then returns the records of one scheme and selector.
 */
#include "ZolmirDiProva.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace zolmirtest {

// K is indexed from 1. Its first nt rows and columns are T, and the other na = n - nt are A. For
// example, n = 3 and nt = 1 give na = 2 and a 2 x 3 working block.
EngineMatrix complementoDiSchur(const EngineMatrix& K, int nt) {
  const int n = K.rows();
  const int na = n - nt;
  // Solve A(A,A) X = A(A,T) by Gauss-Jordan with partial pivoting on [A(A,A) | A(A,T)].
  std::vector<std::vector<double>> m(static_cast<std::size_t>(na), std::vector<double>(static_cast<std::size_t>(na + nt)));
  for (int i = 0; i < na; ++i) {
    for (int j = 0; j < na; ++j) m[i][j] = K(nt + i + 1, nt + j + 1);
    for (int j = 0; j < nt; ++j) m[i][na + j] = K(nt + i + 1, j + 1);
  }
  // After elimination the left block is the identity and the right block holds X = A(A,A)^-1
  // A(A,T). The row with the largest pivot magnitude is swapped up first.
  for (int k = 0; k < na; ++k) {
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
      // S(i,j) is K(i,j) minus row i of A(T,A) times column j of X, mapped back to K's 1-based
      // indices.
      for (int k = 0; k < na; ++k) s -= K(i, nt + k + 1) * m[k][na + j - 1];
      S(i, j) = s;
    }
  }
  return S;
}

void RegistraRisultati::RisultatiTelaio(const spaceframe::CalcoloZolmir& z, int telaio, int selettore) {
  RisultatoTelaio r;
  r.schema = z.NumeroSchema;
  r.telaio = telaio;
  r.selettore = selettore;
  r.tipo = z.TipoTelaio(telaio);
  r.modello = z.Telaio;
  r.VettoreCondensato = z.VettoreCondensato;
  r.VettoreInterno = z.VettoreInterno;
  r.VettoreSpaziale = z.VettoreSpaziale;
  r.AngoloTelaio = z.AngoloTelaio(telaio);
  r.SpostamentiAssoluti = z.SpostamentiAssoluti;
  r.SpostamentiRelativi = z.SpostamentiRelativi;
  r.ForzaTraverso = z.ForzaTraverso;
  r.TaglioTraverso = z.TaglioTraverso;
  r.RisultatiRet = z.RisultatiRet;
  r.Trascurabile = z.Trascurabile;
  r.forzeSugliImpalcati = EngineMatrix::vector(z.VettoreSpaziale.size());
  const spaceframe::TrasformazioneTelaio T = z.TrasformazioneTelaioCorrente();
  // Each condensed degree of freedom spreads its force through its transformation row onto spatial
  // positions, and terms meeting the same position add up.
  for (int d = 1; d <= T.NumGdlCondensati(); ++d)
    for (const spaceframe::TermineTrasformazione& t : T.riga(d))
      r.forzeSugliImpalcati(t.posizione) += t.coefficiente * z.ForzaTraverso(d);
  const int n = z.NumImpalcati;
  if (selettore == 0) {
    r.carichiImpalcati = EngineMatrix::vector(3 * n);
    // Static loads are filled only when TipoSchema is 1. The layout is the n Fx values, then the n
    // Fy values, then the moment taken to the origin, Mz + Fy·Xm − Fx·Ym.
    for (int k = 1; k <= n && z.TipoSchema == 1; ++k) {
      r.carichiImpalcati(k) = z.FxImpalcato(k);
      r.carichiImpalcati(n + k) = z.FyImpalcato(k);
      r.carichiImpalcati(2 * n + k) =
          z.MzImpalcato(k) + z.FyImpalcato(k) * z.XmImpalcato(k) - z.FxImpalcato(k) * z.YmImpalcato(k);
    }
  } else if (selettore > 0) {
    r.carichiImpalcati = EngineMatrix::vector(3 * n);
    // A mode's loads are its MPhi column scaled by that mode's factor. A negative selector leaves
    // carichiImpalcati as default.
    for (int j = 1; j <= 3 * n; ++j) r.carichiImpalcati(j) = z.MPhi(j, selettore) * z.FattoreForzeModali(selettore);
  }
  risultati.push_back(std::move(r));
  graticcio = z.Graticcio;
  NumImpalcati = n;

  if (selettore != 1 || telaio != 1) return;
  ModaleRegistrato m;
  m.schema = z.NumeroSchema;
  m.AngoloSisma = z.AngoloSisma;
  m.Omega2 = z.Omega2;
  m.ModiPropri = z.ModiPropri;
  m.Partecipazione = z.Partecipazione;
  m.MPhi = z.MPhi;
  m.OrdinateSpettrali = z.OrdinateSpettrali;
  m.MatriceSpazialeCondensata = z.MatriceSpazialeCondensata;
  m.MatriceMasseImpalcati = z.MatriceMasseImpalcati;
  const int n3 = 3 * z.NumImpalcati;
  m.forzeModali = EngineMatrix::matrix(n3, z.NumModi);
  for (int k = 1; k <= z.NumModi; ++k)
    for (int j = 1; j <= n3; ++j) m.forzeModali(j, k) = z.MPhi(j, k) * z.FattoreForzeModali(k);
  modali.push_back(std::move(m));
}

std::vector<const RisultatoTelaio*> RegistraRisultati::di(int schema, int selettore) const {
  std::vector<const RisultatoTelaio*> v;
  for (const RisultatoTelaio& r : risultati)
    if (r.schema == schema && r.selettore == selettore) v.push_back(&r);
  return v;
}

std::string numeroEsatto(double x) {
  char buf[40];
  // to_chars without a format gives the shortest text that reads back to the same double, such as
  // 1e-05, which the loop turns into 1E-05.
  const auto [fine, ec] = std::to_chars(buf, buf + sizeof buf, x);
  std::string testo(buf, fine);
  for (char& c : testo)
    if (c == 'e') c = 'E';
  return testo;
}

}  // namespace zolmirtest

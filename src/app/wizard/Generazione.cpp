#include "app/wizard/Generazione.h"

#include <set>

#include "app/db/NumberText.h"
#include "app/job/Ranges.h"

namespace wizard {

const std::array<const char*, 8> kIntestazioniPiani = {
    "N° Piano",       "H Piano (m)",   "Sez Pil  N°",    "BaseX Pil (m)",
    "AltY Pil (m)",   "Sez Trave  N°", "Base Trave (m)", "Alt  Trave (m)",
};

namespace {

std::string testo(std::int64_t n) { return std::to_string(n); }

std::string daDueDecimali(double x) { return db::formatMask(x, "0.00"); }

std::string senzaBlanchiEsterni(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string valoreNonValido(const std::string& dove) { return "Valore non valido: " + dove + "."; }

// A number above 0 and within `range`: what the job's reads take back (job/Ranges.h).
bool numeroPositivo(const std::string& s, const job::Range& range) {
  const std::optional<double> x = db::parseLocale(s);
  return x && *x > 0 && range.holds(*x);
}

bool interoDaUno(const std::string& s) {
  const std::optional<std::int64_t> n = db::parseWhole(s);
  return n && *n >= 1;
}

// Columns 1..7 of a floor row: heights and sides are numbers above 0 (within
// the ranges of storey heights and of section sides), section numbers whole from 1.
bool cellaPianoValida(int colonna, const std::string& s) {
  if (colonna == 2 || colonna == 5) return interoDaUno(s);
  return numeroPositivo(s, colonna == 1 ? job::kMetres : job::kSide);
}

// A column number the job's reads take back.
bool numeroPilastro(const std::optional<std::int64_t>& n) { return n && job::kMemberNumber.holds(double(*n)); }

// A column line's coordinate the job's reads take back.
bool coordinata(const std::string& s) {
  const std::optional<double> x = db::parseLocale(s);
  return x && job::kMetres.holds(*x);
}

void aggiungiCampate(Righe& righe, std::int64_t telaio, int piano, std::int64_t p1, std::int64_t p2) {
  righe.push_back({testo(telaio), testo(piano), testo(p1) + "-" + testo(p2), testo(p1), testo(p2)});
}

}  // namespace

std::vector<std::int64_t> numeraPilastri(int nX, int nY) {
  std::vector<std::int64_t> numeri;
  numeri.reserve(std::size_t(nX) * std::size_t(nY));
  for (int r = 1; r <= nY; ++r) {
    for (int c = 0; c < nX; ++c) numeri.push_back(std::int64_t(nY - r) * nX + c + 1);
  }
  return numeri;
}

void creaFiliPilastri(GrigliaPilastri& griglia, double x0, double y0, double dX, double dY) {
  // Each line from its index, not by adding spacings up: no drift over 200 lines.
  griglia.x.clear();
  for (int c = 0; c < griglia.nX; ++c) griglia.x.push_back(daDueDecimali(x0 + c * dX));
  griglia.y.clear();
  for (int r = 1; r <= griglia.nY; ++r) griglia.y.push_back(daDueDecimali(y0 + (griglia.nY - r) * dY));
}

Righe creaStrutturaPilastri(const std::vector<RigaPiano>& piani, const GrigliaPilastri& griglia) {
  Righe righe;
  righe.reserve(piani.size() * std::size_t(griglia.nX) * std::size_t(griglia.nY));
  for (std::size_t i = 0; i < piani.size(); ++i) {
    const RigaPiano& piano = piani[i];
    for (int r = griglia.nY; r >= 1; --r) {
      for (int c = 0; c < griglia.nX; ++c) {
        righe.push_back({testo(std::int64_t(i) + 1), testo(griglia.numero(r, c)), griglia.x[std::size_t(c)],
                         griglia.y[std::size_t(r - 1)], piano[2], piano[3], piano[4], piano[1]});
      }
    }
  }
  return righe;
}

SchemaTelai creaSchemaTelai(int nPiani, const GrigliaPilastri& griglia) {
  SchemaTelai telai;
  std::int64_t k = 1;
  for (int r = griglia.nY; r >= 1; --r, ++k) {
    for (int i = 1; i <= nPiani; ++i) {
      for (int c = 0; c + 1 < griglia.nX; ++c) {
        aggiungiCampate(telai.x, k, i, griglia.numero(r, c), griglia.numero(r, c + 1));
      }
    }
  }
  for (int c = 0; c < griglia.nX; ++c) {
    for (int i = 1; i <= nPiani; ++i) {
      for (int r = griglia.nY; r >= 2; --r) {
        aggiungiCampate(telai.y, c + 1, i, griglia.numero(r, c), griglia.numero(r - 1, c));
      }
    }
  }
  return telai;
}

Righe creaStrutturaTravi(const SchemaTelai& telai, const std::vector<RigaPiano>& piani) {
  Righe travi;
  travi.reserve(telai.x.size() + telai.y.size());
  for (const auto& [campate, dir] : {std::pair{&telai.x, "X-X"}, std::pair{&telai.y, "Y-Y"}}) {
    for (const Riga& campata : *campate) {
      // The span's floor names its row of the floors table.
      const std::optional<std::int64_t> f = db::parseWhole(campata[1]);
      const RigaPiano& piano = piani.at(std::size_t(f.value_or(0) - 1));
      travi.push_back(
          {dir, campata[0], campata[1], campata[2], campata[3], campata[4], piano[5], piano[6], piano[7]});
    }
  }
  return travi;
}

Righe creaPianiGenerati(const std::vector<RigaPiano>& piani) {
  Righe righe;
  for (const RigaPiano& piano : piani) {
    const std::optional<double> h = db::parseLocale(piano[1]);
    righe.push_back({piano[0], h ? daDueDecimali(*h) : piano[1]});
  }
  return righe;
}

StrutturaGenerata creaStruttura(const std::vector<RigaPiano>& piani, const GrigliaPilastri& griglia) {
  StrutturaGenerata s;
  s.pilastri = creaStrutturaPilastri(piani, griglia);
  s.telai = creaSchemaTelai(int(piani.size()), griglia);
  s.travi = creaStrutturaTravi(s.telai, piani);
  s.piani = creaPianiGenerati(piani);
  return s;
}

bool DimensioniTabelle::entroIlLimite() const {
  for (std::int64_t righe : {pilastri, telaiX, telaiY, travi}) {
    if (righe > kMaxRigheTabella) return false;
  }
  return true;
}

DimensioniTabelle tableSizes(std::int64_t nPiani, std::int64_t nX, std::int64_t nY) {
  return {nPiani * nX * nY, nPiani * nY * (nX - 1), nPiani * nX * (nY - 1),
          nPiani * (nY * (nX - 1) + nX * (nY - 1))};
}

std::optional<std::size_t> filoCoincidente(const std::vector<std::string>& fili) {
  // Compared as the numbers the two-decimal texts read back: "-0,00" is "0,00".
  std::set<double> posti;
  for (std::size_t i = 0; i < fili.size(); ++i) {
    const std::optional<double> x = db::parseLocale(fili[i]);
    if (!x) continue;
    if (!posti.insert(db::parseLocale(daDueDecimali(*x)).value_or(*x)).second) return i;
  }
  return std::nullopt;
}

std::optional<std::string> verificaCelle(const CelleDigitate& celle) {
  for (std::size_t i = 0; i < celle.piani.size(); ++i) {
    for (int colonna = 1; colonna < 8; ++colonna) {
      if (!cellaPianoValida(colonna, celle.piani[i][std::size_t(colonna)])) {
        return valoreNonValido("piano " + testo(std::int64_t(i) + 1) + ", " +
                               senzaBlanchiEsterni(kIntestazioniPiani[std::size_t(colonna)]));
      }
    }
  }
  std::set<std::int64_t> visti;
  for (std::size_t k = 0; k < celle.numeri.size(); ++k) {
    const std::optional<std::int64_t> n = db::parseWhole(celle.numeri[k]);
    if (!numeroPilastro(n)) {
      return valoreNonValido("numerazione pilastri, riga " + testo(std::int64_t(k) / celle.nX + 1) + ", colonna " +
                             testo(std::int64_t(k) % celle.nX + 1));
    }
    if (!visti.insert(*n).second) return "Numero di pilastro ripetuto: " + testo(*n) + ".";
  }
  for (std::size_t c = 0; c < celle.x.size(); ++c) {
    if (!coordinata(celle.x[c])) return valoreNonValido("fili lungo X, colonna " + testo(std::int64_t(c) + 1));
  }
  if (const std::optional<std::size_t> c = filoCoincidente(celle.x)) {
    return valoreNonValido("fili lungo X, colonna " + testo(std::int64_t(*c) + 1));
  }
  for (std::size_t r = 0; r < celle.y.size(); ++r) {
    if (!coordinata(celle.y[r])) return valoreNonValido("fili lungo Y, riga " + testo(std::int64_t(r) + 1));
  }
  if (const std::optional<std::size_t> r = filoCoincidente(celle.y)) {
    return valoreNonValido("fili lungo Y, riga " + testo(std::int64_t(*r) + 1));
  }
  return std::nullopt;
}

GrigliaPilastri grigliaDaCelle(const CelleDigitate& celle) {
  GrigliaPilastri griglia{celle.nX, celle.nY, {}, celle.x, celle.y};
  for (const std::string& numero : celle.numeri) griglia.numeri.push_back(db::parseWhole(numero).value_or(0));
  return griglia;
}

}  // namespace wizard

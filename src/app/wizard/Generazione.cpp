/*
 * Turns the wizard's typed cells into the generated tables, all kept as texts. leggiCampo reads
 * each cell as the field it ends in through job::readTyped, then adds the wizard's own lower
 * bound. verificaCelle walks every cell in reading order and reports the first refusal.
 * grigliaDaCelle then gives the column grid, and creaStruttura builds the columns, frames, beams
 * and floors from it and the floor rows. Heights and coordinates pass through daDueDecimali, so
 * what is compared, shown and stored is the same two-decimal text.
 */
#include "app/wizard/Generazione.h"

#include <cfloat>
#include <set>

#include "app/db/NumberText.h"
#include "app/job/Typed.h"

namespace wizard {

const char* const kFiliCoincidenti = "due fili cadono nello stesso punto";

const std::array<const char*, 8> kIntestazioniPiani = {
    "N° Piano",       "H Piano (m)",   "Sez Pil  N°",    "BaseX Pil (m)",
    "AltY Pil (m)",   "Sez Trave  N°", "Base Trave (m)", "Alt  Trave (m)",
};

namespace {

std::string testo(std::int64_t n) { return std::to_string(n); }

std::string daDueDecimali(double x) { return db::formatMask(x, "0.00"); }

// Only spaces are trimmed, not tabs; an empty or all-blank text gives an empty string before
// find_last_not_of could be reached.
std::string senzaBlanchiEsterni(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The same shape NewStrutt::rifiuta builds, so a refusal found while typing and one found at "Crea
// Struttura" read alike.
std::string valoreNonValido(const std::string& dove, const std::string& perche) {
  return "Valore non valido: " + dove + ": " + perche + ".";
}

// A number of `table.field` (job::readTyped), with the wizard's own bound
// on top (above 0, or from 1: `minimo` and whether it is itself allowed).
CellaLetta leggiCampo(const char* table, const char* field, const std::string& s, double minimo, bool compreso) {
  const db::Result<db::Value> letto = job::readTyped(table, field, s);
  // A text readTyped refuses keeps readTyped's own reason.
  if (!letto.isOk()) return {std::nullopt, letto.status.why};
  const std::optional<double> x = db::asDouble(letto.value);
  // A value readTyped accepts but that holds no number counts as an empty cell.
  if (!x) return {std::nullopt, "la cella è vuota"};
  // `compreso` picks the comparison: minimo 1 with compreso refuses 0.5 and takes 1; minimo 0
  // without it refuses 0 itself.
  if (compreso ? *x < minimo : *x <= minimo) {
    return {std::nullopt, db::boxText(letto.value) + (compreso ? " è minore di " : " non è maggiore di ") +
                              db::boxText(minimo)};
  }
  // The accepted cell comes back as the read value's box text, not as typed, so "12.5" becomes
  // "12,5".
  return {db::boxText(letto.value), {}};
}

// With `compreso` true no finite number is below this, so only readTyped's field range applies.
constexpr double kNessunMinimo = -DBL_MAX;

void aggiungiCampate(Righe& righe, std::int64_t telaio, int piano, std::int64_t p1, std::int64_t p2) {
  // Frame 2, floor 1, columns 5 and 6 give the row {"2", "1", "5-6", "5", "6"}.
  righe.push_back({testo(telaio), testo(piano), testo(p1) + "-" + testo(p2), testo(p1), testo(p2)});
}

}  // namespace

CellaLetta leggiCellaPiano(int colonna, const std::string& s) {
  switch (colonna) {
    case 1: {
      CellaLetta h = leggiCampo("Piano", "Alt", s, 0, false);
      // Written as the generated floors keep it: the columns' storey height is the floor's.
      if (h.testo) h.testo = daDueDecimali(*db::parseTyped(*h.testo));
      // A height the two decimals would make 0 is refused here, not stored as 0.
      if (h.testo && !(*db::parseTyped(*h.testo) > 0)) return {std::nullopt, *h.testo + " non è maggiore di 0"};
      return h;
    }
    // Section numbers are bounded from 1 inclusive: 1 is taken, 0.5 refused.
    case 2:
    case 5:
      return leggiCampo("Pilastro", "Sezione", s, 1, true);
    default:
      // Columns 3 and 6 are read as Sezioni.Base, any other column reaching here (4 and 7) as
      // Sezioni.Altezza, with no bound of the wizard's own.
      return leggiCampo("Sezioni", colonna == 3 || colonna == 6 ? "Base" : "Altezza", s, kNessunMinimo, true);
  }
}

CellaLetta leggiNumeroPilastro(const std::string& s) {
  return leggiCampo("Pilastro", "NumPilastro", s, kNessunMinimo, true);
}

CellaLetta leggiCoordinata(const std::string& s, bool lungoX) {
  return leggiCampo("Pilastro", lungoX ? "BarX" : "BarY", s, kNessunMinimo, true);
}

std::vector<std::int64_t> numeraPilastri(int nX, int nY) {
  std::vector<std::int64_t> numeri;
  numeri.reserve(std::size_t(nX) * std::size_t(nY));
  for (int r = 1; r <= nY; ++r) {
    // With nX = 3 and nY = 2, grid row 1 gets (2 - 1)·3 + c + 1 = 4, 5, 6 and row 2 gets 1, 2, 3:
    // numbering starts at the bottom left.
    for (int c = 0; c < nX; ++c) numeri.push_back(std::int64_t(nY - r) * nX + c + 1);
  }
  return numeri;
}

void creaFiliPilastri(GrigliaPilastri& griglia, double x0, double y0, double dX, double dY) {
  // Each line from its index, not by adding spacings up: no drift over 200 lines.
  griglia.x.clear();
  for (int c = 0; c < griglia.nX; ++c) griglia.x.push_back(daDueDecimali(x0 + c * dX));
  griglia.y.clear();
  // Grid row r takes y0 + (nY - r)·dY, so the bottom row nY sits at y0. With y0 = 1, dY = 4 and nY
  // = 3, rows 1..3 get 9, 5, 1.
  for (int r = 1; r <= griglia.nY; ++r) griglia.y.push_back(daDueDecimali(y0 + (griglia.nY - r) * dY));
}

// The storey height as the floors keep it, written "0.00": the columns take the same.
std::string altezzaPiano(const RigaPiano& piano) {
  const std::optional<double> h = db::parseTyped(piano[1]);
  // A height that does not read as a number is kept as typed.
  return h ? daDueDecimali(*h) : piano[1];
}

Righe creaStrutturaPilastri(const std::vector<RigaPiano>& piani, const GrigliaPilastri& griglia) {
  Righe righe;
  righe.reserve(piani.size() * std::size_t(griglia.nX) * std::size_t(griglia.nY));
  // The floor number comes from the row's position (i + 1), not from the typed column 0.
  for (std::size_t i = 0; i < piani.size(); ++i) {
    const RigaPiano& piano = piani[i];
    const std::string h = altezzaPiano(piano);
    // Rows are walked from the bottom row nY up, each row left to right, so the first row written
    // is column number 1 when numbered by numeraPilastri. x needs nX entries and y nY.
    for (int r = griglia.nY; r >= 1; --r) {
      for (int c = 0; c < griglia.nX; ++c) {
        righe.push_back({testo(std::int64_t(i) + 1), testo(griglia.numero(r, c)), griglia.x[std::size_t(c)],
                         griglia.y[std::size_t(r - 1)], piano[2], piano[3], piano[4], h});
      }
    }
  }
  return righe;
}

SchemaTelai creaSchemaTelai(int nPiani, const GrigliaPilastri& griglia) {
  SchemaTelai telai;
  std::int64_t k = 1;
  // Frames along X are numbered from the bottom row up. Each takes, floor by floor, the nX - 1
  // spans between neighbouring columns.
  for (int r = griglia.nY; r >= 1; --r, ++k) {
    for (int i = 1; i <= nPiani; ++i) {
      for (int c = 0; c + 1 < griglia.nX; ++c) {
        aggiungiCampate(telai.x, k, i, griglia.numero(r, c), griglia.numero(r, c + 1));
      }
    }
  }
  // Along Y, frame c + 1 is grid line c, its spans running upward. With nX = 3, nY = 2, one floor
  // and numbers 1 2 3 at the bottom and 4 5 6 above: X frames are 1-2, 2-3 and 4-5, 5-6; Y frames
  // are 1-4, 2-5 and 3-6.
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
      // Floor texts come from aggiungiCampate as 1..nPiani, so f - 1 indexes piani; at() throws
      // std::out_of_range for a floor outside it.
      const RigaPiano& piano = piani.at(std::size_t(f.value_or(0) - 1));
      travi.push_back(
          {dir, campata[0], campata[1], campata[2], campata[3], campata[4], piano[5], piano[6], piano[7]});
    }
  }
  return travi;
}

Righe creaPianiGenerati(const std::vector<RigaPiano>& piani) {
  Righe righe;
  // The floor number is kept as typed in column 0, while the height is rewritten to two decimals.
  for (const RigaPiano& piano : piani) righe.push_back({piano[0], altezzaPiano(piano)});
  return righe;
}

StrutturaGenerata creaStruttura(const std::vector<RigaPiano>& piani, const GrigliaPilastri& griglia) {
  StrutturaGenerata s;
  s.pilastri = creaStrutturaPilastri(piani, griglia);
  s.telai = creaSchemaTelai(int(piani.size()), griglia);
  // The beams are built after the frames because creaStrutturaTravi reads s.telai.
  s.travi = creaStrutturaTravi(s.telai, piani);
  s.piani = creaPianiGenerati(piani);
  return s;
}

bool DimensioniTabelle::entroIlLimite() const {
  for (std::int64_t righe : {pilastri, telaiX, telaiY, travi}) {
    // A table of exactly kMaxRigheTabella rows is still within the limit.
    if (righe > kMaxRigheTabella) return false;
  }
  return true;
}

DimensioniTabelle tableSizes(std::int64_t nPiani, std::int64_t nX, std::int64_t nY) {
  // Worked in int64_t so the products cannot overflow int. For N = 2, nX = 3, nY = 2 this gives 12
  // columns, 8 X spans, 6 Y spans and 14 beams.
  return {nPiani * nX * nY, nPiani * nY * (nX - 1), nPiani * nX * (nY - 1),
          nPiani * (nY * (nX - 1) + nX * (nY - 1))};
}

std::optional<std::size_t> filoCoincidente(const std::vector<std::string>& fili) {
  // Compared as the numbers the two-decimal texts read back: "-0,00" is "0,00".
  std::set<double> posti;
  for (std::size_t i = 0; i < fili.size(); ++i) {
    const std::optional<double> x = db::parseTyped(fili[i]);
    if (!x) continue;
    // The key is the value read back after rounding to two decimals, falling back to x when that
    // text does not read. 1,001 then 1,004 both give 1,00, so the second index is returned.
    if (!posti.insert(db::parseTyped(daDueDecimali(*x)).value_or(*x)).second) return i;
  }
  return std::nullopt;
}

std::optional<std::string> verificaCelle(const CelleDigitate& celle) {
  for (std::size_t i = 0; i < celle.piani.size(); ++i) {
    // Column 0, the floor number, is not checked.
    for (int colonna = 1; colonna < 8; ++colonna) {
      const CellaLetta letta = leggiCellaPiano(colonna, celle.piani[i][std::size_t(colonna)]);
      if (!letta.testo) {
        return valoreNonValido("piano " + testo(std::int64_t(i) + 1) + ", " +
                                   senzaBlanchiEsterni(kIntestazioniPiani[std::size_t(colonna)]),
                               letta.perche);
      }
    }
  }
  std::set<std::int64_t> visti;
  for (std::size_t k = 0; k < celle.numeri.size(); ++k) {
    const CellaLetta letta = leggiNumeroPilastro(celle.numeri[k]);
    if (!letta.testo) {
      // The row and column come from the flat index: with nX = 3, k = 4 is row 2, column 2.
      return valoreNonValido("numerazione pilastri, riga " + testo(std::int64_t(k) / celle.nX + 1) + ", colonna " +
                                 testo(std::int64_t(k) % celle.nX + 1),
                             letta.perche);
    }
    // The cell was just accepted as NumPilastro, so parseWhole is taken to give a number here.
    const std::int64_t n = *db::parseWhole(*letta.testo);
    if (!visti.insert(n).second) return "Numero di pilastro ripetuto: " + testo(n) + ".";
  }
  for (std::size_t c = 0; c < celle.x.size(); ++c) {
    const CellaLetta letta = leggiCoordinata(celle.x[c], true);
    // Every X coordinate is read before any coincidence is looked for, so a non-number is reported
    // ahead of a repeat.
    if (!letta.testo) return valoreNonValido("fili lungo X, colonna " + testo(std::int64_t(c) + 1), letta.perche);
  }
  if (const std::optional<std::size_t> c = filoCoincidente(celle.x)) {
    return valoreNonValido("fili lungo X, colonna " + testo(std::int64_t(*c) + 1), kFiliCoincidenti);
  }
  for (std::size_t r = 0; r < celle.y.size(); ++r) {
    const CellaLetta letta = leggiCoordinata(celle.y[r], false);
    if (!letta.testo) return valoreNonValido("fili lungo Y, riga " + testo(std::int64_t(r) + 1), letta.perche);
  }
  if (const std::optional<std::size_t> r = filoCoincidente(celle.y)) {
    return valoreNonValido("fili lungo Y, riga " + testo(std::int64_t(*r) + 1), kFiliCoincidenti);
  }
  return std::nullopt;
}

GrigliaPilastri grigliaDaCelle(const CelleDigitate& celle) {
  GrigliaPilastri griglia{celle.nX, celle.nY, {}, celle.x, celle.y};
  // A number that is not whole becomes 0; after verificaCelle none are left.
  for (const std::string& numero : celle.numeri) griglia.numeri.push_back(db::parseWhole(numero).value_or(0));
  return griglia;
}

}  // namespace wizard

/*
 * Runs the reinforced-concrete checks on a solved frame and writes them as a paged listing.
 * verificheTelaio reads the frame and its stored member forces per condition (leggiDatiVerifica),
 * then asks for the allowable stresses, the cover and the output device (chiediRisposte). It
 * writes the combined bending and axial checks for members that are not horizontal, then the
 * bending and shear checks for members that are not vertical and have a nonzero section.
 * UscitaVerifiche counts output calls and inserts blank lines to fill pages when the answers ask
 * for it. A reading or checking error gives Rifiutata; an unanswered or twice-invalid prompt gives
 * Interrotta.
 */
#include "app/workbench/VerificheTelaio.h"

#include <algorithm>
#include <cmath>

#include "app/db/NumberText.h"
#include "app/workbench/FileBanco.h"
#include "app/workbench/SolutoreTelaio.h"

namespace workbench {

namespace {

// Shortest text up to 15 significant digits, decimal comma.
std::string generale(double x) { return db::boxText(db::Value(x)); }

// Int(100·v)/100: cut down to two decimals, towards minus infinity.
double tagliaCentesimi(double v) { return std::floor(100 * v) / 100; }

std::string blanks(std::size_t n) { return std::string(n, ' '); }

const std::string kNonValido = "Valore non valido. ";

// The most trials of one design of Af, 1 cm² apart: 1 m² of steel above the
// first area, more than any section carries, so that the largest section a
// job stores (job/Ranges.h) under forces no area carries is not tried for
// hours, area after area, up to its whole 10^8 cm².
constexpr int kProveAlPiu = 10000;

}  // namespace

// ---- answers ----

std::optional<RisposteVerifica> chiediRisposte(const DomandaTesto& domanda, std::string& interrotta) {
  // The typed text, asked at most twice; nullopt stops the checks.
  auto chiedi = [&](const std::string& prompt, const auto& valida) -> std::optional<std::string> {
    // Each prompt gets two tries at most, and the second try carries the kNonValido prefix. A
    // cancelled prompt (nullopt) stops at once.
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
      const std::optional<std::string> testo = domanda(tentativo == 0 ? prompt : kNonValido + prompt);
      if (!testo) break;
      if (valida(*testo)) return testo;
    }
    // The caller learns which prompt stopped the checks, whether it was cancelled or answered
    // wrongly twice.
    interrotta = prompt;
    return std::nullopt;
  };
  auto numero = [&](const std::string& prompt, bool zeroAmmesso) -> std::optional<double> {
    auto valida = [&](const std::string& t) {
      const std::optional<double> x = db::parseTyped(t);
      // The allowable stresses must be above zero, while the cover may be zero.
      return x && (zeroAmmesso ? *x >= 0 : *x > 0);
    };
    const std::optional<std::string> t = chiedi(prompt, valida);
    return t ? db::parseTyped(*t) : std::nullopt;
  };
  auto righe = [&](const std::string& prompt) -> std::optional<std::int64_t> {
    auto valida = [](const std::string& t) {
      const std::optional<std::int64_t> n = db::parseWhole(t);
      return n && *n >= 1 && *n <= 1000;
    };
    const std::optional<std::string> t = chiedi(prompt, valida);
    return t ? db::parseWhole(*t) : std::nullopt;
  };
  auto qualsiasi = [](const std::string&) { return true; };

  RisposteVerifica r;
  const std::optional<double> cls = numero("SOLL.AMMISSIBILE CLS (kg/cmq)", false);
  if (!cls) return std::nullopt;
  const std::optional<double> arm = numero("SOLL.AMMISSIBILE ARMATURE(kg/cmq)", false);
  if (!arm) return std::nullopt;
  const std::optional<double> copriferro = numero("COPRIFERRO(cm)", true);
  if (!copriferro) return std::nullopt;
  r.sollCls = *cls;
  r.sollArm = *arm;
  r.copriferro = *copriferro;

  const std::optional<std::string> stampa = chiedi("VUOI LA STAMPA SU VIDEO-STAMPANTE-FILE(V-S-F)", qualsiasi);
  if (!stampa) return std::nullopt;
  // Any other answer sets no device and the questions go on.
  if (*stampa == "V" || *stampa == "v") {
    r.dispositivo = "SCRN:";
  } else if (*stampa == "S" || *stampa == "s") {
    r.dispositivo = "LPT1:";
  } else if (*stampa == "F" || *stampa == "f") {
    const std::optional<std::string> nome = chiedi("DRIVE:NOME FILE", qualsiasi);
    if (!nome) return std::nullopt;
    r.dispositivo = *nome;
  }
  // The page sizes are asked only when riempiePagine() holds for the answers gathered so far.
  if (r.riempiePagine()) {
    const std::optional<std::int64_t> totali = righe("NUM.TOTALE RIGHE PAG.(72/66)");
    if (!totali) return std::nullopt;
    const std::optional<std::int64_t> scritte = righe("NUM.RIGHE SCRITTE PAG.(60/54)");
    if (!scritte) return std::nullopt;
    r.righeTotali = *totali;
    r.righeScritte = *scritte;
  }
  return r;
}

// ---- page control ----

UscitaVerifiche::UscitaVerifiche(Listato& lista, const RisposteVerifica& risposte)
    : lista_(lista),
      attivo_(risposte.riempiePagine()),
      righeTotali_(risposte.righeTotali),
      righeScritte_(risposte.righeScritte) {}

void UscitaVerifiche::riga(const std::string& testo) {
  lista_.aggiungi(testo);
  controlloRighePagina();
}

void UscitaVerifiche::gruppo(const std::vector<std::string>& righe) {
  for (const std::string& r : righe) lista_.aggiungi(r);
  controlloRighePagina();
}

void UscitaVerifiche::controlloRighePagina() {
  if (!attivo_) return;
  // Each call counts once, whether it wrote one line or a whole group, so a group is never split
  // by the padding. With 66 total and 54 written lines, 12 blanks follow the 54th counted call.
  if (++contaRighe_ < righeScritte_) return;
  for (std::int64_t i = righeScritte_ + 1; i <= righeTotali_; ++i) lista_.aggiungi("");
  contaRighe_ = 0;
}

void UscitaVerifiche::riempiUltimaPagina() {
  if (!attivo_) return;
  // Pads from the current count to the page length. For example, 10 counted calls with 66 lines
  // per page add 56 blanks.
  for (std::int64_t i = contaRighe_ + 1; i <= righeTotali_; ++i) lista_.aggiungi("");
}

// ---- sections ----

SezioneFessurata sezioneFessurata(double b, double as, double as1, double h, double c) {
  const double somma = as + as1;
  // With no steel at all, every field keeps its default.
  if (somma == 0) return {};
  const double d = h - 2;  // the tension steel 2 cm from its face
  SezioneFessurata s;
  // x is the depth of the neutral axis, the positive root of the balance of first moments with the
  // steel weighted by 15. s and j are the first and second moments of the cracked section about
  // that axis.
  s.x = (15 * somma / b) * (std::sqrt(1 + 2 * b * (as * d + as1 * c) / (15 * somma * somma)) - 1);
  s.s = b * s.x * s.x / 2 + 15 * as1 * (s.x - c);
  s.j = b * s.x * s.x * s.x / 3 + 15 * as1 * (s.x - c) * (s.x - c) + 15 * as * (h - s.x - 2) * (h - s.x - 2);
  return s;
}

// h must exceed both twice the cover and the 2 cm of the tension steel. For example, h=30, c=3
// passes and h=5, c=3 does not.
bool sezioneCalcolabile(double b, double h, double c) { return b > 0 && h > 2 * c && h > 2; }

DatiVerifica leggiDatiVerifica(const std::filesystem::path& cartella) {
  DatiVerifica d;
  if (const std::optional<NomeTelaio> nome = leggiNome(cartella)) d.titolo = nome->nome;
  d.telaio = leggiData(cartella);
  // The frame is checked before any load is read, so a bad frame throws RifiutoBanco without
  // opening the Carico files.
  verificaTelaio(d.telaio);
  const std::int64_t n = d.telaio.numCondizioni();
  // With zero conditions there are no loads or forces, and the checks write headings only.
  if (n == 0) return d;
  // A single reader serves all conditions; it is asked for a block of numAste() member forces per
  // condition, in order 1..n.
  LettoreMomento momento(cartella);
  for (std::int64_t k = 1; k <= n; ++k) {
    d.carichi.push_back(leggiCarico(cartella, k, d.telaio));
    d.forze.push_back(momento.blocco(d.telaio.numAste()));
  }
  return d;
}

namespace {

// The stresses of one accepted trial.
struct Prova {
  enum class Caso { A, B, C } caso;
  double primo = 0, secondo = 0;  // A: σf1, σf2; B: σ1, σ2; C: σc, σ'f
  double sf = 0;                  // C: σf
  double xn = 0;                  // C: depth of the compressed zone
};

std::string inizioRiga(std::int64_t k, double m, double n) {
  return db::formatMask(double(k), "###") + "  " + db::formatMask(m, "########") + "  " +
         db::formatMask(n, "########") + "  ";
}

std::string rigaNonCalcolabile(std::int64_t k, double m, double n) { return inizioRiga(k, m, n) + "non calcolabile"; }

std::string rigaProva(std::int64_t k, double m, double n, double af, const Prova& p) {
  if (p.caso == Prova::Caso::C) {
    // Case C gets a fixed-width row carrying xn, Af and its three stresses.
    return blanks(3) + db::formatMask(double(k), "###0") + blanks(13) + db::formatMask(m, "########0") + blanks(12) +
           db::formatMask(n, "########0") + blanks(12) + db::formatMask(p.xn, "#####0.##") + blanks(12) +
           db::formatMask(af, "###0.##") + blanks(12) + db::formatMask(p.primo, "#######0.#") + blanks(12) +
           db::formatMask(p.secondo, "#######0.#") + blanks(12) + db::formatMask(p.sf, "#######0.#");
  }
  const bool a = p.caso == Prova::Caso::A;
  // Cases A and B print their two stresses, cut to hundredths.
  return inizioRiga(k, m, n) + (a ? " Soll.Arm.(max/min)=" : " Soll.cls.(max/min)=") +
         generale(tagliaCentesimi(p.primo)) + "/" + generale(tagliaCentesimi(p.secondo)) + (a ? "  Af=cmq" : "   Af=cmq") +
         generale(af);
}

bool finiti(const Prova& p) {
  return std::isfinite(p.primo) && std::isfinite(p.secondo) && std::isfinite(p.sf) && std::isfinite(p.xn);
}

// Case C: the depth of the compressed zone by the scan of stations 0, 2, … up
// to H and one linear interpolation; nullopt when no station brackets it.
std::optional<double> profonditaCasoC(double e, double af, double b, double h, double c) {
  // Stations x=0, 2, 4, … up to h are scanned. f0 starts at 0, so the first station cannot bracket
  // a root. When f(4)=−8 and f(6)=8, the root is 4+8·2/16=5.
  const double u = e - h / 2;
  const double a = 90 * af / b;
  auto f = [&](double x) {
    return x * x * x + 3 * u * x * x + a * (h + 2 * u) * x - a * (c * (u + c) + (h - c) * (u + h - c));
  };
  double x0 = -2, f0 = 0;
  for (;;) {
    const double x = x0 + 2;
    if (x > h) return std::nullopt;
    const double fx = f(x);
    if (f0 * fx < 0) return x0 - f0 * (x - x0) / (fx - f0);
    x0 = x;
    f0 = fx;
  }
}

// One trial of Af: the case's stresses when they are within the allowable ones.
std::optional<Prova> prova(double m, double n, double af, double b, double h, const RisposteVerifica& r) {
  const double c = r.copriferro;
  Prova p{};
  if (n == 0) {
    // Pure bending: the cracked section with Af on both faces.
    const SezioneFessurata s = sezioneFessurata(b, af, af, h, c);
    // The moment is scaled by 100 and taken as an absolute value, so its sign does not matter.
    const double mm = std::fabs(100 * m);
    p.caso = Prova::Caso::C;
    p.xn = s.x;
    p.primo = -mm * s.x / s.j;
    p.secondo = 15 * p.primo * (s.x - c) / s.x;
    p.sf = 15 * mm * (h - 2 - s.x) / s.j;
    // The trial passes only when the concrete and both steels stay strictly below their allowable
    // stresses and every stress is finite.
    const bool ok = -p.primo < r.sollCls && -p.secondo < r.sollArm && p.sf < r.sollArm;
    return ok && finiti(p) ? std::optional(p) : std::nullopt;
  }
  const double e = std::fabs(100 * m / n);
  bool casoC;
  double j = 0, area = 0;
  if (n < 0) {
    j = b * h * h * h / 12 + 30 * af * (h / 2 - c) * (h / 2 - c);
    area = b * h + 30 * af;
    // Under compression, case C starts beyond the core limit (j/area)/(h/2) of the uncracked
    // section with 15·Af on each face. For b=30, h=50, af=10, c=3 this gives j=457700, area=1800,
    // and a limit near 10.17.
    casoC = e > (j / area) / (h / 2);
  } else {
    // Under tension, case C starts once e passes h/2−c, the distance of the steel from the middle.
    casoC = e > h / 2 - c;
  }
  bool ok;
  if (casoC) {
    const std::optional<double> xn = profonditaCasoC(e, af, b, h, c);
    if (!xn) return std::nullopt;
    p.caso = Prova::Caso::C;
    p.xn = *xn;
    p.primo = -std::fabs(n) / (b * *xn / 2 + 15 * af * (2 * *xn - h) / *xn);
    p.secondo = 15 * p.primo * (*xn - c) / *xn;
    p.sf = -15 * p.primo * (h - c - *xn) / *xn;
    ok = -p.primo < r.sollCls && -p.secondo < r.sollArm && p.sf < r.sollArm;
  } else if (n < 0) {
    // Whole section compressed. The trial passes when the edge stress is within sollCls and the
    // mean stress is within 0.7 of it.
    p.caso = Prova::Caso::B;
    p.primo = n / area + n * e * h / (2 * j);
    p.secondo = n / area - n * e * h / (2 * j);
    ok = -p.primo <= r.sollCls && -(p.primo + p.secondo) / 2 <= 0.7 * r.sollCls;
  } else {
    const double d1 = h / 2 - c;
    // Both steels in tension, each face carrying n/(2·af) corrected by e/d1; only the larger
    // stress is checked.
    p.caso = Prova::Caso::A;
    p.primo = n / (2 * af) * (1 + e / d1);
    p.secondo = n / (2 * af) * (1 - e / d1);
    ok = p.primo <= r.sollArm;
  }
  return ok && finiti(p) ? std::optional(p) : std::nullopt;
}

}  // namespace

RigaPressoflessione progettoArmatura(std::int64_t k, double m, double n, double b, double h,
                                     const RisposteVerifica& risposte) {
  if (sezioneCalcolabile(b, h, risposte.copriferro)) {
    // Af starts at the larger of 0.3·b·h/400 and |0.8·n|/(sollCls·400·0.7). For b=30, h=50 the
    // minimum is 1.125.
    const double minima = 0.3 * b * h / 400;
    double af = std::fabs(0.8 * n / risposte.sollCls / 400 / 0.7);
    if (af < minima) af = minima;
    // Raised by 1 cm² a trial, up to the whole section and kProveAlPiu trials.
    for (int prove = 0; af <= b * h && prove < kProveAlPiu; af += 1, ++prove) {
      // The first area that passes is reported together with its stresses.
      if (const std::optional<Prova> p = prova(m, n, af, b, h, risposte)) return {rigaProva(k, m, n, af, *p), af};
    }
  }
  // Also reached when the section is not calculable or every trial fails; no area is returned
  // then.
  return {rigaNonCalcolabile(k, m, n), std::nullopt};
}

namespace {

std::string rigaAsta(std::int64_t j, const AstaBanco& a) {
  return "ASTA " + std::to_string(j) + "  B=cm" + generale(a.base) + "  H=cm" + generale(a.altezza);
}

double coordinata(const std::vector<double>& v, double nodo) { return v[std::size_t(nodo) - 1]; }

}  // namespace

void verificaPressoflessione(const DatiVerifica& dati, const RisposteVerifica& risposte, UscitaVerifiche& uscita) {
  const DatiTelaio& t = dati.telaio;
  uscita.riga("VERIFICHE A PRESSOFLESSIONE ASTE TELAIO " + dati.titolo);
  uscita.riga(std::string(44, '='));
  uscita.riga("");
  for (std::int64_t j = 1; j <= t.numAste(); ++j) {
    const AstaBanco& a = t.aste[std::size_t(j - 1)];
    // Members with equal y at both ends (horizontal) are skipped here.
    if (coordinata(t.y, a.nodo1) == coordinata(t.y, a.nodo2)) continue;
    uscita.riga("");
    uscita.riga(rigaAsta(j, a));
    uscita.riga(std::string(32, '-'));
    for (int estremo = 1; estremo <= 2; ++estremo) {
      uscita.riga("ESTREMO " + generale(estremo == 1 ? a.nodo1 : a.nodo2));
      uscita.riga(std::string(12, '-'));
      uscita.riga(kIntestazioneVerifica);
      double afMax = 0;
      for (std::size_t k = 0; k < dati.forze.size(); ++k) {
        const ForzeAsta& f = dati.forze[k][std::size_t(j - 1)];
        // The moment is divided by 100 for the row, and prova multiplies it back for the stresses.
        const double m = (estremo == 1 ? f.m1 : f.m2) / 100;
        const double n = estremo == 1 ? f.n1 : f.n2;
        const RigaPressoflessione r = progettoArmatura(std::int64_t(k + 1), m, n, a.base, a.altezza, risposte);
        uscita.riga(r.testo);
        // Only the designs that succeeded count, so afMax stays 0 when none did.
        if (r.af) afMax = std::max(afMax, *r.af);
      }
      uscita.riga("Af(max)=cmq " + db::strForm(tagliaCentesimi(afMax)));
    }
  }
}

InviluppoTrave inviluppoTrave(const DatiVerifica& dati, std::int64_t asta) {
  const DatiTelaio& t = dati.telaio;
  const AstaBanco& a = t.aste[std::size_t(asta - 1)];
  const double dx = coordinata(t.x, a.nodo2) - coordinata(t.x, a.nodo1);
  const double dy = coordinata(t.y, a.nodo2) - coordinata(t.y, a.nodo1);
  InviluppoTrave inv;
  inv.l = std::sqrt(dx * dx + dy * dy);
  inv.cosAlfa = dx / inv.l;
  for (std::size_t k = 0; k < dati.forze.size(); ++k) {
    const ForzeAsta& f = dati.forze[k][std::size_t(asta - 1)];
    const double q = dati.carichi[k].q[std::size_t(asta - 1)];
    const double qt = inv.cosAlfa * q;
    // Samples the span moment at steps of l/20, with cosAlfa·q as the load across the member,
    // keeping the largest value over all conditions.
    for (double x = 0; x <= inv.l; x += inv.l / 20) {
      inv.mCampata = std::max(inv.mCampata, f.m1 - f.t1 * x - qt * x * x / 2);
    }
    // The test is ≥, so a later condition with equal shear replaces the recorded load.
    if (std::fabs(f.t1) >= inv.tMax[0]) {
      inv.tMax[0] = std::fabs(f.t1);
      inv.qT[0] = q;
    }
    if (std::fabs(f.t2) >= inv.tMax[1]) {
      inv.tMax[1] = std::fabs(f.t2);
      inv.qT[1] = q;
    }
    // Keeps the most negative m1 and the largest m2 over all conditions.
    inv.mAppoggio[0] = std::min(inv.mAppoggio[0], f.m1);
    inv.mAppoggio[1] = std::max(inv.mAppoggio[1], f.m2);
  }
  return inv;
}

std::vector<std::vector<std::string>> verificaTrave(const InviluppoTrave& inv, double nodo1, double nodo2, double b,
                                                    double h, const RisposteVerifica& r) {
  const double c = r.copriferro;
  const double nodi[2] = {nodo1, nodo2};
  std::vector<std::vector<std::string>> gruppi = {
      {"Estr  M(kgm)  T(kg)   B(cm)   Afs    Afi   Xc    Sc     Sf    Tau     St/m    Afp     dx"}};
  auto nonCalcolabile = [&](int estremo) {
    return std::vector<std::string>{blanks(10) + db::formatMask(nodi[estremo], "##0") + "  non calcolabile"};
  };
  if (!sezioneCalcolabile(b, h, c)) {
    gruppi.push_back(nonCalcolabile(0));
    gruppi.push_back(nonCalcolabile(1));
    gruppi.push_back({blanks(10) + "Af(inf)=cmq non calcolabile"});
    return gruppi;
  }

  const double braccio = 0.9 * (h - c);
  // The bottom steel covers the larger end shear over sollArm and the span moment over the lever
  // arm 0.9·(h−c) times sollArm.
  const double afi =
      std::max({inv.tMax[0] / r.sollArm, inv.tMax[1] / r.sollArm, inv.mCampata / (braccio * r.sollArm)});
  double tc0;
  // tc0 is 5.33·b times a lever arm: braccio when there is no bottom steel, otherwise j/s of the
  // cracked mid-span section, with s taken as 0.1 when it is 0.
  if (afi == 0) {
    tc0 = 5.33 * b * braccio;
  } else {
    const SezioneFessurata mezzeria = sezioneFessurata(b, afi, 0, h, c);
    tc0 = 5.33 * b * mezzeria.j / (mezzeria.s == 0 ? 0.1 : mezzeria.s);
  }

  for (int estremo = 0; estremo < 2; ++estremo) {
    const double mapp = std::fabs(inv.mAppoggio[estremo]);
    const double tmax = inv.tMax[estremo];
    double dx;
    if (inv.qT[estremo] == 0) {
      // With no recorded load, dx is either the whole span or nothing. Otherwise it is
      // (tmax−tc0)/qT clamped to 0..l; for example, tmax=5000, tc0=3000, qT=20 gives 100.
      dx = tmax > tc0 ? inv.l : 0;
    } else {
      dx = std::clamp((tmax - tc0) / inv.qT[estremo], 0.0, inv.l);
    }
    const double afs = mapp / (braccio * r.sollArm);

    // The width at the support widened by 2 cm until the concrete holds.
    std::optional<double> larghezza;
    SezioneFessurata s;
    double sc = 0;
    // Tries widths b, b+2, … up to 10·b and keeps the first whose concrete stress is below
    // sollCls; when none passes, that end is not calculable.
    for (double bb = b; bb <= 10 * b; bb += 2) {
      s = sezioneFessurata(bb, afs, afi, h, c);
      if (mapp == 0) {
        sc = 0;
      } else {
        sc = -mapp / (bb * s.x / 2 * (h - 2 - s.x / 3) + 15 * afi * (s.x - c) * (h - 2 - c) / s.x);
      }
      if (std::fabs(sc) < r.sollCls) {
        larghezza = bb;
        break;
      }
    }
    if (!larghezza) {
      gruppi.push_back(nonCalcolabile(estremo));
      continue;
    }
    const double sf = mapp == 0 ? 0 : 15 * mapp * (h - 2 - s.x) / s.j;
    const double z = s.j / (s.s == 0 ? 0.1 : s.s);
    double st = dx == 0 ? 1.5 : 100 * tmax / (2 * z * r.sollArm);
    // The spacing never goes below 1.5, and the negated test also replaces NaN.
    if (!(st >= 1.5)) st = 1.5;
    const double afp = tmax / (2 * r.sollArm);

    const std::pair<double, const char*> valori[12] = {
        {nodi[estremo], "##0"}, {mapp / 100, "######0"}, {tmax, "######0"}, {*larghezza, "#####0"},
        {afs, "###0.#"},        {afi, "###0.#"},         {s.x, "####0.#"},  {sc, "####0.#"},
        {sf, "#####0.#"},       {st, "###0.#"},          {afp, "###0.#"},   {dx, "####0"}};
    std::vector<std::string> righe;
    for (std::size_t i = 0; i < 12; ++i) {
      // Each of the 12 values goes on its own line, indented 10 spaces more than the previous one.
      righe.push_back(blanks(10 * (i + 1)) + db::formatMask(valori[i].first, valori[i].second));
    }
    gruppi.push_back(std::move(righe));
  }
  gruppi.push_back({blanks(10) + "Af(inf)=cmq " + generale(tagliaCentesimi(afi))});
  return gruppi;
}

void verificaFlessioneTaglio(const DatiVerifica& dati, const RisposteVerifica& risposte, UscitaVerifiche& uscita) {
  const DatiTelaio& t = dati.telaio;
  uscita.riga("");
  uscita.riga("VERIFICHE A FLESSIONE E TAGLIO ASTE TELAIO " + dati.titolo);
  uscita.riga(std::string(47, '='));
  uscita.riga("");
  for (std::int64_t j = 1; j <= t.numAste(); ++j) {
    const AstaBanco& a = t.aste[std::size_t(j - 1)];
    // Vertical members and members with a zero section are skipped.
    if (coordinata(t.x, a.nodo1) == coordinata(t.x, a.nodo2) || a.base * a.altezza == 0) continue;
    uscita.riga("");
    uscita.riga(rigaAsta(j, a));
    uscita.riga(std::string(32, '-'));
    const InviluppoTrave inv = inviluppoTrave(dati, j);
    for (const auto& gruppo : verificaTrave(inv, a.nodo1, a.nodo2, a.base, a.altezza, risposte)) {
      // Each end's block passes through gruppo and counts as one line for paging.
      uscita.gruppo(gruppo);
    }
  }
}

EsitoVerifica verificheTelaio(const std::filesystem::path& cartella, Listato& lista, const DomandaTesto& domanda) {
  DatiVerifica dati;
  try {
    dati = leggiDatiVerifica(cartella);
  } catch (const RifiutoBanco& r) {
    // A refusal returns before any question is asked.
    return {EsitoVerifica::Tipo::Rifiutata, r.what(), {}};
  }
  std::string interrotta;
  const std::optional<RisposteVerifica> risposte = chiediRisposte(domanda, interrotta);
  if (!risposte) return {EsitoVerifica::Tipo::Interrotta, {}, interrotta};
  UscitaVerifiche uscita(lista, *risposte);
  verificaPressoflessione(dati, *risposte, uscita);
  verificaFlessioneTaglio(dati, *risposte, uscita);
  // Pads the last page once both check sections are written.
  uscita.riempiUltimaPagina();
  return {};
}

}  // namespace workbench

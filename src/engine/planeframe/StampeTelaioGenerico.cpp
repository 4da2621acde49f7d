/*
 * Writes the plane frame's data and results into a Report as fixed-width tables built with
 * Numformat masks. The tables cover nodes with restraints and springs, members with sections,
 * Winkler data and rigid ends, loads, floor masses, displacements and end forces. StampaRisultati
 * also prints elastic and fixed restraint actions, the unbalance at nodes and the floor-link
 * forces. It changes the caller's SquilibrioNodi as it goes: spring actions are subtracted and
 * printed fixed components are zeroed, so later tables see only what remains. CombinaSRSS adds
 * squared results mode by mode and, in its final phase, writes their square roots back into the
 * result arrays.
 */
#include "engine/planeframe/StampeTelaioGenerico.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/shell/Numformat.h"

namespace engine {

using elements::ModelloTelaio;
using numeric::EngineMatrix;

namespace {

// The unit words follow SistInt: kN and kNm, or t and tm.
const char* intestazioneForze(bool SistInt) {
  return SistInt ? "nodo        Fx (kN)      Fy (kN)      M (kNm)" : "nodo        Fx (t)       Fy (t)       M (tm)";
}

// Has the width of the restraint-action masks, 13 characters, so a skipped component keeps the
// columns aligned.
constexpr const char* kComponenteNonStampata = "         ----";

// True when character k (1..3) of the restraint code is c.
bool componente(const std::string& codice, int k, char c) {
  // A code shorter than k answers false instead of reading past its end: for "11", k = 3 gives
  // false.
  return codice.size() >= static_cast<std::size_t>(k) && codice[static_cast<std::size_t>(k) - 1] == c;
}

bool conComponente(const std::string& codice, char c) {
  return componente(codice, 1, c) || componente(codice, 2, c) || componente(codice, 3, c);
}

double spostamento(const ModelloTelaio& m, int nodo, int k) {
  const int g = m.TabellaGdl(nodo, k);
  // DOF number 0 marks a restrained component, printed as a zero displacement.
  return g == 0 ? 0.0 : m.VettoreSoluzione(g);
}

// The node lists of the floor links, one per link, as ListaTraversi holds them.
std::vector<std::vector<int>> listeTraversi(const ModelloTelaio& m) {
  // ListaTraversi is one flat list where each link's nodes end with a 0: 5 7 0 6 8 0 gives {5,7}
  // and {6,8}.
  std::vector<std::vector<int>> liste(static_cast<std::size_t>(m.NumTraversi));
  int p = 1;
  for (std::vector<int>& lista : liste) {
    for (; m.ListaTraversi(p) != 0; ++p) lista.push_back(m.ListaTraversi(p));
    // Steps over the 0 that ends this link's list.
    ++p;
  }
  return liste;
}

}  // namespace

void StampaNodi(Report& report, const ModelloTelaio& m) {
  static const MascheraNumformat kNodo("###    ");
  static const MascheraNumformat kX("#####.##    ");
  static const MascheraNumformat kY("#####.##       ");
  static const MascheraNumformat kMolla(" ##.####^^^^");
  report.riga("COORDINATE E VINCOLI DEI NODI");
  report.righeVuote(1);
  report.scrivi("nodo      x (m)       y (m)     vincolo");
  if (m.ConMolle == 1) report.scrivi("      rigidezza del vincolo");
  report.fineRiga();
  report.righeVuote(1);
  for (int i = 1; i <= m.NumNodi; ++i) {
    report.scrivi(Numformat(kNodo, i));
    report.scrivi(Numformat(kX, m.CoordX(i)));
    report.scrivi(Numformat(kY, m.CoordY(i)));
    report.scrivi(m.CodiceVincolo(i) + "  ");
    if (m.ConMolle != 0) {
      for (int k = 1; k <= 3; ++k) {
        const double c = m.CostantiMolle(i, k);
        // A zero spring constant prints as a dash in the same column width.
        report.scrivi(c != 0 ? Numformat(kMolla, c) : "       -    ");
      }
    }
    report.fineRiga();
  }
}

void StampaAste(Report& report, const ModelloTelaio& m, bool SistInt, bool DefTag) {
  static const MascheraNumformat kAsta("###     ");
  static const MascheraNumformat kEstremo(" ###");
  static const MascheraNumformat kB(" ##.## ");
  static const MascheraNumformat kH("##.##");
  static const MascheraNumformat kArea(" ###.####");
  static const MascheraNumformat kInerzia(" ###.######");
  static const MascheraNumformat kBWinkler(" ##.##  ");
  static const MascheraNumformat kKWinklerSI("###.#");
  static const MascheraNumformat kKWinklerST("##.##");
  static const MascheraNumformat kTrattoSinistro(" ##.##  ");
  static const MascheraNumformat kTrattoDestro("##.##");
  const bool winkler = m.ConWinkler != 0;
  const bool trattiRigidi = m.ConTrattiRigidi != 0;

  report.righeVuote(3);
  report.riga("DATI RELATIVI ALLE TRAVI");
  report.righeVuote(1);
  report.scrivi("                              b     h     area ");
  if (DefTag) report.scrivi("   A/Chi ");
  report.scrivi("   inerzia ");
  if (winkler) report.scrivi("   B      K  ");
  if (trattiRigidi) report.scrivi("  tr. rig (m)");
  report.fineRiga();
  report.scrivi("asta  tipo  estremi  forma    m     m      m2  ");
  if (DefTag) report.scrivi("     m2  ");
  report.scrivi("      m4   ");
  if (winkler) report.scrivi(SistInt ? "   m    N/cm3" : "   m    kg/cm3");
  if (trattiRigidi) report.scrivi("  sin.   des.");
  report.fineRiga();
  report.righeVuote(1);

  for (int a = 1; a <= m.NumAste; ++a) {
    const int s = m.SezioneAsta(a);
    const std::string& tipo = m.TipoAsta(a);
    // A type starting with 'W' marks a member on Winkler soil, the only kind whose B and K are
    // printed.
    const bool suWinkler = !tipo.empty() && tipo.front() == 'W';
    report.scrivi(Numformat(kAsta, a));
    report.scrivi(tipo + " ");
    // Pads types that are not two characters long, so the end-node columns stay aligned.
    if (tipo.size() != 2) report.scrivi(" ");
    // "Q8" members list eight end nodes; every other type lists two.
    const int estremi = tipo == "Q8" ? 8 : 2;
    for (int e = 1; e <= estremi; ++e) report.scrivi(Numformat(kEstremo, m.EstremiAsta(a, e)));
    report.scrivi("    " + m.FormaSezione(s) + "  ");
    // Only shape "R" has b and h to print.
    if (m.FormaSezione(s) == "R")
      report.scrivi(Numformat(kB, m.BSezione(s)) + Numformat(kH, m.HSezione(s)));
    else
      report.scrivi("  ----  ----");
    report.scrivi(Numformat(kArea, m.AreaSezione(s)));
    if (DefTag) report.scrivi(suWinkler ? "    ---- " : Numformat(kArea, m.AChiSezione(s)));
    report.scrivi(Numformat(kInerzia, m.InerziaSezione(s)));
    if (winkler) {
      if (suWinkler)
        report.scrivi(Numformat(kBWinkler, m.BWinkler(a)) +
                      Numformat(SistInt ? kKWinklerSI : kKWinklerST, m.KWinkler(a)));
      else
        report.scrivi("  ----   ----");
    }
    if (trattiRigidi) {
      // Rigid-end lengths are printed only for types ending in 'R'.
      if (!tipo.empty() && tipo.back() == 'R')
        report.scrivi(Numformat(kTrattoSinistro, m.TrattiRigidi(a, 1)) + Numformat(kTrattoDestro, m.TrattiRigidi(a, 2)));
      else
        report.scrivi("  ----   ----");
    }
    report.fineRiga();
  }
}

void StampaCarichi(Report& report, const ModelloTelaio& m, bool SistInt) {
  static const MascheraNumformat kIndice("###  ");
  static const MascheraNumformat kValoreSI("    ######.##");
  static const MascheraNumformat kValoreST("    #####.###");
  const MascheraNumformat& valore = SistInt ? kValoreSI : kValoreST;

  if (m.NumCarichiNodali != 0) {
    report.riga("CARICHI NODALI");
    report.righeVuote(1);
    report.riga(intestazioneForze(SistInt));
    report.righeVuote(1);
    for (int i = 1; i <= m.NumNodi; ++i) {
      // Only nodes carrying some load are listed.
      if (m.CarichiNodali(i, 1) == 0 && m.CarichiNodali(i, 2) == 0 && m.CarichiNodali(i, 3) == 0) continue;
      report.scrivi(Numformat(kIndice, i));
      for (int k = 1; k <= 3; ++k) report.scrivi(Numformat(valore, m.CarichiNodali(i, k)));
      report.fineRiga();
    }
    report.righeVuote(2);
  }
  if (m.NumCarichiAste != 0) {
    report.riga("CARICHI SULLE ASTE");
    report.righeVuote(1);
    report.riga(SistInt ? "asta       px (kN/m)    py (kN/m)" : "asta       px (t/m)     py (t/m)");
    report.righeVuote(1);
    for (int a = 1; a <= m.NumAste; ++a) {
      if (m.CarichiAste(a, 1) == 0 && m.CarichiAste(a, 2) == 0) continue;
      report.scrivi(Numformat(kIndice, a));
      report.scrivi(Numformat(valore, m.CarichiAste(a, 1)));
      report.scrivi(Numformat(valore, m.CarichiAste(a, 2)));
      report.fineRiga();
    }
  }
  report.righeVuote(1);
}

void StampaMasse(Report& report, int NumTraversi, const EngineMatrix& MasseTraversi) {
  static const MascheraNumformat kTraverso("     ##    ");
  static const MascheraNumformat kMassa("######.###");
  report.righeVuote(3);
  report.riga("MASSE DI PIANO   ");
  report.righeVuote(1);
  report.riga("  traverso    massa (t)");
  report.righeVuote(1);
  for (int t = 1; t <= NumTraversi; ++t) report.riga(Numformat(kTraverso, t) + Numformat(kMassa, MasseTraversi(t)));
}

void StampaRisultati(Report& report, bool SistInt, int SelettoreStampa, const ModelloTelaio& m,
                     EngineMatrix& SquilibrioNodi) {
  static const MascheraNumformat kNodoSpostamenti("###       ");
  static const MascheraNumformat kSpostamento("#####.###   ");
  static const MascheraNumformat kRotazione("#####.###");
  static const MascheraNumformat kAsta("###   ");
  static const MascheraNumformat kIndice("###  ");
  static const MascheraNumformat kForzaSI(" #######.##");
  static const MascheraNumformat kForzaST(" ######.###");
  static const MascheraNumformat kVincoloSI("   #######.##");
  static const MascheraNumformat kVincoloST("   ######.###");
  static const MascheraNumformat kTraverso("  ###      ");
  static const MascheraNumformat kNodoTraverso("###");
  static const MascheraNumformat kSquilibrioSI("           squilibrio =######.## kN");
  static const MascheraNumformat kSquilibrioST("           squilibrio =#####.### t");
  const MascheraNumformat& forza = SistInt ? kForzaSI : kForzaST;
  const MascheraNumformat& vincolo = SistInt ? kVincoloSI : kVincoloST;

  report.righeVuote(2);
  report.riga("SPOSTAMENTI E ROTAZIONI DEI NODI");
  report.righeVuote(1);
  report.riga("nodo         vx (mm)     vy (mm)   rotaz.x1000");
  report.righeVuote(1);
  for (int i = 1; i <= m.NumNodi; ++i) {
    report.scrivi(Numformat(kNodoSpostamenti, i));
    // Displacements are printed in mm and rotations times 1000: 0.0123 m prints as 12.300.
    report.scrivi(Numformat(kSpostamento, 1000 * spostamento(m, i, 1)));
    report.scrivi(Numformat(kSpostamento, 1000 * spostamento(m, i, 2)));
    report.scrivi(Numformat(kRotazione, 1000 * spostamento(m, i, 3)));
    report.fineRiga();
  }

  report.righeVuote(3);
  report.riga("CARATTERISTICHE DI SOLLECITAZIONE NELLE ASTE");
  report.righeVuote(1);
  report.riga(SistInt ? "asta      M1 (kNm)   M2 (kNm)    V1 (kN)    V2 (kN)    N1 (kN)    N2 (kN)"
                      : "asta      M1 (tm)    M2 (tm)     V1 (t)     V2 (t)     N1 (t)     N2 (t)");
  report.righeVuote(1);
  for (int a = 1; a <= m.NumAste; ++a) {
    report.scrivi(Numformat(kAsta, a));
    // The column order M1, M2, V1, V2, N1, N2 matches the heading above.
    for (const EngineMatrix* f : {&m.M1, &m.M2, &m.V1, &m.V2, &m.N1, &m.N2}) report.scrivi(Numformat(forza, (*f)(a)));
    report.fineRiga();
  }

  // The heading of a section of node rows, before its first row.
  auto sezioneNodi = [&](bool& aperta, const char* titolo, int righeVuotePrima) {
    // Each section prints its heading once, before its first row; callers reset aperta before
    // reusing it for the next section.
    if (aperta) return;
    aperta = true;
    report.righeVuote(righeVuotePrima);
    report.riga(titolo);
    report.righeVuote(1);
    report.riga(intestazioneForze(SistInt));
    report.righeVuote(1);
  };

  bool aperta = false;
  for (int i = 1; i <= m.NumNodi; ++i) {
    const std::string& codice = m.CodiceVincolo(i);
    // Only nodes with at least one 'C' (elastic) component are listed.
    if (!conComponente(codice, 'C')) continue;
    sezioneNodi(aperta, "AZIONI SUI VINCOLI ELASTICI", 3);
    report.scrivi(Numformat(kIndice, i));
    for (int k = 1; k <= 3; ++k) {
      if (componente(codice, k, 'C')) {
        // The spring force is the constant times the displacement: 5000 × 0.002 = 10. Subtracting
        // it means the spring is not counted again as unbalance or link force.
        const double azione = m.CostantiMolle(i, k) * spostamento(m, i, k);
        report.scrivi(Numformat(vincolo, azione));
        SquilibrioNodi(i, k) -= azione;
      } else {
        report.scrivi(kComponenteNonStampata);
      }
    }
    report.fineRiga();
  }
  // A negative selector stops after the elastic restraint actions.
  if (SelettoreStampa < 0) return;

  // An unbalance worth printing: above 0.01 on a DOF that is no floor link's.
  auto squilibrato = [&](int i, int k) {
    // DOFs numbered up to NumGdlT are the floor-link DOFs, whose residual is reported per link
    // below. Restrained components (DOF 0) are never included either.
    return std::abs(SquilibrioNodi(i, k)) > 0.01 && m.TabellaGdl(i, k) > m.NumGdlT;
  };
  aperta = false;
  bool conSquilibrio = false;
  for (int i = 1; i <= m.NumNodi; ++i) {
    const std::string& codice = m.CodiceVincolo(i);
    if (conComponente(codice, '1')) {
      sezioneNodi(aperta, "AZIONI SUI VINCOLI ESTERNI", 3);
      report.scrivi(Numformat(kIndice, i));
      for (int k = 1; k <= 3; ++k) {
        if (componente(codice, k, '1')) {
          report.scrivi(Numformat(vincolo, SquilibrioNodi(i, k)));
          // Zeroed once printed, so a fixed-restraint reaction is not counted again in the
          // unbalance or link tables.
          SquilibrioNodi(i, k) = 0;
        } else {
          report.scrivi(kComponenteNonStampata);
        }
      }
      report.fineRiga();
    }
    // Only components that are not fixed can make the unbalance section appear.
    for (int k = 1; k <= 3; ++k)
      if (!componente(codice, k, '1') && squilibrato(i, k)) conSquilibrio = true;
  }

  if (conSquilibrio) {
    aperta = false;
    for (int i = 1; i <= m.NumNodi; ++i) {
      if (!squilibrato(i, 1) && !squilibrato(i, 2) && !squilibrato(i, 3)) continue;
      sezioneNodi(aperta, "SQUILIBRIO NEI NODI", 2);
      report.scrivi(Numformat(kIndice, i));
      for (int k = 1; k <= 3; ++k)
        report.scrivi(squilibrato(i, k) ? Numformat(vincolo, SquilibrioNodi(i, k)) : kComponenteNonStampata);
      report.fineRiga();
    }
  }

  if (m.NumTraversi <= 0) return;
  report.righeVuote(3);
  report.riga("AZIONI SUI VINCOLI MUTUI (TRAVERSI ORIZZONTALI)");
  report.righeVuote(1);
  std::vector<std::vector<int>> liste = listeTraversi(m);
  std::size_t piuLarga = 0;
  for (const std::vector<int>& lista : liste) piuLarga = std::max(piuLarga, lista.size());
  report.scrivi("traverso");
  // At most four node/force pairs per line, matching the wrap below.
  for (std::size_t c = 0; c < std::min<std::size_t>(piuLarga, 4); ++c)
    report.scrivi(SistInt ? "   nodo   Fx (kN)" : "   nodo   Fx (t) ");
  report.fineRiga();
  report.righeVuote(1);
  // Row g lists the nodes of link g itself, so a link without a DOF of its
  // own (a node fixed horizontally) does not shift the later rows.
  for (int g = 1; g <= m.NumTraversi; ++g) {
    std::vector<int>& nodi = liste[static_cast<std::size_t>(g) - 1];
    // Sorted and deduplicated, so a node listed twice in a link is printed and summed once.
    std::sort(nodi.begin(), nodi.end());
    nodi.erase(std::unique(nodi.begin(), nodi.end()), nodi.end());
    report.scrivi(Numformat(kTraverso, g));
    double somma = 0;
    int contati = 0;
    for (int i : nodi) {
      // After four pairs, a new indented line begins; contati restarts at 1 because this node is
      // the first on that line.
      if (++contati == 5) {
        report.fineRiga();
        report.scrivi("           ");
        contati = 1;
      }
      report.scrivi(Numformat(kNodoTraverso, i) + Numformat(forza, SquilibrioNodi(i, 1)) + "   ");
      // The residual horizontal force on the link, printed only when its size exceeds 0.01.
      somma += SquilibrioNodi(i, 1);
    }
    report.fineRiga();
    if (std::abs(somma) > 0.01) report.riga(Numformat(SistInt ? kSquilibrioSI : kSquilibrioST, somma));
  }
}

void CombinaSRSS(AccumulatoriSRSS& acc, int FaseSRSS, int NumAste, int NumGdl, EngineMatrix& VettoreSoluzione,
                 EngineMatrix& M1, EngineMatrix& M2, EngineMatrix& V1, EngineMatrix& V2, EngineMatrix& N1,
                 EngineMatrix& N2) {
  EngineMatrix* risultati[] = {&M1, &M2, &V1, &V2, &N1, &N2};
  EngineMatrix* accumulatori[] = {&acc.M1, &acc.M2, &acc.V1, &acc.V2, &acc.N1, &acc.N2};
  // Phase 0 starts the combination with new accumulators sized to the current DOF and member
  // counts.
  if (FaseSRSS == 0) {
    acc.Spostamenti = EngineMatrix::vector(NumGdl);
    for (EngineMatrix* a : accumulatori) *a = EngineMatrix::vector(NumAste);
  }
  // Phases 0 and 1 only add the squares of the current mode's results.
  if (FaseSRSS <= 1) {
    for (int j = 1; j <= NumGdl; ++j) acc.Spostamenti(j) += VettoreSoluzione(j) * VettoreSoluzione(j);
    for (int r = 0; r < 6; ++r)
      for (int a = 1; a <= NumAste; ++a) (*accumulatori[r])(a) += (*risultati[r])(a) * (*risultati[r])(a);
    return;
  }
  for (int j = 1; j <= NumGdl; ++j) {
    // Any later phase takes square roots and copies them into the result arrays: modal values 3
    // and 4 sum to 25 and give 5. The signs of the modal results are lost.
    acc.Spostamenti(j) = std::sqrt(acc.Spostamenti(j));
    VettoreSoluzione(j) = acc.Spostamenti(j);
  }
  for (int r = 0; r < 6; ++r) {
    for (int a = 1; a <= NumAste; ++a) {
      (*accumulatori[r])(a) = std::sqrt((*accumulatori[r])(a));
      (*risultati[r])(a) = (*accumulatori[r])(a);
    }
  }
}

}  // namespace engine

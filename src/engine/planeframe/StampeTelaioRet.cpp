/*
 * Prints the report tables of a regular frame: NumPilastri column lines, NumPiani storeys numbered
 * upward, and, when TraveFondazione is 1, a foundation beam at level 0 with a cantilever span at
 * each end (spans 0 and n) and end nodes at positions 0 and n+1. TelaioRet supplies the geometry
 * and ModelloTelaio the sections, restraint codes, DOF table, solution and node unbalance;
 * CarichiRet and RisultatiRet supply loads and member actions. Every table lists storeys from the
 * top down and writes numbers through Numformat masks, with the kN/m mask or the t/m mask chosen
 * by SistInt. CombinaSRSSRet folds several modal results into one RisultatiRet that
 * StampaRisultatiRet then prints with a negative SelettoreStampa.
 */
#include "engine/planeframe/StampeTelaioRet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/shell/Numformat.h"

namespace engine {

using elements::ModelloTelaio;
using numeric::EngineMatrix;
using numeric::IntTable;

namespace {

// A residual counts only beyond this, in kN, kNm or t, tm alike.
constexpr double kTolleranzaSquilibrio = 0.01;

// Fourteen characters wide, the same as the "   #######.## " and "   ######.### " masks, so the
// columns stay aligned when a member is absent.
const char* const kAssente = "        ----- ";

void stampa(Report& r, const char* maschera, double valore) { r.scrivi(Numformat(maschera, valore)); }

// A member counts as absent when SezioneNulla gives 0 for its section, judged against the area and
// inertia tables.
bool sezioneAssente(int sezione, const ModelloTelaio& m) {
  return SezioneNulla(sezione, m.AreaSezione, m.InerziaSezione) == 0;
}

// The second heading group of a beam or column table: the rigid ends, or a
// second storey group.
void intestazioneMembri(Report& r, const TelaioRet& t, const char* riga1, const char* riga2, const char* tratti2) {
  // When rigid ends are present, their heading takes the place of the second storey group, even
  // with several storeys. This matches sezioniPerPiano, which then prints one storey per line.
  r.scrivi(riga1);
  if (t.ConTrattiRigidi != 0) {
    r.scrivi("    tratto rigido");
  } else if (t.NumPiani > 1) {
    r.scrivi("  piano sez.  b     h    inerzia");
  }
  r.fineRiga();
  r.scrivi(riga2);
  if (t.ConTrattiRigidi != 0) {
    r.scrivi(tratti2);
  } else if (t.NumPiani > 1) {
    r.scrivi("              m     m       m4  ");
  }
  r.fineRiga();
  r.righeVuote(1);
}

// The storeys of one span or column line, from the top: two a line without
// rigid ends, one a line with them; continuation lines start with 15 blanks.
void sezioniPerPiano(Report& r, const TelaioRet& t, const ModelloTelaio& sezioni, const IntTable& tabella, int j,
                     const TrattiRigidiRet& tratti) {
  const int p = t.NumPiani;
  for (int i = p; i >= 1; --i) {
    // Example with p = 5 and no rigid ends: storeys 5 and 4 share the first line, then breaks come
    // before 3 and before 1, giving 5 4 | 3 2 | 1. With rigid ends, a break comes before every
    // storey below the top.
    if (i < p && ((p - i) % 2 == 0 || t.ConTrattiRigidi != 0)) {
      r.fineRiga();
      r.scrivi(std::string(15, ' '));
    }
    stampa(r, "   ##  ", i);
    // The third index of the rigid-end table picks the end: 1 is the first rigid-end column and 2
    // is the second.
    StampaSezioneRet(r, tabella(j, i), sezioni, t.ConTrattiRigidi, tratti(j, i, 1), tratti(j, i, 2));
  }
  r.fineRiga();
  r.righeVuote(1);
}

// Levels and positions of the load and displacement tables.
struct Livelli {
  int basso;   // lowest level: 0 with a foundation beam, else 1
  int numero;  // number of levels
  int primaPosizione;
  int ultimaPosizione;  // of the column positions
};

// Example with NumPiani 3 and NumPilastri 4: with a foundation beam there are levels 0..3 (4
// levels) and positions 0..5; without one there are levels 1..3 and positions 1..4.
Livelli livelli(const TelaioRet& t) {
  const bool f = t.TraveFondazione == 1;
  return {f ? 0 : 1, f ? t.NumPiani + 1 : t.NumPiani, f ? 0 : 1, f ? t.NumPilastri + 1 : t.NumPilastri};
}

// A continuation before the entry of level i (4 or 2 levels a line), never on
// the foundation beam's end rows, which hold level 0 only.
bool aCapo(const TelaioRet& t, int i, int passo, bool rigaEstrema) {
  // Example with NumPiani 6 and passo 4: the top row gives 6 5 4 3, and the break falls before 2
  // because 6 - 2 = 4, so the second line gives 2 1 0. The top storey never breaks.
  return i < t.NumPiani && (t.NumPiani - i) % passo == 0 && !rigaEstrema;
}

// A table of nodal values (moments or vertical forces) by column position.
void stampaGruppoNodale(Report& r, bool SistInt, const TelaioRet& t, const ModelloTelaio& m, const char* titolo,
                        const char* intestazione, const char* unitaSI, const char* unitaST,
                        const EngineMatrix& valoriNodi, const EngineMatrix& valoriFondazione) {
  const int n = t.NumPilastri;
  const Livelli L = livelli(t);
  // The heading pair is repeated once for each entry on the first line, up to four.
  const int gruppi = std::min(L.numero, 4);
  r.righeVuote(3);
  r.riga(titolo);
  r.righeVuote(1);
  r.scrivi("pilastro");
  for (int g = 0; g < gruppi; ++g) r.scrivi(intestazione);
  r.fineRiga();
  r.scrivi(std::string(8, ' '));
  for (int g = 0; g < gruppi; ++g) r.scrivi(SistInt ? unitaSI : unitaST);
  r.fineRiga();
  r.righeVuote(1);
  for (int j = L.primaPosizione; j <= L.ultimaPosizione; ++j) {
    StampaNodoTrave(r, j, n, t.NumerazioneRitti);
    // Positions 0 and n+1 exist only at level 0, so their rows skip every upper level and print
    // one entry.
    const bool estrema = j == 0 || j == n + 1;
    for (int i = t.NumPiani; i >= L.basso; --i) {
      if (i != 0 && estrema) continue;
      if (aCapo(t, i, 4, estrema)) {
        r.fineRiga();
        r.scrivi(std::string(8, ' '));
      }
      // Foundation nodes are numbered position + 1, so position 0 is node 1; upper nodes come from
      // NodoRet.
      const int nodo = i == 0 ? j + 1 : NodoRet(n, j, i);
      const double valore = i == 0 ? valoriFondazione(j) : valoriNodi(j, i);
      r.scrivi("   ");
      StampaPiano(r, i);
      // A node restrained in all three directions shows dashes instead of its load.
      if (m.CodiceVincolo(nodo) == "111") {
        r.scrivi("   ---- ");
      } else {
        stampa(r, SistInt ? "#####.# " : "####.## ", valore);
      }
    }
    r.fineRiga();
    // When there are more than four levels each row wraps, so a blank line separates the column
    // positions.
    if (L.numero > 4) r.righeVuote(1);
  }
}

// Four member actions, or four dashes for an absent member.
void azioniMembro(Report& r, bool SistInt, bool assente, double a, double b, double c, double d) {
  // Prints the four actions in the order they are passed; a member flagged absent shows four
  // placeholders and none of its values.
  for (double v : {a, b, c, d}) {
    if (assente) {
      r.scrivi(kAssente);
    } else {
      stampa(r, SistInt ? "   #######.## " : "   ######.### ", v);
    }
  }
  r.fineRiga();
}

const char* secondaIntestazioneTravi(bool SistInt) {
  return SistInt ? "                 sinistra (kNm) destra (kNm) sinistra (kN)  destra (kN)"
                 : "                 sinistra (tm)  destra (tm)  sinistra (t)   destra (t)";
}

void stampaSpostamentiNodi(Report& r, const TelaioRet& t, const ModelloTelaio& m) {
  const int n = t.NumPilastri;
  const Livelli L = livelli(t);
  r.righeVuote(3);
  r.riga("SPOSTAMENTO VERTICALE E ROTAZIONE DEI NODI");
  r.righeVuote(1);
  r.scrivi("pilastro    piano    vy (mm)   rotaz.x1000");
  if (L.numero >= 2) r.scrivi("    piano    vy (mm)   rotaz.x1000");
  r.fineRiga();
  r.righeVuote(1);
  // The solution value is scaled by 1000, giving millimetres for vy and rotation x1000 for
  // direction 3. A DOF number of 0 prints 0.
  const auto spostamento = [&m](int nodo, int d) {
    const int gdl = m.TabellaGdl(nodo, d);
    return gdl != 0 ? 1000 * m.VettoreSoluzione(gdl) : 0.0;
  };
  for (int j = L.primaPosizione; j <= L.ultimaPosizione; ++j) {
    StampaNodoTrave(r, j, n, t.NumerazioneRitti);
    const bool estrema = j == 0 || j == n + 1;
    for (int i = t.NumPiani; i >= L.basso; --i) {
      if (i != 0 && estrema) continue;
      const int nodo = i == 0 ? j + 1 : NodoRet(n, j, i);
      if (aCapo(t, i, 2, estrema)) {
        r.fineRiga();
        r.scrivi(std::string(8, ' '));
      }
      r.scrivi("    ");
      StampaPiano(r, i);
      // Only directions 2 and 3 are shown; the horizontal direction is left to the floor-link
      // table.
      stampa(r, "   ####.###    ", spostamento(nodo, 2));
      stampa(r, "####.###   ", spostamento(nodo, 3));
    }
    r.fineRiga();
    r.righeVuote(1);
  }
}

void stampaAzioniTravi(Report& r, bool SistInt, const TelaioRet& t, const ModelloTelaio& m, const RisultatiRet& ris) {
  r.righeVuote(3);
  r.riga("CARATTERISTICHE DI SOLLECITAZIONE NELLE TRAVI");
  r.righeVuote(1);
  r.riga(" campata  piano    momento a     momento a     taglio a      taglio a");
  r.riga(secondaIntestazioneTravi(SistInt));
  for (int l = 1; l <= t.NumPilastri - 1; ++l) {
    r.righeVuote(1);
    for (int i = t.NumPiani; i >= 1; --i) {
      stampa(r, "### -", t.NumerazioneRitti(l));
      stampa(r, "###   ", t.NumerazioneRitti(l + 1));
      stampa(r, "##", i);
      // The beam of span l joins column lines l and l+1 at storey i. Its row holds M1, M2, V1 and
      // V2 in the order of the two heading lines.
      azioniMembro(r, SistInt, sezioneAssente(t.SezioniTravi(l, i), m), ris.M1Travi(l, i), ris.M2Travi(l, i),
                   ris.V1Travi(l, i), ris.V2Travi(l, i));
    }
  }
}

void stampaAzioniPilastri(Report& r, bool SistInt, const TelaioRet& t, const ModelloTelaio& m,
                          const RisultatiRet& ris) {
  r.righeVuote(3);
  r.riga("CARATTERISTICHE DI SOLLECITAZIONE NEI PILASTRI");
  r.righeVuote(1);
  r.riga(" pilastro piano    momento       momento        taglio       sforzo");
  r.riga(SistInt ? "                  sup. (kNm)    inf. (kNm)       (kN)     normale (kN)"
                 : "                  sup. (tm)     inf. (tm)        (t)      normale (t)");
  for (int j = 1; j <= t.NumPilastri; ++j) {
    r.righeVuote(1);
    for (int i = t.NumPiani; i >= 1; --i) {
      stampa(r, "   ###     ", t.NumerazioneRitti(j));
      stampa(r, "##", i);
      // M2 is passed first so that it falls under the "sup." heading and M1 under "inf.". The
      // third and fourth columns are V1 and N.
      azioniMembro(r, SistInt, sezioneAssente(t.SezioniPilastri(j, i), m), ris.M2Pilastri(j, i),
                   ris.M1Pilastri(j, i), ris.V1Pilastri(j, i), ris.NPilastri(j, i));
    }
  }
}

void stampaAzioniFondazione(Report& r, bool SistInt, const TelaioRet& t, const ModelloTelaio& m,
                            const RisultatiRet& ris) {
  const int n = t.NumPilastri;
  r.righeVuote(3);
  r.riga("CARATTERISTICHE DI SOLLECITAZIONE NELLA TRAVE DI FONDAZIONE");
  r.righeVuote(1);
  r.riga(" campata           momento a     momento a     taglio a      taglio a");
  r.riga(secondaIntestazioneTravi(SistInt));
  // Spans 0 and n are the cantilevers and get text labels; the labels are padded to the width of
  // the two-number label of the inner spans.
  for (int l = 0; l <= n; ++l) {
    if (l == 0) {
      r.scrivi(" sb.sin      ");
    } else if (l == n) {
      r.scrivi(" sb.des      ");
    } else {
      stampa(r, "### -", t.NumerazioneRitti(l));
      stampa(r, "###     ", t.NumerazioneRitti(l + 1));
    }
    azioniMembro(r, SistInt, sezioneAssente(t.SezioniFondazione(l), m), ris.M1Fondazione(l), ris.M2Fondazione(l),
                 ris.V1Fondazione(l), ris.V2Fondazione(l));
  }
}

bool oltreTolleranza(double x) { return std::fabs(x) > kTolleranzaSquilibrio; }

// A direction of a node shown in the node-unbalance table: numbered beyond
// the floor-link DOFs, with a residual beyond the tolerance.
bool direzioneSquilibrata(const ModelloTelaio& m, int nodo, int d) {
  // Only DOF numbers above NumGdlT are reported, which leaves the floor-link DOFs to
  // stampaSquilibrioTraversi. The residual must also exceed 0.01 in absolute value.
  return m.TabellaGdl(nodo, d) > m.NumGdlT && oltreTolleranza(m.SquilibrioNodi(nodo, d));
}

void stampaSquilibrioNodi(Report& r, bool SistInt, const TelaioRet& t, const ModelloTelaio& m) {
  const int n = t.NumPilastri;
  bool presente = false;
  // The heading is printed only if some direction is free (the restraint code has '0' at that
  // position) and also passes direzioneSquilibrata. The listing below applies direzioneSquilibrata
  // alone.
  for (int nodo = 1; nodo <= m.NumNodi && !presente; ++nodo)
    for (int d = 1; d <= 3 && !presente; ++d)
      presente = m.CodiceVincolo(nodo).size() >= static_cast<std::size_t>(d) &&
                 m.CodiceVincolo(nodo)[static_cast<std::size_t>(d) - 1] == '0' && direzioneSquilibrata(m, nodo, d);
  if (!presente) return;
  r.righeVuote(2);
  r.riga("SQUILIBRIO NEI NODI");
  r.righeVuote(1);
  r.riga(SistInt ? "pilastro  piano        Fx (KN)      Fy (kN)      M (kNm)"
                 : "pilastro  piano        Fx (t)       Fy (t)       M (tm)");
  r.righeVuote(1);
  for (int nodo = 1; nodo <= m.NumNodi; ++nodo) {
    if (!direzioneSquilibrata(m, nodo, 1) && !direzioneSquilibrata(m, nodo, 2) && !direzioneSquilibrata(m, nodo, 3))
      continue;
    // Recovers position and level from the node number, taking the first n+2 nodes as level 0 and
    // n nodes per level after them. Example with n = 3: node 9 gives livello (9-3)/3 = 2 and j =
    // 9-2-6 = 1.
    int livello = 0;
    int j = nodo - 1;
    if (nodo > n + 2) {
      livello = (nodo - 3) / n;
      j = nodo - 2 - livello * n;
    }
    StampaNodoTrave(r, j, n, t.NumerazioneRitti);
    StampaPiano(r, livello);
    for (int d = 1; d <= 3; ++d) {
      if (direzioneSquilibrata(m, nodo, d)) {
        stampa(r, SistInt ? "    ######.##" : "    #####.###", m.SquilibrioNodi(nodo, d));
      } else {
        r.scrivi("         ----");
      }
    }
    r.fineRiga();
  }
}

void stampaSquilibrioTraversi(Report& r, bool SistInt, const ModelloTelaio& m) {
  EngineMatrix residui = EngineMatrix::vector(m.NumTraversi);
  for (int nodo = 1; nodo <= m.NumNodi; ++nodo) {
    // A node whose horizontal DOF number is 1..NumTraversi hangs on that floor link, and its
    // residual is added to that link's total. Example: three nodes on link 2 with 0.004 each sum
    // to 0.012, which is printed although each alone is within the tolerance.
    const int k = m.TabellaGdl(nodo, 1);
    if (k >= 1 && k <= m.NumTraversi) residui(k) += m.SquilibrioNodi(nodo, 1);
  }
  bool presente = false;
  for (int k = 1; k <= m.NumTraversi && !presente; ++k) presente = oltreTolleranza(residui(k));
  if (!presente) return;
  r.righeVuote(2);
  r.riga("SQUILIBRIO NEI TRAVERSI ORIZZONTALI");
  r.righeVuote(1);
  r.riga(SistInt ? "traverso    squilibrio (kN)" : "traverso    squilibrio (t)");
  r.righeVuote(1);
  // Links are listed from the highest number down, to match the top-down order of the other
  // tables.
  for (int k = m.NumTraversi; k >= 1; --k) {
    if (!oltreTolleranza(residui(k))) continue;
    stampa(r, "  ###       ", k);
    stampa(r, SistInt ? "######.##" : "#####.###", residui(k));
    r.fineRiga();
  }
}

// The thirteen tables side by side, with the ranges that the combination
// covers; the foundation tables only with a foundation beam.
template <class F>
void perOgniRisultato(const TelaioRet& t, int NumTraversi, RisultatiRet& a, RisultatiRet& b, F f) {
  // Calls f on each matching pair of entries of the two results, a first and b second. The ranges
  // are the same ones the printers read, so the entries combined are exactly the entries printed.
  for (int k = 1; k <= NumTraversi; ++k) f(a.SpostamentiAssoluti(k), b.SpostamentiAssoluti(k));
  for (int i = 1; i <= t.NumPiani; ++i) {
    for (int l = 1; l <= t.NumPilastri - 1; ++l) {
      f(a.M1Travi(l, i), b.M1Travi(l, i));
      f(a.M2Travi(l, i), b.M2Travi(l, i));
      f(a.V1Travi(l, i), b.V1Travi(l, i));
      f(a.V2Travi(l, i), b.V2Travi(l, i));
    }
    for (int j = 1; j <= t.NumPilastri; ++j) {
      f(a.M1Pilastri(j, i), b.M1Pilastri(j, i));
      f(a.M2Pilastri(j, i), b.M2Pilastri(j, i));
      f(a.V1Pilastri(j, i), b.V1Pilastri(j, i));
      f(a.NPilastri(j, i), b.NPilastri(j, i));
    }
  }
  // The foundation entries, spans 0..NumPilastri, are visited only with a foundation beam.
  if (t.TraveFondazione != 1) return;
  for (int l = 0; l <= t.NumPilastri; ++l) {
    f(a.M1Fondazione(l), b.M1Fondazione(l));
    f(a.M2Fondazione(l), b.M2Fondazione(l));
    f(a.V1Fondazione(l), b.V1Fondazione(l));
    f(a.V2Fondazione(l), b.V2Fondazione(l));
  }
}

}  // namespace

// Level 0 is the foundation and is printed as a word; other levels are printed as numbers of the
// same width.
void StampaPiano(Report& r, int livello) {
  if (livello == 0) {
    r.scrivi("fond.");
  } else {
    stampa(r, " ##  ", livello);
  }
}

// l between 1 and n-1 prints the two column numbers of the span, and 0 and n print the cantilever
// labels. Any other l writes nothing.
void StampaCampata(Report& r, int l, int n, const EngineMatrix& NumerazioneRitti) {
  if (l == 0) {
    r.scrivi("  sb.sin");
  } else if (l >= 1 && l <= n - 1) {
    stampa(r, "### -", NumerazioneRitti(l));
    stampa(r, "###", NumerazioneRitti(l + 1));
  } else if (l == n) {
    r.scrivi("  sb.des");
  }
}

// j between 1 and n prints the column number, and 0 and n+1 print the beam-end labels. Any other j
// writes nothing.
void StampaNodoTrave(Report& r, int j, int n, const EngineMatrix& NumerazioneRitti) {
  if (j == 0) {
    r.scrivi("estr.sin");
  } else if (j >= 1 && j <= n) {
    stampa(r, " ####   ", NumerazioneRitti(j));
  } else if (j == n + 1) {
    r.scrivi("estr.des");
  }
}

// Section 0 prints dashes, an "R" section prints b, h and inertia, and a "G" section prints
// inertia only. Any other s writes no section columns.
void StampaSezioneRet(Report& r, int s, const ModelloTelaio& m, int ConTrattiRigidi, double tratto1, double tratto2) {
  if (s == 0) {
    stampa(r, "###  ----  ----  --------", s);
  } else if (s >= 1 && s <= m.NumTipiSezione && m.FormaSezione(s) == "R") {
    stampa(r, "### ", s);
    stampa(r, "##.## ", m.BSezione(s));
    stampa(r, "##.## ", m.HSezione(s));
    stampa(r, "##.######", m.InerziaSezione(s));
  } else if (s >= 1 && s <= m.NumTipiSezione && m.FormaSezione(s) == "G") {
    stampa(r, "###  ----  ---- ", s);
    stampa(r, "##.######", m.InerziaSezione(s));
  }
  // With ConTrattiRigidi 0 no rigid-end columns are written, which is how callers that print their
  // own rigid ends suppress these.
  if (ConTrattiRigidi == 0) return;
  for (double tratto : {tratto1, tratto2}) {
    if (tratto == 0) {
      r.scrivi("    ----  ");
    } else {
      stampa(r, "   ##.##  ", tratto);
    }
  }
}

void StampaAltezze(Report& r, const TelaioRet& t) {
  const int n = t.NumPilastri;
  const int p = t.NumPiani;
  r.riga("ALTEZZA DEI PIANI");
  r.righeVuote(1);
  r.riga("piano     altezza (m)");
  r.righeVuote(1);
  for (int i = p; i >= 1; --i) {
    stampa(r, "###     ", i);
    // A positive storey height is uniform; any other value marks the storey as variable, whose
    // heights appear in the per-column table below.
    if (t.AltezzePiani(i) > 0) {
      stampa(r, "#####.##", t.AltezzePiani(i));
    } else {
      r.scrivi("  variabile");
    }
    r.fineRiga();
  }
  if (t.AltezzaVariabile != 1) return;
  const int gruppi = std::min(n, 4);
  r.righeVuote(2);
  r.scrivi("piano   ");
  for (int g = 0; g < gruppi; ++g) r.scrivi("    pil.  altezza");
  r.fineRiga();
  r.scrivi(std::string(8, ' '));
  for (int g = 0; g < gruppi; ++g) r.scrivi("             m   ");
  r.fineRiga();
  r.righeVuote(1);
  for (int i = p; i >= 0; --i) {
    // Rows are printed for storeys with a non-positive height, and for level 0 only when the first
    // storey's height is negative.
    const bool riga = i >= 1 ? !(t.AltezzePiani(i) > 0) : t.AltezzePiani(1) < 0;
    if (!riga) continue;
    stampa(r, " ##     ", i);
    for (int j = 1; j <= n; ++j) {
      // Columns are printed four to a line, with an 8-blank indent on continuation lines. Example
      // with n = 6: columns 1-4, then 5-6.
      if (j > 1 && (j - 1) % 4 == 0) {
        r.fineRiga();
        r.scrivi(std::string(8, ' '));
      }
      stampa(r, "    ###   ", t.NumerazioneRitti(j));
      stampa(r, "###.## ", t.AltezzePilastri(j, i));
    }
    r.fineRiga();
    r.righeVuote(1);
  }
}

void StampaLuciSezioni(Report& r, bool SistInt, const TelaioRet& t, const ModelloTelaio& sezioni) {
  const int n = t.NumPilastri;
  r.righeVuote(3);
  r.riga("LUCI E SEZIONI DELLE TRAVI");
  r.righeVuote(1);
  intestazioneMembri(r, t, " campata   luce  piano sez.  b     h    inerzia",
                     "             m               m     m       m4  ", "  sin.(m)   des.(m)");
  for (int l = 1; l <= n - 1; ++l) {
    stampa(r, "### -", t.NumerazioneRitti(l));
    stampa(r, "###", t.NumerazioneRitti(l + 1));
    stampa(r, "  ##.##", t.Luci(l));
    sezioniPerPiano(r, t, sezioni, t.SezioniTravi, l, t.TrattiRigidiTravi);
  }

  r.righeVuote(3);
  r.riga("SEZIONI DEI PILASTRI");
  r.righeVuote(1);
  intestazioneMembri(r, t, "pilastro         piano sez.  b     h    inerzia",
                     "                             m     m       m4  ", "  inf.(m)   sup.(m)");
  for (int j = 1; j <= n; ++j) {
    stampa(r, "  ###          ", t.NumerazioneRitti(j));
    sezioniPerPiano(r, t, sezioni, t.SezioniPilastri, j, t.TrattiRigidiPilastri);
  }

  if (t.TraveFondazione != 1) return;
  // In the foundation table the rigid ends appear only with ConTrattiRigidi equal to 2.
  const bool tratti = t.ConTrattiRigidi == 2;
  r.righeVuote(3);
  r.riga("CARATTERISTICHE DELLA TRAVE DI FONDAZIONE");
  r.righeVuote(1);
  r.scrivi(" campata   luce        sez.  b     h    inerzia    B     K   ");
  if (tratti) r.scrivi("    tratto rigido");
  r.fineRiga();
  r.scrivi(SistInt ? "             m               m     m       m4      m   N/cm3 "
                   : "             m               m     m       m4      m   kg/cm3");
  if (tratti) r.scrivi("  sin.(m)   des.(m)");
  r.fineRiga();
  r.righeVuote(1);
  for (int l = 0; l <= n; ++l) {
    StampaCampata(r, l, n, t.NumerazioneRitti);
    stampa(r, "  ##.##       ", t.Luci(l));
    // Passing 0 for ConTrattiRigidi keeps StampaSezioneRet from adding rigid-end columns, because
    // this table prints them from TrattiRigidiFondazione after B and K.
    StampaSezioneRet(r, t.SezioniFondazione(l), sezioni, 0, 0, 0);
    stampa(r, " ##.## ", t.BFondazione(l));
    stampa(r, SistInt ? "####.#" : "###.##", t.KFondazione(l));
    if (tratti) {
      for (int e = 1; e <= 2; ++e) {
        if (t.TrattiRigidiFondazione(l, e) == 0) {
          r.scrivi("    ----  ");
        } else {
          stampa(r, "   ##.##  ", t.TrattiRigidiFondazione(l, e));
        }
      }
    }
    r.fineRiga();
  }
}

void StampaTipiSezione(Report& r, bool DefTag, const ModelloTelaio& m) {
  double maxI = 0;
  for (int s = 1; s <= m.NumTipiSezione; ++s) maxI = std::max(maxI, m.InerziaSezione(s));
  // One pair of masks serves the whole table, picked by the largest inertia. Example: a maximum of
  // 0.0012 m4 selects " ###.######", while 0.0003 selects " ##.########".
  const bool grandi = maxI > 0.0005;
  const MascheraNumformat area(grandi ? " ###.####" : " ##.#####");
  const MascheraNumformat inerzia(grandi ? " ###.######" : " ##.########");
  r.righeVuote(3);
  r.riga("TABELLA DEI TIPI DI SEZIONE");
  r.righeVuote(1);
  r.riga(std::string("                   b     h     area ") + (DefTag ? "   A/Chi " : "") + "   inerzia ");
  r.riga(std::string("sezione  forma     m     m      m2  ") + (DefTag ? "     m2  " : "") + "      m4   ");
  r.righeVuote(1);
  for (int s = 1; s <= m.NumTipiSezione; ++s) {
    stampa(r, " ###       ", s);
    r.scrivi(m.FormaSezione(s));
    if (m.FormaSezione(s) == "R") {
      stampa(r, "    ##.## ", m.BSezione(s));
      stampa(r, "##.##", m.HSezione(s));
    } else {
      r.scrivi("     ----  ----");
    }
    r.scrivi(Numformat(area, m.AreaSezione(s)));
    if (DefTag) r.scrivi(Numformat(area, m.AChiSezione(s)));
    r.scrivi(Numformat(inerzia, m.InerziaSezione(s)));
    r.fineRiga();
  }
}

void StampaMasseRet(Report& r, int NumTraversi, const EngineMatrix& MasseTraversi) {
  r.righeVuote(3);
  r.riga("MASSE DI PIANO   ");
  r.righeVuote(1);
  r.riga("  traverso    massa (t)");
  r.righeVuote(1);
  // Printed from the top floor link down to link 1.
  for (int k = NumTraversi; k >= 1; --k) {
    stampa(r, "     ##    ", k);
    stampa(r, "######.###", MasseTraversi(k));
    r.fineRiga();
  }
}

void StampaCarichiRet(Report& r, bool SistInt, const TelaioRet& t, const ModelloTelaio& m, const CarichiRet& c) {
  const int n = t.NumPilastri;
  const Livelli L = livelli(t);
  const int gruppi = std::min(L.numero, 4);
  if (c.ConCarichiVerticali == 1) {
    r.righeVuote(3);
    r.riga("CARICHI VERTICALI");
    r.righeVuote(1);
    r.scrivi(" campata");
    for (int g = 0; g < gruppi; ++g) r.scrivi("   piano  carico");
    r.fineRiga();
    r.scrivi(std::string(8, ' '));
    for (int g = 0; g < gruppi; ++g) r.scrivi(SistInt ? "           kN/m " : "            t/m ");
    r.fineRiga();
    r.righeVuote(1);
    // With a foundation beam the spans run from 0 to n, including both cantilevers; otherwise they
    // run from 1 to n-1, so the cantilever rows are never reached.
    const int ultima = t.TraveFondazione == 1 ? n : n - 1;
    for (int l = t.TraveFondazione == 1 ? 0 : 1; l <= ultima; ++l) {
      StampaCampata(r, l, n, t.NumerazioneRitti);
      const bool sbalzo = l == 0 || l == n;
      for (int i = t.NumPiani; i >= L.basso; --i) {
        if (i != 0 && sbalzo) continue;
        if (aCapo(t, i, 4, sbalzo)) {
          r.fineRiga();
          r.scrivi(std::string(8, ' '));
        }
        const int sezione = i == 0 ? t.SezioniFondazione(l) : t.SezioniTravi(l, i);
        const double carico = i == 0 ? c.CarichiFondazione(l) : c.CarichiTravi(l, i);
        r.scrivi("  ");
        StampaPiano(r, i);
        r.scrivi(" ");
        // A missing beam shows dashes instead of its load, using the same absence test as the
        // action tables.
        if (sezioneAssente(sezione, m)) {
          r.scrivi("   ---- ");
        } else {
          stampa(r, SistInt ? "#####.# " : "####.## ", carico);
        }
      }
      r.fineRiga();
      if (L.numero > 4) r.righeVuote(1);
    }
  }
  if (c.ConMomentiNodali == 1)
    stampaGruppoNodale(r, SistInt, t, m, "MOMENTI NEI NODI ", "   piano momento", "           kNm  ",
                       "            tm  ", c.MomentiNodi, c.MomentiFondazione);
  if (c.ConForzeVerticali == 1)
    stampaGruppoNodale(r, SistInt, t, m, "FORZE VERTICALI NEI NODI ", "   piano  forza ", "            kN  ",
                       "             t  ", c.ForzeVerticaliNodi, c.ForzeVerticaliFondazione);
  if (c.ConForzeOrizzontali == 1) {
    r.righeVuote(3);
    r.riga("FORZE ORIZZONTALI");
    r.righeVuote(1);
    r.riga("  traverso    forza");
    r.riga(SistInt ? "                kN" : "                 t");
    r.righeVuote(1);
    for (int k = m.NumTraversi; k >= 1; --k) {
      stampa(r, "     ##    ", k);
      stampa(r, SistInt ? "######.#" : "#####.##", c.ForzeOrizzontali(k));
      r.fineRiga();
    }
  }
}

void StampaRisultatiRet(Report& r, bool SistInt, int SelettoreStampa, const TelaioRet& t, const ModelloTelaio& m,
                        const RisultatiRet& ris) {
  // A negative SelettoreStampa, the modal envelope, prints only member actions: displacements and
  // both unbalance tables are skipped.
  if (SelettoreStampa >= 0) stampaSpostamentiNodi(r, t, m);
  stampaAzioniTravi(r, SistInt, t, m, ris);
  stampaAzioniPilastri(r, SistInt, t, m, ris);
  if (t.TraveFondazione == 1) stampaAzioniFondazione(r, SistInt, t, m, ris);
  if (SelettoreStampa < 0) return;
  stampaSquilibrioNodi(r, SistInt, t, m);
  stampaSquilibrioTraversi(r, SistInt, m);
}

void CombinaSRSSRet(int FaseSRSS, const TelaioRet& t, int NumTraversi, RisultatiRet& risultati,
                    RisultatiRet& accumulatori) {
  // Phase 0 replaces the accumulators with the sized result from dimensionaRisultatiRet before the
  // first mode's squares are added.
  if (FaseSRSS == 0) accumulatori = dimensionaRisultatiRet(t, NumTraversi);
  if (FaseSRSS == 0 || FaseSRSS == 1) {
    // Phases 0 and 1 add the square of each entry. Example: mode values 3 and 4 accumulate to 9 +
    // 16 = 25.
    perOgniRisultato(t, NumTraversi, risultati, accumulatori, [](double& r, double& a) { a += r * r; });
  } else {
    // Any other phase takes the square root and writes it back into risultati, so 25 becomes 5. It
    // must run once, after the last mode, since running it again would take the root of the root.
    perOgniRisultato(t, NumTraversi, risultati, accumulatori, [](double& r, double& a) {
      a = std::sqrt(a);
      r = a;
    });
  }
}

}  // namespace engine

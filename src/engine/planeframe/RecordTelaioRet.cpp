#include "engine/planeframe/RecordTelaioRet.h"

#include <string>

#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/Numformat.h"

namespace engine {

using base::AggiungiRiga;
using numeric::EngineMatrix;

namespace {

// The two drawing numbers of a span, one right after the other.
std::string campata(const TelaioRet& t, int j) {
  // No separator is added: the two numbers follow each other exactly as formaGenerale writes them.
  return formaGenerale(t.NumerazioneRitti(j)) + formaGenerale(t.NumerazioneRitti(j + 1));
}

// The range test of a member's section, after its echo lines; the stop's
// text is made only for a section out of range.
template <class Fermata>
void verificaSezione(int sezione, int NumTipiSezione, const Fermata& fermata) {
  // Section 0 passes, as a member left out of the mesh; the range ends at NumTipiSezione
  // inclusive.
  if (sezione < 0 || sezione > NumTipiSezione)
    interrompiEsecuzione(fermata() + formaConSegno(sezione) + "  non accettabile");
}

void ecoTratti(Esecuzione& run, double tratto1, double tratto2) {
  AggiungiRiga(run.log, "tratti rigidi " + formaGenerale(tratto1) + "   " + formaGenerale(tratto2));
}

// The label of foundation node k in the load echo lines.
std::string etichettaNodoFondazione(const TelaioRet& t, int k) {
  // k runs over 0..n+1: 0 and n+1 are the cantilever ends, and 1..n are the column feet, labelled
  // by their drawing number.
  if (k == 0) return "estr.sin ";
  if (k == t.NumPilastri + 1) return "estr.des ";
  return Numformat(" ####   ", t.NumerazioneRitti(k));
}

// One group of nodal values (moments or vertical forces): floor levels from
// the top, then the foundation nodes; nodes coded "111" take no value.
void leggiGruppoNodale(Esecuzione& run, const TelaioRet& t, const elements::ModelloTelaio& m, const char* titolo,
                       const char* simbolo, EngineMatrix& valoriNodi, EngineMatrix& valoriFondazione) {
  const int n = t.NumPilastri;
  AggiungiRiga(run.log, titolo);
  // Floor nodes are read top storey first. A node whose code is exactly "111" takes no field, so
  // the record holds one value per node that is not fixed.
  for (int s = t.NumPiani; s >= 1; --s) {
    for (int j = 1; j <= n; ++j) {
      if (m.CodiceVincolo(NodoRet(n, j, s)) == "111") continue;
      valoriNodi(j, s) = run.dati.LeggiNumero();
      AggiungiRiga(run.log, "pilastro " + formaGenerale(t.NumerazioneRitti(j)) + "   piano " + formaPiana(s) + "   " +
                                simbolo + " = " + formaGenerale(valoriNodi(j, s)));
    }
  }
  // Without a foundation beam no foundation values are read; foundation node k is model node k +
  // 1.
  if (t.TraveFondazione != 1) return;
  for (int k = 0; k <= n + 1; ++k) {
    if (m.CodiceVincolo(k + 1) == "111") continue;
    valoriFondazione(k) = run.dati.LeggiNumero();
    AggiungiRiga(run.log, "trave di fondazione, nodo " + etichettaNodoFondazione(t, k) + simbolo + " = " +
                              formaGenerale(valoriFondazione(k)));
  }
}

}  // namespace

TelaioRet DimensionaTelaioRetLetto(Esecuzione& run, int n, int p) {
  // The count is checked only for a mesh of at least one line and one storey. It is the least
  // number of fields the numbering, heights, spans and sections take, worked in double so that a
  // huge n or p cannot overflow int. With n = 3, p = 2 it is 3 + 2 + 2 + 5 * 2 = 17.
  if (n >= 1 && p >= 1) {
    const double pilastri = n, piani = p;
    run.dati.richiediCampi(pilastri + piani + (pilastri - 1) + (2 * pilastri - 1) * piani);
  }
  return dimensionaTelaioRet(n, p);
}

void LeggiNumerazioneRitti(Esecuzione& run, TelaioRet& t) {
  for (int j = 1; j <= t.NumPilastri; ++j) {
    t.NumerazioneRitti(j) = run.dati.LeggiNumero();
    AggiungiRiga(run.log, "ritto " + formaPiana(j) + "   numerazione in carpenteria " +
                              formaGenerale(t.NumerazioneRitti(j)));
  }
}

void LeggiAltezze(Esecuzione& run, TelaioRet& t) {
  const int n = t.NumPilastri;
  // The flag is reset here and set by any storey whose height is not above 0.
  t.AltezzaVariabile = 0;
  for (int s = t.NumPiani; s >= 1; --s) {
    const double h = run.dati.LeggiNumero();
    t.AltezzePiani(s) = h;
    // A height above 0 applies to every column of the storey. A height of 0 or less makes the
    // storey variable, and its columns' heights are read only after all the storey heights.
    if (h > 0) {
      AggiungiRiga(run.log, "piano " + formaPiana(s) + "   altezza " + formaGenerale(h));
    } else {
      AggiungiRiga(run.log, "piano " + formaPiana(s) + "   altezza variabile");
      t.AltezzaVariabile = 1;
    }
  }
  const auto leggiLivello = [&](int s) {
    for (int j = 1; j <= n; ++j) {
      t.AltezzePilastri(j, s) = run.dati.LeggiNumero();
      AggiungiRiga(run.log, "piano " + formaPiana(s) + "   ritto " + formaPiana(j) + "   altezza " +
                                formaGenerale(t.AltezzePilastri(j, s)));
    }
  };
  // The column heights of variable storeys follow in the same top-down order, n values per storey.
  for (int s = t.NumPiani; s >= 1; --s) {
    if (t.AltezzePiani(s) > 0) {
      for (int j = 1; j <= n; ++j) t.AltezzePilastri(j, s) = t.AltezzePiani(s);
    } else {
      leggiLivello(s);
    }
  }
  // The feet take their own n heights only when storey 1's height is negative; with 0 the storey
  // is variable but the feet stay at 0. For p = 2, the heights 3, 0 read n values for storey 1
  // only, while 3, -1 read them for storey 1 and then for the feet.
  if (t.AltezzePiani(1) >= 0) {
    for (int j = 1; j <= n; ++j) t.AltezzePilastri(j, 0) = 0;
  } else {
    leggiLivello(0);
  }
}

void LeggiLuci(Esecuzione& run, TelaioRet& t) {
  const int n = t.NumPilastri;
  const bool fondazione = t.TraveFondazione == 1;
  // With a foundation beam k runs 0..n, and the two ends are its cantilevers. Without one only the
  // n - 1 spans between lines are read, none at all for n = 1.
  for (int k = fondazione ? 0 : 1; k <= (fondazione ? n : n - 1); ++k) {
    t.Luci(k) = run.dati.LeggiNumero();
    const std::string luce = formaGenerale(t.Luci(k));
    // A span of no length, or a negative one, lays its columns over each
    // other; a cantilever may be 0 (the foundation beam ends at the column),
    // never negative.
    if (k == 0) {
      AggiungiRiga(run.log, "sbalzo sinistro trave fondazione   luce " + luce);
      if (!(t.Luci(k) >= 0))
        interrompiEsecuzione("Esecuzione interrotta: sbalzo sinistro della trave di fondazione non ammissibile");
    } else if (k == n) {
      AggiungiRiga(run.log, "sbalzo destro trave fondazione    luce " + luce);
      if (!(t.Luci(k) >= 0))
        interrompiEsecuzione("Esecuzione interrotta: sbalzo destro della trave di fondazione non ammissibile");
    } else {
      AggiungiRiga(run.log, "campata " + formaPiana(k) + "   luce " + luce);
      if (!(t.Luci(k) > 0))
        interrompiEsecuzione("Esecuzione interrotta: luce della campata " + formaConSegno(k) + " non ammissibile");
    }
  }
}

void LeggiSezioniRet(Esecuzione& run, int NumTipiSezione, TelaioRet& t) {
  const int n = t.NumPilastri;
  // Beams and columns carry rigid lengths in any rigid-ends mode other than 0; the foundation
  // carries them only in mode 2.
  const bool conTratti = t.ConTrattiRigidi != 0;

  // A member's section and, after a non-zero one, its two rigid lengths.
  const auto leggiSezione = [&](bool tratti, double& tratto1, double& tratto2) {
    const int sezione = run.dati.leggiIntero();
    // Rigid lengths follow only a section other than 0; for section 0 the stored lengths are left
    // as they were.
    if (tratti && sezione != 0) {
      tratto1 = run.dati.LeggiNumero();
      tratto2 = run.dati.LeggiNumero();
    }
    return sezione;
  };
  // The rigid lengths and a blank line are echoed before the range check, so a refused section
  // still shows its whole record in the log.
  const auto chiudi = [&](bool tratti, int sezione, double tratto1, double tratto2, const auto& fermata) {
    if (tratti && sezione != 0) ecoTratti(run, tratto1, tratto2);
    AggiungiRiga(run.log, "");
    verificaSezione(sezione, NumTipiSezione, fermata);
  };

  for (int s = t.NumPiani; s >= 1; --s) {
    for (int j = 1; j <= n - 1; ++j) {
      double& a = t.TrattiRigidiTravi(j, s, 1);
      double& b = t.TrattiRigidiTravi(j, s, 2);
      // The section is stored before it is checked, so a refused value is already in t when the
      // run stops.
      const int sezione = t.SezioniTravi(j, s) = leggiSezione(conTratti, a, b);
      AggiungiRiga(run.log, "campata " + campata(t, j) + "   piano " + formaPiana(s) + "   sezione tipo " +
                                formaPiana(sezione));
      chiudi(conTratti, sezione, a, b, [&] {
        return "Esecuzione interrotta: campata" + formaConSegno(t.NumerazioneRitti(j)) +
               formaConSegno(t.NumerazioneRitti(j + 1)) + "piano" + formaConSegno(s) + "sezione tipo";
      });
    }
  }
  // Columns follow all the beams, again from the top storey down.
  for (int s = t.NumPiani; s >= 1; --s) {
    for (int j = 1; j <= n; ++j) {
      double& a = t.TrattiRigidiPilastri(j, s, 1);
      double& b = t.TrattiRigidiPilastri(j, s, 2);
      const int sezione = t.SezioniPilastri(j, s) = leggiSezione(conTratti, a, b);
      AggiungiRiga(run.log, "ritto " + formaGenerale(t.NumerazioneRitti(j)) + "   piano " + formaPiana(s) +
                                "   sezione tipo " + formaPiana(sezione));
      chiudi(conTratti, sezione, a, b, [&] {
        return "Esecuzione interrotta: ritto " + formaConSegno(t.NumerazioneRitti(j)) + " piano " + formaConSegno(s) +
               " sezione tipo ";
      });
    }
  }
  if (t.TraveFondazione != 1) return;
  const bool trattiFondazione = t.ConTrattiRigidi == 2;
  // Every foundation segment reads its section, B and K, even when the section is 0; rigid lengths
  // follow only in mode 2 after a non-zero section.
  for (int k = 0; k <= n; ++k) {
    const int sezione = run.dati.leggiIntero();
    t.SezioniFondazione(k) = sezione;
    t.BFondazione(k) = run.dati.LeggiNumero();
    t.KFondazione(k) = run.dati.LeggiNumero();
    double& a = t.TrattiRigidiFondazione(k, 1);
    double& b = t.TrattiRigidiFondazione(k, 2);
    if (trattiFondazione && sezione != 0) {
      a = run.dati.LeggiNumero();
      b = run.dati.LeggiNumero();
    }
    AggiungiRiga(run.log, "trave di fondazione - tronco " + formaPiana(k) + "   sezione tipo " + formaPiana(sezione) +
                              "   B = " + formaGenerale(t.BFondazione(k)) + "   K = " + formaGenerale(t.KFondazione(k)));
    chiudi(trattiFondazione, sezione, a, b,
           [&] { return "Esecuzione interrotta: trave di fondazione - tronco" + formaConSegno(k) + "sezione tipo"; });
  }
}

void VerificaContinuitaRitti(const TelaioRet& t, const EngineMatrix& AreaSezione, const EngineMatrix& InerziaSezione) {
  const int n = t.NumPilastri;
  const int p = t.NumPiani;
  // A member counts as present when SezioneNulla finds its section not null in the model's area
  // and inertia tables.
  const auto presente = [&](int sezione) { return SezioneNulla(sezione, AreaSezione, InerziaSezione) != 0; };
  // Column (j, s) carries load when a present column of line j stands in a higher storey, or when
  // a present beam at level s or above meets line j from span j - 1 or span j.
  const auto caricato = [&](int j, int s) {
    for (int k = s + 1; k <= p; ++k)
      if (presente(t.SezioniPilastri(j, k))) return true;
    for (int k = s; k <= p; ++k) {
      if (j > 1 && presente(t.SezioniTravi(j - 1, k))) return true;
      if (j < n && presente(t.SezioniTravi(j, k))) return true;
    }
    return false;
  };
  for (int s = 1; s <= p; ++s) {
    for (int j = 1; j <= n; ++j) {
      if (!presente(t.SezioniPilastri(j, s)) && caricato(j, s))
        interrompiEsecuzione("Esecuzione interrotta: ritto " + formaConSegno(t.NumerazioneRitti(j)) + "piano " +
                             formaConSegno(s) + "tipo di sezione non ammissibile");
    }
  }
}

void LeggiCarichiRet(Esecuzione& run, const TelaioRet& t, const elements::ModelloTelaio& m, CarichiRet& c) {
  const int n = t.NumPilastri;
  // The first flag is always read. Each further flag is read only while run.dati.AltriDati() is
  // true and is 0 otherwise, so a short record turns the later groups off; a group is read only
  // when its flag is exactly 1.
  c.ConCarichiVerticali = run.dati.LeggiNumero();
  c.ConMomentiNodali = run.dati.AltriDati() ? run.dati.LeggiNumero() : 0;
  c.ConForzeVerticali = run.dati.AltriDati() ? run.dati.LeggiNumero() : 0;
  c.ConForzeOrizzontali = run.dati.AltriDati() ? run.dati.LeggiNumero() : 0;

  if (c.ConCarichiVerticali == 1) {
    AggiungiRiga(run.log, "carichi verticali");
    for (int s = t.NumPiani; s >= 1; --s) {
      for (int j = 1; j <= n - 1; ++j) {
        // Beams and foundation segments with a null section take no field, and their entries in c
        // keep the values they already held.
        if (SezioneNulla(t.SezioniTravi(j, s), m.AreaSezione, m.InerziaSezione) == 0) continue;
        c.CarichiTravi(j, s) = run.dati.LeggiNumero();
        AggiungiRiga(run.log, "campata " + campata(t, j) + "   piano " + formaPiana(s) + "   py = " +
                                  formaGenerale(c.CarichiTravi(j, s)));
      }
    }
    if (t.TraveFondazione == 1) {
      for (int k = 0; k <= n; ++k) {
        if (SezioneNulla(t.SezioniFondazione(k), m.AreaSezione, m.InerziaSezione) == 0) continue;
        c.CarichiFondazione(k) = run.dati.LeggiNumero();
        AggiungiRiga(run.log, "trave di fondazione, tratto " + formaPiana(k) + "   py = " +
                                  formaGenerale(c.CarichiFondazione(k)));
      }
    }
  }
  if (c.ConMomentiNodali == 1)
    leggiGruppoNodale(run, t, m, "momenti nodali", "M", c.MomentiNodi, c.MomentiFondazione);
  if (c.ConForzeVerticali == 1)
    leggiGruppoNodale(run, t, m, "forze verticali nodali", "Fy", c.ForzeVerticaliNodi, c.ForzeVerticaliFondazione);
  if (c.ConForzeOrizzontali == 1) {
    AggiungiRiga(run.log, "forze orizzontali");
    // Horizontal forces are read from the top link down, link NumTraversi first, one per link of
    // the generated model.
    for (int k = m.NumTraversi; k >= 1; --k) {
      c.ForzeOrizzontali(k) = run.dati.LeggiNumero();
      AggiungiRiga(run.log, "traverso " + formaPiana(k) + "   F = " + formaGenerale(c.ForzeOrizzontali(k)));
    }
  }
}

void LeggiMasseRet(Esecuzione& run, int NumTraversi, EngineMatrix& MasseTraversi) {
  // Masses are read from the top link down; a mass not above 0, or NaN, stops the run after its
  // echo line.
  for (int k = NumTraversi; k >= 1; --k) {
    MasseTraversi(k) = run.dati.LeggiNumero();
    AggiungiRiga(run.log, "traverso " + formaPiana(k) + "   m = " + formaGenerale(MasseTraversi(k)));
    if (!(MasseTraversi(k) > 0))
      interrompiEsecuzione("Esecuzione interrotta: massa del traverso " + formaConSegno(k) + " non ammissibile");
  }
}

}  // namespace engine

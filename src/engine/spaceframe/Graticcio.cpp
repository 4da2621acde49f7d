/*
 * Builds the foundation grid table and the column-foot tables of a space frame's frames, and looks
 * feet up by column or by degree of freedom. Grid records are added only through
 * RegistraNodoGraticcio, which skips a column already present (CercaNodoGraticcio) and relies on
 * TabellaGraticcio::aggiungi for the record bound. A frame's feet come either from its generated
 * rectangular mesh (InizializzaPiediTelaio) or from node–column pairs in the data
 * (LeggiPiediRitti). LeggiPiediRitti appends each foot and then registers its column on the grid,
 * so the grid fills in the order columns are first met across frames. Bad input stops the run
 * through engine::interrompiEsecuzione.
 */
#include "engine/spaceframe/Graticcio.h"

#include "base/ListaMessaggi.h"
#include "engine/numeric/NumericError.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/LetturaDati.h"

namespace spaceframe {

using elements::Piede;
using elements::Tabella;

TabellaGraticcio::TabellaGraticcio(int NumNodiGraticcio) : NumNodiGraticcio_(NumNodiGraticcio) {}

bool TabellaGraticcio::aggiungi(int pilastro) {
  // A default-built table has size 0, so every add on it fails.
  if (riempiti_ == size()) return false;
  ++riempiti_;
  // Growing to riempiti_ keeps the table holding only filled records.
  nodi_.ridimensiona(riempiti_);
  NodoGraticcio& nodo = nodi_(riempiti_);
  nodo.NumeroRitto = pilastro;
  // The DOFs follow from the record's index: the third record gets 7, 8 and 9.
  nodo.GdlAbbassamento = 3 * riempiti_ - 2;
  nodo.GdlRotazioneX = nodo.GdlAbbassamento + 1;
  nodo.GdlRotazioneY = nodo.GdlRotazioneX + 1;
  return true;
}

void StampaGraticcio(engine::Report& report, int NumNodiGraticcio) {
  report.righeVuote(1);
  if (NumNodiGraticcio != 0) {
    report.riga("E' presente un graticcio di travi di fondazione che consta di" +
                engine::formaStampa(NumNodiGraticcio) + "nodi");
  } else {
    report.riga("Non è presente il graticcio di travi di fondazione");
  }
}

void RegistraNodoGraticcio(int pilastro, TabellaGraticcio& tabella) {
  // Column 0 could not be told from an empty record.
  if (pilastro < 1)
    engine::interrompiEsecuzione("Esecuzione interrotta: numero del ritto " + engine::formaConSegno(pilastro) +
                                 " non ammissibile");
  // A column shared by several frames keeps its first record, so its grid DOFs are the same for
  // every frame.
  if (CercaNodoGraticcio(pilastro, tabella) != 0) return;
  if (!tabella.aggiungi(pilastro))
    engine::interrompiEsecuzione("Esecuzione interrotta: il ritto " + engine::formaConSegno(pilastro) +
                                 " eccede il numero di nodi del graticcio di fondazione");
}

int CercaNodoGraticcio(int pilastro, const TabellaGraticcio& tabella) {
  // Only the filled records are scanned, and the first match wins.
  for (int e = 1; e <= tabella.riempiti(); ++e)
    if (tabella(e).NumeroRitto == pilastro) return e;
  return 0;
}

void RegistraTelaioSulGraticcio(int NumPilastri, const numeric::EngineMatrix& NumerazioneRitti,
                                TabellaGraticcio& tabella) {
  for (int k = 1; k <= NumPilastri; ++k)
    RegistraNodoGraticcio(engine::arrotondaIntero(NumerazioneRitti(k)), tabella);
}

void InizializzaPiediTelaio(int NumPilastri, const numeric::EngineMatrix& NumerazioneRitti,
                            Tabella<Piede>& TabellaPiedi) {
  // The table is replaced first, so no foot of an earlier frame is left in it.
  TabellaPiedi = Tabella<Piede>{};
  TabellaPiedi.ridimensiona(NumPilastri);
  for (int k = 1; k <= NumPilastri; ++k) {
    TabellaPiedi(k).NumeroRitto = engine::arrotondaIntero(NumerazioneRitti(k));
    TabellaPiedi(k).NodoPiede = k + 1;
  }
}

bool NodoSuWinkler(int nodo, const Tabella<std::string>& TipoAsta, const numeric::IntTable& EstremiAsta,
                   int NumAste) {
  for (int m = 1; m <= NumAste; ++m) {
    if (TipoAsta(m) == "W" && (EstremiAsta(m, 1) == nodo || EstremiAsta(m, 2) == nodo)) return true;
  }
  return false;
}

void AggiungiPiedeTelaio(Tabella<Piede>& TabellaPiedi, int nodo, int pilastro, bool suWinkler) {
  // Appends after the last record; fields not set here keep Piede's defaults.
  const int k = TabellaPiedi.size() + 1;
  TabellaPiedi.ridimensiona(k);
  Piede& piede = TabellaPiedi(k);
  piede.NumeroRitto = pilastro;
  piede.NodoPiede = nodo;
  // The rotation DOF is 0 for a node on a "W" member and -1 otherwise.
  piede.GdlRotazione = suWinkler ? 0 : -1;
}

void LeggiPiediRitti(engine::Esecuzione& run, int NumPiedi, TabellaGraticcio& tabella,
                     const elements::ModelloTelaio& telaio, Tabella<Piede>& TabellaPiedi) {
  // The table grows pair by pair: an absurd count ends at the end of the data.
  TabellaPiedi = Tabella<Piede>{};
  for (int i = 1; i <= NumPiedi; ++i) {
    // Each pair is read as node, then column, and echoed to the log before any check, so a bad
    // pair still shows in the log.
    const double nodoLetto = run.dati.LeggiNumero();
    const double pilastroLetto = run.dati.LeggiNumero();
    base::AggiungiRiga(run.log, "il nodo " + engine::formaGenerale(nodoLetto) + "è il piede del ritto N° " +
                                       engine::formaGenerale(pilastroLetto));
    const int nodo = engine::arrotondaIntero(nodoLetto);
    const int pilastro = engine::arrotondaIntero(pilastroLetto);
    // The node is checked before NodoSuWinkler uses it; the column is checked later, by
    // RegistraNodoGraticcio, after the foot is appended.
    if (nodo < 1 || nodo > telaio.NumNodi)
      engine::interrompiEsecuzione("Esecuzione interrotta: nodo inesistente per il piede del ritto " +
                                   engine::formaConSegno(pilastro));
    const bool suWinkler = NodoSuWinkler(nodo, telaio.TipoAsta, telaio.EstremiAsta, telaio.NumAste);
    AggiungiPiedeTelaio(TabellaPiedi, nodo, pilastro, suWinkler);
    RegistraNodoGraticcio(pilastro, tabella);
  }
}

ComponentePiede DescriviGdlPiede(int gdl, const Tabella<Piede>& TabellaPiedi, int& pilastro) {
  for (int j = 1; j <= TabellaPiedi.size(); ++j) {
    const Piede& piede = TabellaPiedi(j);
    // The first foot holding gdl wins, and its settlement is tested before its rotation.
    if (piede.GdlAbbassamento == gdl || piede.GdlRotazione == gdl) {
      pilastro = piede.NumeroRitto;
      return piede.GdlAbbassamento == gdl ? ComponentePiede::Abbassamento : ComponentePiede::Rotazione;
    }
  }
  throw numeric::NumericError(kPilastroNonTrovatoFormaMatSpa, numeric::NumericError::Kind::Misuse);
}

int CercaPiedeTelaio(const Tabella<Piede>& TabellaPiedi, int& valore, int modo) {
  for (int j = 1; j <= TabellaPiedi.size(); ++j) {
    const Piede& piede = TabellaPiedi(j);
    // modo 1 compares the column only.
    if (modo == 1 && piede.NumeroRitto == valore) return j;
    // The test valore >= 1 keeps the 0 and -1 markers from ever matching. For example, a foot on
    // node 5 whose settlement DOF is 12, looked up with valore 12, returns 5 and sets valore to 2.
    if (modo == 2 && valore >= 1 && (piede.GdlAbbassamento == valore || piede.GdlRotazione == valore)) {
      valore = piede.GdlAbbassamento == valore ? 2 : 3;
      return piede.NodoPiede;
    }
  }
  return 0;
}

}  // namespace spaceframe

// A frame and its case loads through the temporary files: GEOMSPA.TMP keeps
// the mesh (kind "R"), the generic model and the feet; MATRSPA.TMP the
// numbering counts and, without shared nodes, the condensed blocks (with them
// each pass condenses the frame again); CARSPA.TMP, within one case, the
// loads and reduced loads of every frame.
#include <algorithm>
#include <vector>

#include "engine/numeric/Matrix.h"
#include "engine/spaceframe/TelaioInMemoria.h"

namespace spaceframe {

using numeric::EngineMatrix;
using numeric::IntTable;

namespace {

// The first n elements of a table as a table of its own, for a block of
// exactly n values whatever spare room the table has.
EngineMatrix primi(const EngineMatrix& v, int n) { return elements::ridimensionata(v, n); }
// The block writer emits the table's full extent, so the spare room is cut off first. This keeps
// the block as long as the reader's freshly sized table.
IntTable primi(const IntTable& v, int n) { return elements::ridimensionata(v, n); }

// A count read back: a whole number not below 0.
int conteggio(const FileTemporaneo& file, const RecordTemporaneo& record, int i) {
  // intero already stops the run on a non-integer, and this also rejects negatives before they
  // size a table.
  const int n = record.intero(i);
  if (n < 0) erroreFileTemporaneo(file.nome());
  return n;
}

// Entries of ListaTraversi that hold the NumTraversi node lists, each closed
// by 0.
int lunghezzaLista(const IntTable& ListaTraversi, int NumTraversi) {
  // Steps p through the entries of each list up to and including its closing 0. For example, the
  // lists 5,6,0 and 7,0 give p = 5. A list whose first entry is 0 takes one entry.
  int p = 0;
  for (int t = 1; t <= NumTraversi; ++t) {
    do ++p;
    while (ListaTraversi(p) != 0);
  }
  return p;
}

}  // namespace

// MATRSPA uses file number 3 of the run and GEOMSPA uses number 4. The two are always opened,
// closed and deleted together.
FileTelai::FileTelai(engine::Esecuzione& run) : FileMatrici(run, 3, kMatrSpa), FileGeometria(run, 4, kGeomSpa) {}

void FileTelai::apriScrittura() {
  FileMatrici.apriScrittura();
  FileGeometria.apriScrittura();
}

void FileTelai::apriLettura() {
  FileMatrici.apriLettura();
  FileGeometria.apriLettura();
}

void FileTelai::chiudi() {
  FileMatrici.chiudi();
  FileGeometria.chiudi();
}

void FileTelai::elimina() {
  FileMatrici.elimina();
  FileGeometria.elimina();
}

// Every write here has its twin, in the same order, in RileggiTelaio. Adding, removing or
// reordering a write without matching it there shifts every later read.
void TelaioInMemoria::SalvaTelaio(FileTelai& file) const {
  FileTemporaneo& geo = file.FileGeometria;
  const elements::ModelloTelaio& m = Telaio_;
  const bool rettangolare = TipoTelaio() == "R";
  if (rettangolare) {
    const engine::TelaioRet& r = TelaioRet_;
    // The mesh counts come first, because the reader needs them to size the mesh tables before
    // reading their blocks.
    geo.scriviRecord({double(r.NumPilastri), double(r.NumPiani), double(r.TraveFondazione), double(r.ConTrattiRigidi)});
    geo.scriviBlocco(r.NumerazioneRitti);
    geo.scriviBlocco(r.Luci);  // elements 1..n: the left cantilever is not kept
    geo.scriviBlocco(r.SezioniTravi);
    geo.scriviBlocco(r.SezioniPilastri);
    if (r.TraveFondazione == 1) {
      // Element 0 of each foundation table goes into a record of its own ahead of the block.
      geo.scriviRecord({double(r.SezioniFondazione(0))});
      geo.scriviBlocco(r.SezioniFondazione);
      geo.scriviRecord({r.BFondazione(0)});
      geo.scriviBlocco(r.BFondazione);
      geo.scriviRecord({r.KFondazione(0)});
      geo.scriviBlocco(r.KFondazione);
    }
  }
  // For kind "R" the fifth value is the foundation-beam flag.
  const int winkler = rettangolare ? TelaioRet_.TraveFondazione : m.ConWinkler;
  geo.scriviRecord({double(m.NumNodi), double(m.NumAste), double(m.NumTraversi), double(m.ConMolle), double(winkler),
                    double(m.ConTrattiRigidi)});
  geo.scriviBlocco(primi(m.CoordX, m.NumNodi));
  geo.scriviBlocco(primi(m.CoordY, m.NumNodi));
  // Each constraint code is a one-field text record.
  for (int k = 1; k <= m.NumNodi; ++k) geo.scriviRecord({m.CodiceVincolo(k)});
  if (m.ConMolle == 1) geo.scriviBlocco(primi(m.CostantiMolle, m.NumNodi));
  geo.scriviBlocco(primi(m.TabellaGdl, m.NumNodi));
  for (int a = 1; a <= m.NumAste; ++a) {
    // The member type is a text field, so it is written quoted.
    geo.scriviRecord({double(m.EstremiAsta(a, 1)), double(m.EstremiAsta(a, 2)), m.TipoAsta(a), double(m.SezioneAsta(a))});
    if (winkler == 1) geo.scriviRecord({m.BWinkler(a), m.KWinkler(a)});
    if (m.ConTrattiRigidi != 0) geo.scriviRecord({m.TrattiRigidi(a, 1), m.TrattiRigidi(a, 2)});
  }
  // NumTraversi + NumNodi entries; more only when the lists repeat nodes.
  const int lista = std::max(m.NumTraversi + m.NumNodi, lunghezzaLista(m.ListaTraversi, m.NumTraversi));
  geo.scriviBlocco(primi(m.ListaTraversi, lista));
  geo.scriviBlocco(primi(ImpalcatoTraverso_, m.NumTraversi));

  FileTemporaneo& mat = file.FileMatrici;
  mat.scriviRecord({double(m.NumGdl), double(m.NumGdlCondensati), double(m.NumGdlT), double(m.SemiBanda)});
  // A frame that is condensed again on every pass keeps only its counts, and the reader rebuilds
  // its blocks instead of reading them.
  if (!ricondensato()) {
    mat.scriviBlocco(KTT_);
    mat.scriviBlocco(KTA_);
    mat.scriviBlocco(KAA_);
  }

  // The feet are written last and only when the grid exists: a count record, then four one-field
  // records per foot.
  if (dati_.ConGraticcio()) {
    geo.scriviRecord({double(m.TabellaPiedi.size())});
    for (int j = 1; j <= m.TabellaPiedi.size(); ++j) {
      const elements::Piede& piede = m.TabellaPiedi(j);
      geo.scriviRecord({double(piede.NumeroRitto)});
      geo.scriviRecord({double(piede.NodoPiede)});
      geo.scriviRecord({double(piede.GdlAbbassamento)});
      geo.scriviRecord({double(piede.GdlRotazione)});
    }
  }
}

// Reads back exactly what SalvaTelaio wrote, in its order. Each table is sized before its block is
// read, because the block readers fill the table they are given.
void TelaioInMemoria::RileggiTelaio(int i, FileTelai& file) {
  FileTemporaneo& geo = file.FileGeometria;
  nuovoTelaio(i);
  elements::ModelloTelaio& m = Telaio_;
  const bool rettangolare = TipoTelaio() == "R";

  if (rettangolare) {
    const RecordTemporaneo testa = geo.leggiRecord(4);
    // Sizing the mesh from its two counts comes before the reads of its four blocks.
    TelaioRet_ = engine::dimensionaTelaioRet(conteggio(geo, testa, 1), conteggio(geo, testa, 2));
    engine::TelaioRet& r = TelaioRet_;
    r.TraveFondazione = testa.intero(3);
    r.ConTrattiRigidi = testa.intero(4);
    geo.leggiBlocco(r.NumerazioneRitti);
    geo.leggiBlocco(r.Luci);
    geo.leggiBlocco(r.SezioniTravi);
    geo.leggiBlocco(r.SezioniPilastri);
    if (r.TraveFondazione == 1) {
      r.SezioniFondazione(0) = geo.leggiRecord(1).intero(1);
      geo.leggiBlocco(r.SezioniFondazione);
      r.BFondazione(0) = geo.leggiRecord(1).numero(1);
      geo.leggiBlocco(r.BFondazione);
      r.KFondazione(0) = geo.leggiRecord(1).numero(1);
      geo.leggiBlocco(r.KFondazione);
    }
  }

  const RecordTemporaneo testa = geo.leggiRecord(6);
  const int nodi = conteggio(geo, testa, 1);
  const int aste = conteggio(geo, testa, 2);
  const int traversi = conteggio(geo, testa, 3);
  // The nodes, traverses and members tables are sized before CoordX, TabellaGdl and the member
  // loop read into them.
  m.dimensionaNodi(nodi);
  m.dimensionaTraversi(traversi);
  m.dimensionaAste(aste);
  m.ConMolle = testa.intero(4);
  m.ConWinkler = testa.intero(5);
  m.ConTrattiRigidi = testa.intero(6);
  geo.leggiBlocco(m.CoordX);
  geo.leggiBlocco(m.CoordY);
  for (int k = 1; k <= nodi; ++k) m.CodiceVincolo(k) = geo.leggiRecord(1).testo(1);
  if (m.ConMolle == 1) geo.leggiBlocco(m.CostantiMolle);
  geo.leggiBlocco(m.TabellaGdl);
  for (int a = 1; a <= aste; ++a) {
    const RecordTemporaneo asta = geo.leggiRecord(4);
    m.EstremiAsta(a, 1) = asta.intero(1);
    m.EstremiAsta(a, 2) = asta.intero(2);
    m.TipoAsta(a) = asta.testo(3);
    m.SezioneAsta(a) = asta.intero(4);
    if (m.ConWinkler == 1) {
      const RecordTemporaneo w = geo.leggiRecord(2);
      m.BWinkler(a) = w.numero(1);
      m.KWinkler(a) = w.numero(2);
    }
    if (m.ConTrattiRigidi != 0) {
      const RecordTemporaneo tr = geo.leggiRecord(2);
      m.TrattiRigidi(a, 1) = tr.numero(1);
      m.TrattiRigidi(a, 2) = tr.numero(2);
    }
    // The moduli are the run's, one pair for every member of every frame.
    m.ModuloE(a) = dati_.Moduli().EInterno;
    m.ModuloG(a) = dati_.Moduli().GInterno;
  }
  // The node lists first, each closed by 0; then the spare entries up to
  // NumTraversi + NumNodi.
  std::vector<int> lista;
  // Reads each traverse's list up to its closing 0. It then reads single entries until there are
  // NumTraversi + NumNodi of them, which takes up the writer's padding. When the lists are already
  // longer, it reads nothing more.
  for (int t = 1; t <= traversi; ++t) {
    int nodo = 0;
    do {
      nodo = geo.leggiRecord(1).intero(1);
      lista.push_back(nodo);
    } while (nodo != 0);
  }
  while (static_cast<int>(lista.size()) < traversi + nodi) lista.push_back(geo.leggiRecord(1).intero(1));
  m.ListaTraversi = IntTable::vector(static_cast<int>(lista.size()));
  for (std::size_t p = 0; p < lista.size(); ++p) m.ListaTraversi(static_cast<int>(p) + 1) = lista[p];
  ImpalcatoTraverso_ = IntTable::vector(traversi);
  geo.leggiBlocco(ImpalcatoTraverso_);

  FileTemporaneo& mat = file.FileMatrici;
  const RecordTemporaneo conteggi = mat.leggiRecord(4);
  m.NumGdl = conteggio(mat, conteggi, 1);
  m.NumGdlCondensati = conteggio(mat, conteggi, 2);
  m.NumGdlT = conteggio(mat, conteggi, 3);
  m.SemiBanda = conteggio(mat, conteggi, 4);
  // More condensed degrees of freedom than degrees of freedom marks a corrupt file.
  if (m.NumGdlCondensati > m.NumGdl) erroreFileTemporaneo(mat.nome());
  if (ricondensato()) {
    condensaBlocchi();
  } else {
    // The three condensed blocks must be sized from the counts just read before they are filled.
    dimensionaBlocchiTelaio();
    mat.leggiBlocco(KTT_);
    mat.leggiBlocco(KTA_);
    mat.leggiBlocco(KAA_);
  }

  if (dati_.ConGraticcio()) {
    const int piedi = conteggio(geo, geo.leggiRecord(1), 1);
    for (int j = 1; j <= piedi; ++j) {
      elements::Piede piede;
      piede.NumeroRitto = geo.leggiRecord(1).intero(1);
      piede.NodoPiede = geo.leggiRecord(1).intero(1);
      piede.GdlAbbassamento = geo.leggiRecord(1).intero(1);
      piede.GdlRotazione = geo.leggiRecord(1).intero(1);
      // The feet table grows one entry at a time as each foot is read.
      m.TabellaPiedi.ridimensiona(j);
      m.TabellaPiedi(j) = piede;
    }
    // NumPiedi_ is set only for a generic frame.
    if (!rettangolare) NumPiedi_ = piedi;
  }
}

// The four blocks must come back in this order through RileggiCarichiTelaio.
void TelaioInMemoria::SalvaCarichiTelaio(FileTemporaneo& FileCarichi) const {
  FileCarichi.scriviBlocco(primi(Telaio_.CarichiNodali, Telaio_.NumNodi));
  FileCarichi.scriviBlocco(primi(Telaio_.CarichiAste, Telaio_.NumAste));
  FileCarichi.scriviBlocco(VettoreInterno_);
  FileCarichi.scriviBlocco(VettoreCondensato_);
}

// The load tables are made at the shapes the reader fills: NumNodi×3 and NumAste×2.
void TelaioInMemoria::RileggiCarichiTelaio(bool conCarichi, FileTemporaneo& FileCarichi) {
  Telaio_.CarichiNodali = EngineMatrix::matrix(Telaio_.NumNodi, 3);
  Telaio_.CarichiAste = EngineMatrix::matrix(Telaio_.NumAste, 2);
  if (conCarichi) {
    FileCarichi.leggiBlocco(Telaio_.CarichiNodali);
    FileCarichi.leggiBlocco(Telaio_.CarichiAste);
    FileCarichi.leggiBlocco(VettoreInterno_);
    FileCarichi.leggiBlocco(VettoreCondensato_);
  } else {
    // A frame without loads in this case gets zero reduced vectors, so it adds nothing to the
    // assembled loads.
    VettoreInterno_.fill(0);
    VettoreCondensato_.fill(0);
  }
}

}  // namespace spaceframe

/*
 * Resizes the model's parallel tables group by group, setting each group's count and keeping what
 * the tables already hold, through ridimensionata or each Tabella's own ridimensiona.
 */
#include "engine/elements/ModelloTelaio.h"

namespace elements {

using numeric::EngineMatrix;

void ModelloTelaio::dimensionaNodi(int n) {
  NumNodi = n;
  CoordX = ridimensionata(CoordX, n);
  CoordY = ridimensionata(CoordY, n);
  CodiceVincolo.ridimensiona(n);
  CostantiMolle = ridimensionata(CostantiMolle, n);
  CarichiNodali = ridimensionata(CarichiNodali, n);
  TabellaGdl = ridimensionata(TabellaGdl, n);
  SquilibrioNodi = ridimensionata(SquilibrioNodi, n);
  // ListaTraversi is sized from both NumTraversi and NumNodi, so it is resized here and again in
  // dimensionaTraversi; each uses the current value of the other count, so either call order ends
  // at NumTraversi + NumNodi.
  ListaTraversi = ridimensionata(ListaTraversi, NumTraversi + NumNodi);
}

void ModelloTelaio::dimensionaTraversi(int n) {
  NumTraversi = n;
  MasseTraversi = ridimensionata(MasseTraversi, n);
  ListaTraversi = ridimensionata(ListaTraversi, NumTraversi + NumNodi);
}

void ModelloTelaio::dimensionaSezioni(int n) {
  NumTipiSezione = n;
  AreaSezione = ridimensionata(AreaSezione, n);
  AChiSezione = ridimensionata(AChiSezione, n);
  InerziaSezione = ridimensionata(InerziaSezione, n);
  FormaSezione.ridimensiona(n);
  BSezione = ridimensionata(BSezione, n);
  HSezione = ridimensionata(HSezione, n);
}

void ModelloTelaio::dimensionaAste(int n) {
  NumAste = n;
  TipoAsta.ridimensiona(n);
  EstremiAsta = ridimensionata(EstremiAsta, n);
  SezioneAsta = ridimensionata(SezioneAsta, n);
  BWinkler = ridimensionata(BWinkler, n);
  KWinkler = ridimensionata(KWinkler, n);
  TrattiRigidi = ridimensionata(TrattiRigidi, n);
  ModuloE = ridimensionata(ModuloE, n);
  ModuloG = ridimensionata(ModuloG, n);
  CarichiAste = ridimensionata(CarichiAste, n);
  // The six end-force vectors are resized through pointers in one loop, each to one entry per
  // member.
  for (EngineMatrix* risultato : {&N1, &V1, &M1, &N2, &V2, &M2}) *risultato = ridimensionata(*risultato, n);
}

void ModelloTelaio::dimensiona(int nodi, int aste, int traversi, int sezioni) {
  *this = ModelloTelaio{};
  dimensionaNodi(nodi);
  dimensionaTraversi(traversi);
  dimensionaSezioni(sezioni);
  dimensionaAste(aste);
}

}  // namespace elements

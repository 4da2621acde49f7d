// Member checks that the readers call once a member's record is complete.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "TelaioPiano.h"
#include "base/FormatoNumeri.h"
#include "engine/elements/VerificaAsta.h"

namespace {

using namespace telaiotest;
using namespace elements;

// The member is numbered after six plain members, so the checked record is not the first; the
// messages must carry this number.
constexpr int Asta = 7;  // the member under check

// Nine nodes, a sound section, six plain members and member 7 of kind `tipo`
// from node 1 to node 2 (L = 5), with sound Winkler data and no rigid zones.
ModelloTelaio modello(const std::string& tipo) {
  ModelloTelaio m;
  // Even i sit at x 0 and odd i at x 5, two per level y = i / 2, giving nine nodes, so 10 is the
  // first number past NumNodi.
  for (int i = 0; i < 9; ++i) aggiungiNodo(m, i % 2 == 0 ? 0 : 5, i / 2, "000");
  const int s = aggiungiSezione(m, 0.15, 0.125, 0.003125);
  for (int a = 1; a < Asta; ++a) aggiungiAsta(m, "T", 1, 3, s);
  aggiungiAsta(m, tipo, 1, 2, s);
  // A Q8 gets nodes 3 to 8 in positions 3 to 8, all existing, so its sound case passes the node
  // check.
  if (tipo == "Q8")
    for (int k = 3; k <= 8; ++k) m.EstremiAsta(Asta, k) = k;
  // The Winkler constant and width are positive and set on every kind, so only the W and WR cases
  // that zero or negate them fail.
  m.KWinkler(Asta) = 30;
  m.BWinkler(Asta) = 1.2;
  return m;
}

TEST(VerificaAsta, MessagesPutTheNumberInSignPlaceForm) {
  // A non-negative number gets a space where the sign would go, which is why the messages show two
  // spaces before the member number.
  EXPECT_EQ(base::TestoConSegno(7), " 7");
  EXPECT_EQ(base::TestoConSegno(0), " 0");
  EXPECT_EQ(base::TestoConSegno(-2.5), "-2.5");
  EXPECT_EQ(base::TestoConSegno(123456), " 123456");
  EXPECT_EQ(TestoNodoInesistente.conNumero(7), "Esecuzione interrotta: nodo inesistente per l'asta  7");
  EXPECT_EQ(TestoAreaTaglio.conNumero(7), "Esecuzione interrotta: area a taglio dell'asta  7 non ammissibile");
  EXPECT_EQ(TestoCostanteWinkler.conNumero(12),
            "Esecuzione interrotta: costante di Winkler dell'asta  12 non ammissibile");
  EXPECT_EQ(TestoTrattiRigidi.conNumero(7), "Esecuzione interrotta: tratti rigidi dell'asta  7 non ammissibili");
}

TEST(VerificaAsta, ChecksInOrder) {
  struct Caso {
    const char* nome;
    const char* tipo;
    bool DefTag;
    std::function<void(ModelloTelaio&)> modifica;
    const elements::TestoVerificaAsta* atteso;  // nullptr: accepted
  };
  using M = ModelloTelaio&;
  const elements::TestoVerificaAsta* nodo = &TestoNodoInesistente;
  const elements::TestoVerificaAsta* taglio = &TestoAreaTaglio;
  const elements::TestoVerificaAsta* winkler = &TestoCostanteWinkler;
  const elements::TestoVerificaAsta* tratti = &TestoTrattiRigidi;
  // The cases show which kinds get each check. End nodes are always checked: positions 1 and 2,
  // and up to 8 for Q8. Shear area and G are checked only with DefTag true and never on W. Winkler
  // data is checked only on W and WR. Rigid zones are checked only on TR and WR, where sl + tl
  // must stay below L = 5 (5 refused, 4.9999999 accepted) and neither may be negative. The last
  // three cases fix the order as node, shear, Winkler, zones.
  const Caso casi[] = {
      {"sound members", "T", true, [](M) {}, nullptr},
      {"sound Q8", "Q8", true, [](M) {}, nullptr},
      {"sound TR", "TR", true, [](M m) { m.TrattiRigidi(Asta, 1) = 1; m.TrattiRigidi(Asta, 2) = 2; }, nullptr},
      {"end node 0", "T", false, [](M m) { m.EstremiAsta(Asta, 1) = 0; }, nodo},
      {"end node above NumNodi", "P", false, [](M m) { m.EstremiAsta(Asta, 2) = 10; }, nodo},
      {"seventh node of a Q8", "Q8", false, [](M m) { m.EstremiAsta(Asta, 7) = 10; }, nodo},
      {"third node of a T is not an end", "T", false, [](M m) { m.EstremiAsta(Asta, 3) = 10; }, nullptr},
      {"A = 0 with shear", "T", true, [](M m) { m.AreaSezione(1) = 0; }, taglio},
      {"A/chi = 0 with shear", "C1", true, [](M m) { m.AChiSezione(1) = 0; }, taglio},
      {"G = 0 with shear", "C2", true, [](M m) { m.ModuloG(Asta) = 0; }, taglio},
      {"G < 0 with shear", "P", true, [](M m) { m.ModuloG(Asta) = -1; }, taglio},
      {"A/chi = 0 on TR with shear", "TR", true, [](M m) { m.AChiSezione(1) = 0; }, taglio},
      {"A/chi = 0 without shear", "T", false, [](M m) { m.AChiSezione(1) = 0; }, nullptr},
      {"W never has the shear check", "W", true, [](M m) { m.AChiSezione(1) = 0; m.ModuloG(Asta) = 0; }, nullptr},
      {"k = 0", "W", false, [](M m) { m.KWinkler(Asta) = 0; }, winkler},
      {"B = 0", "WR", false, [](M m) { m.BWinkler(Asta) = 0; }, winkler},
      {"k < 0", "W", false, [](M m) { m.KWinkler(Asta) = -30; }, winkler},
      {"k = 0 on a T is not looked at", "T", false, [](M m) { m.KWinkler(Asta) = 0; }, nullptr},
      {"sl + tl = L", "TR", false, [](M m) { m.TrattiRigidi(Asta, 1) = 2; m.TrattiRigidi(Asta, 2) = 3; }, tratti},
      {"sl + tl just below L", "TR", false,
       [](M m) { m.TrattiRigidi(Asta, 1) = 2; m.TrattiRigidi(Asta, 2) = 2.9999999; }, nullptr},
      {"sl = L on WR", "WR", false, [](M m) { m.TrattiRigidi(Asta, 1) = 5; }, tratti},
      {"negative sl", "TR", false, [](M m) { m.TrattiRigidi(Asta, 1) = -0.1; }, tratti},
      {"negative tl", "WR", false, [](M m) { m.TrattiRigidi(Asta, 2) = -0.1; }, tratti},
      {"zones on a T are not looked at", "T", false, [](M m) { m.TrattiRigidi(Asta, 1) = 9; }, nullptr},
      {"node before shear", "TR", true, [](M m) { m.EstremiAsta(Asta, 2) = 0; m.AreaSezione(1) = 0; }, nodo},
      {"shear before zones", "TR", true, [](M m) { m.AreaSezione(1) = 0; m.TrattiRigidi(Asta, 1) = 6; }, taglio},
      {"Winkler before zones", "WR", false, [](M m) { m.KWinkler(Asta) = 0; m.TrattiRigidi(Asta, 2) = -1; }, winkler},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // A fresh model per case keeps one case's changes out of the next.
    ModelloTelaio m = modello(c.tipo);
    c.modifica(m);
    // The check returns the message of the first failing check, or nothing when the member is
    // accepted.
    const std::optional<std::string> esito = elements::VerificaAsta(m, Asta, c.DefTag);
    if (c.atteso == nullptr)
      EXPECT_EQ(esito, std::nullopt);
    else
      EXPECT_EQ(esito, c.atteso->conNumero(Asta));
  }
}

}  // namespace

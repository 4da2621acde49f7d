/*
 * Writes the engine's input for the job's frames as text rows after refusing jobs it cannot write,
 * throwing RifiutoDati. The checks run first: frames present and not repeated, storeys complete,
 * forces computable, frames composed and nothing resting on the void. Then the rows follow in a
 * fixed order: job header, counts, one row per frame, elastic modulus, section catalogue, shared
 * nodes, each mesh's geometry, the two seismic load schemes, the beam loads and a closing row. The
 * frame rows, geometry and loads all go in the order of the composed meshes, which the shared-node
 * rows number from 1.
 */
#include "app/frames/InputTelai.h"

#include <map>

#include "app/db/NumberText.h"
#include "app/frames/ForzeSismiche.h"

namespace frames {

namespace {

// Together these two make the closing row: kLunghezzaFineDati copies of the character kFineDati.
constexpr std::size_t kLunghezzaFineDati = 37;
constexpr char kFineDati = 26;

// The storeys with what the seismic forces and the load schemes need:
// height above 0, weight and centre of mass.
const std::vector<job::Piano>& pianiCompleti(const job::Snapshot& dati) {
  // The first storey lacking a positive height, a weight or a centre of mass stops the input with
  // datiIncompleti for its position k.
  return pianiNumerati(dati, [](const job::Piano& p, std::size_t k) {
    if (!p.Alt || *p.Alt <= 0 || !p.WiPiano || !p.Xm || !p.Ym) throw datiIncompleti(k);
  });
}

// Items are joined with commas and no trailing comma; an empty first item adds no comma, so {"",
// "a"} gives "a".
std::string unisci(std::initializer_list<std::string> items) {
  std::string riga;
  for (const std::string& item : items) {
    if (!riga.empty()) riga += ',';
    riga += item;
  }
  return riga;
}

std::string testoPunto(double x) { return db::pointForm(x); }

// Two rows of one frame number and direction would write that frame twice and
// leave out the frame the second row was meant to be.
void rifiutaTelaiRipetuti(const std::vector<job::Telaio>& telai) {
  // Keyed on the upper-cased direction, so "x" and "X" of one number collide; try_emplace keeps
  // the first row's ID, so the message names both rows.
  std::map<std::pair<job::Whole, std::string>, std::int64_t> visti;
  for (const job::Telaio& t : telai) {
    const std::string direzione = valoreMaiuscolo(t.Direzione);
    const auto [primo, nuovo] = visti.try_emplace({t.NumTelaio, direzione}, t.ID);
    if (nuovo) continue;
    throw RifiutoDati(nomeTelaio(t.NumTelaio, direzione) + " compare due volte (righe con ID " +
                      std::to_string(primo->second) + " e " + std::to_string(t.ID) + " della tabella Telaio).");
  }
}

}  // namespace

// Every row ends with a newline, the last included; no rows give an empty text.
std::string testoRighe(const std::vector<std::string>& righe) {
  std::string testo;
  for (const std::string& riga : righe) testo += riga + '\n';
  return testo;
}

InputTelai componiInputTelai(const TelaiComposti& composti, Avanzamento& avanzamento) {
  const job::Snapshot& dati = composti.dati();
  const std::vector<job::Telaio>& telai = dati.telai;
  // The progress starts before any refusal.
  avanzamento.inizia(2 * int(telai.size()) + 6);
  if (telai.empty()) throw RifiutoDati("il cantiere non contiene telai.");
  rifiutaTelaiRipetuti(telai);

  const std::vector<job::Piano>& piani = pianiCompleti(dati);
  avanzamento.passo();
  InputTelai input;
  input.forze = forzeDeiPiani(dati.coefficienti.value(), piani).forze;
  avanzamento.passo();
  const CatalogoSezioni& catalogo = composti.catalogo();
  avanzamento.passo();

  const std::vector<MeshTelaio>& meshes = composti.telai();
  for (std::size_t k = 0; k < telai.size(); ++k) avanzamento.passo();
  for (const MeshTelaio& m : meshes) {
    input.senzaRuotata.insert(m.senzaRuotata.begin(), m.senzaRuotata.end());
    input.telai.push_back(m.nome());
  }
  if (meshes.empty()) throw RifiutoDati("il cantiere non contiene telai.");
  // Any composition refusal comes before a row is written.
  verificaComposizione(composti.cantiere(), meshes);
  // It would hang from the beams above it, or from nothing.
  if (const auto& vuoto = composti.sulVuoto(); !vuoto.empty()) {
    // Only the first entry of sulVuoto is named.
    throw RifiutoDati("il " + testoSulVuoto(vuoto.begin()->first, vuoto.begin()->second) + ".");
  }

  std::vector<std::string>& r = input.righe;
  r.push_back(intestazioneCantiere(dati));
  // Shared nodes take a fifth count, after a grid of none; without them the
  // counts stay the three they always were.
  const std::vector<NodoComuneTelai>& comuni = composti.nodiComuni();
  // E.g. 3 frames, 4 storeys and a catalogue count of 5 give "3,4,5"; with 2 shared nodes
  // "3,4,5,0,2".
  std::string conteggi = unisci({std::to_string(meshes.size()), std::to_string(piani.size()),
                                 std::to_string(catalogo.nulla())});
  if (!comuni.empty()) conteggi += ",0," + std::to_string(comuni.size());
  r.push_back(conteggi);
  for (const MeshTelaio& m : meshes) r.push_back(unisci({m.tipo(), testoPunto(m.x), testoPunto(m.y), m.direzione}));
  r.push_back(testoPunto(moduloElastico(dati)));
  for (const auto& s : catalogo.sezioni())
    r.push_back(unisci({"R", testoPunto(s.base), testoPunto(s.altezza)}));
  // A section of zero size follows the catalogue's sections.
  r.push_back("R,0.00,0.00");
  for (const NodoComuneTelai& comune : comuni) {
    // Each shared node gives its count, then for each frame its 1-based number and the node's
    // input number in that mesh, e.g. "2,1,7,3,4".
    std::string riga = std::to_string(comune.nodi.size());
    for (const NodoComuneTelai::Nodo& n : comune.nodi)
      riga += "," + std::to_string(n.telaio + 1) + "," +
              std::to_string(meshes[n.telaio].nodoInput(catalogo, n.livello, n.ritto));
    r.push_back(riga);
  }
  for (const MeshTelaio& m : meshes) {
    const auto geometria = m.righeGeometria(catalogo);
    r.insert(r.end(), geometria.begin(), geometria.end());
  }
  avanzamento.passo();

  // Load scheme 1 (seismic action along X), 2 (along Y), 3 (beam loads).
  for (int schema = 1; schema <= 2; ++schema) {
    r.push_back("1,0");
    // Storeys are written from the top down; Xm and Ym are already checked by pianiCompleti, and
    // an empty moment is written as 0.
    for (std::size_t k = piani.size(); k-- > 0;) {
      const job::Piano& p = piani[k];
      const std::string F = testoPunto(input.forze[k]);
      const job::Number& mz = schema == 1 ? p.MzSchemaCaricoCond1 : p.MzSchemaCaricoCond2;
      // Scheme 1 puts the storey force in the X column, scheme 2 in the Y column.
      r.push_back(unisci({testoPunto(*p.Xm), testoPunto(*p.Ym), schema == 1 ? F : "0", schema == 1 ? "0" : F,
                          testoPunto(mz.value_or(0))}));
    }
  }
  // The beam-load scheme opens with "0,1" and is followed by each mesh's load rows.
  r.push_back("0,1");
  for (const MeshTelaio& m : meshes) {
    const auto carichi = m.righeCarichi(catalogo);
    r.insert(r.end(), carichi.begin(), carichi.end());
  }
  for (std::size_t k = 0; k < telai.size(); ++k) avanzamento.passo();
  r.push_back(std::string(kLunghezzaFineDati, kFineDati));
  return input;
}

}  // namespace frames

/*
 * Turns the workbench grids into the frame's text files. Every cell the files need is parsed
 * through Griglia::numero, and all lines are built in memory before the first write, so a cell
 * that is not a number throws RifiutoBanco and leaves the folder untouched. Data receives the
 * counts, node coordinates, members, then the supports and their stiffnesses. One load block is
 * built once and written to every Carico file. inf.txt receives the box texts as typed.
 */
#include "app/workbench/ScritturaBanco.h"

#include "app/db/NumberText.h"
#include "app/workbench/FileBanco.h"
#include "app/workbench/ModelloBanco.h"

namespace workbench {

namespace {

using Righe = std::vector<std::vector<std::string>>;

// One grid as the conversion sees it: its name in the messages and its rows.
struct Griglia {
  const char* nome;
  const Righe& righe;

  // The cell of data row r (0-based) as a number; an empty cell is 0 when `vuotoZero`.
  double numero(std::size_t r, int c, const char* colonna, bool vuotoZero = false) const {
    const std::vector<std::string>& riga = righe[r];
    // A column past the row's end reads as empty text, so a short row fails as non-numeric unless
    // vuotoZero turns it into 0.
    const std::string testo = std::size_t(c) < riga.size() ? riga[std::size_t(c)] : std::string();
    if (vuotoZero && db::isBlank(testo)) return 0;
    if (std::optional<double> x = db::parseTyped(testo)) return *x;
    throw RifiutoBanco(std::string("valore non numerico nella griglia ") + nome + ", riga " + std::to_string(r + 1) +
                       ", colonna " + colonna);
  }
};

}  // namespace

void creaFileTelaio(const GriglieTelaio& griglie, const std::filesystem::path& cartella) {
  using namespace colonna;
  const Griglia nodi{"nodi", griglie.nodi};
  const Griglia vincoli{"vincoli", griglie.vincoli};
  const Griglia aste{"aste", griglie.aste};
  // This count goes into Data's first line and, through numeroCondizioni, sets how many Carico
  // files are written.
  const double numCondCarico = db::valPointOnly(griglie.numCondCarico);

  // Every cell is converted before anything is written.
  std::vector<std::string> data = {rigaZone({db::strForm(double(griglie.nodi.size())),
                                             db::strForm(double(griglie.aste.size())), db::strForm(numCondCarico)})};
  for (std::size_t r = 0; r < griglie.nodi.size(); ++r) {
    data.push_back(rigaZone({db::pointForm(nodi.numero(r, kXnodo, "Xnodo")),
                             db::pointForm(nodi.numero(r, kYnodo, "Ynodo"))}));
  }
  for (std::size_t r = 0; r < griglie.aste.size(); ++r) {
    data.push_back(rigaZone({db::pointForm(aste.numero(r, kEstremoSx, "Estremo sx")),
                             db::pointForm(aste.numero(r, kEstremoDx, "Estremo dx")),
                             db::pointForm(aste.numero(r, kBase, "Base")),
                             db::pointForm(aste.numero(r, kAlt, "Alt"))}));
  }
  // The support count sits between the member rows and the support rows.
  data.push_back(rigaZone({db::strForm(double(griglie.vincoli.size()))}));
  for (std::size_t r = 0; r < griglie.vincoli.size(); ++r) {
    data.push_back(rigaZone({db::pointForm(vincoli.numero(r, kNodoVincolato, "nodo"))}));
  }
  // A second pass over the same supports writes their three stiffnesses, after all the
  // supported-node rows.
  for (std::size_t r = 0; r < griglie.vincoli.size(); ++r) {
    data.push_back(rigaZone({db::pointForm(vincoli.numero(r, kRigOrizz, "rigidezza orizzontale")),
                             db::pointForm(vincoli.numero(r, kRigVert, "rigidezza verticale")),
                             db::pointForm(vincoli.numero(r, kRigRot, "rigidezza rotazionale"))}));
  }

  // The grids hold one set of loads: every Carico file is the same.
  const std::int64_t condizioni = numeroCondizioni(numCondCarico);
  std::vector<std::string> carico;
  // With zero conditions the block stays empty and the final loop writes no Carico file.
  if (condizioni > 0) {
    for (std::size_t r = 0; r < griglie.nodi.size(); ++r) {
      // Blank loads read as 0. The moment is written times 100; the member load below is divided
      // by 100.
      carico.push_back(rigaZone({db::strForm(nodi.numero(r, kFOrizz, "F.Orizz", true)),
                                 db::strForm(nodi.numero(r, kFVert, "F.Vert", true)),
                                 db::strForm(100 * nodi.numero(r, kMomento, "Momento", true))}));
    }
    for (std::size_t r = 0; r < griglie.aste.size(); ++r) {
      carico.push_back(rigaZone({db::strForm(aste.numero(r, kCaricoVert, "Carico Vert", true) / 100)}));
    }
  }

  scriviFile(file::data(cartella), data);
  for (std::int64_t k = 1; k <= condizioni; ++k) scriviFile(file::carico(cartella, k), carico);
  // A single comma-joined line of the raw box texts, which are not parsed.
  scriviFile(file::inf(cartella), {griglie.sollCls + "," + griglie.sollArmature + "," + griglie.copriferro + "," +
                                   griglie.moduloElastico + "," + griglie.numCondCarico});
}

}  // namespace workbench

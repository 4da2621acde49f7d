#pragma once

// Test fixtures of the space-frame program: the parts of a run over an input
// text with its own temporary folder (single steps), and a whole run through
// the run boundary (report, boxes, exit state, temporary files).

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Calcolo.h"
#include "engine/spaceframe/CalcoloZolmir.h"
#include "support/CartellaProva.h"
#include "support/EsecuzioneDiProva.h"
#include "support/PortaRegistrata.h"

namespace zolmirtest {

// A run reading `dati`, with its temporary files in a test folder, its
// general data read (LeggiDatiGenerali) and the parts the frame
// steps work on: the grid, the frame in memory and the temporary files. Steps
// are called one by one by the test.
struct ZolmirDiProva {
  explicit ZolmirDiProva(std::string dati) : prova(std::move(dati)) {
    prova.run.apriCartellaTemporanea(cartella.percorso());
    datiGenerali.LeggiDatiGenerali(prova.run);
    Graticcio = spaceframe::TabellaGraticcio(datiGenerali.NumNodiGraticcio());
  }

  std::string report() const { return prova.report(); }

  // The frame-phase steps of frame i up to its condensation.
  void condensa(int i) {
    telaio.LeggiTelaio(i, Graticcio);
    telaio.GeneraTelaio();
    telaio.LeggiCorrispondenzaImpalcati(Graticcio);
    telaio.CondensaTelaio();
  }

  testsupport::CartellaProva cartella;
  enginetest::EsecuzioneDiProva prova;
  spaceframe::DatiGenerali datiGenerali;
  spaceframe::TabellaGraticcio Graticcio;
  spaceframe::TelaioInMemoria telaio{prova.run, datiGenerali};
  spaceframe::FileTelai fileTelai{prova.run};
  spaceframe::FileTemporaneo FileCarichi{prova.run, 5, spaceframe::kCarSpa};
};

// A whole run of the space-frame program through the run boundary, its
// temporary folder made under a folder of the test, so that what is left
// there can be checked.
struct CalcoloSpazialeDiProva {
  CalcoloSpazialeDiProva() {
    std::filesystem::create_directories(temporanei());
    imp.CartellaTemp = temporanei().string();
  }

  engine::EsitoCalcolo esegui(const std::string& dati, spaceframe::OsservatoreZolmir* osservatore = nullptr) {
    imp.FileInp = (cartella / "edif.inp").string();
    imp.FileOut.clear();
    std::ofstream(imp.FileInp, std::ios::binary) << dati;
    engine::TabellaProgrammi programmi;
    programmi.SPA = [osservatore](engine::Esecuzione& run) { spaceframe::CalcoloZolmir(run, osservatore).Esegui(); };
    return engine::EseguiCalcolo(imp, porta, programmi);
  }

  std::string report() const {
    std::ifstream in(imp.FileOut, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::vector<std::string> righe() const {
    std::vector<std::string> v;
    std::istringstream in(report());
    for (std::string r; std::getline(in, r);) v.push_back(r);
    return v;
  }

  std::filesystem::path temporanei() const { return cartella / "tem"; }
  bool temporaneiVuota() const { return std::filesystem::is_empty(temporanei()); }

  testsupport::CartellaProva cartella;
  engine::ImpostazioniCalcolo imp;
  enginetest::PortaRegistrata porta;
};

// Dense references.
using numeric::EngineMatrix;

// What the observer saw of one frame's results (static case, mode or
// envelope): copies of the driver's tables, and the frame's storey actions.
struct RisultatoTelaio {
  int schema = 0;
  int telaio = 0;
  int selettore = 0;
  std::string tipo;
  elements::ModelloTelaio modello;  // VettoreSoluzione, SquilibrioNodi, end forces, numbering
  EngineMatrix VettoreCondensato, VettoreInterno, VettoreSpaziale;
  double AngoloTelaio = 0;
  EngineMatrix SpostamentiAssoluti, SpostamentiRelativi, ForzaTraverso, TaglioTraverso;
  engine::RisultatiRet RisultatiRet;
  bool Trascurabile = false;
  // T' ForzaTraverso over the storey-and-grid positions (1..3n + 3 nG).
  EngineMatrix forzeSugliImpalcati;
  // The storey loads of the result (torque about the plan origin): a static
  // case's storey forces (0 without them), a mode's M phi_k A_k; empty for
  // the envelope.
  EngineMatrix carichiImpalcati;
};

// The modal arrays of a modal case, taken at its first frame result.
struct ModaleRegistrato {
  int schema = 0;
  double AngoloSisma = 0;
  EngineMatrix Omega2, ModiPropri, Partecipazione, MPhi, OrdinateSpettrali;
  EngineMatrix MatriceSpazialeCondensata, MatriceMasseImpalcati;
  // The storey forces of each mode about the plan origin: column k = M phi_k A_k.
  EngineMatrix forzeModali;
};

// Keeps every frame result of a run and the modal arrays of its modal cases.
class RegistraRisultati : public spaceframe::OsservatoreZolmir {
 public:
  void RisultatiTelaio(const spaceframe::CalcoloZolmir& z, int telaio, int selettore) override;

  // The results of one case and selector, frame by frame.
  std::vector<const RisultatoTelaio*> di(int schema, int selettore) const;

  std::vector<RisultatoTelaio> risultati;
  std::vector<ModaleRegistrato> modali;
  spaceframe::TabellaGraticcio graticcio;
  int NumImpalcati = 0;
};

// A number as input text that reads back to the same double.
std::string numeroEsatto(double x);

// S = A(T,T) - A(T,A) A(A,A)^-1 A(A,T) of a full square matrix whose first nt
// rows and columns are the set T.
EngineMatrix complementoDiSchur(const EngineMatrix& K, int nt);

}  // namespace zolmirtest

#pragma once

#include <fstream>
#include <string>

#include "engine/shell/Calcolo.h"
#include "support/CartellaProva.h"
#include "support/PortaRegistrata.h"

namespace enginetest {

// A whole run through the run boundary: the input text is written to a file
// of a test folder, the given driver runs as the generic plane-frame
// program, and the boxes and the report are kept for the checks. One object
// per run.
struct CalcoloDiProva {
  engine::EsitoCalcolo esegui(const std::string& dati, engine::Programma driver) {
    imp.FileInp = (cartella / "edif.inp").string();
    std::ofstream(imp.FileInp, std::ios::binary) << dati;
    engine::TabellaProgrammi programmi;
    programmi.GEN = std::move(driver);
    return engine::EseguiCalcolo(imp, porta, programmi);
  }

  std::string report() const { return testsupport::leggiFile(imp.FileOut); }

  testsupport::CartellaProva cartella;
  engine::ImpostazioniCalcolo imp;
  PortaRegistrata porta;
};

}  // namespace enginetest

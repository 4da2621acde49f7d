#pragma once

// Test fixtures of the space-frame program: a driver over an input text with
// its own temporary folder (single steps), and a whole run through the run
// boundary (report, boxes, exit state, temporary files).

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Calcolo.h"
#include "engine/EsecuzioneDiProva.h"
#include "engine/EsecuzioneInterrotta.h"
#include "engine/PortaRegistrata.h"
#include "numeric/EngineMatrix.h"
#include "spaceframe/CalcoloZolmir.h"
#include "support/CartellaProva.h"

namespace zolmirtest {

// A driver reading `dati`, with the run's private temporary folder made in a
// test folder. Steps are called one by one by the test.
struct ZolmirDiProva {
  explicit ZolmirDiProva(std::string dati) : prova(std::move(dati)) {
    prova.run.creaCartellaTemporanea(cartella.percorso());
  }

  std::string report() const { return prova.report(); }

  testsupport::CartellaProva cartella;
  enginetest::EsecuzioneDiProva prova;
  spaceframe::CalcoloZolmir calcolo{prova.run};
};

// The text of the input stop a call makes, "(nessuna interruzione)" when none.
template <class F>
std::string testoStop(F&& chiamata) {
  try {
    chiamata();
  } catch (const engine::EsecuzioneInterrotta& e) {
    return e.testo();
  }
  return "(nessuna interruzione)";
}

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

// S = A(T,T) - A(T,A) A(A,A)^-1 A(A,T) of a full square matrix whose first nt
// rows and columns are the set T.
EngineMatrix complementoDiSchur(const EngineMatrix& K, int nt);

}  // namespace zolmirtest

#pragma once

// The examples of examples/<program> run through the command-line program,
// from their own folder with their relative names, against reviewed reports
// (by default those of tests/engine/planeframe/golden; the date and time of line 1
// masked).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CartellaProva.h"
#include "support/ConfigurazioneProva.h"
#include "support/Golden.h"
#include "support/Processo.h"

namespace enginetest {

inline const std::filesystem::path kCartellaGolden =
    std::filesystem::path(BRELVOX_SOURCE_DIR) / "tests" / "engine" / "planeframe" / "golden";

inline std::filesystem::path cartellaEsempi(const char* programma) {
  return std::filesystem::path(BRELVOX_SOURCE_DIR) / "examples" / programma;
}

using UscitaQuenzar = testsupport::EsitoProcesso;

using testsupport::leggiFile;

inline std::vector<std::string> righeTesto(const std::string& testo) {
  std::vector<std::string> r;
  std::istringstream in(testo);
  for (std::string riga; std::getline(in, riga);) r.push_back(riga);
  return r;
}

// Runs quenzar in `cartella` with `argomenti`, standard input /dev/null.
inline UscitaQuenzar eseguiQuenzar(const std::filesystem::path& cartella, const std::vector<std::string>& argomenti) {
  // No settings file of the user's or the system's.
  const testsupport::ConfigurazioneProva configurazione;
  std::vector<std::string> tutti = {QUENZAR_BIN};
  tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
  testsupport::OpzioniProcesso opzioni;
  opzioni.cartella = cartella;
  return testsupport::eseguiProcesso(tutti, opzioni);
}

// One example: its input (relative to its folder), the switches, its golden report.
struct EsempioGolden {
  const char* input;
  std::vector<std::string> interruttori;
  const char* golden;
};

// Runs the example with /OUT= into a test folder and compares its report with
// the golden one; settings come from the defaults and the switches only (no
// quenzar.ini beside the program).
inline void confrontaConGolden(const std::filesystem::path& esempi, const EsempioGolden& e,
                               const std::filesystem::path& cartellaGolden = kCartellaGolden) {
  ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(QUENZAR_BIN).parent_path() / "quenzar.ini"));
  const std::regex dataOra(R"(data: \d\d/\d\d/\d{4}     ora: \d\d:\d\d)");
  testsupport::CartellaProva cartella;
  const std::filesystem::path report = cartella / "report.out";
  std::vector<std::string> argomenti = e.interruttori;
  argomenti.push_back("/OUT=" + report.string());
  argomenti.push_back(e.input);
  const UscitaQuenzar u = eseguiQuenzar(esempi, argomenti);
  ASSERT_EQ(u.codice, 0) << e.input << ": " << u.err;
  EXPECT_EQ(u.err, "") << e.input;

  // The report with the date and time of its first line masked.
  std::string ottenuto = leggiFile(report);
  const std::string primaRiga = ottenuto.substr(0, ottenuto.find('\n'));
  ASSERT_TRUE(std::regex_search(primaRiga, dataOra)) << primaRiga;
  ottenuto = std::regex_replace(ottenuto, dataOra, "data: ##/##/####     ora: ##:##",
                                std::regex_constants::format_first_only);
  EXPECT_TRUE(testsupport::ugualeAlGolden(cartellaGolden / e.golden, ottenuto)) << e.input;
}

}  // namespace enginetest

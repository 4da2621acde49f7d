#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// A program run as a child process: standard input /dev/null, standard output
// and error captured.
struct EsitoProcesso {
  int codice = -1;       // exit status; -1 when ended by a signal or by the time limit
  bool scaduto = false;  // still running at the time limit, then killed
  std::string out;
  std::string err;
};

struct OpzioniProcesso {
  std::vector<std::string> senza;  // variables taken out of this process's environment
  std::vector<std::string> con;    // "NAME=value" set in it
  std::chrono::milliseconds limite{std::chrono::seconds(120)};
};

// Runs argomenti[0] with the other arguments.
EsitoProcesso eseguiProcesso(const std::vector<std::string>& argomenti, const OpzioniProcesso& opzioni = {});

}  // namespace testsupport

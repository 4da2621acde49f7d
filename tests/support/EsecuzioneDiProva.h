#pragma once

#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/shell/Esecuzione.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/Impostazioni.h"

namespace enginetest {

// A run object over an input text held in memory and a report kept in a
// string, with a fixed clock (5 March 2024, 14:07): for testing readers and
// printers without files.
struct EsecuzioneDiProva {
  explicit EsecuzioneDiProva(std::string datiTesto)
      : ingresso(std::move(datiTesto)),
        run(impostazioni, ingresso, uscita, notifiche, [] {
          return engine::DataOra{5, 3, 2024, 14, 7};
        }) {}

  std::string report() const { return uscita.str(); }

  engine::ImpostazioniCalcolo impostazioni;
  std::istringstream ingresso;
  std::ostringstream uscita;
  engine::Notifiche notifiche;
  engine::Esecuzione run;
};

// The text of the input stop the call ends with ("" when it ends normally);
// every reader's stop carries the title of a refused record.
template <class F>
std::string interruzione(F&& chiamata) {
  try {
    chiamata();
  } catch (const engine::EsecuzioneInterrotta& e) {
    EXPECT_EQ(e.titolo(), "Errore durante l'esecuzione del calcolo");
    return e.testo();
  }
  return "";
}

}  // namespace enginetest

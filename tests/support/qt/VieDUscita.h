#pragma once
// The ways out of an open job, which settle what its windows hold typed
// before they go: another job opened, "Fine Sessione", a window's close box,
// the program's end.

#include <cstdint>
#include <functional>

#include "app/application/GestCantiere.h"
#include "app/context/AppContext.h"
#include "support/qt/AttesaBloccoProva.h"

namespace testsupport {

enum class Uscita { AltroCantiere, FineSessione, ChiusuraFinestra, FineProgramma };

// Takes `uscita` as one action of the user's: the job opened instead is
// `altro` (named "Altro", drawn at 1/200), the window is closed by
// `chiudiFinestra`, which says whether it went. True when the way out went
// through (the answers to what it asks are scripted by the caller).
inline bool esci(context::AppContext& context, application::GestCantiere& lista, Uscita uscita, std::int64_t altro,
                 const std::function<bool()>& chiudiFinestra) {
  bool uscito = false;
  azioneUtente([&] {
    switch (uscita) {
      case Uscita::AltroCantiere:
        uscito = context.setOpenJob(context::OpenJob{altro, "Altro", "200"});
        break;
      case Uscita::FineSessione:
        lista.fineSessione();
        uscito = context.quitRequested();
        break;
      case Uscita::ChiusuraFinestra:
        uscito = chiudiFinestra();
        break;
      case Uscita::FineProgramma:
        uscito = context.quit();
        break;
    }
  });
  return uscito;
}

}  // namespace testsupport

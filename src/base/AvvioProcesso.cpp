#include "base/AvvioProcesso.h"

#include <csignal>

#include "base/DescrittoriEreditati.h"
#include "base/DescrittoriStandard.h"
#include "base/Terminazione.h"

namespace base {

void preparaProcesso() {
  registraDescrittoriEreditati();
  preparaDescrittoriStandard();
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  installaTerminazione();
}

}  // namespace base

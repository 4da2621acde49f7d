/*
 * Builds the input-stop exception and throws it with the calculation-error title for readers'
 * refusals.
 */
#include "engine/shell/EsecuzioneInterrotta.h"

#include <utility>

namespace engine {

EsecuzioneInterrotta::EsecuzioneInterrotta(std::string titolo, std::string testo)
    : titolo_(std::move(titolo)), testo_(std::move(testo)) {}

void interrompiEsecuzione(std::string testo) {
  throw EsecuzioneInterrotta(kTitoloErroreCalcolo, std::move(testo));
}

}  // namespace engine

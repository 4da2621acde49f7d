// Fuzz target: the field reader and the number reader on arbitrary bytes.
// The reader is driven as the programs drive it: the header's whole-line read
// put back, then fields, numbers, number-or-shape fields, the more-data test
// of the load-case loops and the reset call, until the end-of-data stop.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/LetturaDati.h"

namespace {

void fallisci(const std::string& perche) {
  std::fprintf(stderr, "fuzz_lettore_dati: %s\n", perche.c_str());
  std::abort();
}

bool soloBianchi(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// A number field reads as a finite value or stops the run as too large.
double numero(std::string_view campo) {
  try {
    const double v = engine::ValoreCampo(campo);
    if (!std::isfinite(v)) fallisci("numero non finito");
    engine::arrotondaIntero(v);
    return v;
  } catch (const engine::EsecuzioneInterrotta& e) {
    if (e.testo().rfind("Esecuzione interrotta: numero troppo grande nel file dati: ", 0) != 0)
      fallisci("stop inatteso del lettore di numeri: " + e.testo());
    return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string testo(reinterpret_cast<const char*>(data), size);
  numero(testo);

  std::istringstream in(testo);
  engine::LettoreDati dati(in);
  std::string riga;
  if (dati.leggiRigaIntera(riga)) dati.rimettiRiga(riga);
  bool fine = false;  // the more-data test said no
  try {
    for (unsigned passo = 0;; ++passo) {
      if (passo % 5 == 0) fine = !dati.AltriDati() || fine;
      std::string campo;
      switch (passo % 7) {
        case 3: {
          double valore = 0;
          bool eNumero = false;
          dati.LeggiNumeroOTipo(valore, eNumero, campo);
          if (!std::isfinite(valore)) fallisci("numero non finito");
          break;
        }
        case 6:
          if (passo % 13 == 6) {
            campo = "Inizializza";
            dati.LeggiCampo(campo);
            if (!dati.RigaCorrente().empty()) fallisci("Inizializza non svuota la riga corrente");
            continue;
          }
          [[fallthrough]];
        default:
          campo = dati.LeggiCampo();
          numero(campo);
      }
      if (campo.find(',') != std::string::npos) fallisci("virgola in un campo");
      if (campo.find_first_of("\r\n") != std::string::npos) fallisci("fine riga in un campo");
      if (fine && !soloBianchi(campo)) fallisci("dati letti dopo la fine annunciata");
    }
  } catch (const engine::EsecuzioneInterrotta& e) {
    if (e.testo() != engine::kDatiIncompleti && e.testo().rfind("Esecuzione interrotta: numero troppo grande", 0) != 0)
      fallisci("stop inatteso: " + e.testo());
  }
  return 0;
}

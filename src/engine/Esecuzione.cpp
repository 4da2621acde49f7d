/*
 * Sets up one calculation run. It binds the input reader and the report either to the files the
 * settings name, opened as units 1 and 2 of the run's file table, or to streams the caller owns.
 * It also keeps a private temporary folder, which the destructor deletes with its contents.
 */
#include "engine/Esecuzione.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace engine {

namespace {

std::istream& apriIngresso(numeric::FileMotore& file, const std::string& percorso) {
  file.apriLettura(1, percorso);
  return file.in(1);
}

std::ostream& apriReport(numeric::FileMotore& file, const std::string& percorso) {
  file.apriScrittura(2, percorso);
  return file.out(2);
}

}  // namespace

// Members are built in declaration order, so file must be declared before dati and report, whose
// streams apriIngresso and apriReport open in it here.
Esecuzione::Esecuzione(ImpostazioniCalcolo& imp, Notifiche& notifiche_, Orologio orologio)
    : impostazioni(imp),
      dati(apriIngresso(file, imp.FileInp)),
      report(apriReport(file, imp.FileOut), std::move(orologio)),
      notifiche(notifiche_) {}

Esecuzione::Esecuzione(ImpostazioniCalcolo& imp, std::istream& datiIngresso,
                       std::ostream& reportUscita, Notifiche& notifiche_, Orologio orologio)
    : impostazioni(imp),
      dati(datiIngresso),
      report(reportUscita, std::move(orologio)),
      notifiche(notifiche_) {}

Esecuzione::~Esecuzione() {
  file.chiudiTutti();
  if (!cartellaTemporanea_.empty()) {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(cartellaTemporanea_, ec);
  }
}

// Calls after the first keep the first folder; fileTemporaneo works only once this has run.
void Esecuzione::creaCartellaTemporanea(const std::filesystem::path& base) {
  if (!cartellaTemporanea_.empty()) return;
  std::string modello = (base / "quenzar-XXXXXX").string();
  // mkdtemp makes the folder with mode 0700 and a name no other run can take.
  if (mkdtemp(modello.data()) == nullptr) {
    throw numeric::ErroreFileMotore("impossibile creare la cartella temporanea in " +
                                    base.string());
  }
  cartellaTemporanea_ = modello;
}

std::filesystem::path Esecuzione::fileTemporaneo(std::string_view nome) const {
  if (cartellaTemporanea_.empty()) {
    throw std::logic_error("cartella temporanea non creata per questa esecuzione");
  }
  return cartellaTemporanea_ / nome;
}

}  // namespace engine

#include "engine/shell/Esecuzione.h"

#include <stdexcept>
#include <utility>

#include "engine/shell/ErroreScrittura.h"

namespace engine {

namespace {

std::istream& apriIngresso(base::FileMotore& file, const std::string& percorso) {
  file.apriLettura(1, percorso);
  return file.in(1);
}

// A failure of the report names the report, whichever of its files (the one
// aside, the folder's entry) the system refused.
base::ErroreFile erroreDelReport(const base::FileSostitutivo& report, const base::ErroreFile& errore) {
  return base::ErroreFile{report.destinazione(), errore.motivo};
}

std::unique_ptr<base::FileSostitutivo> apriReport(const std::string& percorso) {
  auto report = std::make_unique<base::FileSostitutivo>(percorso);
  if (!report->valido()) throw ErroreScrittura(erroreDelReport(*report, *report->errore()));
  return report;
}

}  // namespace

Esecuzione::Esecuzione(ImpostazioniCalcolo& imp, Notifiche& notifiche_, Orologio orologio)
    : impostazioni(imp),
      fileReport_(apriReport(imp.FileOut)),
      dati(apriIngresso(file, imp.FileInp)),
      report(fileReport_->out(), std::move(orologio), imp.FileOut),
      notifiche(notifiche_) {}

Esecuzione::Esecuzione(ImpostazioniCalcolo& imp, std::istream& datiIngresso,
                       std::ostream& reportUscita, Notifiche& notifiche_, Orologio orologio)
    : impostazioni(imp),
      dati(datiIngresso),
      report(reportUscita, std::move(orologio)),
      notifiche(notifiche_) {}

Esecuzione::~Esecuzione() {
  file.chiudiTutti();
  cartellaTemporanea_.reset();
}

std::optional<base::ErroreFile> Esecuzione::confermaReport() {
  if (!fileReport_) return std::nullopt;
  const std::optional<base::ErroreFile> errore = fileReport_->conferma();
  if (!errore) return std::nullopt;
  return erroreDelReport(*fileReport_, *errore);
}

void Esecuzione::creaCartellaTemporanea(const std::filesystem::path& base) {
  if (cartellaTemporanea_) return;
  constexpr std::string_view kPrefisso = "quenzar-";
  base::rimuoviAbbandonati(base, base::Temporaneo::Tipo::Cartella,
                           [kPrefisso](std::string_view nome) { return base::nomeUnico(nome, kPrefisso); });
  cartellaTemporanea_.emplace(base::Temporaneo::Tipo::Cartella, (base / kPrefisso).string() + "XXXXXX");
  if (!cartellaTemporanea_->valido()) {
    const int errore = cartellaTemporanea_->errore();
    cartellaTemporanea_.reset();
    scritturaFallita(base, errore);
  }
}

std::filesystem::path Esecuzione::cartellaTemporanea() const {
  return cartellaTemporanea_ ? cartellaTemporanea_->percorso() : std::filesystem::path();
}

std::filesystem::path Esecuzione::fileTemporaneo(std::string_view nome) const {
  if (!cartellaTemporanea_) {
    throw std::logic_error("cartella temporanea non creata per questa esecuzione");
  }
  return cartellaTemporanea_->percorso() / nome;
}

}  // namespace engine

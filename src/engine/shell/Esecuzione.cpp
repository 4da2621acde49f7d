/*
 * Opens and closes one run. The file-backed constructor makes the replacement report before it
 * binds the input to file 1. The stream constructor skips both. The temporary folder is opened
 * once and held by descriptor. Each temporary file is then created without a name inside it, so
 * its error text names the folder.
 */
#include "engine/shell/Esecuzione.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/Cammino.h"
#include "base/ErroreFile.h"
#include "base/FileSenzaNome.h"
#include "engine/numeric/Annullamento.h"
#include "engine/shell/ErroreScrittura.h"

namespace engine {

namespace {

std::istream& apriIngresso(base::FileMotore& file, base::Descrittore ingresso, const std::string& percorso) {
  file.apriLettura(1, std::move(ingresso), percorso);
  return file.in(1);
}

// Throwing here, during member initialisation, ends construction before the input is opened.
std::unique_ptr<base::FileSostitutivo> apriReport(const std::string& percorso, base::Cammino destinazione) {
  auto report = std::make_unique<base::FileSostitutivo>(percorso, std::move(destinazione));
  if (!report->valido()) throw ErroreScrittura(*report->errore());
  return report;
}

}  // namespace

// Members initialise in declaration order, so fileReport_ exists before report takes its stream,
// and file is built before dati opens the input on it.
Esecuzione::Esecuzione(ImpostazioniCalcolo& imp, base::Descrittore ingresso, base::Cammino destinazione,
                       Notifiche& notifiche_, Orologio orologio)
    : impostazioni(imp),
      fileReport_(apriReport(imp.FileOut, std::move(destinazione))),
      dati(apriIngresso(file, std::move(ingresso), imp.FileInp)),
      report(fileReport_->out(), std::move(orologio), imp.FileOut),
      notifiche(notifiche_) {}

Esecuzione::Esecuzione(ImpostazioniCalcolo& imp, std::istream& datiIngresso,
                       std::ostream& reportUscita, Notifiche& notifiche_, Orologio orologio)
    : impostazioni(imp),
      dati(datiIngresso),
      report(reportUscita, std::move(orologio)),
      notifiche(notifiche_) {}

Esecuzione::~Esecuzione() { file.chiudiTutti(); }

// Cancellation is checked first, so the window is never told of a step the run will not take.
void Esecuzione::fase(FaseCalcolo fase, int passo, int totale) {
  numeric::verificaAnnullamento();
  notifiche.NotificaFase(fase, passo, totale);
}

std::optional<base::ErroreFile> Esecuzione::confermaReport() {
  if (!fileReport_) return std::nullopt;
  return fileReport_->conferma();
}

void Esecuzione::apriCartellaTemporanea(const std::filesystem::path& cartella) {
  // A second call keeps the folder already held, whatever path it is given.
  if (cartellaAperta_.valido()) return;
  // Walked as every path of the run: another user's link on the way is not
  // followed, and the folder held is the one the walk reached.
  base::Cammino cammino;
  if (const std::optional<base::ErroreFile> e = base::cammina(cartella, cammino)) throw ErroreScrittura(*e);
  if (!cammino.esiste()) scritturaFallita(cartella, ENOENT);
  if (!S_ISDIR(cammino.info.st_mode)) scritturaFallita(cartella, ENOTDIR);
  // Uses ereditato when it holds a descriptor, else the entry's own, and opening "." through it
  // gives a directory descriptor for the very folder the walk reached.
  const int raggiunta = cammino.ereditato >= 0 ? cammino.ereditato : cammino.voce.fd();
  base::Descrittore fd(::openat(raggiunta, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valido()) scritturaFallita(cartella, errno);
  // A folder where no file can be made is named itself, not by the first
  // temporary file the run would have put there.
  if (::faccessat(fd.fd(), ".", W_OK | X_OK, AT_EACCESS) != 0) scritturaFallita(cartella, errno);
  // Stored only after every check passes, so a failed call leaves no folder and a later call tries
  // again.
  cartellaAperta_ = std::move(fd);
  cartellaTemporanea_ = cartella;
}

std::filesystem::path Esecuzione::fileTemporaneo(std::string_view scopo) const {
  // Calling this before apriCartellaTemporanea is a misuse of the object, not a write failure.
  if (!cartellaAperta_.valido()) {
    throw std::logic_error("cartella temporanea non aperta per questa esecuzione");
  }
  return "file temporaneo " + std::string(scopo) + ", senza nome nella cartella " +
         base::testoPercorso(cartellaTemporanea_);
}

base::Descrittore Esecuzione::creaFileTemporaneo(std::string_view scopo) const {
  // Used only as the name in the error, since the file itself never gets one.
  const std::filesystem::path percorso = fileTemporaneo(scopo);
  base::Descrittore fd = base::creaFileAnonimo(cartellaAperta_.fd());
  if (!fd.valido()) scritturaFallita(percorso, errno);
  return fd;
}

}  // namespace engine

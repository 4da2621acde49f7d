#include "engine/shell/Calcolo.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "base/ListaMessaggi.h"
#include "base/Percorsi.h"
#include "base/SostituzioneFile.h"
#include "engine/shell/ErroreScrittura.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/LetturaDati.h"
#include "engine/shell/RecordComuni.h"
#include "engine/shell/Testo.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Line 1 of the input, as the field reader sees it ("" for no data).
std::string primaRiga(const std::string& percorso) {
  std::ifstream in(percorso, std::ios::binary);
  LettoreDati dati(in);
  std::string riga;
  dati.leggiRigaIntera(riga);
  return riga;
}

bool stessoFile(const std::string& a, const std::string& b) {
  if (ugualiSenzaMaiuscole(a, b)) return true;
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// The system's text of the last error, or `altrimenti` when it gave none.
std::string testoErrno(const char* altrimenti) {
  return errno != 0 ? std::generic_category().message(errno) : altrimenti;
}

// Whether new files can be made in `cartella` (the report's temporary, then
// its new name); errno says why not.
bool cartellaScrivibile(const fs::path& cartella) {
  struct stat info {};
  if (::stat(cartella.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return ::access(cartella.c_str(), W_OK | X_OK) == 0;
}

// Why `percorso` is no regular file: the system's text of its status.
std::string nonFileRegolare(const fs::path& percorso) {
  std::error_code ec;
  const fs::file_status stato = fs::status(percorso, ec);
  if (ec) return ec.message();
  if (fs::is_directory(stato)) return std::generic_category().message(EISDIR);
  return "is not a regular file";
}

const Programma* programmaPer(const TabellaProgrammi& programmi, const std::string& tipo) {
  if (tipo == "GEN") return &programmi.GEN;
  if (tipo == "RET") return &programmi.RET;
  if (tipo == "SPA") return &programmi.SPA;
  return nullptr;
}

const char* parolaPer(const std::string& tipo) {
  for (const ParolaChiave& p : kParoleChiave) {
    if (tipo == p.tipo) return p.parola;
  }
  return "";
}

// The message log after what the report holds (a row stopped half written
// is ended first), then the engine's files closed.
void chiudiConLog(Esecuzione& run, const base::ListaMessaggi& log) {
  run.report.chiudiRiga();
  for (const std::string& riga : log) run.report.riga(riga);
  run.file.chiudiTutti();
}

// Runs the driver and, when it stops, writes the log into the report.
EsitoCalcolo esitoDelProgramma(Esecuzione& run, const Programma& programma, PortaCalcolo& porta) {
  try {
    programma(run);
  } catch (const ErroreScrittura&) {
    throw;
  } catch (const EsecuzioneInterrotta& e) {
    porta.messaggio(e.titolo(), e.testo(), base::Icona::Esclamazione);
    chiudiConLog(run, run.log);
    return EsitoCalcolo::Interrotto;
  } catch (const std::exception& e) {
    // numeric::NumericError above all; any other failure is reported alike
    // rather than ending the application.
    porta.messaggio(kNomeApplicazione, e.what(), base::Icona::Nessuna);
    base::ListaMessaggi log = run.log;
    base::AggiungiRiga(log, e.what());
    chiudiConLog(run, log);  // a value too wide for its exponent mark stops a row half written
    return EsitoCalcolo::ErroreNumerico;
  }
  return EsitoCalcolo::Completato;
}

// A file that could not be written: no result, and no report in place of the
// previous one.
EsitoCalcolo fileNonScritto(PortaCalcolo& porta, const ErroreScrittura& e) {
  porta.erroreFile(e.what());
  return EsitoCalcolo::ErroreFile;
}

// Runs the driver and ends the run on whatever way it leaves: every report,
// a run stopped by its data included, is put in place whole.
EsitoCalcolo eseguiProgramma(Esecuzione& run, const Programma& programma, PortaCalcolo& porta) {
  try {
    const EsitoCalcolo esito = esitoDelProgramma(run, programma, porta);
    if (const std::optional<base::ErroreFile> errore = run.confermaReport()) throw ErroreScrittura(*errore);
    return esito;
  } catch (const ErroreScrittura& e) {
    return fileNonScritto(porta, e);
  }
}

}  // namespace

void PortaCalcolo::erroreFile(const std::string& motivo) {
  messaggio(kTitoloErroreFile, kTestoErroreFile, base::Icona::Esclamazione);
  if (!motivo.empty()) fileRifiutato(motivo);
}

TabellaProgrammi& Programmi() {
  static TabellaProgrammi tabella;
  return tabella;
}

EsitoCalcolo EseguiCalcolo(ImpostazioniCalcolo& impostazioni, PortaCalcolo& porta) {
  return EseguiCalcolo(impostazioni, porta, Programmi());
}

EsitoCalcolo EseguiCalcolo(ImpostazioniCalcolo& impostazioni, PortaCalcolo& porta,
                           const TabellaProgrammi& programmi) {
  std::string motivo;
  if (!VerificaFile(impostazioni.FileInp, impostazioni.FileOut, motivo)) {
    porta.erroreFile(motivo);
    return EsitoCalcolo::ErroreFile;
  }
  RiconosciProgramma(impostazioni.FileInp, impostazioni.TipoProgramma, porta);
  const Programma* programma = programmaPer(programmi, impostazioni.TipoProgramma);
  if (programma == nullptr) return EsitoCalcolo::NessunProgramma;
  if (!*programma) {
    porta.messaggio(kTitoloTipologia,
                    std::string("Programma non disponibile: ") + parolaPer(impostazioni.TipoProgramma),
                    base::Icona::Esclamazione);
    return EsitoCalcolo::NessunProgramma;
  }

  std::unique_ptr<Esecuzione> run;
  try {
    run = std::make_unique<Esecuzione>(impostazioni, porta, [&porta] { return porta.adesso(); });
    if (impostazioni.TipoProgramma == "SPA") {
      run->creaCartellaTemporanea(impostazioni.CartellaTemp.empty() ? base::CartellaWindows()
                                                                    : impostazioni.CartellaTemp);
    }
  } catch (const ErroreScrittura& e) {
    run.reset();
    return fileNonScritto(porta, e);
  } catch (const std::exception&) {
    run.reset();
    porta.erroreFile("");
    return EsitoCalcolo::ErroreFile;
  }
  return eseguiProgramma(*run, *programma, porta);
}

bool VerificaFile(const std::string& FileInp, std::string& FileOut) {
  std::string motivo;
  return VerificaFile(FileInp, FileOut, motivo);
}

bool VerificaFile(const std::string& FileInp, std::string& FileOut, std::string& motivo) {
  const auto rifiuta = [&motivo](const std::string& percorso, const std::string& perche) {
    motivo = percorso + ": " + perche;
    return false;
  };
  if (!base::EsisteFile(FileInp)) return rifiuta(FileInp, nonFileRegolare(FileInp));
  if (FileOut.empty()) FileOut = NomeFileOutput(FileInp);
  if (stessoFile(FileInp, FileOut)) return rifiuta(FileOut, "is the input file");
  {
    errno = 0;
    std::ifstream in(FileInp, std::ios::binary);
    if (!in.is_open()) return rifiuta(FileInp, testoErrno("cannot be read"));
    LettoreDati dati(in);
    std::string riga;
    if (!dati.leggiRigaIntera(riga)) return rifiuta(FileInp, "is empty");  // or only an end mark
  }
  // Nothing is created or emptied here: a report already there stays whole
  // until a whole new one takes its place, and a run that ends without one
  // leaves no file. Through a link, the report is the link's final target.
  std::error_code ec;
  const fs::path report = base::fileSostituito(FileOut, ec);
  if (ec) return rifiuta(FileOut, ec.message());
  // Opened for writing, a FIFO would wait for a reader and a device is no report.
  const bool esiste = fs::exists(fs::symlink_status(report, ec));
  if (esiste && !base::EsisteFile(report)) return rifiuta(FileOut, nonFileRegolare(report));
  errno = 0;
  if (!cartellaScrivibile(report.has_parent_path() ? report.parent_path() : ".")) {
    return rifiuta(FileOut, testoErrno("cannot be written"));
  }
  if (esiste && access(report.c_str(), W_OK) != 0) return rifiuta(FileOut, testoErrno("cannot be written"));
  return true;
}

void RiconosciProgramma(const std::string& FileInp, std::string& TipoProgramma,
                        PortaCalcolo& porta) {
  const std::string riga = maiuscole(primaRiga(FileInp));
  for (const ParolaChiave& p : kParoleChiave) {
    if (riga.find(p.parola) != std::string::npos) {
      TipoProgramma = p.tipo;
      return;
    }
  }
  if (TipoProgramma.empty()) TipoProgramma = porta.ScegliProgramma();
}

std::string NomeFileOutput(const std::string& FileInp) {
  std::string uscita = fs::path(FileInp).replace_extension(".out").string();
  if (ugualiSenzaMaiuscole(uscita, FileInp)) uscita += "PUT";
  return uscita;
}

}  // namespace engine

#include "engine/shell/Calcolo.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Cammino.h"
#include "base/Descrittore.h"
#include "base/ErroreFile.h"
#include "base/FlussoDescrittore.h"
#include "base/ListaMessaggi.h"
#include "base/Percorsi.h"
#include "base/SostituzioneFile.h"
#include "engine/numeric/Annullamento.h"
#include "engine/shell/ErroreScrittura.h"
#include "engine/shell/EsecuzioneInterrotta.h"
#include "engine/shell/LetturaDati.h"
#include "engine/shell/RecordComuni.h"
#include "engine/shell/Testo.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Line 1 of the input open as `ingresso`, as the field reader sees it (false
// for no data), read through a descriptor of its own; the input is then back
// at its start. A read or the seek back that fails, or that descriptor not
// had (no descriptor left), throws base::ErroreLettura: no answer, rather
// than a line taken for empty or a run on the rest of the input.
bool primaRiga(int ingresso, std::string& riga) {
  riga.clear();
  bool letta = false;
  {
    base::Descrittore copia(::fcntl(ingresso, F_DUPFD_CLOEXEC, 0));
    if (!copia.valido()) base::letturaFallita({}, errno);
    base::FlussoDescrittore in(std::move(copia), std::ios::in);
    LettoreDati dati(in);
    letta = dati.leggiRigaIntera(riga);
  }
  // Back at the start, or the run would read the input from where line 1
  // left it and call it incomplete.
  if (::lseek(ingresso, 0, SEEK_SET) != 0) base::letturaFallita({}, errno);
  return letta;
}

// Whether the report `FileOut` is the input open as `ingresso`: the same name
// but for letter case, or the same file (`report`, what its walk reached).
bool reportSullIngresso(int ingresso, const std::string& FileInp, const std::string& FileOut,
                        const base::Cammino& report) {
  if (ugualiSenzaMaiuscole(FileInp, FileOut)) return true;
  struct stat input {};
  return report.esiste() && ::fstat(ingresso, &input) == 0 && base::stessoFile(input, report.info);
}

// Why what the walk of the report's path reached cannot take a report: "" when
// it can.
std::string motivoReport(const base::Cammino& report) {
  if (report.ereditato >= 0) {
    // Written through as it stands: it must be open for writing.
    const int flag = ::fcntl(report.ereditato, F_GETFL);
    return flag < 0 || (flag & O_ACCMODE) == O_RDONLY ? base::motivoDiSistema(EBADF) : "";
  }
  // Opened for writing, a FIFO would wait for a reader, and a device is no report.
  if (report.esiste()) {
    if (const std::optional<base::ErroreFile> e = base::erroreNonRegolare({}, report.info.st_mode)) return e->motivo;
  }
  // In a sticky folder (a shared temporary one, 1777) only the file's owner,
  // or the folder's, may replace it: another user's report, writable or not,
  // would be refused by the rename at the end of the whole run.
  struct stat cartella {};
  if (report.esiste() && ::fstat(report.cartella.fd(), &cartella) == 0 && (cartella.st_mode & S_ISVTX) != 0 &&
      ::geteuid() != 0 && report.info.st_uid != ::geteuid() && cartella.st_uid != ::geteuid())
    return base::kFileDiAltroUtente;
  // New files in the folder (the report's, then its name), and the report itself writable.
  if (::faccessat(report.cartella.fd(), ".", W_OK | X_OK, AT_EACCESS) != 0) return base::motivoDiSistema(errno);
  if (report.esiste() &&
      ::faccessat(report.cartella.fd(), report.nome.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
    // Another user's report the user may not write is that user's in any
    // folder, as in a sticky one.
    if (errno == EACCES && report.info.st_uid != ::geteuid()) return base::kFileDiAltroUtente;
    return base::motivoDiSistema(errno);
  }
  return "";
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
  } catch (const base::ErroreLettura&) {
    throw;  // no result of the input as it is: the run boundary drops the report
  } catch (const std::bad_alloc&) {
    throw;  // no result to report: the run boundary drops the report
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

// A file that could not be written or read (ErroreScrittura,
// base::ErroreLettura, each "<file>: <reason>"): no result, and no report in
// place of the previous one.
EsitoCalcolo fileNonUsabile(PortaCalcolo& porta, const std::runtime_error& e) {
  porta.erroreFile(e.what());
  return EsitoCalcolo::ErroreFile;
}

// Runs the driver and ends the run on whatever way it leaves: every report,
// a run stopped by its data included, is put in place whole.
EsitoCalcolo eseguiProgramma(Esecuzione& run, const Programma& programma, PortaCalcolo& porta) {
  try {
    const EsitoCalcolo esito = esitoDelProgramma(run, programma, porta);
    // A stop asked for after the driver's last check still leaves the report out.
    numeric::verificaAnnullamento();
    if (const std::optional<base::ErroreFile> errore = run.confermaReport()) {
      if (!run.reportInPosto()) throw ErroreScrittura(*errore);
      porta.reportNonSincronizzato(*errore);
    }
    return esito;
  } catch (const ErroreScrittura& e) {
    return fileNonUsabile(porta, e);
  } catch (const base::ErroreLettura& e) {
    return fileNonUsabile(porta, e);
  }
}

// The run itself, from the file check on; std::bad_alloc goes through.
EsitoCalcolo eseguiCalcolo(ImpostazioniCalcolo& impostazioni, PortaCalcolo& porta,
                           const TabellaProgrammi& programmi) {
  // The input is opened once and the report's path walked once: what the
  // check saw is what the run reads and where it writes, whatever their names
  // come to name while the program is chosen.
  std::string motivo;
  FileVerificati file;
  if (!VerificaFile(impostazioni.FileInp, impostazioni.FileOut, motivo, file)) {
    porta.erroreFile(motivo);
    return EsitoCalcolo::ErroreFile;
  }
  if (file.report.ereditato >= 0) porta.reportSuDescrittore(file.report.ereditato);
  try {
    RiconosciProgramma(file.ingresso.fd(), impostazioni.TipoProgramma, porta);
  } catch (const base::ErroreLettura& e) {
    porta.erroreFile(base::testoPercorso(impostazioni.FileInp) + ": " + e.errore().motivo);
    return EsitoCalcolo::ErroreFile;
  }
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
    run = std::make_unique<Esecuzione>(impostazioni, std::move(file.ingresso), std::move(file.report), porta,
                                       [&porta] { return porta.adesso(); });
    if (impostazioni.TipoProgramma == "SPA") {
      run->apriCartellaTemporanea(impostazioni.CartellaTemp.empty() ? base::CartellaWindows()
                                                                    : impostazioni.CartellaTemp);
    }
  } catch (const ErroreScrittura& e) {
    run.reset();
    return fileNonUsabile(porta, e);
  } catch (const base::ErroreLettura& e) {
    run.reset();
    return fileNonUsabile(porta, e);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    run.reset();
    porta.erroreFile("");
    return EsitoCalcolo::ErroreFile;
  }
  return eseguiProgramma(*run, *programma, porta);
}

}  // namespace

void PortaCalcolo::erroreFile(const std::string& motivo) {
  messaggio(kTitoloErroreFile, kTestoErroreFile, base::Icona::Esclamazione);
  if (!motivo.empty()) fileRifiutato(motivo);
}

void PortaCalcolo::reportNonSincronizzato(const base::ErroreFile& errore) {
  messaggio(kNomeApplicazione, testoReportNonSincronizzato(errore, base::Inizio::Maiuscola), base::Icona::Esclamazione);
}

std::string testoReportNonSincronizzato(const base::ErroreFile& errore, base::Inizio inizio) {
  std::string testo = "impossibile sincronizzare la cartella del report: " + errore.motivo + " (il report " +
                      base::testoPercorso(errore.file) +
                      " è stato scritto, ma un'interruzione di corrente potrebbe ancora perderlo)";
  if (inizio == base::Inizio::Maiuscola) testo.front() = 'I';
  return testo;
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
  const numeric::RichiestaAnnullamento annullamento(porta.richiestaAnnullamento());
  try {
    return eseguiCalcolo(impostazioni, porta, programmi);
  } catch (const numeric::CalcoloAnnullato&) {
    // As with the memory: the run object, its report and its temporary files are gone.
    return EsitoCalcolo::Annullato;
  } catch (const std::bad_alloc&) {
    // The run object is gone by now, and with it the report written so far
    // and the memory it held: the previous report stays as it was.
    porta.messaggio(kNomeApplicazione, kMemoriaEsaurita, base::Icona::Nessuna);
    return EsitoCalcolo::MemoriaEsaurita;
  }
}

bool VerificaFile(const std::string& FileInp, std::string& FileOut) {
  std::string motivo;
  return VerificaFile(FileInp, FileOut, motivo);
}

bool VerificaFile(const std::string& FileInp, std::string& FileOut, std::string& motivo) {
  FileVerificati file;
  return VerificaFile(FileInp, FileOut, motivo, file);
}

bool VerificaFile(const std::string& FileInp, std::string& FileOut, std::string& motivo, FileVerificati& file) {
  const auto rifiuta = [&motivo, &file](const std::string& percorso, const std::string& perche) {
    motivo = base::testoPercorso(percorso) + ": " + perche;
    file = {};
    return false;
  };
  base::FileAperto input = base::apriFileRegolare(FileInp);
  if (!input.valido()) return rifiuta(input.file.string(), base::motivoApertura(input));
  file.ingresso = std::move(input.fd);
  if (FileOut.empty()) {
    // A descriptor's name (/dev/stdin) is no file's: a name made from it would be a new file in /dev or /proc.
    if (input.ereditato >= 0) return rifiuta(FileInp, kIngressoSenzaNome);
    FileOut = NomeFileOutput(FileInp);
  }
  // Walked once: the run writes the report where this check looked, whatever
  // the names of the path come to name meanwhile. Nothing is created or
  // emptied here: a report already there stays whole until a whole new one
  // takes its place, and a run that ends without one leaves no file.
  if (const std::optional<base::ErroreFile> e = base::cammina(FileOut, file.report)) {
    // A link of the user's that leads nowhere is there: said so, with where it leads.
    return rifiuta(e->file.string(), base::motivoConCollegamento(*e));
  }
  if (reportSullIngresso(file.ingresso.fd(), FileInp, FileOut, file.report)) {
    return rifiuta(FileOut, kReportSullIngresso);
  }
  std::string riga;
  try {
    if (!primaRiga(file.ingresso.fd(), riga)) return rifiuta(FileInp, kIngressoVuoto);  // or only an end mark
  } catch (const base::ErroreLettura& e) {
    return rifiuta(FileInp, e.errore().motivo);
  }
  if (const std::string perche = motivoReport(file.report); !perche.empty()) return rifiuta(FileOut, perche);
  return true;
}

void RiconosciProgramma(const std::string& FileInp, std::string& TipoProgramma, PortaCalcolo& porta) {
  const base::FileAperto input = base::apriFileRegolare(FileInp);
  RiconosciProgramma(input.fd.fd(), TipoProgramma, porta);
}

void RiconosciProgramma(int ingresso, std::string& TipoProgramma, PortaCalcolo& porta) {
  std::string riga;
  if (ingresso >= 0) primaRiga(ingresso, riga);
  riga = maiuscole(riga);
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

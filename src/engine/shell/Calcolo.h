#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "base/Cammino.h"
#include "base/Descrittore.h"
#include "base/ErroreFile.h"
#include "base/Messaggi.h"
#include "engine/shell/Esecuzione.h"
#include "engine/shell/Impostazioni.h"
#include "engine/shell/Report.h"

namespace engine {

// The application's name, title of the box of a numerical failure.
inline constexpr const char* kNomeApplicazione = "Brelvox";
// Box of a failed file check.
inline constexpr const char* kTitoloErroreFile = "Errore nell'aperture dei files";
inline constexpr const char* kTestoErroreFile =
    "Attenzione si è verificato un errore nell'accesso o nella lettura dei files di input o di "
    "output: impossibile effettuare il calcolo";
// Why an input named by a descriptor the program was started with
// (/dev/stdin) gives no report name of its own.
inline constexpr const char* kIngressoSenzaNome =
    "è un descrittore aperto, dal cui nome non si ricava quello del report: indicare il report con /OUT=";
// Why a report is refused that would be written over the input.
inline constexpr const char* kReportSullIngresso = "è il file di input: indicare un altro report con /OUT=";
// Why an input with nothing before its end mark is refused.
inline constexpr const char* kIngressoVuoto = "il file è vuoto";
// Box of a program that this build does not hold.
inline constexpr const char* kTitoloTipologia = "Tipologia del file di input";
// Box of a run that the memory could not hold (title kNomeApplicazione).
inline constexpr const char* kMemoriaEsaurita = "memoria esaurita";

// What the run needs of the platform: the message boxes (base::Messaggi),
// the two notification hooks (Notifiche), the program choice and the clock.
// The engine window gives its own port (Qt boxes, the program-choice dialog),
// the command-line program writes to stderr, tests record the calls.
class PortaCalcolo : public base::Messaggi, public Notifiche {
 public:
  // Asked when line 1 of the input names no program and none is remembered:
  // "GEN", "RET", "SPA", or "" when the user gives none (no run follows).
  virtual std::string ScegliProgramma() = 0;
  // Date and time for the report header.
  virtual DataOra adesso() { return DataOraLocale(); }
  // A file the run cannot use: the file check refused it, or a file of the
  // run could not be written; `motivo` says which and why, "<path>: <reason>"
  // ("" when not known). By default the box kTitoloErroreFile with
  // kTestoErroreFile, then fileRifiutato(motivo) when it is known; the engine
  // window shows one box that names the file.
  virtual void erroreFile(const std::string& motivo);
  // The "<path>: <reason>" of erroreFile(), after its box; the command-line
  // program writes it on stderr.
  virtual void fileRifiutato(const std::string& /*motivo*/) {}
  // The report goes through `fd`, a descriptor the program was started with
  // (/dev/stdout), as it stands; told once the file check has passed.
  virtual void reportSuDescrittore(int /*fd*/) {}
  // The report is in place, but its folder could not be synchronised
  // (`errore`: the report and the system's reason), so that a power cut
  // could still undo its new name. By default a box (title
  // kNomeApplicazione) with testoReportNonSincronizzato; the command-line
  // program says it on stderr and ends with 3.
  virtual void reportNonSincronizzato(const base::ErroreFile& errore);
  // The flag by which another thread asks the run to stop (EsitoCalcolo::
  // Annullato), or none: the command-line program's runs go to their end.
  virtual const std::atomic<bool>* richiestaAnnullamento() { return nullptr; }
};

// What is said of a report in place whose folder could not be synchronised:
// "impossibile sincronizzare la cartella del report: <reason> (il report
// <path> è stato scritto, ma un'interruzione di corrente potrebbe ancora
// perderlo)".
std::string testoReportNonSincronizzato(const base::ErroreFile& errore, base::Inizio inizio);

// A program's driver: reads, analyses and writes the report of one run.
using Programma = std::function<void(Esecuzione&)>;

// The driver of each program type; an empty slot is a program this build
// does not hold. Each program fills its slot at start-up, e.g.
//   engine::Programmi().GEN = CalcoloDaskel;
struct TabellaProgrammi {
  Programma GEN;  // DASKEL, generic plane frame
  Programma RET;  // PLOVET, rectangular-mesh plane frame
  Programma SPA;  // ZOLMIR, space frame
};

// The process-wide table used by EseguiCalcolo(impostazioni, porta).
TabellaProgrammi& Programmi();

enum class EsitoCalcolo {
  Completato,       // the driver ended normally: a complete report
  Interrotto,       // input stop: the report ends with the message log
  ErroreNumerico,   // numerical failure: report, log and the failure's message
  ErroreFile,       // file check or a write failed: no report put in place
  NessunProgramma,  // no program chosen, or not held by this build
  MemoriaEsaurita,  // the memory ran out: no report put in place
  Annullato,        // stopped as its user asked: no report put in place
};

// One run of the engine: the file check (VerificaFile; on failure
// porta.erroreFile), the program recognition (RiconosciProgramma) on the input
// the check opened, then the driver of impostazioni.TipoProgramma with a fresh
// run object reading that same input (for "SPA" with its temporary files in
// CartellaTemp, or in the system temporary folder when CartellaTemp is empty). This is the one place that
// ends a run after a failure:
//  - EsecuzioneInterrotta: box (exclamation icon, its title and text), then
//    the message log appended to the report;
//  - numeric::NumericError, and any other exception: box (no icon, title
//    "Brelvox", the message), then the log and one line with the message;
//  - ErroreScrittura (a file of the run, the report included, could not be
//    written) or base::ErroreLettura (the input or a temporary file could
//    not be read: a disk's I/O error is no end of the data):
//    porta.erroreFile("<file>: <reason>"); ErroreFile, and the report is not
//    put in place;
//  - std::bad_alloc, wherever the run is: box (no icon, title "Brelvox",
//    kMemoriaEsaurita); MemoriaEsaurita, and the report is not put in place;
//  - numeric::CalcoloAnnullato, the stop porta.richiestaAnnullamento() asked
//    for (checked by the drivers at each step and by the long loops, and
//    once more before the report is put in place): no box; Annullato, and
//    the report is not put in place;
// otherwise the report, whole, takes the place of FileOut where the check's
// walk reached (a report already there stays until then), and a failed
// synchronisation of its folder after that is porta.reportNonSincronizzato,
// the run's outcome unchanged. On every path every
// engine file is closed and every temporary file gone. impostazioni.FileOut
// and TipoProgramma are written back.
EsitoCalcolo EseguiCalcolo(ImpostazioniCalcolo& impostazioni, PortaCalcolo& porta);
EsitoCalcolo EseguiCalcolo(ImpostazioniCalcolo& impostazioni, PortaCalcolo& porta,
                           const TabellaProgrammi& programmi);

// What the file check opened and walked, for the run to use: the input open,
// and where the walk of the report's path ended.
struct FileVerificati {
  base::Descrittore ingresso;
  base::Cammino report;
};

// File check: true when the run may go on. The input must be an existing,
// non-empty regular file, opened without waiting (a FIFO) and checked on the
// descriptor it gave, which `file.ingresso` then holds; an empty FileOut
// becomes NomeFileOutput(FileInp), unless the input is a descriptor the
// program was started with (kIngressoSenzaNome); the report's path is
// walked once (base::cammina, links followed under its rule) into
// `file.report`, and
// must not reach the input (same name letter case aside, or the same file).
// It must reach a regular file the user may write, or nothing yet (a FIFO
// would wait for a reader, a device is no report), in a folder where the user
// may make files; a descriptor the program was started with ("/dev/stdout")
// must be open for writing. Nothing is created or emptied: a run that puts no
// report in place leaves no new file. On refusal `motivo` says which file (a
// link refused on the way names itself) and why: the system's reason
// (base::motivoDiSistema: "file o cartella inesistente" also for a dangling
// link, "è una cartella", "accesso negato", "descrittore non utilizzabile",
// that of a read of line 1, or of the seek back to its start, that failed),
// base::kFileDiAltroUtente for another user's report the user may not write
// (in any folder, as in a sticky one), kIngressoVuoto,
// base::kNonFileRegolare, kReportSullIngresso, kIngressoSenzaNome.
bool VerificaFile(const std::string& FileInp, std::string& FileOut);
bool VerificaFile(const std::string& FileInp, std::string& FileOut, std::string& motivo);
bool VerificaFile(const std::string& FileInp, std::string& FileOut, std::string& motivo, FileVerificati& file);

// Program recognition from line 1 of the input in capitals: "DASKEL" gives
// "GEN", else "PLOVET" "RET", else "ZOLMIR" "SPA"; without a keyword a
// non-empty TipoProgramma stays, and an empty one is asked of the port. The
// input is the file open as `ingresso` (left at its start), or FileInp; a
// read of it that fails throws base::ErroreLettura.
void RiconosciProgramma(int ingresso, std::string& TipoProgramma, PortaCalcolo& porta);
void RiconosciProgramma(const std::string& FileInp, std::string& TipoProgramma,
                        PortaCalcolo& porta);

// Default report name: the input with its extension replaced by ".out" (or
// ".out" appended), folder and letter case kept; "PUT" appended when that is
// the input's own name: /d/edif.inp -> /d/edif.out, /x/edif.out -> /x/edif.outPUT.
std::string NomeFileOutput(const std::string& FileInp);

}  // namespace engine

#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>

namespace ui {
class Dialogs;
}

// Runs the stand-alone engine program for the legacy commands and reads the
// report it leaves.
namespace legacy {

// The engine program "quenzar" in the program folder.
QString programmaMotore(const std::filesystem::path& cartellaProgramma);

// How a run ended.
struct EsitoMotore {
  bool avviato = false;
  QString motivo;        // why it did not start
  int codice = -1;       // exit code of a normal end
  bool normale = false;  // ended by itself, not by a signal
  QString errore;        // its standard error
};

// Runs `programma` with an argument list, never through a shell, and waits
// for its end under the busy pointer without letting window events run. Its
// standard output is dropped, its standard error kept.
class EsecutoreMotore {
 public:
  EsitoMotore esegui(const QString& programma, const QStringList& argomenti);
};

// The warning of a run that did not start: the program and the reason.
void avvisaMancatoAvvio(ui::Dialogs& dialogs, const QString& programma, const QString& motivo);

// The report's lines (UTF-8, else Windows-1252 line by line; any of CR LF,
// CR, LF ends a line; a blank line an empty item), read through an open that
// never waits; nullopt when the file does not exist (`motivo` empty) or
// cannot be read (`motivo` says why: "non è un file regolare", the system's reason).
std::optional<QStringList> leggiReport(const std::filesystem::path& file, std::string& motivo);

}  // namespace legacy

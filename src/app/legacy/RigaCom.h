#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <filesystem>

#include "app/legacy/EsecutoreMotore.h"
#include "app/ui/Windows.h"

namespace context {
class AppContext;
}

namespace legacy {

// The engine command window: runs the engine program with the command line
// typed in Text1, lists the report QUENZAR/EDIFICIO.OUT of the data folder in
// List1 and finds a report heading of List2 in it. Nothing shows it.
class RigaCom : public QWidget, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit RigaCom(context::AppContext& context);

  // Command1: the command line must start the engine program (its path or
  // the bare name "quenzar"); the old report is removed, the run waited for,
  // then the report listed.
  void eseguiRigaComando();
  // Command2: selects the first report line equal to the heading chosen in
  // List2 (upper case, outer blanks ignored).
  void trovaIntestazione();

  // The report file: EDIFICIO.OUT in the folder QUENZAR of the data folder.
  std::filesystem::path fileReport() const;

  QLineEdit* text2() const { return text2_; }
  QListWidget* list1() const { return list1_; }
  QListWidget* list2() const { return list2_; }

 private:
  QString programma() const;

  context::AppContext& context_;
  QLineEdit* text1_;
  QLineEdit* text2_;
  QListWidget* list1_;
  QListWidget* list2_;
};

// The command-line form of one argument: between double quotes when it holds
// a blank or a quote (a quote inside written """), as QProcess::splitCommand
// reads it back.
QString argomentoRiga(const QString& argomento);

}  // namespace legacy

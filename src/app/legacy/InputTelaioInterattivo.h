#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>

#include "app/legacy/TelaioImmesso.h"

namespace context {
class AppContext;
}
namespace workbench {
class FrmLista;
}

namespace legacy {

class SuperficieLista;

// The prompt-driven frame input of the listing window, started by its hidden
// button Command1 ("Input"): counts, node coordinates, restraints, members
// and the loads of condition 1 asked through input boxes, kept in the frame's
// data file and load files in the data folder, written out as a report and
// sketched page by page on the window's surface. It runs to its end inside
// the click; option 8 ends the application. It adds the window's other hidden
// button, Command2, which shows the frames window. A child of the window.
class InputTelaioInterattivo : public QObject {
  Q_OBJECT

 public:
  InputTelaioInterattivo(workbench::FrmLista& lista, context::AppContext& context);

  static InputTelaioInterattivo& of(workbench::FrmLista& lista);

  // The whole program: start-up, then the menu until option 8.
  void esegui();

  void passoDatiGenerali(bool avvio);
  void passoCoordinateNodi();
  void passoVincoli();
  void passoCaratteristicheAste();
  void passoCarichi();
  void passoStampa();
  void passoGrafica();
  void leggiFileDati();
  void scriviFileDati();
  void copiaTelaioUguale();

  void immettiValore(const QString& titolo, const QString& prompt, Valore& valore);
  void immettiDueValori(const QString& titolo, const QString& prompt, Valore& valore1, Valore& valore2);
  QString chiediConferma();

  TelaioImmesso& telaio() { return telaio_; }
  SuperficieLista& superficie() { return *superficie_; }
  // The report's destination: "SCRN:", "LPT1:", a path as typed, or empty.
  const QString& destinazione() const { return destinazione_; }
  // The report of the frame's files as it is written (loads of every condition read).
  QStringList righeReport();

 private:
  // Runs the menu until option 8.
  void menu();
  std::filesystem::path cartella() const;
  QString chiedi(const QString& prompt);
  void stampa(const QString& testo, bool aCapo = true);
  // One entry box: the value offered, the answer (empty keeps it), the value taken.
  void offriValore(Valore& valore);
  // Writes a file of the frame; a failure is told to the user.
  void scrivi(const std::filesystem::path& file, const std::vector<std::string>& righe);
  void avvisoScrittura(const std::filesystem::path& file, const std::string& motivo);
  // Runs a read of the frame's files; a file there that cannot be read (a
  // FIFO, a folder) is told, naming it and why, and the step goes on with
  // what is in memory.
  void leggendo(const std::function<void()>& lettura);
  // Reads load file k into memory and converts it to the screen's units.
  void leggiCarichiSchermo(double k);
  // Draws page (px, py) of the sketch at scale s.
  void disegnaPagina(int px, int py, double s);

  workbench::FrmLista& lista_;
  context::AppContext& context_;
  SuperficieLista* superficie_;
  TelaioImmesso telaio_;
  QString destinazione_;
};

}  // namespace legacy

#pragma once

#include <QMainWindow>
#include <QString>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/context/Views.h"
#include "app/frames/ControlloDati.h"
#include "app/ui/Windows.h"
#include "engine/shell/Calcolo.h"
#include "engine/shell/Impostazioni.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace frames {
class TelaiComposti;
}
namespace context {
class AppContext;
}
namespace ui {
class FlexGrid;
}

namespace enginewindow {

// The engine window "Quenzar": the list of the open job's missing data with
// the jump to what fixes each, the writing of the engine input through the
// frames window, the analysis options, the run of the engine inside the click
// of "Esegui calcolo" (in a thread of its own, the window's events going on
// meanwhile: its progress, its stop), and the viewing of the input, report and settings
// files. It holds the engine settings (ImpostazioniCalcolo) while it is
// loaded; start-up fills them from the defaults, quenzar.ini of the program
// folder and the command line, and copies into the controls only what those
// two set. Every run takes its options from the controls and both file
// names from the window's own fields (the hidden boxes TxtFi and TxtFo show
// them); "Nodi comuni ai telai", ticked with "Deformabilità estensionale",
// is the engine's NodiComuni, the input written the same either way.
class FormQuenzar : public QMainWindow, public ui::RegisteredWindow, public context::EngineView {
  Q_OBJECT

 public:
  // The run of the engine; by default EseguiCalcolo with every program of
  // this build. Tests put a recording one in its place.
  using FunzioneCalcolo =
      std::function<engine::EsitoCalcolo(engine::ImpostazioniCalcolo&, engine::PortaCalcolo&)>;

  explicit FormQuenzar(context::AppContext& context);
  ~FormQuenzar() override;

  // ---- public operations ----
  // The jump for the current row of Grid1.
  void calcolaASolWi();
  // Rebuilds Grid1 with the open job's missing data; with nothing missing,
  // generaInputCalcolo() of the job and its frames as composed here, then,
  // of the input written, the notices that do not stop the run (code
  // "Avviso": a column off its frame's line, and with "Deformabilità
  // estensionale" clear a frame written as a generic frame, whose members
  // shorten all the same). A job that cannot be read (its coefficients included),
  // or no longer exists (also none open: the job list deleted it), is told in
  // the database's read box and leaves Grid1 as it was, the input the frames
  // window wrote before not to be run: false; a value the floor window
  // cannot store (which it has told), and Annulla to the question about
  // values typed in another window, stop the check too.
  bool preVerifica() override;
  void showWindow() override;
  // CompilaFrom: the six options into their controls and the two names into
  // FileInputCalcolo and FileOutputCalcolo, TipoProgramma kept.
  void compilaFrom(bool OutRid, bool CalcRig, bool SovrCQC, bool DefEst, bool DefTag, bool SistInt,
                   const QString& FI, const QString& FO);
  // The same for the fields named in `campi` only (NodiComuni into "Nodi
  // comuni ai telai"); the others leave their controls as they are.
  void compilaFrom(const engine::ImpostazioniCalcolo& impostazioni, const engine::CampiImpostati& campi);

  // ---- what the window does ----
  // Double click or Enter in Grid1: the row's floor selected in the
  // structure window (index floor - 1), then the floor window at the box of
  // the row's code, or this window hidden and the area tool started; a
  // storey the structure window does not show is said, and this window stays.
  void vaiAlProblema();
  // The frames window writes the input of the open job; a good write is
  // handed over (names, the window and its options shown, "Esegui calcolo"
  // enabled, the caption naming the job), a refused one disables "Esegui
  // calcolo". The job as the pre-check read and composed it (true when the
  // input is written), or read here.
  void generaInputCalcolo();
  bool generaInputCalcolo(const frames::TelaiComposti& telai);
  // "Esegui calcolo". An input the frames window wrote for another job than
  // the open one is not run: a box says so; nor, with "Deformabilità
  // estensionale" clear, one the engine would stop on a column standing on a
  // beam or a beam with no column under an end: a box names it and the frame.
  // The engine runs in a thread of its own and the call returns at its end;
  // meanwhile the window paints, its bar and its line show the run's phase,
  // "Interrompi calcolo" stands in the place of "Esegui calcolo", and the
  // window's other commands are disabled. Each way out the user took meanwhile
  // and answered with the run's stop is taken again once the call is over, in
  // the order taken, at the next turns of the event loop.
  void avviaCalcolo();
  // "Interrompi calcolo": the run stops at its next check (well within a
  // second), leaving the report as it was before it and no temporary file.
  void interrompiCalcolo();
  // True while a run goes on.
  bool calcoloInCorso() const { return inCorso_; }
  // A way out while a run goes on (the window closed, another job opened or
  // the open one deleted, the program's end, F6): "Interrompere il
  // calcolo?"; Sì stops the run and the way out waits for its end, to be
  // taken again then (ui::WindowSlots::UscitaChiesta), No lets the run go
  // on and the way out is not taken. A way out after the stop was asked
  // waits for the end with no question. False while a run goes on.
  bool consentiUscita() override;
  // "Mostra Input", "Mostra Output", "&Modifica file di inizializazione", "&Documentazione".
  // "Mostra Output" of an input the frames window wrote and nothing has run
  // yet says that there is no report of it (the file holds an earlier run's).
  // The settings command opens the settings file in use (engine::FileIniInUso),
  // else offers to make the user's own empty (engine::FileIniUtente), its
  // folders included.
  void mostraInput();
  void mostraOutput();
  void modificaFileIni();
  void documentazione();
  // "&Licenza" and "&Infotmazioni su Quenzar": application-modal, no nested event loop.
  void apriLicenza();
  void apriInformazioni();

  // ---- fields the user never sees ----
  // The names are kept as the system's bytes, so that a folder whose name is
  // not valid text still reaches the engine; the QString forms are for show
  // and for names the user chose as text. Test seam: the two getters of the
  // names as bytes are read by the tests alone.
  const std::filesystem::path& percorsoInputCalcolo() const { return fileInput_; }
  // Every set clears TipoProgramma, also with the same text, and makes it an
  // input of no job's (the caption "Quenzar", no frames listed, no line of
  // its run) until the frames window's write.
  void setPercorsoInputCalcolo(const std::filesystem::path& nome);
  const std::filesystem::path& percorsoOutputCalcolo() const { return fileOutput_; }
  void setPercorsoOutputCalcolo(const std::filesystem::path& nome);
  QString fileInputCalcolo() const;
  void setFileInputCalcolo(const QString& nome);
  QString fileOutputCalcolo() const;
  void setFileOutputCalcolo(const QString& nome);
  // The answer of the program choice: "RET", "GEN", "SPA" or "".
  QString programmaScelto() const;
  void setProgrammaScelto(const QString& risposta);
  // The window's settings as start-up and the last run left them.
  const engine::ImpostazioniCalcolo& impostazioni() const { return impostazioni_; }
  // True while FileInputCalcolo is the file the frames window wrote. Test
  // seam: read by the tests alone.
  bool inputDaiTelai() const { return inputDaiTelai_; }
  // Test seam: the run itself in place of the engine's.
  void setFunzioneCalcolo(FunzioneCalcolo funzione) { funzioneCalcolo_ = std::move(funzione); }

  // ---- controls ----
  ui::FlexGrid& grid1() const { return *grid1_; }

 protected:
  void load() override;
  // consentiUscita.
  bool confirmLeave() override;
  // A job opened (another, or the same again) or the open one deleted: the
  // pre-check rows go, and an input written before is not run until a new
  // write. The options and the names stay.
  JobBinding jobBinding() const override { return JobBinding::Forget; }
  void openJobChanged() override;

 private:
  class Porta;
  class PulsantiOccupati;
  class CalcoloInCorso;

  // "Esegui calcolo" but for the way out taken again at its end.
  void calcolaInput();
  // The engine's run on impostazioni_ in a thread of its own, the window's
  // events going on meanwhile; returns at its end.
  engine::EsitoCalcolo calcolaInDisparte();
  // The run's step, as the engine tells it (from its thread, through the event loop).
  void mostraFase(engine::FaseCalcolo fase, int passo, int totale);
  // Asked while a run goes on: the box that says what waits for its end and
  // offers to stop it; true when the user stopped it.
  bool chiediDiInterrompere();
  void costruisciControlli(QWidget* central);
  // The check list takes what the area gains; the label and the options
  // stay below it, the check button beside it.
  void dispostiControlli(QSize area);
  void buildMenus();
  void evidenziaRiga(int row, bool corrente);
  // The caption naming the job checked or written (its name as shown).
  void mostraCantiere(const QString& nome);
  // The pre-check's notices of the input just written, as rows of Grid1;
  // the generic frames' as "Deformabilità estensionale" is now, and again
  // each time it is ticked or cleared while Grid1 lists them.
  void elencaAvvisi(const frames::TelaiComposti& telai);
  void mostraAvvisi();
  // The frames of the input the frames window wrote, as the report numbers them.
  void mostraTelai(const std::vector<std::string>& telai);
  // The window as the input written last is: its job's name in the caption, its frames listed.
  void mostraInputScritto();
  // LeggiOpzioniFinestra: the six options from the controls, both names from
  // the fields, NodiComuni off.
  void leggiOpzioniFinestra();
  // The three checks of a viewing command; `quale` is "input", "output" or
  // "inizializazione". With `creaCartelle`, a missing file made empty gets
  // its missing folders too (mode 0700).
  void mostraFile(const std::filesystem::path& file, const QString& quale, bool creaCartelle = false);
  template <class W>
  void apriModale();
  // The line under the options and the three buttons as the state says: why
  // the input cannot be run now, else the end of its last write or run; no
  // file of another job's input offered.
  void mostraStato();
  // The input the frames window wrote is not the open job's.
  bool fileDiAltroCantiere() const;

  context::AppContext& context_;
  engine::ImpostazioniCalcolo impostazioni_;
  FunzioneCalcolo funzioneCalcolo_;
  bool inputDaiTelai_ = false;
  std::int64_t cantiereInput_ = 0;  // the job of the input the frames window wrote
  QString nomeCantiereInput_;       // its name as that write read it, as shown
  std::vector<std::string> telaiInput_;  // its frames, as "Telai della relazione" lists them
  bool calcolatoInput_ = false;     // a run has been made on FileInputCalcolo since it was set
  // The end of the last write or run of FileInputCalcolo, as the line tells it.
  QString esito_;
  // Why that input is not to be run now (another job opened, a pre-check
  // that found data missing, a write that failed); empty when it may be.
  QString fermo_;
  // A run goes on (avviaCalcolo), and whether its user asked it to stop,
  // read by the run's thread.
  bool inCorso_ = false;
  std::atomic<bool> annulla_{false};
  // The ways out the user took during the run, answering with its stop, to take at its end in their order.
  // One taken again (the same command of the same window) waits once.
  std::vector<ui::WindowSlots::Uscita> dopoIlCalcolo_;
  // Where the engine would stop that input with inextensible columns, in the job's words.
  std::optional<std::string> fermataRigida_;
  // The notices of the input the pre-check wrote, while Grid1 lists them.
  struct AvvisiInput {
    std::vector<frames::Avviso> fuoriLinea;
    std::vector<frames::Avviso> generici;
    std::vector<frames::Avviso> comuni;
    std::vector<frames::Avviso> quasiLabili;
  };
  std::optional<AvvisiInput> avvisi_;
  std::filesystem::path fileInput_;   // FileInputCalcolo, shown by TxtFi
  std::filesystem::path fileOutput_;  // FileOutputCalcolo, shown by TxtFo
  QString programmaScelto_;  // the program choice's answer, shown by TxtComodo

  ui::FlexGrid* grid1_ = nullptr;
  QLabel* label1_ = nullptr;
  QPushButton* verifica_ = nullptr;
  QWidget* pannello_ = nullptr;
  QLabel* lblTelai_ = nullptr;
  QListWidget* lstTelai_ = nullptr;  // the frames of the input written, as the report numbers them
  // The line under the options: when the input was written, then how and
  // when each run of it ended, naming the report.
  QLabel* lblEsito_ = nullptr;
  QCheckBox* chbDefEst_ = nullptr;
  QCheckBox* chbDefTag_ = nullptr;
  QCheckBox* chbNodiComuni_ = nullptr;  // "Nodi comuni ai telai"
  QRadioButton* opbSI_ = nullptr;
  QRadioButton* opbST_ = nullptr;
  QCheckBox* chbStampaRig_ = nullptr;
  QRadioButton* opbSRSS_ = nullptr;
  QRadioButton* opbCQC_ = nullptr;
  QCheckBox* chbOutRid_ = nullptr;
  QPushButton* cmbMostraInput_ = nullptr;
  QPushButton* cmbEseguiCalcolo_ = nullptr;
  QPushButton* cmbMostraOutput_ = nullptr;
  QPushButton* cmbInterrompiCalcolo_ = nullptr;  // in the place of "Esegui calcolo" while a run goes on
  QProgressBar* barraCalcolo_ = nullptr;         // the run's phase, while it goes on
  QLineEdit* txtFi_ = nullptr;
  QLineEdit* txtFo_ = nullptr;
  QLineEdit* txtComodo_ = nullptr;
};

}  // namespace enginewindow

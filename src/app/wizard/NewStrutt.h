#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "app/db/RecordSet.h"
#include "app/ui/Bindings.h"
#include "app/ui/RecordSetModel.h"
#include "app/ui/Windows.h"
#include "app/wizard/Generazione.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;

namespace context {
class AppContext;
}
namespace ui {
class EditorCellaGriglia;
class FlexGrid;
}  // namespace ui

namespace wizard {

// The new-structure wizard: three pages that only its own buttons change.
// Page 0 builds the floors table (storey heights, column and beam sections
// from the catalogue), page 1 the column grid and its lines, page 2 shows the
// generated columns, frames, beams and floors and saves them as a new job.
// The working state is the grids' texts; closing the window asks before it
// discards them.
class NewStrutt : public QWidget, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit NewStrutt(context::AppContext& context);
  ~NewStrutt() override;

  // Shown in front, its section pickers read first when they are not yet (the
  // first time, or after a failed read): a failed read is told and the wizard
  // stays hidden, so that the next opening reads them again.
  void open();

  // Page 0.
  void creaPiani();
  void applicaSezionePilastri();
  void applicaSezioneTravi();
  void applicaAltezzaPiano();
  void passaAStrutturaEdificio();
  // Page 1.
  void tornaAPaginaPiani();
  void creaPilastri();
  void creaFiliPilastri();
  void creaStruttura();
  // Page 2.
  void tornaAPaginaPilastri();
  void salvaStruttura();

  // Storeys made, or a box or cell typed in: what the close would drop.
  bool digitato() const;

  // Grid(i) and its editor Text(i) (i < 4).
  ui::FlexGrid& grid(int i) const { return *grids_[std::size_t(i)]; }
  ui::EditorCellaGriglia& editor(int i) const { return *editors_[std::size_t(i)]; }

 protected:
  void load() override;
  // Section types saved in the section list: the pickers show them as stored.
  void rowsChanged(const db::ChangedTables& tables) override;
  // What was made or typed is asked about before the window goes (its close
  // box, the program's end): Sì saves the structure made (asking its name),
  // No drops it, Annulla stays.
  bool confirmLeave() override;
  bool haSospesi() const override { return digitato(); }

 private:
  void buildPaginaPiani(QWidget* page);
  void buildPaginaStruttura(QWidget* page);
  void buildPaginaSchema(QWidget* page);
  // A section picker in its red frame cornici_[k], with its value labels and its "Applica".
  QWidget* buildPicker(int k, const char* frameName, const char* gridName, const QString& caption, QTableView*& view,
                      ui::RecordSetModel& model, std::array<QLabel*, 3>& values,
                      const std::array<const char*, 3>& valueNames, const char* applyName,
                      void (NewStrutt::*apply)());
  void connectGrids();
  // Every command first stores what is being typed in the editable grids,
  // and runs only when none of it is refused.
  void comando(QPushButton* button, void (NewStrutt::*operation)());
  bool confermaEdit();
  void mostraPagina(int page);
  void mostraPianoSelezionato();
  void coloraSelezione();
  void ripristinaColore(int grid);
  void scriviSezione(const db::RecordSet& picker, int firstColumn);
  // A cell typed into Grid(i) (i < 4) as it goes into cell (r, c) (wizard::leggiCellaPiano
  // and the like); none after the box that says why it is refused.
  std::optional<QString> cellaAccettata(int i, int r, int c, const QString& text);
  // "Valore non valido: <dove>: <perche>."
  void rifiuta(const QString& dove, const std::string& perche);
  // The storey height of a height box as the floors table takes it; none after the box that refuses it.
  std::optional<QString> altezzaDigitata(const QComboBox* box, const QString& caption);
  CelleDigitate celleDigitate() const;
  StrutturaGenerata strutturaMostrata() const;
  void mostraStruttura(const StrutturaGenerata& s);
  // "Salva Struttura": true when the new job is stored; `scarica`: the wizard then unloads.
  bool salva(bool scarica);

  context::AppContext& context_;
  // The section catalogue of each picker (Data1, Data2), bound to its grid.
  db::RecordSet catalogoPilastri_;
  db::RecordSet catalogoTravi_;
  ui::Bindings bindingsPilastri_;
  ui::Bindings bindingsTravi_;
  ui::RecordSetModel modelloPilastri_;
  ui::RecordSetModel modelloTravi_;

  // The controls, each named as designed in its object name.
  QTabWidget* pagine_ = nullptr;  // SSTab1
  std::array<ui::FlexGrid*, 9> grids_{};
  std::array<ui::EditorCellaGriglia*, 4> editors_{};
  QListWidget* numeroPiani_ = nullptr;             // List1 "N° Piani"
  QListWidget* pilastriX_ = nullptr;               // List2 "Tot Pilastri Dir --> X"
  QListWidget* pilastriY_ = nullptr;               // List3 "Tot Pilastri Dir --> Y"
  QComboBox* altezzaInterpiano_ = nullptr;         // Combo1 "Altezza Interpiano (m)"
  QComboBox* altezzaPiano_ = nullptr;              // Combo2 "Altezza Piano (m)"
  QComboBox* interdistanzaX_ = nullptr;            // Combo4 "Interdist. tra Pil Dir X"
  QComboBox* interdistanzaY_ = nullptr;            // Combo5 "Interdist. tra Pil Dir Y"
  QLineEdit* inizioBarX_ = nullptr;                // Text1 "Inizio posiz 1* Pil BarX"
  QLineEdit* inizioBarY_ = nullptr;                // Text2 "Inizio posiz 1* Pil BarY"
  QTableView* grigliaSezioniPilastri_ = nullptr;   // DBGrid1
  QTableView* grigliaSezioniTravi_ = nullptr;      // DBGrid2
  std::array<QLabel*, 3> sezionePilastri_{};       // Label3, Label5, Label7
  std::array<QLabel*, 3> sezioneTravi_{};          // Label16, Label14, Label12
  std::array<QLabel*, 3> cornici_{};               // Label9, Label18, Label19
  QLabel* istruzione_ = nullptr;                   // Label10 "Posizionarsi sul piano ..."
  QWidget* sceltaSezioni_ = nullptr;               // Picture1: the two section pickers
  QWidget* pannelloAltezza_ = nullptr;             // Picture2: a storey's height applied
  QWidget* pannelloNumerazione_ = nullptr;         // Picture3: the column grid and its lines' boxes
  QWidget* pannelloFili_ = nullptr;                // Picture4: the column lines along X and Y
  QPushButton* strutturaEdificio_ = nullptr;       // SSCommand12 "Struttura Edificio "
  bool sezioniLette_ = false;  // both pickers hold the section table
  QString nomeDigitato_;        // the job's name typed at a save that failed: the next one asks with it
  bool salvata_ = false;        // what was made is stored as a new job: nothing is left to ask about
};

}  // namespace wizard

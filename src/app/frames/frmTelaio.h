#pragma once

#include <QMainWindow>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "app/context/Controls.h"
#include "app/context/Views.h"
#include "app/db/RecordSet.h"
#include "app/db/Value.h"
#include "app/frames/ElevazioneTelaio.h"
#include "app/frames/ScritturaInputTelai.h"
#include "app/frames/TelaioBanco.h"
#include "app/ui/Bindings.h"
#include "app/ui/RecordSetModel.h"
#include "app/ui/Windows.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTableView;

namespace context {
class AppContext;
}
namespace ui {
class DrawingSurface;
class EditorCellaGriglia;
class FlexGrid;
}  // namespace ui

namespace frames {

// The frame at the current row of the frames list.
struct TelaioCorrente {
  job::Whole numTelaio;   // NumTelaio (none without a current row)
  std::string direzione;  // Direzione as stored
};

// The frames window "Gestione telai": the list of the open job's frames
// (DBGrid1 over CursoreTelai), the elevation of the selected frame in
// Picture1 with a label over each beam, the beams' vertical loads in Grid(1)
// where they are edited and saved, and the writer of the engine input.
class frmTelaio : public QMainWindow, public ui::RegisteredWindow, public context::FramesView {
  Q_OBJECT

 public:
  explicit frmTelaio(context::AppContext& context);
  ~frmTelaio() override;

  // CursoreTelai: callers set it to the open job's frames ordered by
  // Direzione and NumTelaio, refresh it, then call riposiziona() and disegnaTelaio().
  db::RecordSet& cursoreTelai() override { return cursoreTelai_; }

  // ---- public operations ----
  // The frames list shows NumTelaio, Tipo, Direzione and NumCampate as
  // "NTel", "Tipo", "Dir", "NCamp" (35, 35, 35 and 40 pixels wide).
  void riposiziona() override;
  // The empty drawing with the world (0, S, 2.55·S, −S) of the current frame,
  // S = max(height, last storey-1 column's abscissa) + 2.5; false, the drawing
  // left as it was, when the frame's data are missing.
  bool maxRisTelaio();
  void disegnaTelaio() override;
  void showWindow() override;
  // Writes the engine input of the job as read and composed, the busy flag set meanwhile.
  EsitoScrittura calcolaFinale(const TelaiComposti& telai);
  // calcolaFinale() for the engine window.
  std::optional<context::EngineInputFiles> writeEngineInput(const TelaiComposti& telai) override;

  TelaioCorrente telaioCorrente() const;

  // ---- what the window does ----
  // A new current row of the frames list: unless the busy flag is set,
  // riposiziona() and the elevation. Loads typed and not saved on the frame shown
  // are asked about first; kept there, the list goes back to that frame.
  void selezionaTelaio();
  // Picture1, Grid(1) and the beam labels of the current frame; the frame
  // shown drawn again keeps the loads typed on it and not saved.
  void disegnaTelaioElevazione();
  // The load picture over the beam of Grid(1)'s current row.
  void mostraCaricoTrave();
  // The beam of Grid(1)'s current row pointed out on the structure window's plan.
  void evidenziaTraveInPianta();
  // Label k pressed: its row's load opened for editing, its beam pointed out.
  void selezionaTraveDaEtichetta(int k);
  // The loads the user changed in Grid(1) into Trave.CaricoVert, in one
  // transaction, each row by the beam it was read for (job::setBeamLoads); a
  // row left as it was read writes nothing, so that a load another window
  // set meanwhile stays, and one typed over a load another window changed
  // since is refused (nothing saved; that load then shows as stored). A load
  // typed in an open cell counts as typed over the load the cell showed when
  // its box opened, whatever the grid read since. A load that is not a
  // number (job::readTyped; an empty cell is 0) is refused, naming its beam,
  // and its cell opened: nothing is saved. True when every typed load is saved.
  bool salvaCarichiTravi();
  // Loads typed in Grid(1) (in a cell or its open box) and not saved.
  bool carichiDaSalvare() const;
  // Stores what is being typed in the frames list (Data1).
  bool commitTyped();
  // The caption read-out of a point of the drawing: x + "   " + y.
  void mostraCoordinate(QPointF world);
  // "Diagrammi" (SSCommand2): the workbench's node and restraint grids from the
  // current frame, its skeleton in Picture1, then preparaAsteDiagramma(). A frame
  // that cannot be handed over is told and nothing changes. True when the workbench is shown.
  bool preparaNodiDiagramma();
  // "Command6 (Continua Diagrammi)": the workbench's members grid from the current
  // frame and the numbering window, end coordinates from the node grid; the workbench shown.
  bool preparaAsteDiagramma();

  // ---- controls, by their design names ----
  ui::FlexGrid& grid1() const { return *grigliaCarichi_; }
  ui::EditorCellaGriglia& editor1() const { return *editorCarichi_; }
  ui::DrawingSurface& picture1() const { return *disegnoTelaio_; }
  QCheckBox* check1() const { return carichiVerticali_; }
  // The busy flag (Text38): set while the writer runs. Test seam: the tests
  // read it while the writer runs and set it to see a row change not redraw.
  bool scritturaInCorso() const { return scritturaInCorso_; }
  void setScritturaInCorso(bool inCorso) { scritturaInCorso_ = inCorso; }

  // The overlay label set of the beam labels LblTrave(k), k from 1.
  static constexpr int kEtichetteTravi = 1;

 protected:
  void load() override;
  // Loads typed and not saved are asked about (ui::salvareLeModifiche).
  bool confirmLeave() override;
  bool haSospesi() const override;
  QString nomeFinestra() const override;
  [[nodiscard]] bool memorizzaSospesi() override;
  void scartaSospesi() override;
  void unloading() override;
  // Another job opened: its frames, the elevation and the loads of the new
  // job (the loads typed for the other were saved or dropped as the user answered).
  JobBinding jobBinding() const override { return JobBinding::Reread; }
  void openJobChanged() override;
  // Frames, spans, beams, columns or storeys saved: the list and the
  // elevation as stored, the frame and the loads typed and not saved kept.
  void rowsChanged(const db::ChangedTables& tables) override;

 private:
  class GrigliaTelai;

  void costruisciControlli(QWidget* central);
  // The frames list and the load grid take the area's height, the drawing the rest of its width.
  void dispostiControlli(QSize area);
  std::int64_t job() const;
  // Height in world units of `pixels` on the drawing.
  double altezzaPixel(int pixels) const;
  void immagineCarico(double left, double top, double width, bool visible);
  // The strip of a label's height just above the beam of Grid(1)'s row r (its
  // ends as the row holds them): where its label and its load picture go.
  QRectF sopraTrave(int r) const;
  // The current frame read and checked for the workbench; a refusal is told.
  std::optional<TelaioBanco> telaioPerBanco();
  // The text of row r's load cell as it will be stored ("12.5" -> "12,5"),
  // or none: the box then says which beam's load it is and why it is refused.
  std::optional<QString> caricoAccettato(int r, const QString& text);
  // "Carico non valido per la trave 2-3 del piano 1: <why>", the refusal of row r's load.
  QString rifiutoCarico(int r, const db::Status& why) const;
  // The refusals of the loads typed and not saved, as their boxes would state them.
  QStringList carichiRifiutati() const;
  // The loads of Grid(1)'s beams as stored now (in `e`, the frame read
  // again), each row's load typed and not saved left as typed, over the
  // load it was typed over; with `lasciaConflitti`, one typed over a load
  // changed elsewhere is dropped.
  void rileggiCarichi(bool lasciaConflitti);
  void rileggiCarichi(const ElevazioneTelaio& e, bool lasciaConflitti);
  // Picture1, Grid(1) and the beam labels of the frame as read.
  void mostraElevazione(const ElevazioneTelaio& e);
  // The frame as read drawn, each load typed and not saved kept on its beam
  // over the load it was typed over, an open box open again on its beam.
  void ridisegnaTenendoDigitati(const ElevazioneTelaio& e);
  // The world of the elevation: (0, S, 2.55·S, −S), S the drawing's top,
  // unless the frame would not lie inside it with a margin all round (its
  // storey-1 feet, its top beams and their labels, its first and last
  // column): then S grows, or the window moves, as little as it takes.
  void inquadraElevazione(const ElevazioneTelaio& e);
  // The current frame read again: its loads as stored when it is drawn the
  // same, else drawn again with the loads typed and not saved kept.
  void aggiornaElevazione();
  // The frames list's current row is the frame drawn.
  bool telaioMostrato() const;
  // Before the frame drawn is left: its loads typed and not saved asked
  // about; false to stay on it.
  bool lasciaTelaio();
  // The loads typed and not saved dropped: the grid shows them as stored.
  void scartaCarichi();
  void riempiAste(const TelaioBanco& telaio);

  context::AppContext& context_;
  db::RecordSet cursoreTelai_;
  ui::Bindings bindings_;
  std::unique_ptr<GrigliaTelai> griglia_;
  // The controls, each named as designed in its object name.
  QGroupBox* riquadroTelai_ = nullptr;           // Frame1: the frames list
  QGroupBox* riquadroCarichi_ = nullptr;         // Frame2 "Carico Verticale Trave"
  QTableView* listaTelai_ = nullptr;             // DBGrid1
  ui::FlexGrid* grigliaCarichi_ = nullptr;       // Grid(1): the beams and their loads
  ui::EditorCellaGriglia* editorCarichi_ = nullptr;  // Text(1)
  ui::DrawingSurface* disegnoTelaio_ = nullptr;  // Picture1: the elevation
  QCheckBox* carichiVerticali_ = nullptr;        // Check1 "Carichi Verticali"
  QPushButton* salvaCarichi_ = nullptr;          // SSCommand1
  QPushButton* diagrammi_ = nullptr;             // SSCommand2, hidden
  QPushButton* continuaDiagrammi_ = nullptr;     // Command6, hidden
  bool scritturaInCorso_ = false;
  // The beam of each row of Grid(1) as read (row 0, the headings, included):
  // the save writes each row by it, over the load read, whatever the cells say.
  struct TraveLetta {
    std::int64_t id = 0;
    std::int64_t piano = 0;
    db::Value carico;  // CaricoVert as read, then as saved
    QString testo;     // the cell's text then
  };
  std::vector<TraveLetta> righeLette_;
  ElevazioneTelaio elevazione_;  // the frame as drawn
  std::int64_t chiaveMostrata_ = 0;  // the frames list's row whose frame is drawn (its key; 0: none)
  bool rileggendo_ = false;      // the list is read again for a notice
  bool rilettaRinviata_ = false;  // loads read again while a box was open: read once more when it closes
};

}  // namespace frames

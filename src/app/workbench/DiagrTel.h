#pragma once

#include <QMainWindow>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>
#include <utility>

#include "app/context/Views.h"
#include "app/ui/Windows.h"
#include "app/workbench/CalcoloBanco.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace context {
class AppContext;
}

namespace ui {
class DrawingSurface;
class EditorCellaGriglia;
class FlexGrid;
}  // namespace ui

namespace workbench {

// The frame workbench "DIAGRAMMA TELAIO": one plane frame in three editable
// grids (nodes, supports, members) and a few boxes, written to the workbench
// files and analysed by the workbench's own solver. Filled and shown only by
// the frames window's hidden commands.
class DiagrTel : public QMainWindow, public ui::RegisteredWindow, public context::DiagramView {
  Q_OBJECT

 public:
  explicit DiagrTel(context::AppContext& context);
  ~DiagrTel() override;

  // The analysis into the listing window's list (not shown); a refusal is
  // told as "Dati strutturali sbagliati", a tab and its description.
  EsitoAnalisi calcolaDatiTelaio();
  // "Crea OutPut": the workbench files from the grids; false after a refusal, which is told.
  bool creaFileTelaio();
  // Columns 6..9 of the members grid from the nodes grid: the first ends,
  // then the second ends.
  void copiaCoordinateEstremi() override;
  // X and Y texts of the first node row whose "Nodo" reads n; none: the last
  // node row's; no node rows: two empty texts.
  std::pair<QString, QString> cercaCoordNodo(double n) const;
  // "Calcoli": the analysis under the busy pointer, then the listing window shown maximised.
  void avviaCalcoliTelaio();
  // "Verifica": the listing emptied, the analysis, the checks, then the
  // listing window shown maximised (also when the answers stopped the checks);
  // a refused analysis stops everything.
  void avviaVerificaTelaio();
  // The member checks after a fresh analysis: the files read back, the
  // answers asked, both sections appended. A file that cannot be read or an
  // answer missing is told and nothing is appended. False when the analysis
  // was refused.
  bool verificaDatiTelaio();
  // "Diagramma": the scales checked, the analysis, the largest coordinates
  // into Text1 and Text2, then the frame and the diagram of List2's quantity
  // for every load condition, drawn afresh on Picture1.
  void disegnaDiagrammaTelaio();
  // A pick in column "Carico Vert" of the members grid: the marker at the
  // member and, for a beam, the load strip with its label. A coordinate that
  // is not a number changes nothing.
  void mostraCaricoAsta();

  // Label2, the load label on Picture1: label (kLabel2, 1) of its overlay.
  static constexpr int kLabel2 = 1;

  ui::FlexGrid& grigliaNodi() override { return *grid_[0]; }
  ui::FlexGrid& grigliaVincoli() override { return *grid_[1]; }
  ui::FlexGrid& grigliaAste() override { return *grid_[2]; }
  ui::EditorCellaGriglia& editor(int i) { return *editor_[std::size_t(i)]; }
  ui::DrawingSurface& picture1() { return *picture1_; }
  QListWidget& list2() { return *list2_; }
  // A box by its name ("Text25", "Text36", ...).
  QLineEdit& box(const char* name) const;

  // Shown maximised, in front.
  void mostra() override;

 protected:
  void load() override;
  // Another job opened: dropped with the other job's frame.
  JobBinding jobBinding() const override { return JobBinding::Unload; }

 private:
  GriglieTelaio griglie() const;
  EsitoAnalisi analizza();
  void mostraRifiuto(const EsitoAnalisi& esito);
  void mostraLista();
  // The value of a scale box, or nullopt after telling that it is not a number or 0.
  std::optional<double> scala(const char* nome);
  // A size in pixels as world lengths in Picture1's current mapping.
  QSizeF nelMondo(QSize pixel) const;

  context::AppContext& context_;
  std::array<ui::FlexGrid*, 3> grid_{};
  std::array<ui::EditorCellaGriglia*, 3> editor_{};
  ui::DrawingSurface* picture1_ = nullptr;
  QListWidget* list2_ = nullptr;
};

}  // namespace workbench

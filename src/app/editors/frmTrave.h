#pragma once

#include "app/editors/MemberEditor.h"

namespace editors {

// The beam editor "Gestione Travi": the beams of one storey, their section
// type, presence and vertical load (the only cell the user types into), and
// the beam's marker on the plan. Its Data1 is the program's beam cursor CursoreTravi.
class frmTrave : public MemberEditor {
  Q_OBJECT

 public:
  explicit frmTrave(context::AppContext& context);

  db::RecordSet& cursoreTravi() { return elementi_.records; }

  // The question of "Imposta Carico Verticale a tutte le Travi del Piano in
  // esame": what it asks, its unit and its sign (a downward load is
  // positive; the engine input writes it negated).
  static QString domandaCarico();

  // Seven columns shown ("Trave", "Sez", "Base", "Alt", "Stato Asta Presente",
  // "CarVert", "Dir"), every one locked but "CarVert"; the section grid's three.
  void riposiziona() override;
  // Pos_Label: the selection frame on the current beam, between its end
  // columns on the storey selected in the structure window; shown in the 2D
  // plan only. Without a beam, a selected storey or an end column: hidden.
  void posLabel();
  // MostraDatiTrave: with the focus flag, the marker and the five information
  // lines (their visibility unchanged); without, the marker is hidden.
  void mostraDatiTrave();
  // The vertical load typed in an input box goes to every beam of Data1 (no redraw).
  void impostaCaricoVerticale();

 protected:
  void currentChanged() override { mostraDatiTrave(); }
  void unloadSelf() override;
};

}  // namespace editors

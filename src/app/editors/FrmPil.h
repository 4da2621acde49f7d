#pragma once

#include "app/editors/MemberEditor.h"

namespace editors {

// The column editor "Gestione pilastri": the columns of one storey, their
// section type and presence, the copy of the storey's sections to the storeys
// above and the check of the transposed sections. Its Data1 is the program's
// column cursor CursorePilastri.
class FrmPil : public MemberEditor {
  Q_OBJECT

 public:
  explicit FrmPil(context::AppContext& context);

  db::RecordSet& cursorePilastri() { return elementi_.records; }

  // Six columns shown ("Pil", "Sez", "Base", "Alt", "Stato Asta Presente",
  // "HPiano") and the section grid's three.
  void riposiziona() override;
  // Verifica_Sezioni: a message for every distinct section of the open job's
  // columns whose type turned by 90 degrees is missing from Sezioni.
  void verificaSezioni();
  // After a question, the sections of the bound storey's columns go to the
  // same column numbers on every storey above (no refresh, no redraw).
  void esportaSezioniPiani();
  // EvidenziaPilastroInPianta: with the focus flag, the selection frame on the
  // current column and its seven information lines; without, the frame is hidden.
  void evidenziaPilastroInPianta();

 protected:
  void currentChanged() override { evidenziaPilastroInPianta(); }
  void unloadSelf() override;
};

}  // namespace editors

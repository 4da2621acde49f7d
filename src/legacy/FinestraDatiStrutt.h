#pragma once

#include <QWidget>

#include "ui/Windows.h"

namespace model {
class AppContext;
}

namespace legacy {

// The wizard's record window "Dati Strutturali" as its record procedures see
// it: nothing shows it, and the record cursor they address does not exist, so
// adding, deleting, refreshing and saving do nothing. The class name DatiStrutt
// is the wizard's writer.
class FinestraDatiStrutt : public QWidget, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit FinestraDatiStrutt(model::AppContext& context);
  ~FinestraDatiStrutt() override;

  void datiStruttAggiungi() {}
  void datiStruttElimina() {}
  void datiStruttAggiorna() {}
  void datiStruttSalva() {}
  // Unloads the window.
  void datiStruttChiudi();
  // "Errore di eventi dei dati:" and SQLite's text of `errore`; `risposta` := 0.
  void datiStruttErroreDati(int errore, int& risposta);
  // The busy pointer, whatever the action; `salva` stays as it is.
  void datiStruttConvalida(int azione, bool& salva);
  // The normal pointer again.
  void datiStruttPosizione();

 private:
  model::AppContext& context_;
  bool occupato_ = false;  // the busy pointer is ours
};

}  // namespace legacy

#pragma once

#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "app/db/RecordSet.h"
#include "app/ui/Windows.h"

class QLineEdit;

namespace context {
class AppContext;
}

namespace legacy {

// The wizard's record window "Dati Strutturali" as its record procedures see
// it: nothing shows it. They act on Data2, the cursor on the whole Piano table
// where the first data of a job go, with its bound boxes txtFields(33) to
// txtFields(35) (NumCantiere, NumPiano, Alt). A box shows its field of the
// current record; what is set into it goes into the record only on a save.
// The class name DatiStrutt is the wizard's writer.
class FinestraDatiStrutt : public QWidget, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit FinestraDatiStrutt(context::AppContext& context);
  ~FinestraDatiStrutt() override;

  db::RecordSet& data2() { return data2_; }

  // A new record, its boxes empty; nothing is written until the save.
  void datiStruttAggiungi();
  // Deletes the current record and moves to the next (to the end after the
  // last); nothing without a current record or while a new one is started.
  void datiStruttElimina();
  // Reads the table again and stands on its first record; a new record not
  // saved is dropped.
  void datiStruttAggiorna();
  // The boxes into the current or new record, which then is the current one.
  // A refused record keeps the boxes as they were set and writes nothing.
  void datiStruttSalva();
  // Unloads the window.
  void datiStruttChiudi();
  // "Errore di eventi dei dati:" and SQLite's text of `errore`; `risposta` := 0.
  void datiStruttErroreDati(int errore, int& risposta);
  // The busy pointer, whatever the action; `salva` stays as it is.
  void datiStruttConvalida(int azione, bool& salva);
  // The normal pointer again.
  void datiStruttPosizione();

 protected:
  void load() override;
  // Another job opened: dropped with its record, a new one not saved included.
  JobBinding jobBinding() const override { return JobBinding::Unload; }

 private:
  void mostraRecord();
  // One write in its own transaction; a failure is told by the data-error
  // message and leaves the table as it was.
  bool scrivi(const std::function<db::Status()>& scrittura);
  void segnala(const db::Status& status);

  context::AppContext& context_;
  db::RecordSet data2_;
  std::vector<std::pair<QLineEdit*, const char*>> campi_;  // bound box, field
  bool occupato_ = false;  // the busy pointer is ours
};

}  // namespace legacy

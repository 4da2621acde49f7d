#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/RecordSet.h"
#include "app/ui/Dialogs.h"

namespace ui {

// What became of the values the user typed when a write failed: none was
// being written (a command's own write), or every one is kept, shown and
// pending, for the next save.
enum class ValoriDigitati { Nessuno, Conservati };

// What a save of typed values that failed with `failure` leaves typed: refused
// over another window's change since they were read (ChangedElsewhere),
// nothing, the window showing what is stored now to be typed over again;
// any other failure keeps them all, for the next save.
ValoriDigitati valoriDopoIlGuasto(const db::Status& failure);

// The box after a write the database refused or could not make (nothing when
// the status is ok): "Valore non valido per il campo <caption>: dato non
// salvato.", with why it was refused where the status says it ("Valore non
// valido per il campo H Piano (m): \"abc\" non è un numero. Dato non
// salvato."), or "Errore nella scrittura del database <file>: <reason>.
// Operazione annullata." naming the file and the reason as far as they are
// known ("Errore nella scrittura del database: operazione annullata." when
// neither is); with the typed values kept, its end says so: "... <reason>.
// I valori digitati non sono salvati e restano nella finestra." Standard
// error says the box's text too (ui::diciSuErrori). Returns status.isOk().
bool reportStatus(Dialogs& dialogs, const db::Status& status, const QString& caption,
                  ValoriDigitati typed = ValoriDigitati::Nessuno);
// The refusal of a typed value as its box states it, without the box's
// "Dato non salvato.": "Valore non valido per il campo H Piano (m): \"abc\"
// non è un numero" (no reason: "Valore non valido per il campo H Piano (m)").
QString testoRifiuto(const db::Status& status, const QString& caption);

// The refusals of typed values told (or still standing in their cells)
// while it lives, in the innermost one alive: a window settling what is
// typed in it before it goes collects them, so that the question that
// follows ("Salvare le modifiche?") names the field and the refusal, the box
// having perhaps gone by long before.
class RifiutiDetti {
 public:
  RifiutiDetti();
  ~RifiutiDetti();
  RifiutiDetti(const RifiutiDetti&) = delete;
  RifiutiDetti& operator=(const RifiutiDetti&) = delete;

  const QStringList& testi() const { return testi_; }
  // A refusal told, or standing untold again: noted once, if one is alive.
  static void annota(const QString& rifiuto);

 private:
  RifiutiDetti* esterno_;
  QStringList testi_;
};

// The box for a command or drawing that an exception stopped part-way: a
// database failure as reportStatus says it, anything else as "Operazione
// interrotta da un errore imprevisto: <what>", on standard error alike.
void reportFailure(Dialogs& dialogs, const std::exception& failure);

// The record sets read again (RecordSet::refresh), each of them: a failed
// read leaves its set empty, so that none shows rows of an earlier source
// beside the others, and the first failure is told as reportStatus tells it
// ("Errore nella lettura del database <file>: <reason>. Operazione
// annullata."). True when every set is read.
bool refresh(Dialogs& dialogs, std::initializer_list<db::RecordSet*> records);

// The record sets of `window` read again after another window's save
// (RecordSet::requery, what is typed kept), each of them: a failed read
// leaves its set as last read, and the first failure is told, once for all
// of them, while the window shows them, saying that what it shows may be out
// of date ("Errore nella lettura del database <file>: <reason>. I dati
// mostrati potrebbero non essere aggiornati."); a hidden window reads its
// rows again as it is shown. Within one notice of a save (AvvisoRighe) only
// the first window that fails tells it: every window showing the rows saved
// reads them again, and one box says it for all. True when every set is read.
bool requery(Dialogs& dialogs, const std::vector<db::RecordSet*>& records, QWidget& window);

// The telling of one notice of a save to every window (ui::WindowSlots), in
// which a failed re-read is told once (ui::requery). A notice told within
// another's box is one of its own.
class AvvisoRighe {
 public:
  AvvisoRighe();
  ~AvvisoRighe();
  AvvisoRighe(const AvvisoRighe&) = delete;
  AvvisoRighe& operator=(const AvvisoRighe&) = delete;

 private:
  friend bool requery(Dialogs&, const std::vector<db::RecordSet*>&, QWidget&);
  AvvisoRighe* esterno_;
  bool detto_ = false;
};

// What the controls bound to one record set share: what the user typed stays
// pending in the record set until the cursor leaves the row, a refresh, a
// save or an unload; it is read as every typed number is, for its field
// (job::checkValue: the field's range, its rule for an empty box); what
// that reading or the database refuses then is reported here, naming
// the field by the caption of the control bound to it (the field name when no
// control gives one). Each FieldBinding and RecordSetModel gives its caption.
//
// Declare the record set before its Bindings, and the Bindings before the
// controls' FieldBinding and RecordSetModel objects: they stop listening when
// destroyed, so they must go before what they listen to.
class Bindings {
 public:
  Bindings(db::RecordSet& records, Dialogs& dialogs);
  ~Bindings();
  Bindings(const Bindings&) = delete;
  Bindings& operator=(const Bindings&) = delete;

  db::RecordSet& records() const { return records_; }
  Dialogs& dialogs() const { return dialogs_; }

  void setCaption(std::string_view field, const QString& caption);
  QString caption(std::string_view field) const;

  // The save idiom: stores the pending edits and reports each refusal or
  // failure; true when everything typed is stored. What is not stays typed
  // and pending (RecordSet::memorizzaSospesi), the box saying so.
  [[nodiscard]] bool memorizzaSospesi();
  // The read idiom: the record set read again, a failure told (ui::refresh).
  bool refresh() { return ui::refresh(dialogs_, {&records_}); }
  // The idiom of another window's save: the rows read again, a failure told (ui::requery).
  bool requery(QWidget& window) { return ui::requery(dialogs_, {&records_}, window); }
  bool report(const db::Status& status, ValoriDigitati typed = ValoriDigitati::Nessuno);
  // A refused value's refusal as report states it (ui::testoRifiuto), by its field's caption.
  QString testoRifiuto(const db::Status& status) const { return ui::testoRifiuto(status, caption(status.field)); }
  // The refusals the save would tell of what is typed and pending (ui::testoRifiuto), telling none.
  QStringList rifiutiSospesi() const;
  // What became of one save of several record sets (commitTogether).
  struct Esito {
    bool scritto = true;   // the transaction went in (or nothing was to be written): `also` is stored
    bool completo = true;  // everything typed stored, nothing refused
    bool cambiatoAltrove = false;  // refused over another window's change: what is stored is to be shown
  };
  // The save of one user action over several bound record sets, and `also`
  // (another write of the same action, which throws db::Error): everything
  // in one transaction. Refusals are reported and left out as memorizzaSospesi
  // leaves them; a failure to write stores nothing at all, keeps what was
  // typed pending as memorizzaSospesi keeps it and is reported once, saying the
  // typed values are kept when a set holds some or `alsoTyped` says that
  // `also` writes values its caller keeps typed (unless `also` is refused
  // over another window's change, its caller then showing what is stored).
  // With nothing typed and no `also`, the database is not touched.
  [[nodiscard]] static Esito commitTogether(db::Database& db, std::initializer_list<Bindings*> bindings,
                                            const std::function<void()>& also = {},
                                            ValoriDigitati alsoTyped = ValoriDigitati::Nessuno);

 private:
  db::RecordSet& records_;
  Dialogs& dialogs_;
  std::map<std::string, QString> captions_;  // by field name in lower case
  int listener_;
};

}  // namespace ui

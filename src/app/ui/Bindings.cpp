#include "app/ui/Bindings.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/job/Typed.h"
#include "app/ui/RigaErrori.h"

namespace ui {

namespace {

// Field names are matched without regard to case, as the record sets match them.
std::string fieldKey(std::string_view field) {
  std::string key(field);
  for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// "Errore nella lettura|scrittura del database <file>" and, when known, ": <reason>".
QString testoGuasto(const db::Status& status, const std::string& reason) {
  QString text = status.read ? QStringLiteral("Errore nella lettura del database")
                             : QStringLiteral("Errore nella scrittura del database");
  if (!status.file.empty()) text += QStringLiteral(" ") + QString::fromStdString(status.file);
  if (!reason.empty()) text += QStringLiteral(": ") + QString::fromStdString(reason);
  return text;
}
QString testoGuasto(const db::Status& status) { return testoGuasto(status, db::reasonText(status)); }

// The failure's text ending in `after`, a sentence: after the reason, or after the colon when none is known.
QString testoGuasto(const db::Status& status, const QString& after) {
  const QString text = testoGuasto(status);
  if (!db::reasonText(status).empty()) return text + QStringLiteral(". ") + after;
  return text + QStringLiteral(": ") + after.at(0).toLower() + after.mid(1);
}

}  // namespace

ValoriDigitati valoriDopoIlGuasto(const db::Status& failure) {
  return failure.reason == db::Reason::ChangedElsewhere ? ValoriDigitati::Nessuno : ValoriDigitati::Conservati;
}

bool reportStatus(Dialogs& dialogs, const db::Status& status, const QString& caption, ValoriDigitati typed) {
  if (status.isOk()) return true;
  if (status.refusedValue()) {
    const QString rifiuto = testoRifiuto(status, caption);
    RifiutiDetti::annota(rifiuto);
    dialogs.info(rifiuto + (status.why.empty() ? QStringLiteral(": dato non salvato.")
                                               : QStringLiteral(". Dato non salvato.")));
    return false;
  }
  const QString kept = QStringLiteral("I valori digitati non sono salvati e restano nella finestra");
  if (typed == ValoriDigitati::Conservati && status.reason == db::Reason::Moved &&
      db::reasonText(status) == db::reasonText(db::Reason::Moved)) {
    // Restarting would lose them: how to keep them comes first.
    diciConBox(dialogs, testoGuasto(status, std::string(db::kDatabaseSpostato)) + QStringLiteral(". ") + kept +
                            QStringLiteral(": rimettere la cartella dei dati al suo posto e salvare di nuovo, poi "
                                           "riavviare il programma."));
    return false;
  }
  diciConBox(dialogs,
             testoGuasto(status, typed == ValoriDigitati::Conservati ? kept + QStringLiteral(".")
                                                                     : QStringLiteral("Operazione annullata.")));
  return false;
}

QString testoRifiuto(const db::Status& status, const QString& caption) {
  const QString rifiuto = QStringLiteral("Valore non valido per il campo ") + caption;
  return status.why.empty() ? rifiuto : rifiuto + QStringLiteral(": ") + QString::fromStdString(status.why);
}

namespace {
RifiutiDetti* rifiutiCorrenti = nullptr;  // the innermost collection alive, if any
}  // namespace

RifiutiDetti::RifiutiDetti() : esterno_(std::exchange(rifiutiCorrenti, this)) {}
RifiutiDetti::~RifiutiDetti() { rifiutiCorrenti = esterno_; }

void RifiutiDetti::annota(const QString& rifiuto) {
  if (rifiutiCorrenti != nullptr && !rifiutiCorrenti->testi_.contains(rifiuto)) rifiutiCorrenti->testi_.append(rifiuto);
}

void reportFailure(Dialogs& dialogs, const std::exception& failure) {
  if (const auto* database = dynamic_cast<const db::Error*>(&failure)) {
    reportStatus(dialogs, database->status().asFailure(), {});
    return;
  }
  diciConBox(dialogs,
             QStringLiteral("Operazione interrotta da un errore imprevisto: ") + QString::fromUtf8(failure.what()));
}

bool refresh(Dialogs& dialogs, std::initializer_list<db::RecordSet*> records) {
  db::Status failed;
  for (db::RecordSet* r : records) {
    db::Status status = r->refresh();
    if (failed.isOk()) failed = std::move(status);
  }
  return failed.isOk() || reportStatus(dialogs, failed.asFailure(), {});
}

namespace {
AvvisoRighe* avvisoCorrente = nullptr;  // the notice being told, if any
}  // namespace

AvvisoRighe::AvvisoRighe() : esterno_(std::exchange(avvisoCorrente, this)) {}
AvvisoRighe::~AvvisoRighe() { avvisoCorrente = esterno_; }

namespace {

// A hidden window whose rows could not be read again reads them as it is
// shown, so that it never shows rows older than the last save with no word.
// One per window, a child of it: it goes with the window.
class RiletturaAllaComparsa : public QObject {
 public:
  RiletturaAllaComparsa(Dialogs& dialogs, std::vector<db::RecordSet*> records, QWidget& window)
      : QObject(&window), dialogs_(dialogs), records_(std::move(records)) {
    setObjectName(kNomeOggetto);
    window.installEventFilter(this);
  }
  static constexpr const char* kNomeOggetto = "rileggiAllaComparsa";
  void add(const std::vector<db::RecordSet*>& records) {
    for (db::RecordSet* r : records) {
      if (std::find(records_.begin(), records_.end(), r) == records_.end()) records_.push_back(r);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* window = static_cast<QWidget*>(watched);
      window->removeEventFilter(this);
      deleteLater();
      requery(dialogs_, records_, *window);
    }
    return false;
  }

 private:
  Dialogs& dialogs_;
  std::vector<db::RecordSet*> records_;
};

}  // namespace

bool requery(Dialogs& dialogs, const std::vector<db::RecordSet*>& records, QWidget& window) {
  db::Status failed;
  for (db::RecordSet* r : records) {
    db::Status status = r->requery();
    if (failed.isOk()) failed = std::move(status);
  }
  if (failed.isOk()) return true;
  if (!window.isVisible()) {
    if (auto* pending = window.findChild<RiletturaAllaComparsa*>(RiletturaAllaComparsa::kNomeOggetto, Qt::FindDirectChildrenOnly)) {
      pending->add(records);
    } else {
      new RiletturaAllaComparsa(dialogs, records, window);
    }
    return false;
  }
  if (avvisoCorrente != nullptr && std::exchange(avvisoCorrente->detto_, true)) return false;
  diciConBox(dialogs, testoGuasto(failed, QStringLiteral("I dati mostrati potrebbero non essere aggiornati.")));
  return false;
}

Bindings::Bindings(db::RecordSet& records, Dialogs& dialogs)
    : records_(records),
      dialogs_(dialogs),
      listener_(records.onCommitFailed([this](const db::Status& status) { report(status); })) {
  records_.setValueCheck(job::checkValue);
}

Bindings::~Bindings() {
  records_.setValueCheck({});
  records_.removeListener(listener_);
}

void Bindings::setCaption(std::string_view field, const QString& caption) {
  captions_[fieldKey(field)] = caption;
}

QString Bindings::caption(std::string_view field) const {
  auto it = captions_.find(fieldKey(field));
  return it != captions_.end() ? it->second : QString::fromStdString(std::string(field));
}

bool Bindings::memorizzaSospesi() {
  const std::vector<db::Status> problems = records_.memorizzaSospesi();
  // What could not be written stays typed, unless no row was there to take it.
  const ValoriDigitati typed = records_.hasPending() ? ValoriDigitati::Conservati : ValoriDigitati::Nessuno;
  for (const db::Status& status : problems) report(status, typed);
  return problems.empty();
}

QStringList Bindings::rifiutiSospesi() const {
  QStringList rifiuti;
  for (const auto& [campo, digitato] : records_.pending()) {
    const db::Result<db::Value> letto = records_.typedValue(campo, digitato.text);
    if (!letto.isOk()) rifiuti.append(testoRifiuto(letto.status));
  }
  return rifiuti;
}

bool Bindings::report(const db::Status& status, ValoriDigitati typed) {
  return reportStatus(dialogs_, status, caption(status.field), typed);
}

Bindings::Esito Bindings::commitTogether(db::Database& db, std::initializer_list<Bindings*> bindings,
                                         const std::function<void()>& also, ValoriDigitati alsoTyped) {
  std::vector<std::map<int, db::RecordSet::Typed>> typed;
  for (Bindings* b : bindings) typed.push_back(b->records().pending());
  // Nothing to store: the database is not touched (another program may hold it).
  if (!also && std::all_of(typed.begin(), typed.end(), [](const auto& t) { return t.empty(); })) return {};
  std::vector<std::pair<Bindings*, db::Status>> problems;
  const auto scritturaFallitaDi = [&](const Bindings* b) {
    return std::find_if(problems.begin(), problems.end(),
                        [&](const auto& p) { return (b == nullptr || p.first == b) && p.second.writeFailure(); });
  };
  bool written = true;
  std::optional<db::Status> thrown;  // the transaction's own failure, or `also`'s
  try {
    db::Transaction transaction = db.begin();
    for (Bindings* b : bindings) {
      for (db::Status& status : b->records().memorizzaSospesi()) problems.emplace_back(b, std::move(status));
      written = scritturaFallitaDi(nullptr) == problems.end();
      if (!written) break;
    }
    if (written && also) also();
    if (written) transaction.commit();
  } catch (const db::Error& e) {
    written = false;
    thrown = e.status().asFailure();
  }
  if (!written) {
    // Every write of the action undone: all that was typed is typed again, a
    // set whose own row another window changed typed over that change, as
    // memorizzaSospesi keeps it.
    std::size_t i = 0;
    for (Bindings* b : bindings) {
      const auto own = scritturaFallitaDi(b);
      b->records().restorePending(std::move(typed[i++]), own != problems.end() ? own->second : db::Status::ok());
    }
  }
  const bool altrove = thrown && thrown->reason == db::Reason::ChangedElsewhere;
  // Kept unless no row was there to take it and `also` wrote nothing typed
  // (or was refused over another window's change: its caller shows what is stored).
  const bool alsoKept =
      alsoTyped == ValoriDigitati::Conservati && (!thrown || valoriDopoIlGuasto(*thrown) == ValoriDigitati::Conservati);
  if (thrown) problems.emplace_back(*bindings.begin(), std::move(*thrown));  // names no field: any of them says it
  const bool kept = !written && (alsoKept ||
                                 std::any_of(bindings.begin(), bindings.end(),
                                             [](Bindings* b) { return b->records().hasPending(); }));
  for (const auto& [b, status] : problems)
    b->report(status, kept ? ValoriDigitati::Conservati : ValoriDigitati::Nessuno);
  return {written, problems.empty(), altrove};
}

}  // namespace ui

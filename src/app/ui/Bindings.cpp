#include "app/ui/Bindings.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include "app/job/Typed.h"

namespace ui {

namespace {

// Field names are matched without regard to case, as the record sets match them.
std::string fieldKey(std::string_view field) {
  std::string key(field);
  for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

bool reportStatus(Dialogs& dialogs, const db::Status& status, const QString& caption) {
  if (status.isOk()) return true;
  if (status.refusedValue()) {
    const QString why = QString::fromStdString(status.why);
    dialogs.info(QStringLiteral("Valore non valido per il campo ") + caption +
                 (why.isEmpty() ? QStringLiteral(": dato non salvato.") : QStringLiteral(": ") + why +
                                                                             QStringLiteral(". Dato non salvato.")));
    return false;
  }
  std::cerr << "Brelvox: database " << (status.read ? "read" : "write") << " failed: " << status.message << '\n';
  QString text = status.read ? QStringLiteral("Errore nella lettura del database")
                             : QStringLiteral("Errore nella scrittura del database");
  if (!status.file.empty()) text += QStringLiteral(" ") + QString::fromStdString(status.file);
  const std::string reason = db::reasonText(status);
  text += reason.empty() ? QStringLiteral(": operazione annullata.")
                         : QStringLiteral(": ") + QString::fromStdString(reason) + QStringLiteral(". Operazione annullata.");
  dialogs.info(text);
  return false;
}

void reportFailure(Dialogs& dialogs, const std::exception& failure) {
  if (const auto* database = dynamic_cast<const db::Error*>(&failure)) {
    reportStatus(dialogs, database->status().asFailure(), {});
    return;
  }
  std::cerr << "Brelvox: " << failure.what() << '\n';
  dialogs.info(QStringLiteral("Operazione interrotta da un errore imprevisto: ") + QString::fromUtf8(failure.what()));
}

bool refresh(Dialogs& dialogs, std::initializer_list<db::RecordSet*> records) {
  db::Status failed;
  for (db::RecordSet* r : records) {
    db::Status status = r->refresh();
    if (failed.isOk()) failed = std::move(status);
  }
  return failed.isOk() || reportStatus(dialogs, failed.asFailure(), {});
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

bool Bindings::commitPending() {
  bool stored = true;
  for (const db::Status& status : records_.commitPending()) stored = report(status) && stored;
  return stored;
}

bool Bindings::report(const db::Status& status) { return reportStatus(dialogs_, status, caption(status.field)); }

bool Bindings::commitTogether(db::Database& db, std::initializer_list<Bindings*> bindings,
                              const std::function<void()>& also) {
  std::vector<std::map<int, db::RecordSet::Typed>> typed;
  for (Bindings* b : bindings) typed.push_back(b->records().pending());
  // Nothing to store: the database is not touched (another program may hold it).
  if (!also && std::all_of(typed.begin(), typed.end(), [](const auto& t) { return t.empty(); })) return true;
  std::vector<std::pair<Bindings*, db::Status>> problems;
  bool written = true;
  try {
    db::Transaction transaction = db.begin();
    for (Bindings* b : bindings) {
      for (db::Status& status : b->records().commitPending()) {
        written = written && !status.writeFailure();
        problems.emplace_back(b, std::move(status));
      }
      if (!written) break;
    }
    if (written && also) also();
    if (written) transaction.commit();
  } catch (const db::Error& e) {
    written = false;
    problems.emplace_back(*bindings.begin(), e.status().asFailure());  // names no field: any of them says it
  }
  if (!written) {
    std::size_t i = 0;
    for (Bindings* b : bindings) b->records().restorePending(std::move(typed[i++]));
  }
  for (const auto& [b, status] : problems) b->report(status);
  return problems.empty();
}

}  // namespace ui

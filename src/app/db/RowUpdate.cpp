#include "app/db/RowUpdate.h"

#include <sqlite3.h>

#include "app/db/FieldValue.h"
#include "app/db/NumberText.h"
#include "app/db/Statement.h"
#include "base/TestoMostrabile.h"

namespace db {

namespace {

// "i dati del pilastro 16 del piano 3 sono stati modificati da un'altra
// finestra": the row by the numbers the user knows it by.
std::string changedElsewhereText(const TableDef& def, const std::vector<Value>& values,
                                 const std::optional<std::pair<std::string, AutoriScritture::Autore>>& da) {
  struct Naming {
    const char* table;
    const char* row;     // followed by the first field, when there is one
    const char* field1;
    const char* within;  // followed by the second field, when there is one
    const char* field2;
  };
  static const Naming kNamings[] = {{"Cantiere", "del cantiere ", "Nome", nullptr, nullptr},
                                    {"Piano", "del piano ", "NumPiano", nullptr, nullptr},
                                    {"Pilastro", "del pilastro ", "NumPilastro", " del piano ", "Piano"},
                                    {"Trave", "della trave ", "Trave", " del piano ", "Piano"},
                                    {"Sezioni", "della sezione ", "Sez", nullptr, nullptr},
                                    {"Telaio", "del telaio ", "NumTelaio", " ", "Direzione"},
                                    {"Campata_Telaio", "della campata ", "Trave", " del telaio ", "NumTelaio"},
                                    {"CoefficientiStruttura", "dei coefficienti sismici", nullptr, nullptr, nullptr}};
  // A job's name goes into a message box: shown, not as stored.
  auto at = [&](const char* field) {
    const int p = def.position(field);
    return p >= 0 && std::size_t(p) < values.size() ? base::testoMostrabile(boxText(values[std::size_t(p)]))
                                                    : std::string();
  };
  std::string row;
  for (const Naming& n : kNamings) {
    if (!equalsIgnoringCase(def.name, n.table)) continue;
    row = n.row;
    if (n.field1 != nullptr) row += at(n.field1);
    if (n.within != nullptr) row += n.within + at(n.field2);
  }
  if (!da) return "i dati " + row + " sono stati modificati da un'altra finestra";
  // The window whose save came between, and what it stored.
  return "i dati " + row + " sono stati modificati dalla finestra \"" + base::testoMostrabile(da->second.finestra) +
         "\": " + da->first + " " + base::testoMostrabile(boxText(da->second.valore));
}

// UPDATE table SET f = ?, ... WHERE rowid = ? [AND NumCantiere = ?] AND g IS ?, ...
std::string updateSql(const TableDef& def, const std::vector<int>& written, bool ofJob, const std::vector<int>& checked) {
  std::string sql = "UPDATE " + def.name + " SET ";
  for (std::size_t i = 0; i < written.size(); ++i) {
    sql += (i > 0 ? ", " : "") + def.fields[std::size_t(written[i])].name + " = ?";
  }
  sql += " WHERE rowid = ?";
  if (ofJob) sql += " AND NumCantiere = ?";
  for (const int p : checked) sql += " AND " + def.fields[std::size_t(p)].name + " IS ?";
  return sql;
}

// The row as it stands now (every field), none when it is not there or not the job's.
std::optional<std::vector<Value>> rowNow(Database& db, const TableDef& def, const RowUpdate& update) {
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < def.fields.size(); ++i) sql += (i > 0 ? ", " : "") + def.fields[i].name;
  sql += " FROM " + def.name + " WHERE rowid = ?";
  if (update.job) sql += " AND NumCantiere = ?";
  Statement statement(db, sql);
  statement.bind(1, update.key);
  if (update.job) statement.bind(2, *update.job);
  if (!statement.step()) return std::nullopt;
  std::vector<Value> values;
  for (int i = 0; i < int(def.fields.size()); ++i) values.push_back(statement.column(i));
  return values;
}

}  // namespace

Status changedElsewhere(const Database& db, const TableDef& def, const std::vector<Value>& values) {
  return Status::failure(Reason::ChangedElsewhere, changedElsewhereText(def, values, std::nullopt), db.path().string());
}

namespace {

// The refusal of `update` over the row as it stands `now`, naming the window
// that stored a value read there, when it was one of the program's.
Status changedElsewhere(Database& db, const TableDef& def, const RowUpdate& update, const std::vector<Value>& now) {
  std::optional<std::pair<std::string, AutoriScritture::Autore>> da;
  for (const FieldWrite& f : update.fields) {
    const int p = def.position(f.field);
    if (!f.asRead || p < 0 || now[std::size_t(p)] == *f.asRead) continue;
    const std::string& campo = def.fields[std::size_t(p)].name;
    if (auto autore = db.autori().autore(def.name, update.key, campo, now[std::size_t(p)])) {
      da.emplace(campo, std::move(*autore));
      break;
    }
  }
  return Status::failure(Reason::ChangedElsewhere, changedElsewhereText(def, now, da), db.path().string());
}

}  // namespace

Status updateRow(Database& db, const RowUpdate& update) {
  const TableDef& def = table(update.table);
  if (update.fields.empty()) return Status::ok();
  std::vector<int> written;
  std::vector<int> checked;
  std::vector<Value> params;
  std::vector<Value> asRead;
  for (const FieldWrite& f : update.fields) {
    const int p = def.position(f.field);
    if (p < 0) throw std::invalid_argument("unknown field " + f.field + " of " + def.name);
    written.push_back(p);
    params.push_back(f.value);
    if (f.asRead) {
      checked.push_back(p);
      asRead.push_back(*f.asRead);
    }
  }
  params.emplace_back(update.key);
  if (update.job) params.emplace_back(*update.job);
  params.insert(params.end(), asRead.begin(), asRead.end());

  try {
    Statement statement(db, updateSql(def, written, update.job.has_value(), checked));
    statement.bindAll(params);
    statement.step();
    if (sqlite3_changes64(db.handle()) > 0) {
      for (std::size_t i = 0; i < written.size(); ++i) {
        db.autori().annota(def.name, update.key, def.fields[std::size_t(written[i])].name, params[i]);
      }
      return Status::ok();
    }
    // Nothing changed: the row is gone, or a value read there is no longer there.
    if (const std::optional<std::vector<Value>> now = checked.empty() ? std::nullopt : rowNow(db, def, update)) {
      return changedElsewhere(db, def, update, *now);
    }
  } catch (const Error& e) {
    Status status = e.status();
    if (status.refusedValue()) status.field = refusedField(def, status.message, written);
    return status;
  }
  const Reason gone = equalsIgnoringCase(def.name, "Cantiere") ? Reason::JobGone : Reason::RowGone;
  return Status::failure(gone, "the row no longer exists", db.path().string());
}

}  // namespace db

#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace db {

// Outcome of a write. The layer shows nothing: callers report a refused value
// (naming the field) or a write failure through the dialog layer.
struct Status {
  enum class Kind {
    Ok,
    RefusedValue,  // conversion, CHECK, UNIQUE, NOT NULL, STRICT type
    WriteFailure,  // any other SQLite error (foreign key, trigger, I/O, ...)
  };

  Kind kind = Kind::Ok;
  std::string field;    // refused value: the field it was meant for ("" when unknown)
  std::string message;  // SQLite's text, or why the value was refused
  int code = 0;         // SQLite's (extended) result code; 0 when SQLite was not asked

  static Status ok() { return {}; }
  static Status refused(std::string field, std::string message) {
    return {Kind::RefusedValue, std::move(field), std::move(message)};
  }
  static Status failure(std::string message) { return {Kind::WriteFailure, {}, std::move(message)}; }

  bool isOk() const { return kind == Kind::Ok; }
  bool refusedValue() const { return kind == Kind::RefusedValue; }
  bool writeFailure() const { return kind == Kind::WriteFailure; }
  explicit operator bool() const { return isOk(); }
};

template <class T>
struct Result {
  Status status;
  T value{};

  bool isOk() const { return status.isOk(); }
  explicit operator bool() const { return isOk(); }
};

// Thrown by the statement-level calls (Database::exec, query, Transaction::commit,
// deleteWhere), which have no status to return.
class Error : public std::runtime_error {
 public:
  explicit Error(Status status)
      : std::runtime_error(status.message), status_(std::move(status)) {}
  const Status& status() const { return status_; }

 private:
  Status status_;
};

}  // namespace db

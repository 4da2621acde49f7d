#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>

#include "app/db/Value.h"

namespace db {

// Which window of the program wrote each field of a row last, and what: the
// refusal of a later write over that field (db::updateRow) names the window
// and the value, so that the user knows whose save came between. What
// another program wrote, or a write whose transaction was undone, is told
// apart by the value: only a field still holding what the window wrote is
// its. Kept for as long as the connection lives.
class AutoriScritture {
 public:
  struct Autore {
    std::string finestra;  // as the window's title names it
    Value valore;          // as stored
  };

  // Who is writing now (the application: the window whose save runs); an
  // empty name, or none set, leaves the writes unnamed.
  void setAutore(std::function<std::string()> autore) { autore_ = std::move(autore); }

  // `valore` written into `campo` of the row `chiave` of `tabella` by whoever writes now.
  void annota(const std::string& tabella, std::int64_t chiave, const std::string& campo, const Value& valore) {
    const std::string finestra = autore_ ? autore_() : std::string();
    const auto at = std::make_tuple(tabella, chiave, campo);
    if (finestra.empty()) {
      scritture_.erase(at);
    } else {
      scritture_[at] = {finestra, valore};
    }
  }

  // The window that wrote the field, when it still holds what it wrote.
  std::optional<Autore> autore(const std::string& tabella, std::int64_t chiave, const std::string& campo,
                               const Value& ora) const {
    const auto found = scritture_.find(std::make_tuple(tabella, chiave, campo));
    if (found == scritture_.end() || !stessoValore(found->second.valore, ora)) return std::nullopt;
    return found->second;
  }

 private:
  // A whole number written into a field of real numbers reads back as a real one.
  static bool stessoValore(const Value& a, const Value& b) {
    const auto numero = [](const Value& v) -> std::optional<double> {
      if (const auto* i = std::get_if<std::int64_t>(&v)) return double(*i);
      if (const auto* d = std::get_if<double>(&v)) return *d;
      return std::nullopt;
    };
    const std::optional<double> x = numero(a), y = numero(b);
    return x && y ? *x == *y : a == b;
  }

  std::function<std::string()> autore_;
  std::map<std::tuple<std::string, std::int64_t, std::string>, Autore> scritture_;
};

}  // namespace db

/*
 * Brings a value entered for a field to the type the field declares, in place, or refuses it with
 * the field's name; it also finds which field an error message speaks of. toFieldValue leaves NULL
 * alone, turns blank text into NULL, parses text into an integer or a real, widens integers for
 * real fields and checks text length in characters. refusedField lowercases the message and looks
 * for a field name as a whole word, trying the fields just written before all the others.
 */
#include "app/db/FieldValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "app/db/NumberText.h"
#include "base/TestoMostrabile.h"

namespace db {

namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "è" is two bytes but one
// character.
std::size_t characterCount(std::string_view utf8) {
  return std::size_t(std::count_if(utf8.begin(), utf8.end(),
                                   [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

Status refusedAs(const FieldDef& f, std::string why) { return Status::refused(f.name, std::move(why)); }

// Finds "nome" in "colonna nome" but not in "cognome" or "nome_breve": a letter, digit or '_' on
// either side rejects a hit, and the search then goes on to the next one.
bool containsWord(const std::string& lowerText, const std::string& word) {
  std::string lowerWord = word;
  for (char& c : lowerWord) c = char(std::tolower(static_cast<unsigned char>(c)));
  auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t at = lowerText.find(lowerWord); at != std::string::npos;
       at = lowerText.find(lowerWord, at + 1)) {
    bool startOk = at == 0 || !isWordChar(lowerText[at - 1]);
    std::size_t end = at + lowerWord.size();
    bool endOk = end == lowerText.size() || !isWordChar(lowerText[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

}  // namespace

Status toFieldValue(const FieldDef& f, Value& v) {
  if (isNull(v)) return Status::ok();
  switch (f.type) {
    case FieldType::Integer:
      if (const auto* s = std::get_if<std::string>(&v)) {
        if (isBlank(*s)) { v = std::monostate{}; return Status::ok(); }
        if (!parseTyped(*s)) return Status::refusedBecause(f.name, notANumber(*s));
        // parseTyped accepted the text as a number, so "2.5" gets here and is refused only because
        // it is not whole.
        std::optional<std::int64_t> n = parseWhole(*s);
        if (!n) return Status::refusedBecause(f.name, "\"" + base::testoCitato(*s) + "\" non è un numero intero");
        v = *n;
      } else if (const auto* d = std::get_if<double>(&v)) {
        const std::optional<std::int64_t> n = exactWhole(*d);
        if (!n) return refusedAs(f, "not a whole number: " + boxText(v));
        v = *n;
      }
      return Status::ok();
    case FieldType::Real:
      if (const auto* s = std::get_if<std::string>(&v)) {
        if (isBlank(*s)) { v = std::monostate{}; return Status::ok(); }
        std::optional<double> x = parseTyped(*s);
        if (!x) return Status::refusedBecause(f.name, notANumber(*s));
        v = *x;
      } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        v = double(*i);
      } else if (!std::isfinite(std::get<double>(v))) {
        return refusedAs(f, "not a finite number");
      }
      return Status::ok();
    case FieldType::Text:
      // Any other value becomes its box text before the length check; a maxLength of 0 or less
      // sets no limit.
      if (!std::holds_alternative<std::string>(v)) v = boxText(v);
      if (f.maxLength > 0 && characterCount(std::get<std::string>(v)) > std::size_t(f.maxLength))
        return refusedAs(f, "longer than " + std::to_string(f.maxLength) + " characters");
      return Status::ok();
  }
  return Status::ok();
}

std::string refusedField(const TableDef& def, const std::string& message, const std::vector<int>& written) {
  std::string lower = message;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  // Written fields come first, so a message that names several fields names one of these; an empty
  // string means no field matched.
  for (int p : written) {
    if (containsWord(lower, def.fields[std::size_t(p)].name)) return def.fields[std::size_t(p)].name;
  }
  for (const FieldDef& f : def.fields) {
    if (containsWord(lower, f.name)) return f.name;
  }
  return {};
}

}  // namespace db

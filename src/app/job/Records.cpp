#include "app/job/Records.h"

#include "app/job/Rows.h"

namespace job {

namespace {

Number number(const db::Value& v) { return db::asDouble(v); }

Whole whole(const db::Value& v) { return wholeOf(v); }

Text text(const db::Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return std::nullopt;
}

}  // namespace

Whole wholeOf(const db::Value& v) { return db::asInteger(v); }

db::Value valueOf(const Number& v) { return v ? db::Value(*v) : db::Value(); }
db::Value valueOf(const Whole& v) { return v ? db::Value(*v) : db::Value(); }
db::Value valueOf(const Text& v) { return v ? db::Value(*v) : db::Value(); }

Text upperTrimmed(const Text& t) {
  if (!t) return std::nullopt;
  const std::size_t first = t->find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  std::string s = t->substr(first, t->find_last_not_of(' ') - first + 1);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return s;
}

namespace rows {

std::optional<Cantiere> cantiere(const Row& r) {
  const Whole key = whole(r[0]);
  if (!key) return std::nullopt;
  return Cantiere{*key, text(r[1]), number(r[2]), number(r[3])};
}

std::optional<Piano> piano(const Row& r) {
  return Piano{whole(r[0]),  number(r[1]), number(r[2]), number(r[3]),  number(r[4]),  number(r[5]),
               number(r[6]), number(r[7]), number(r[8]), number(r[9]), number(r[10]), number(r[11])};
}

std::optional<Pilastro> pilastro(const Row& r) {
  const Whole id = whole(r[0]), storey = whole(r[1]);
  if (!id || !storey) return std::nullopt;
  return Pilastro{*id,          *storey,      whole(r[2]), number(r[3]),  number(r[4]),  whole(r[5]),
                  number(r[6]), number(r[7]), text(r[8]), number(r[9]), number(r[10]), number(r[11])};
}

std::optional<Trave> trave(const Row& r) {
  const Whole id = whole(r[0]), storey = whole(r[1]);
  if (!id || !storey) return std::nullopt;
  Trave t;
  t.ID = *id;
  t.Piano = *storey;
  t.Trave = text(r[2]);
  t.Sezione = whole(r[3]);
  t.Base = number(r[4]);
  t.Alt = number(r[5]);
  t.Presente = text(r[6]);
  t.NumPil1 = whole(r[7]);
  t.NumPil2 = whole(r[8]);
  t.CaricoVert = number(r[9]);
  t.AssRif = number(r[10]);
  t.Dir = text(r[11]);
  t.BarX1 = number(r[12]);
  t.BarY1 = number(r[13]);
  t.BarX2 = number(r[14]);
  t.BarY2 = number(r[15]);
  t.AltPil1 = number(r[16]);
  t.AltPil2 = number(r[17]);
  return t;
}

std::optional<Telaio> telaio(const Row& r) {
  const Whole id = whole(r[0]);
  if (!id) return std::nullopt;
  return Telaio{*id, whole(r[1]), text(r[2]), text(r[3]), text(r[4])};
}

std::optional<CampataTelaio> campata(const Row& r) {
  const Whole id = whole(r[0]);
  if (!id) return std::nullopt;
  return CampataTelaio{*id, whole(r[1]), whole(r[2]), text(r[3]), whole(r[4]), whole(r[5])};
}

std::optional<Sezione> sezione(const Row& r) {
  const Whole key = whole(r[0]);
  if (!key) return std::nullopt;
  return Sezione{*key, number(r[1]), number(r[2])};
}

}  // namespace rows

}  // namespace job

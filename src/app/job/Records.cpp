#include "app/job/Records.h"

#include "app/db/NumberText.h"
#include "app/db/Schema.h"
#include "app/job/Ranges.h"
#include "app/job/Rows.h"
#include "base/TestoMostrabile.h"

namespace job {

namespace {

Text text(const db::Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return std::nullopt;
}

// The fields of one selected row of `table`, read as the records hold them.
// A number field holds NULL (a missing value) or a number, each checked
// against its range (none: any number); anything else (a text that is no
// number, a blob, NaN or infinity) would silently drop a load or a member,
// and is refused as a value out of range is.
class Fields {
 public:
  // `jobAt`: the position of the row's NumCantiere, when the table has one.
  Fields(const rows::Row& row, const char* table, std::optional<std::size_t> jobAt)
      : row_(row), table_(table), jobAt_(jobAt) {}

  // Its range is the field's own (Ranges.h), as where it is typed.
  Number number(std::size_t i, const char* field) const {
    const Number v = db::asDouble(row_[i]);
    if (!v && !db::isNull(row_[i])) refuse(i, field);
    const std::optional<Range> range = rangeOf(table_, field);
    if (v && range && !range->holds(*v)) refuse(i, field);
    return v;
  }
  // The copies of other fields that the 3D views write anew at every drawing
  // (H1, H2, BarX1 ... AltPil2): nothing is sized by them, and what is stored
  // there is never refused, so that the next drawing repairs it.
  Number copy(std::size_t i) const { return db::asDouble(row_[i]); }
  // A whole number (a key as well): 2.5 or a text is refused; NULL is none.
  Whole whole(std::size_t i, const char* field) const {
    const Whole v = wholeOf(row_[i]);
    if (!v && !db::isNull(row_[i])) refuse(i, field);
    const std::optional<Range> range = rangeOf(table_, field);
    if (v && range && !range->holds(double(*v))) refuse(i, field);
    return v;
  }
  Text text(std::size_t i) const { return job::text(row_[i]); }
  // Presente: NULL, or what presenceOf reads as "SI" or "NO"; any other
  // value is refused, so that no member is absent from the engine input for
  // a text the user never chose.
  Text presence(std::size_t i, const char* field) const {
    const Text v = text(i);
    if (!db::isNull(row_[i]) && !presenceOf(v)) refuse(i, field);
    return v;
  }

 private:
  [[noreturn]] void refuse(std::size_t i, const char* field) const {
    std::string what = std::string("tabella ") + table_ + ", campo " + field;
    if (jobAt_) what += ", cantiere " + base::testoCitato(db::boxText(row_[*jobAt_]));
    throw rows::OutOfRange{what + ", valore " + base::testoCitato(db::boxText(row_[i]))};
  }

  const rows::Row& row_;
  const char* table_;
  std::optional<std::size_t> jobAt_;
};

}  // namespace

Whole wholeOf(const db::Value& v) { return db::asInteger(v); }

db::Value valueOf(const Number& v) { return v ? db::Value(*v) : db::Value(); }
db::Value valueOf(const Whole& v) { return v ? db::Value(*v) : db::Value(); }
db::Value valueOf(const Text& v) { return v ? db::Value(*v) : db::Value(); }

std::string_view togliSpaziETab(std::string_view text) {
  // Asked of every member of a job: a character at a time, not through a
  // search of a set of characters.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<bool> presenceOf(const Text& presente) {
  if (!presente) return std::nullopt;
  const std::string_view p = togliSpaziETab(*presente);
  if (p.size() != 2) return std::nullopt;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
  const char a = upper(p[0]);
  const char b = upper(p[1]);
  if (a == 'S' && b == 'I') return true;
  if (a == 'N' && b == 'O') return false;
  return std::nullopt;
}

bool isPresent(const Text& presente) { return presenceOf(presente).value_or(false); }

Text upperTrimmed(const Text& t) {
  if (!t) return std::nullopt;
  std::string s(togliSpaziETab(*t));
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return s;
}

namespace rows {

void refuse(const db::Database& db, const OutOfRange& value) {
  db::Status refused = db::Status::failure(db::Reason::InadmissibleValue,
                                           db::reasonText(db::Reason::InadmissibleValue) + ": " + value.what,
                                           db.path().string());
  refused.read = true;
  throw db::Error(std::move(refused));
}

std::optional<Cantiere> cantiere(const Row& r) {
  const Fields f(r, "Cantiere", 0);
  const Whole key = f.whole(0, "NumCantiere");
  if (!key) return std::nullopt;
  return Cantiere{*key, f.text(1), f.number(2, "Scala"), f.number(3, "ModuloElast")};
}

std::optional<Piano> piano(const Row& r) {
  const Fields f(r, "Piano", 12);
  return Piano{f.whole(0, "NumPiano"),
               f.number(1, "Alt"),
               f.number(2, "WiPiano"),
               f.number(3, "Area"),
               f.number(4, "Xm"),
               f.number(5, "Ym"),
               f.number(6, "FxSchemaCaricoCond1"),
               f.number(7, "FySchemaCaricoCond1"),
               f.number(8, "MzSchemaCaricoCond1"),
               f.number(9, "FxSchemaCaricoCond2"),
               f.number(10, "FySchemaCaricoCond2"),
               f.number(11, "MzSchemaCaricoCond2")};
}

std::optional<Pilastro> pilastro(const Row& r) {
  const Fields f(r, "Pilastro", 12);
  const Whole id = f.whole(0, "ID"), storey = f.whole(1, "Piano");
  if (!id || !storey) return std::nullopt;
  return Pilastro{*id,
                  *storey,
                  f.whole(2, "NumPilastro"),
                  f.number(3, "BarX"),
                  f.number(4, "BarY"),
                  f.whole(5, "Sezione"),
                  f.number(6, "Base"),
                  f.number(7, "Alt"),
                  f.presence(8, "Presente"),
                  f.number(9, "InterPiano"),
                  f.copy(10),
                  f.copy(11)};
}

std::optional<Trave> trave(const Row& r) {
  const Fields f(r, "Trave", 18);
  const Whole id = f.whole(0, "ID"), storey = f.whole(1, "Piano");
  if (!id || !storey) return std::nullopt;
  Trave t;
  t.ID = *id;
  t.Piano = *storey;
  t.Trave = f.text(2);
  t.Sezione = f.whole(3, "Sezione");
  t.Base = f.number(4, "Base");
  t.Alt = f.number(5, "Alt");
  t.Presente = f.presence(6, "Presente");
  t.NumPil1 = f.whole(7, "NumPil1");
  t.NumPil2 = f.whole(8, "NumPil2");
  t.CaricoVert = f.number(9, "CaricoVert");
  t.AssRif = f.number(10, "AssRif");
  t.Dir = f.text(11);
  t.BarX1 = f.copy(12);
  t.BarY1 = f.copy(13);
  t.BarX2 = f.copy(14);
  t.BarY2 = f.copy(15);
  t.AltPil1 = f.copy(16);
  t.AltPil2 = f.copy(17);
  return t;
}

std::optional<Telaio> telaio(const Row& r) {
  const Fields f(r, "Telaio", 5);
  const Whole id = f.whole(0, "ID");
  if (!id) return std::nullopt;
  return Telaio{*id, f.whole(1, "NumTelaio"), f.text(2), f.text(3), f.text(4)};
}

std::optional<CampataTelaio> campata(const Row& r) {
  const Fields f(r, "Campata_Telaio", 6);
  const Whole id = f.whole(0, "ID");
  if (!id) return std::nullopt;
  return CampataTelaio{*id,
                       f.whole(1, "NumTelaio"),
                       f.whole(2, "NumPiano"),
                       f.text(3),
                       f.whole(4, "Pil1"),
                       f.whole(5, "Pil2")};
}

std::optional<Sezione> sezione(const Row& r) {
  const Fields f(r, "Sezioni", std::nullopt);
  const Whole key = f.whole(0, "Sez");
  if (!key) return std::nullopt;
  return Sezione{*key, f.number(1, "Base"), f.number(2, "Altezza")};
}

std::optional<Coefficients> coefficienti(const Row& r) {
  const Fields f(r, "CoefficientiStruttura", 5);
  Coefficients c;
  for (std::size_t i = 0; i < c.values.size(); ++i) c.values[i] = f.number(i, letterOf(Coefficient(i)));
  return c;
}

std::optional<Whole> storeyNumber(const Row& r) {
  return Fields(r, "Piano", 1).whole(0, "NumPiano");
}

}  // namespace rows

}  // namespace job

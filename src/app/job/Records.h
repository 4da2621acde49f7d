#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/db/Value.h"

// The rows of a job's tables as the program reads them: one record per table,
// its members spelled as the table's fields. A number field is optional: NULL
// is a missing value. A file written by another program may hold anything in
// it: a text that reads as a number is that number, and any other value (a
// text, a blob, NaN, infinity; 2.5 in a whole-number field) is refused by the
// read that meets it, as a value out of range is (Ranges.h). The keys a row is
// found by (ID, the job, a member's storey) are plain numbers, and a row whose
// key is NULL is not read: no query of that key could match it.
namespace job {

// A REAL field: none for NULL (db::asDouble: a text that reads as a number is
// that number).
using Number = std::optional<double>;
// An INTEGER field that may be NULL: none for NULL (db::asInteger).
using Whole = std::optional<std::int64_t>;
// A TEXT field: none for NULL or a value that is not a text.
using Text = std::optional<std::string>;

struct Cantiere {
  std::int64_t NumCantiere = 0;
  Text Nome;
  Number Scala;
  Number ModuloElast;
};

struct Piano {
  Whole NumPiano;
  Number Alt, WiPiano, Area, Xm, Ym;
  Number FxSchemaCaricoCond1, FySchemaCaricoCond1, MzSchemaCaricoCond1;
  Number FxSchemaCaricoCond2, FySchemaCaricoCond2, MzSchemaCaricoCond2;
};

struct Pilastro {
  std::int64_t ID = 0;
  std::int64_t Piano = 0;
  Whole NumPilastro;
  Number BarX, BarY;
  Whole Sezione;
  Number Base, Alt;
  Text Presente;
  Number InterPiano, H1, H2;
};

struct Trave {
  std::int64_t ID = 0;
  std::int64_t Piano = 0;
  Text Trave;
  Whole Sezione;
  Number Base, Alt;
  Text Presente;
  Whole NumPil1, NumPil2;
  Number CaricoVert, AssRif;
  Text Dir;
  Number BarX1, BarY1, BarX2, BarY2, AltPil1, AltPil2;
};

struct Telaio {
  std::int64_t ID = 0;
  Whole NumTelaio;
  Text Tipo, Direzione, NumCampate;
};

struct CampataTelaio {
  std::int64_t ID = 0;
  Whole NumTelaio, NumPiano;
  Text Direzione;
  Whole Pil1, Pil2;
};

struct Sezione {
  std::int64_t Sez = 0;
  Number Base, Altezza;
};

// A stored value as an INTEGER field reads it.
Whole wholeOf(const db::Value& v);

// The stored value of a field as the database layer holds it (NULL for none),
// for the boxes' text and for bound parameters.
db::Value valueOf(const Number& v);
db::Value valueOf(const Whole& v);
db::Value valueOf(const Text& v);

// Presente, as every reader takes it (the engine-input writer, the drawings,
// the editors and the reads): "SI" and "NO" in any case, with blanks and tabs
// around them, are a present and an absent member; presenceOf gives none for
// any other value. Such a member is absent (isPresent false): the engine-input
// writer has always left it out, and what is drawn is what the engine gets.
// The reads refuse any other text (Records.cpp), which leaves NULL.
std::optional<bool> presenceOf(const Text& presente);
// `text` without the blanks and tabs around it, as the writers read a
// member's Presente and the Direzione of a frame and of its spans.
std::string_view togliSpaziETab(std::string_view text);
bool isPresent(const Text& presente);

// A text as SQL's upper(trim(x, ' ' || char(9))) gives it: blanks and tabs
// trimmed, ASCII letters upper-cased; none stays none. How the Direzione of
// a frame and of its spans are read and matched, in the queries as here.
Text upperTrimmed(const Text& text);

}  // namespace job

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/numeric/NumericError.h"
#include "engine/shell/FormeNumeri.h"
#include "engine/shell/Numformat.h"

namespace {

using engine::Numformat;

struct CasoNumformat {
  const char* maschera;
  double valore;
  const char* testo;
};

// Worked examples and edge cases of the formatter.
const CasoNumformat kCasi[] = {
    {"####.###", 123.456, " 123.456"},
    {"####.###", -0.0456, "  -0.046"},
    {"####.###", 0, "   0.000"},
    {"##.#", 123.4, "++++"},
    {"####", 123.56, " 124"},
    {"   ##          ", 3, "    3          "},
    {"p =####.####", 0.25, "p =   0.2500"},
    {" ##.####^^^^", 123.45, " 12.3450E+01"},
    {" ##.####^^^^", 0.000123, " 12.3000E-05"},
    {" ##.####^^^^", -123.45, " -1.2345E+02"},
    // halves go up
    {"##", 2.5, " 3"},
    {"##", -2.5, "-2"},
    {"##", -2.6, "-3"},
    // a field that ends with '.' keeps it
    {"###.", 123.4, "123."},
    // rounding overflows the field
    {"#.#", 9.96, "+++"},
    // the sign needs a place
    {"###", -99, "-99"},
    {"###", -999, "+++"},
    {".###", -0.5, "++++"},
    {".###", 1.5, "++++"},
    {".###", 0.5, ".500"},
    // a second group of '#' is literal text
    {"##.## ##", 1.234, " 1.23 ##"},
    // the '.' of "tot." is the whole field: every value overflows
    {"tot. ##.####^^^^ ", 5, "tot+ ##.####^^^^ "},
    // a '+' filled mantissa keeps its exponent text
    {" #.#^^^^", 99.96, " +++E+01"},
    {" #.##^^^^^", 1.5E-120, " 1.50E-120"},
    // the largest exponents of a two-digit mark
    {" ##.####^^^^", 1E99, " 10.0000E+98"},
    // 0 under an exponent mask: scale 0
    {" ##.####^^^^", 0, "  0.0000E+00"},
    // values outside the formatter's range fill the field
    {"################", 999999999999999, " 999999999999999"},
    {"##################", 1E15, "++++++++++++++++++"},
};

TEST(Numformat, CasiDellaMaschera) {
  for (const CasoNumformat& c : kCasi) {
    EXPECT_EQ(Numformat(c.maschera, c.valore), c.testo)
        << "maschera \"" << c.maschera << "\", valore " << c.valore;
  }
}

TEST(Numformat, MascheraAnalizzataUnaVolta) {
  const engine::MascheraNumformat m("####.###         ");
  EXPECT_EQ(m.cifreIntere, 4);
  EXPECT_EQ(m.cifreDecimali, 3);
  EXPECT_EQ(m.suffisso, "         ");
  EXPECT_EQ(Numformat(m, 12.3456), "  12.346         ");
  EXPECT_EQ(Numformat(m, 10000), "++++++++         ");
}

// A mask kept from an earlier call is found by its text: a buffer reused for
// another mask, or the same text in another buffer, gives that text's format.
TEST(Numformat, MascheraRitrovataDalTesto) {
  std::string maschera = "##.#";
  EXPECT_EQ(Numformat(maschera, 1.25), " 1.3");
  maschera.replace(0, 4, "#.##");
  EXPECT_EQ(Numformat(maschera, 1.25), "1.25");
  const std::string copia = "##.#";
  EXPECT_EQ(Numformat(copia, 1.25), " 1.3");
  EXPECT_EQ(Numformat(std::string_view(copia).substr(0, 2), 1.25), " 1");
}

TEST(Numformat, EsponenteTroppoLungoFermaIlCalcolo) {
  for (double x : {1E101, -1E100, 1E-99}) {
    try {
      Numformat(" ##.####^^^^", x);
      ADD_FAILURE() << "nessun errore per " << x;
    } catch (const numeric::NumericError& e) {
      EXPECT_STREQ(e.what(),
                   "Errore in Numformat: Si stà cercando di stampare un numero troppo grande. "
                   "Il programma è stato interrotto");
    }
  }
  EXPECT_NO_THROW(Numformat(" ##.####^^^^^", 1E101));
}

TEST(Numformat, NumeroNonFinitoFermaIlCalcolo) {
  const double nonFiniti[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
  for (const char* maschera : {"##.#", " ##.####^^^^", "traverso ##.#^^^^^ fine"}) {
    for (double x : nonFiniti) {
      try {
        Numformat(maschera, x);
        ADD_FAILURE() << "nessun errore per " << x << " in \"" << maschera << "\"";
      } catch (const numeric::NumericError& e) {
        EXPECT_STREQ(e.what(), engine::kErroreNumformat);
        EXPECT_EQ(e.kind(), numeric::NumericError::Kind::Data);
      }
    }
  }
}

TEST(Numformat, ScalaEdEsponente) {
  EXPECT_EQ(engine::NumformatScala(123.45, 2), -1);
  EXPECT_EQ(engine::NumformatScala(1000, 1), -3);  // an exact power of ten
  EXPECT_EQ(engine::NumformatScala(-123.45, 2), -2);
  EXPECT_EQ(engine::NumformatScala(0.000123, 2), 5);
  EXPECT_EQ(engine::NumformatScala(0, 2), 0);
  EXPECT_EQ(engine::NumformatEsponente(-1, 2), "E+01");
  EXPECT_EQ(engine::NumformatEsponente(5, 2), "E-05");
  EXPECT_EQ(engine::NumformatEsponente(0, 3), "E+000");
  EXPECT_THROW(engine::NumformatEsponente(100, 2), numeric::NumericError);
}

struct CasoForme {
  double valore;
  const char* generale;
  const char* conSegno;
  const char* stampa;
};

TEST(FormeNumeri, QuattroForme) {
  const CasoForme casi[] = {
      {2.5, "2,5", " 2.5", " 2,5 "},
      {0.00001, "1E-05", " 1E-05", " 1E-05 "},
      {30, "30", " 30", " 30 "},
      {-7, "-7", "-7", "-7 "},
      {1.0 / 3.0, "0,333333333333333", " 0.333333333333333", " 0,333333333333333 "},
      {1E15, "1E+15", " 1E+15", " 1E+15 "},
      {-1234567890123456.0, "-1,23456789012346E+15", "-1.23456789012346E+15",
       "-1,23456789012346E+15 "},
  };
  for (const CasoForme& c : casi) {
    EXPECT_EQ(engine::formaGenerale(c.valore), c.generale) << c.valore;
    EXPECT_EQ(engine::formaConSegno(c.valore), c.conSegno) << c.valore;
    EXPECT_EQ(engine::formaStampa(c.valore), c.stampa) << c.valore;
  }
  EXPECT_EQ(engine::formaPiana(30), "30");
  EXPECT_EQ(engine::formaPiana(-7), "-7");
  EXPECT_EQ(engine::formaPiana(7), "7");
}

// The programs and the suite keep assert(): a mask without a field, a
// fault of the program's own and no data, stops at the formatter's check
// rather than print its text as a number.
TEST(NumformatDeathTest, AMaskWithoutAFieldStopsAtItsCheck) {
  EXPECT_DEATH(engine::MascheraNumformat("valore ="), "maschera di Numformat senza");
}

}  // namespace

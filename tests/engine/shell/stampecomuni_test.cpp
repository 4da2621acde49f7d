/*
 * Checks the Report line writer and the report sections every calculation prints: header, elastic
 * moduli, floor-link displacements and load-case titles. A Report is built over a
 * std::ostringstream with a fixed clock, so the header's date and time are known. Each case
 * compares the whole text written. One case sets a stream buffer that stops taking bytes under the
 * Report, to show that a failed write throws ErroreScrittura naming the file.
 */
#include <cerrno>
#include <sstream>
#include <streambuf>
#include <string>

#include <gtest/gtest.h>

#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/ErroreScrittura.h"
#include "engine/shell/Report.h"
#include "engine/shell/StampeComuni.h"

namespace {

// Fixed clock handed to Report in place of the current time.
engine::DataOra fissa() { return engine::DataOra{5, 3, 2024, 14, 7}; }

struct ReportDiProva {
  std::ostringstream uscita;
  engine::Report report{uscita, fissa};
};

numeric::EngineMatrix vettore(std::initializer_list<double> valori) {
  numeric::EngineMatrix v = numeric::EngineMatrix::vector(static_cast<int>(valori.size()));
  int i = 0;
  for (double x : valori) v(++i) = x;
  return v;
}

TEST(Report, PezziFineRigaERigheVuote) {
  ReportDiProva r;
  r.report.scrivi("a");
  r.report.scrivi("b");
  r.report.righeVuote(1);  // ends the pending line only
  r.report.riga("c");
  // After a complete line, righeVuote(2) writes two empty lines.
  r.report.righeVuote(2);
  r.report.scrivi("d");
  r.report.fineRiga();
  // Pieces from scrivi join on one line until a line end.
  EXPECT_EQ(r.uscita.str(), "ab\nc\n\n\nd\n");
}

// A stream buffer that takes 4 bytes and then refuses, as a full disk does.
struct BufferQuasiPieno : std::streambuf {
  // With no buffer area set, every character reaches overflow; four are taken, then errno is set
  // to ENOSPC and eof returned.
  int_type overflow(int_type c) override {
    if (presi == 4) {
      errno = ENOSPC;
      return traits_type::eof();
    }
    ++presi;
    return c;
  }
  int presi = 0;
};

TEST(Report, ScritturaFallitaNominaIlFileEIlMotivo) {
  BufferQuasiPieno pieno;
  std::ostream out(&pieno);
  engine::Report report(out, fissa, "/dati/edif.out");
  report.riga("abc");
  try {
    // abc and its line end use the four bytes, so the first byte of de fails and Report throws.
    report.scrivi("de");
    FAIL() << "the failed write went by";
  } catch (const engine::ErroreScrittura& e) {
    // The message joins the file name to the text for ENOSPC.
    EXPECT_STREQ(e.what(), "/dati/edif.out: disco pieno");
    EXPECT_EQ(e.errore().file, "/dati/edif.out");
  }
}

TEST(StampaIntestazione, OttoRigheConOrologioFisso) {
  ReportDiProva r;
  // The title keeps its inner and outer blanks.
  engine::StampaIntestazione(r.report, "DASKEL 2.0", "/dati/edif.inp", "  Telaio  di Prova ");
  EXPECT_EQ(r.uscita.str(),
            "Programma: DASKEL 2.0         data: 05/03/2024     ora: 14:07\n"
            "File dati: /dati/edif.inp\n"
            "\n\n"
            "  Telaio  di Prova \n"
            "\n\n\n");
}

TEST(StampaModuliElastici, UnitaETaglio) {
  {
    ReportDiProva r;
    engine::StampaModuliElastici(r.report, true, false, 30, 13.5);
    EXPECT_EQ(r.uscita.str(), "\n\n\nModulo di elasticita' normale =      30  N/mm2\n");
  }
  {
    ReportDiProva r;
    // Against the first call both flags are flipped: the unit becomes kg/cm2 and the tangential
    // modulus line is added.
    engine::StampaModuliElastici(r.report, false, true, 300000, 135000);
    EXPECT_EQ(r.uscita.str(),
              "\n\n\n"
              "Modulo di elasticita' normale =      300000  kg/cm2\n"
              "Modulo di elasticita' tangenziale =  135000  kg/cm2\n");
  }
}

TEST(StampaSpostamentiTraversi, TreColonneUnTraversoPerPiano) {
  ReportDiProva r;
  // Values in metres print in millimetres with three decimals, 0.0123456 as 12.346, top link
  // first; the last argument adds the relative column.
  engine::StampaSpostamentiTraversi(r.report, 3, vettore({0.0123456, 0.02, 0.03}),
                                    vettore({0.0123456, 0.0076544, 0.01}), true);
  EXPECT_EQ(r.uscita.str(),
            "\n\n\nSPOSTAMENTO ORIZZONTALE DEI TRAVERSI\n\n"
            " traverso      spostamento      spostamento\n"
            "              assoluto (mm)    relativo (mm)\n"
            "\n"
            "    3            30.000           10.000\n"
            "    2            20.000            7.654\n"
            "    1            12.346           12.346\n");
}

TEST(StampaSpostamentiTraversi, DueColonneETestiPieni) {
  ReportDiProva r;
  numeric::EngineMatrix assoluti = numeric::EngineMatrix::vector(100);
  assoluti(100) = 10.0;  // 10 m: 10000 mm overflows the field
  assoluti(99) = -0.5;
  engine::StampaSpostamentiTraversi(r.report, 100, assoluti, numeric::EngineMatrix::vector(100),
                                    false);
  const std::string testo = r.uscita.str();
  // Without the relative column the header has one column, and each row ends in blanks where it
  // would stand.
  EXPECT_EQ(testo.substr(0, 69),
            "\n\n\nSPOSTAMENTO ORIZZONTALE DEI TRAVERSI\n\n"
            " traverso      spostamento\n\n");
  // Link number 100 is too wide for its field and prints as ++, 10000 mm fills its field with plus
  // signs, and -0.5 m prints as -500.000.
  EXPECT_NE(testo.find("   ++          ++++++++         \n"
                       "   99          -500.000         \n"),
            std::string::npos);
  EXPECT_TRUE(testo.ends_with("    1             0.000         \n"));
}

TEST(SchemaDiCarico, StaticoEModale) {
  ReportDiProva r;
  engine::stampaSchemaDiCarico(r.report, 1, false);
  engine::stampaSchemaDiCarico(r.report, 12, true);
  // A modal load case adds ANALISI MODALE to its title.
  EXPECT_EQ(r.uscita.str(),
            "\n\n\nSCHEMA DI CARICO N. 1 \n"
            "\n\n\nSCHEMA DI CARICO N. 12  - ANALISI MODALE\n");
}

}  // namespace

// The response-spectrum record and its report section.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/shell/RecordComuni.h"
#include "engine/shell/Spettro.h"
#include "support/CalcoloDiProva.h"
#include "support/EsecuzioneDiProva.h"
#include "support/MatriciProva.h"

namespace {

using enginetest::EsecuzioneDiProva;
using numeric::EngineMatrix;
using testsupport::vettore;
using Log = std::vector<std::string>;

// Preset of every parameter entry, so a case shows which entries a spectrum type leaves untouched.
constexpr double kPrima = 77;  // entries left from an earlier case

// One accepted record: the input, then the 12 parameters, the periods and ordinates expected
// afterwards, and the log.
struct CasoSpettro {
  const char* dati;
  std::vector<double> parametri;  // entries 1..12 after the record
  std::vector<double> periodi;    // pairs after the record
  std::vector<double> ordinate;
  Log log;
};

// Copies the 1-based entries of v into a std::vector so EXPECT_EQ can compare them and print them
// on failure.
std::vector<double> comeVettore(const EngineMatrix& v) {
  std::vector<double> r;
  for (int i = 1; i <= v.size(); ++i) r.push_back(v(i));
  return r;
}

TEST(LeggiSpettro, RecordAccettati) {
  const double P = kPrima;
  // Type 1 stores the type and pair count in entries 1 and 2, sizes periods and ordinates to the
  // pairs, and allows pairs over several lines with a trailing ' nota. Type 2 reads eleven values,
  // accepting R minimo 0 and damping -1.5. Type 3 reads alfa, q and the soil field and fills
  // entries 4 to 12 from the soil class: a gives S 1, TB 0.1, TC 0.4 and 1 in entry 12, while 'C '
  // gives S 0.9, TB 0.2, TC 0.8 and 3. Type 4 reads four values and leaves entries 6 to 12 at the
  // preset.
  const CasoSpettro casi[] = {
      {"1,1,0.4,0.3,fine",
       {1, 1, P, P, P, P, P, P, P, P, P, P},
       {0.4},
       {0.3},
       {"tipo di spettro 1", "spettro di risposta assegnato con coppie T-R", "numero coppie = 1",
        "T = 0,4     R = 0,3"}},
      {"1\r\n3\r\n0.1,0.2\r\n0.5,0.5 ' nota\r\n1.2,1.5E-05\r\nfine",
       {1, 3, P, P, P, P, P, P, P, P, P, P},
       {0.1, 0.5, 1.2},
       {0.2, 0.5, 1.5e-5},
       {"tipo di spettro 1", "spettro di risposta assegnato con coppie T-R", "numero coppie = 3",
        "T = 0,1     R = 0,2", "T = 0,5     R = 0,5", "T = 1,2     R = 1,5E-05"}},
      {"2,0.25,2,1.2,2.5,0.15,0.6,2,0.8,1.5,0.2,5,fine",
       {2, 0.25, 2, 1.2, 2.5, 0.15, 0.6, 2, 0.8, 1.5, 0.2, 5},
       {9},
       {8},
       {"tipo di spettro 2", "spettro tipo EC8 generalizzato", "alfa = 0,25     q = 2", "S = 1,2     beta0 = 2,5",
        "periodi    TB = 0,15     TC = 0,6     TD = 2", "esponenti  k1 = 0,8     k2 = 1,5", "R minimo = 0,2",
        "smorzamento del telaio = 5 %"}},
      {"2,0.1,1,1,2.5,0.1,0.4,3,1,2,0,-1.5,fine",
       {2, 0.1, 1, 1, 2.5, 0.1, 0.4, 3, 1, 2, 0, -1.5},
       {9},
       {8},
       {"tipo di spettro 2", "spettro tipo EC8 generalizzato", "alfa = 0,1     q = 1", "S = 1     beta0 = 2,5",
        "periodi    TB = 0,1     TC = 0,4     TD = 3", "esponenti  k1 = 1     k2 = 2", "R minimo = 0",
        "smorzamento del telaio = -1,5 %"}},
      {"3,0.35,3,a,fine",
       {3, 0.35, 3, 1, 2.5, 0.1, 0.4, 3, 0.6666667, 1.666667, 0.2, 1},
       {9},
       {8},
       {"tipo di spettro 3", "alfa = 0,35     q = 3", "tipo di suolo: a"}},
      {"3,0.35,3,b2,fine",
       {3, 0.35, 3, 1, 2.5, 0.15, 0.6, 3, 0.6666667, 1.666667, 0.2, 2},
       {9},
       {8},
       {"tipo di spettro 3", "alfa = 0,35     q = 3", "tipo di suolo: b2"}},
      {"3\r\n0.2\r\n2.5\r\nC \r\nfine",
       {3, 0.2, 2.5, 0.9, 2.5, 0.2, 0.8, 3, 0.6666667, 1.666667, 0.2, 3},
       {9},
       {8},
       {"tipo di spettro 3", "alfa = 0,2     q = 2,5", "tipo di suolo: C "}},
      {"4,9,1.2,2,1.4,fine",
       {4, 9, 1.2, 2, 1.4, P, P, P, P, P, P, P},
       {9},
       {8},
       {"tipo di spettro 4", "DM 1986 - spettro di progetto", "grado di sismicita' S = 9",
        "coefficiente di fondazione epsilon = 1,2", "coefficiente di struttura beta = 2",
        "coefficiente di destinazione I = 1,4"}},
  };
  for (const CasoSpettro& c : casi) {
    EsecuzioneDiProva p(c.dati);
    EngineMatrix parametri = EngineMatrix::vector(12);
    for (int i = 1; i <= 12; ++i) parametri(i) = kPrima;
    // Types 2 to 4 leave these one-entry vectors at 9 and 8.
    EngineMatrix periodi = vettore({9}), ordinate = vettore({8});
    engine::LeggiSpettro(p.run, parametri, periodi, ordinate);
    EXPECT_EQ(comeVettore(parametri), c.parametri) << c.dati;
    EXPECT_EQ(comeVettore(periodi), c.periodi) << c.dati;
    EXPECT_EQ(comeVettore(ordinate), c.ordinate) << c.dati;
    EXPECT_EQ(p.run.log, c.log) << c.dati;
    // Each record is followed by fine, which is still unread afterwards, so the reader takes
    // exactly its own fields.
    EXPECT_EQ(p.run.dati.LeggiCampo(), "fine") << c.dati;
    // Reading writes only to the log, never to the report.
    EXPECT_EQ(p.report(), "") << c.dati;
  }
}

// A driver that reads the header, prints a line and reads a spectrum.
void driverSpettro(engine::Esecuzione& run) {
  // The cases prepend a header line, which must be consumed before the spectrum.
  engine::LeggiIntestazione(run);
  // Marks what was printed before the refusal; every case expects it at the head of the report.
  run.report.riga("parte stampata");
  EngineMatrix parametri = EngineMatrix::vector(12), periodi = EngineMatrix::vector(1),
               ordinate = EngineMatrix::vector(1);
  engine::LeggiSpettro(run, parametri, periodi, ordinate);
  // Every case refuses the spectrum, so this line never appears in the expected reports.
  run.report.riga("non raggiunto");
}

// One refused record: the data after the header, the title and text of the single expected
// message, and the report tail.
struct CasoRifiuto {
  const char* dati;  // after the header line
  const char* titolo;
  const char* testo;
  std::string codaReport;  // what follows the printed line: report lines, then the log
};

TEST(LeggiSpettro, RifiutiAllaFrontieraDelCalcolo) {
  const char* esecuzione = "Errore durante l'esecuzione del calcolo";
  const std::string inizio = "intestazione: \"Prova\"\n";
  const std::string coppie = inizio + "tipo di spettro 1\nspettro di risposta assegnato con coppie T-R\n";
  const std::string ec8 =
      inizio +
      "tipo di spettro 2\nspettro tipo EC8 generalizzato\nalfa = 0,25     q = 2\nS = 1,2     beta0 = 2,5\n"
      "periodi    TB = 0,15     TC = 0,6     TD = 2\nesponenti  k1 = 0,8     k2 = 1,5\nR minimo = 0,2\n";
  const std::string suolo = "tipo di spettro 3\nalfa = 0,35     q = 3\n";
  // Types 5, 2.5 and -1 are echoed and then refused; pair counts 0 and 3.5 are refused, as are
  // periods that repeat or fall back, and damping -2. The soil field is judged by its first
  // character, upper-cased in the message, so b2 passes, dopo reads as D and ' B' as a blank.
  // Missing fields, including a count of 1000000000 pairs, end with the read-error title instead.
  const CasoRifiuto casi[] = {
      {"5,1,1", esecuzione, "Esecuzione interrotta: il tipo di spettro 5 non è ammissibile",
       inizio + "tipo di spettro 5\n"},
      {"2.5,1,1", esecuzione, "Esecuzione interrotta: il tipo di spettro 2,5 non è ammissibile",
       inizio + "tipo di spettro 2,5\n"},
      {"-1", esecuzione, "Esecuzione interrotta: il tipo di spettro -1 non è ammissibile",
       inizio + "tipo di spettro -1\n"},
      {"1,0,0.1,0.2", esecuzione, "Esecuzione interrotta: numero di coppie T-R non ammissibile",
       coppie + "numero coppie = 0\n"},
      {"1,3.5,0.1,0.2", esecuzione, "Esecuzione interrotta: numero di coppie T-R non ammissibile",
       coppie + "numero coppie = 3,5\n"},
      {"1,2,0.5,0.2,0.5,0.3", esecuzione,
       "Esecuzione interrotta: ordine dei periodi delle coppie T-R non ammissibile",
       coppie + "numero coppie = 2\nT = 0,5     R = 0,2\nT = 0,5     R = 0,3\n"},
      {"1,3,0.1,0.2,0.5,0.3,0.4,0.1", esecuzione,
       "Esecuzione interrotta: ordine dei periodi delle coppie T-R non ammissibile",
       coppie + "numero coppie = 3\nT = 0,1     R = 0,2\nT = 0,5     R = 0,3\nT = 0,4     R = 0,1\n"},
      {"2,0.25,2,1.2,2.5,0.15,0.6,2,0.8,1.5,0.2,-2", esecuzione,
       "Esecuzione interrotta: smorzamento del telaio non ammissibile",
       ec8 + "smorzamento del telaio = -2 %\n"},
      {"3,0.35,3,D", esecuzione, "Esecuzione interrotta: il tipo di suolo D non è ammissibile",
       "ERRORE - il tipo di suolo D non è ammissibile\n" + inizio + suolo + "tipo di suolo: D\n"},
      {"3,0.35,3,dopo", esecuzione, "Esecuzione interrotta: il tipo di suolo D non è ammissibile",
       "ERRORE - il tipo di suolo D non è ammissibile\n" + inizio + suolo + "tipo di suolo: dopo\n"},
      {"3,0.35,3,,\r\n", esecuzione, "Esecuzione interrotta: il tipo di suolo  non è ammissibile",
       "ERRORE - il tipo di suolo  non è ammissibile\n" + inizio + suolo + "tipo di suolo: \n"},
      {"3,0.35,3, B", esecuzione, "Esecuzione interrotta: il tipo di suolo   non è ammissibile",
       "ERRORE - il tipo di suolo   non è ammissibile\n" + inizio + suolo + "tipo di suolo:  B\n"},
      {"3,0.35,3,èB", esecuzione, "Esecuzione interrotta: il tipo di suolo è non è ammissibile",
       "ERRORE - il tipo di suolo è non è ammissibile\n" + inizio + suolo + "tipo di suolo: èB\n"},
      {"1,2,0.1,0.2,0.5", "Errore durante la lettura del file dati",
       "Lettura dati impossibile: il File dati è incompleto",
       coppie + "numero coppie = 2\nT = 0,1     R = 0,2\n"},
      {"1,1000000000", "Errore durante la lettura del file dati",
       "Lettura dati impossibile: il File dati è incompleto", coppie + "numero coppie = 1000000000\n"},
      {"3,0.35,3", "Errore durante la lettura del file dati", "Lettura dati impossibile: il File dati è incompleto",
       inizio + "tipo di spettro 3\n"},
  };
  for (const CasoRifiuto& c : casi) {
    SCOPED_TRACE(c.dati);
    enginetest::CalcoloDiProva calcolo;
    // The run ends as Interrotto whether the calculation or the reading stopped it.
    EXPECT_EQ(calcolo.esegui(std::string("DASKEL,Prova\r\n") + c.dati, driverSpettro),
              engine::EsitoCalcolo::Interrotto);
    // Exactly one message box is shown, always with the exclamation icon.
    ASSERT_EQ(calcolo.porta.chiamate.size(), 1u);
    EXPECT_EQ(calcolo.porta.chiamate[0].titolo, c.titolo);
    EXPECT_EQ(calcolo.porta.chiamate[0].testo, c.testo);
    EXPECT_EQ(calcolo.porta.chiamate[0].icona, base::Icona::Esclamazione);
    // After an interruption the report holds the printed line, any ERRORE line from a soil
    // refusal, then the log gathered so far.
    EXPECT_EQ(calcolo.report(), "parte stampata\n" + c.codaReport);
  }
}

// Prints a spectrum into a string; types without pairs get one-entry placeholder vectors.
std::string stampa(const EngineMatrix& parametri, const EngineMatrix& periodi = vettore({0}),
                   const EngineMatrix& ordinate = vettore({0})) {
  std::ostringstream out;
  engine::Report report(out);
  engine::StampaSpettro(report, parametri, periodi, ordinate);
  return out.str();
}

TEST(StampaSpettro, TestoPerTipo) {
  // Type 1 prints one row per pair, taking the count from entry 2: T with three decimals in seven
  // columns, so 12.3456 prints as 12.346, and R with four decimals.
  EXPECT_EQ(stampa(vettore({1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), vettore({0.1, 12.3456}), vettore({0.2, -0.05})),
            "\n\n\n"
            "SPETTRO DI RISPOSTA DEFINITO CON COPPIE T-R\n"
            "\n"
            "  T (s)   R (a meno di g)\n"
            "\n"
            "  0.100      0.2000\n"
            " 12.346     -0.0500\n");

  // The report uses a decimal point where the log uses a comma; only type 2 ends with the damping
  // line.
  EXPECT_EQ(stampa(vettore({2, 0.25, 2, 1.2, 2.5, 0.15, 0.6, 2, 0.8, 1.5, 0.2, 5})),
            "\n\n\n"
            "SPETTRO TIPO EC8 GENERALIZZATO\n"
            "\n"
            "alfa = 0.250 g           q = 2.00\n"
            "\n"
            "s = 1.200         beta0 = 2.50\n"
            "\n"
            "TB = 0.15 s       TC = 0.60 s       TD = 2.00 s\n"
            "\n"
            "k1 = 0.800000     k2 = 1.500000     Rmin = 0.200\n"
            "\n"
            "smorzamento del telaio =  5.00 %\n");

  // Type 3 prints the soil letter from entry 12, 2 giving B, and labels the exponents kd1 and kd2.
  EXPECT_EQ(stampa(vettore({3, 0.35, 3, 1, 2.5, 0.15, 0.6, 3, 0.6666667, 1.666667, 0.2, 2})),
            "\n\n\n"
            "SPETTRO DI PROGETTO DELL'EC8 (1993)\n"
            "\n"
            "suolo B           alfa = 0.350 g           q = 3.00\n"
            "\n"
            "s = 1.000         beta0 = 2.50\n"
            "\n"
            "TB = 0.15 s       TC = 0.60 s       TD = 3.00 s\n"
            "\n"
            "kd1 = 0.666667    kd2 = 1.666667    Rmin = 0.200\n");

  // Type 4 prints S as a whole number and the three coefficients with two decimals.
  EXPECT_EQ(stampa(vettore({4, 9, 1.2, 2, 1.4, 0, 0, 0, 0, 0, 0, 0})),
            "\n\n\n"
            "SPETTRO DI PROGETTO DELLA NORMA ITALIANA (DM 86)\n"
            "\n"
            "grado di sismicita'  S =  9\n"
            "\n"
            "epsilon = 1.20     beta = 2.00     I = 1.40\n");

  // An unknown type prints only the three blank lines that open every section.
  EXPECT_EQ(stampa(vettore({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})), "\n\n\n");
}

}  // namespace

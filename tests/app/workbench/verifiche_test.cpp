// The member checks: exact listing lines of both sections, the answers, the
// page control, and the checks after a real analysis.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "TelaioProva.h"
#include "app/job/Ranges.h"
#include "app/workbench/CalcoloBanco.h"
#include "app/workbench/VerificheTelaio.h"
#include "support/CartellaProva.h"

namespace {

using namespace workbench;
using workbenchtest::ListatoProva;
using workbenchtest::portale;
using workbenchtest::Telaio;

// A run of n blanks, used to build the expected lines.
std::string b(std::size_t n) { return std::string(n, ' '); }

// Default answers: allowed stresses of 85 for the concrete and 220 for the steel, and a cover of
// 3.
RisposteVerifica risposte(double cls = 85, double arm = 220, double c = 3) {
  RisposteVerifica r;
  r.sollCls = cls;
  r.sollArm = arm;
  r.copriferro = c;
  return r;
}

// A case-C line from its value texts: 3 blanks, k, 13 blanks, then the others after 12 blanks each.
std::string rigaC(const std::vector<std::string>& v) {
  // The first value follows 3 blanks, the second 13 more, and each further value comes after 12
  // blanks.
  std::string riga = b(3) + v[0] + b(13) + v[1];
  for (std::size_t i = 2; i < v.size(); ++i) riga += b(12) + v[i];
  return riga;
}

// The frame of the checks, member by member, with its end forces per condition.
struct Verifica {
  // The frame together with its forces and loads for each condition, filled in by the builder
  // methods below.
  DatiVerifica dati;

  Verifica& nodo(double x, double y) {
    dati.telaio.x.push_back(x);
    dati.telaio.y.push_back(y);
    return *this;
  }
  Verifica& asta(double n1, double n2, double base, double alt) {
    dati.telaio.aste.push_back({n1, n2, base, alt});
    return *this;
  }
  // One condition: per member its forces and its load q (kg/cm).
  Verifica& condizione(std::vector<ForzeAsta> forze, std::vector<double> q) {
    dati.forze.push_back(std::move(forze));
    CaricoTelaio c;
    c.q = std::move(q);
    dati.carichi.push_back(c);
    // The condition count follows the number of conditions added so far.
    dati.telaio.numCondCarico = double(dati.forze.size());
    return *this;
  }
};

// Runs the combined bending and axial check into a recording listing and returns its lines.
std::vector<std::string> pressoflessione(const Verifica& v, const RisposteVerifica& r = risposte()) {
  ListatoProva lista;
  UscitaVerifiche uscita(lista, r);
  verificaPressoflessione(v.dati, r, uscita);
  return lista.righe;
}

// The same for the bending and shear check.
std::vector<std::string> flessioneTaglio(const Verifica& v, const RisposteVerifica& r = risposte()) {
  ListatoProva lista;
  UscitaVerifiche uscita(lista, r);
  verificaFlessioneTaglio(v.dati, r, uscita);
  return lista.righe;
}

TEST(ProgettoArmatura, TheThreeCasesAndPureBending) {
  struct Caso {
    double m, n;
    std::string riga;
    double af;
  };
  // M is in kgm and N in kg, on a 20 × 30 section with a cover of 3. The first line has the whole
  // section compressed, the second has tension with a steel stress line, and the last two, pure
  // bending included, use the cracked-section format. In three of them the area is 0.3 × 20 × 30 /
  // 400 = 0.45.
  const std::vector<Caso> casi = {
      {2, -900, "1  2  -900   Soll.cls.(max/min)=-1,54/-1,41   Af=cmq0,45", 0.45},
      {60, 600, "1  60  600   Soll.Arm.(max/min)=159,42/14,49  Af=cmq3,45", 3.45},
      {30, -300, rigaC({"1", "30", "-300", "16,72", "0,45", "-1,8", "-21,9", "16,4"}), 0.45},
      {30, 0, rigaC({"1", "30", "0", "6,32", "1,45", "-1,6", "-12,3", "80,3"}), 1.45},
  };
  for (const Caso& c : casi) {
    // Member number 1, on a 20 × 30 section.
    const RigaPressoflessione r = progettoArmatura(1, c.m, c.n, 20, 30, risposte());
    EXPECT_EQ(c.riga, r.testo) << c.m << " " << c.n;
    // Every case that can be designed comes with an area.
    ASSERT_TRUE(r.af.has_value());
    EXPECT_NEAR(c.af, *r.af, 1e-12);
  }
}

TEST(ProgettoArmatura, BordersOfTheCases) {
  // Tension with e = H/2 - c (72 kgm over 600 kg: 12 cm) stays case A.
  EXPECT_NE(std::string::npos, progettoArmatura(1, 72, 600, 20, 30, risposte()).testo.find("Soll.Arm."));
  // Just beyond the bars it is the cracked section.
  EXPECT_EQ(0u, progettoArmatura(1, 72.06, 600, 20, 30, risposte()).testo.find(b(3) + "1" + b(13) + "72"));
  // The trials start from |0.8 N / 85 / 400 / 0.7| = 13.44 cm² (more than 0.3 B H / 400 = 1.8)
  // and end at the first area whose mean stress is within 0.7 x 85: 144.44.
  const RigaPressoflessione grande = progettoArmatura(2, 0, -399840, 40, 60, risposte());
  // With no moment, the maximum and minimum stresses are the same.
  EXPECT_EQ("2    -399840   Soll.cls.(max/min)=-59,39/-59,39   Af=cmq144,44", grande.testo);
}

TEST(ProgettoArmatura, SectionsThatCannotBeDesignedEndWithoutHanging) {
  // A section that cannot be designed lists its member, M and N, then "non calcolabile".
  const std::string nonCalcolabile = "1  30  -300  non calcolabile";
  EXPECT_EQ(nonCalcolabile, progettoArmatura(1, 30, -300, 0, 30, risposte()).testo);       // B = 0
  EXPECT_EQ(nonCalcolabile, progettoArmatura(1, 30, -300, 20, 6, risposte()).testo);       // H = 2c
  EXPECT_EQ(nonCalcolabile, progettoArmatura(1, 30, -300, 20, 2, risposte(85, 220, 0)).testo);  // H = 2
  EXPECT_EQ(nonCalcolabile, progettoArmatura(1, 30, -300, -20, 30, risposte()).testo);
  // A design that would need more steel than the section's area.
  const RigaPressoflessione troppo = progettoArmatura(3, 0, -1000000, 10, 10, risposte());
  EXPECT_EQ("3    -1000000  non calcolabile", troppo.testo);
  // A result of non calcolabile carries no area.
  EXPECT_FALSE(troppo.af.has_value());
}

// The largest section a job stores under a moment no area carries: each trial
// scans the depth, and 10^8 of them took hours. In a child bound in time, so
// that a hang fails the test.
TEST(ProgettoArmatura, TheLargestSectionUnderForcesNoAreaCarriesEndsNonCalcolabile) {
  // The threadsafe style runs the child as a fresh execution of the test binary.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const double lato = 100 * job::kSide.most;  // cm
  // alarm(120) ends a hanging child with SIGALRM, which is not an exit with code 0. The child
  // writes its line to stderr for the matcher and exits with 1 if an area came out.
  EXPECT_EXIT(
      {
        ::alarm(120);
        const RigaPressoflessione r = progettoArmatura(1, 1e14, -1e6, lato, lato, risposte());
        std::fputs(r.testo.c_str(), stderr);
        std::_Exit(r.af ? 1 : 0);
      },
      testing::ExitedWithCode(0), "1  100000000000000  -1000000  non calcolabile");
}

TEST(SezioneFessurata, CrackedSectionAndNoSteel) {
  const SezioneFessurata s = sezioneFessurata(20, 1, 0, 30, 3);
  // x solves b x²/2 = 15 As (d - x) with d = H - 2.
  EXPECT_NEAR(20 * s.x * s.x / 2, 15 * 1 * (28 - s.x), 1e-9);
  EXPECT_NEAR(20 * s.x * s.x / 2, s.s, 1e-12);
  // j is the cracked inertia: the concrete's b x³/3 plus 15 times the steel's (d - x)².
  EXPECT_NEAR(20 * s.x * s.x * s.x / 3 + 15 * (28 - s.x) * (28 - s.x), s.j, 1e-9);
  // With no steel, the neutral axis, the static moment and the inertia all come out as zero.
  const SezioneFessurata zero = sezioneFessurata(20, 0, 0, 30, 3);
  EXPECT_EQ(0, zero.x);
  EXPECT_EQ(0, zero.s);
  EXPECT_EQ(0, zero.j);
}

TEST(VerificaPressoflessione, ColumnsOnlyWithTheEndEnvelope) {
  Verifica v;
  v.nodo(0, 0).nodo(0, 300).nodo(500, 300);
  v.asta(1, 2, 20, 30).asta(2, 3, 20, 30);  // a column, then a beam passed over
  // The column's end forces are in kg·cm and are listed divided by 100 in kgm (200 gives "2", 6000
  // gives "60"). The beam gets empty forces.
  v.condizione({{200, 6000, 0, 0, -900, 600}, {}}, {0, 0});
  v.condizione({{3000, 3000, 0, 0, -300, 0}, {}}, {0, 0});
  v.dati.titolo = "PORTALE";
  const std::string intestazione = "COND.     M(kgm)     N(kg)     Xc(cm)     Af(cmq)     Sol.cls     Sol.A'f     Sol.Af";
  // Title, a rule of 44, two blanks, the member heading, then for each end a heading, the column
  // header, one line per condition and the largest area at that end.
  const std::vector<std::string> attese = {
      "VERIFICHE A PRESSOFLESSIONE ASTE TELAIO PORTALE",
      std::string(44, '='),
      "",
      "",
      "ASTA 1  B=cm20  H=cm30",
      std::string(32, '-'),
      "ESTREMO 1",
      std::string(12, '-'),
      intestazione,
      "1  2  -900   Soll.cls.(max/min)=-1,54/-1,41   Af=cmq0,45",
      rigaC({"2", "30", "-300", "16,72", "0,45", "-1,8", "-21,9", "16,4"}),
      "Af(max)=cmq  .45",
      "ESTREMO 2",
      std::string(12, '-'),
      intestazione,
      "1  60  600   Soll.Arm.(max/min)=159,42/14,49  Af=cmq3,45",
      rigaC({"2", "30", "0", "6,32", "1,45", "-1,6", "-12,3", "80,3"}),
      "Af(max)=cmq  3.45",
  };
  EXPECT_EQ(attese, pressoflessione(v));
}

TEST(VerificaPressoflessione, HeadingsOnlyAndNoConditions) {
  Verifica orizzontale;
  // A horizontal member has no combined check, so only the title lines appear.
  orizzontale.nodo(0, 0).nodo(500, 0).asta(1, 2, 30, 50).condizione({{}}, {0});
  EXPECT_EQ((std::vector<std::string>{"VERIFICHE A PRESSOFLESSIONE ASTE TELAIO ", std::string(44, '='), ""}),
            pressoflessione(orizzontale));

  Verifica senza;
  senza.nodo(0, 0).nodo(0, 300).asta(1, 2, 30, 30);
  const std::vector<std::string> righe = pressoflessione(senza);
  // Six heading lines and four per end: with no conditions each end keeps its heading and a
  // maximum of 0 but no condition lines.
  ASSERT_EQ(14u, righe.size());
  EXPECT_EQ("ESTREMO 1", righe[6]);
  EXPECT_EQ("Af(max)=cmq  0", righe[9]);
  EXPECT_EQ("ESTREMO 2", righe[10]);
  EXPECT_EQ("Af(max)=cmq  0", righe[13]);
}

TEST(VerificaPressoflessione, AMemberWithoutAUsableSectionListsEveryCondition) {
  Verifica v;
  v.nodo(0, 0).nodo(0, 300).asta(1, 2, 0, 30);
  v.condizione({{200, -300, 0, 0, -900, -900}}, {0});
  const std::vector<std::string> righe = pressoflessione(v);
  // 6 + 2 × 5 = 16: at each end the single condition is listed as non calcolabile and the maximum
  // stays 0. End 2 carries M2 = -300, which is listed as "-3".
  ASSERT_EQ(16u, righe.size());
  EXPECT_EQ("ASTA 1  B=cm0  H=cm30", righe[4]);
  EXPECT_EQ("1  2  -900  non calcolabile", righe[9]);
  EXPECT_EQ("Af(max)=cmq  0", righe[10]);
  EXPECT_EQ("1  -3  -900  non calcolabile", righe[14]);
  EXPECT_EQ("Af(max)=cmq  0", righe[15]);
}

// Part of the beam check: 20 x 30, 100 cm long, drawn left to right.
Verifica trave(const ForzeAsta& f, double q, double base = 20) {
  // A member from (0, 0) to (100, 0) with a single condition.
  Verifica v;
  v.nodo(0, 0).nodo(100, 0).asta(1, 2, base, 30).condizione({f}, {q});
  return v;
}

std::vector<std::string> valori(const std::vector<std::string>& testi) {
  std::vector<std::string> righe;
  // Each value goes on its own line, indented 10 blanks further than the one before: the i-th
  // value after 10 × i blanks.
  for (std::size_t i = 0; i < testi.size(); ++i) righe.push_back(b(10 * (i + 1)) + testi[i]);
  return righe;
}

TEST(VerificaTrave, LoadedBeamAndOverstressedBeam) {
  const std::string intestazione =
      "Estr  M(kgm)  T(kg)   B(cm)   Afs    Afi   Xc    Sc     Sf    Tau     St/m    Afp     dx";
  {
    // The fixed-end forces of q = 1 over 100 cm.
    const Verifica v = trave({-833.33, 833.33, -50, 50, 0, 0}, 1);
    const InviluppoTrave inv = inviluppoTrave(v.dati, 1);
    // M(50) = -833.33 + 50 × 50 - 1 × 50² / 2 = 416.67.
    EXPECT_NEAR(416.67, inv.mCampata, 0.005);
    // The groups are the column header, one group per end, and the line for the bottom steel.
    const auto gruppi = verificaTrave(inv, 1, 2, 20, 30, risposte());
    const std::vector<std::string> fine = {"8", "50", "20", "0,2", "0,2", "2,5", "-1,3", "196,3", "1,5", "0,1", "0"};
    std::vector<std::string> estremo1 = {"1"}, estremo2 = {"2"};
    estremo1.insert(estremo1.end(), fine.begin(), fine.end());
    estremo2.insert(estremo2.end(), fine.begin(), fine.end());
    EXPECT_EQ((std::vector<std::vector<std::string>>{
                  {intestazione}, valori(estremo1), valori(estremo2), {b(10) + "Af(inf)=cmq 0,22"}}),
              gruppi);
  }
  {
    const Verifica v = trave({-300000, 300000, -6000, 6000, 0, 0}, 120);
    // With a load of 120 and a steel stress of 2200, the section is widened from 20 to 24 at the
    // end.
    const auto gruppi = verificaTrave(inviluppoTrave(v.dati, 1), 1, 2, 20, 30, risposte(85, 2200));
    ASSERT_EQ(4u, gruppi.size());
    EXPECT_EQ(valori({"1", "3000", "6000", "24", "5,6", "2,7", "10,1", "-81,1", "2163,5", "5,5", "1,4", "28"}),
              gruppi[1]);
    EXPECT_EQ(b(10) + "Af(inf)=cmq 2,72", gruppi[3][0]);
  }
}

TEST(VerificaTrave, EndsWithoutLoadOrWithoutRoom) {
  // No distributed load and a shear beyond what the concrete carries: dx is the whole length.
  {
    const Verifica v = trave({-300000, 300000, -6000, 6000, 0, 0}, 0);
    const auto gruppi = verificaTrave(inviluppoTrave(v.dati, 1), 1, 2, 20, 30, risposte(85, 2200));
    // Index 11 is dx, printed after 120 blanks: the whole 100 cm.
    EXPECT_EQ(b(120) + "100", gruppi[1][11]);
    EXPECT_EQ(b(120) + "100", gruppi[2][11]);
  }
  // An unloaded member: the lever arm stands for J/S, nothing divides by zero.
  {
    const Verifica v = trave({}, 0);
    const auto gruppi = verificaTrave(inviluppoTrave(v.dati, 1), 1, 2, 20, 30, risposte());
    // With nothing loaded, zeros print as "0,", and the lever arm does not divide by zero.
    EXPECT_EQ(valori({"1", "0", "0", "20", "0,", "0,", "0,", "0,", "0,", "1,5", "0,", "0"}), gruppi[1]);
    EXPECT_EQ(b(10) + "Af(inf)=cmq 0", gruppi[3][0]);
  }
  // A support that widening to 10 B cannot save.
  {
    const Verifica v = trave({-300000, 300000, -6000, 6000, 0, 0}, 120);
    // A concrete stress of 1 leaves both ends non calcolabile, yet the bottom steel from the span
    // is still given.
    const auto gruppi = verificaTrave(inviluppoTrave(v.dati, 1), 1, 2, 20, 30, risposte(1, 2200));
    ASSERT_EQ(4u, gruppi.size());
    EXPECT_EQ((std::vector<std::string>{b(10) + "1  non calcolabile"}), gruppi[1]);
    EXPECT_EQ((std::vector<std::string>{b(10) + "2  non calcolabile"}), gruppi[2]);
    EXPECT_EQ(b(10) + "Af(inf)=cmq 2,72", gruppi[3][0]);
  }
  // A section the checks cannot use.
  {
    // H = 6 is twice the cover, so every line is non calcolabile; the header is compared with
    // itself.
    const auto gruppi = verificaTrave(InviluppoTrave{}, 4, 5, 20, 6, risposte());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{gruppi[0][0]},
                                                      {b(10) + "4  non calcolabile"},
                                                      {b(10) + "5  non calcolabile"},
                                                      {b(10) + "Af(inf)=cmq non calcolabile"}}),
              gruppi);
  }
}

TEST(InviluppoTrave, EnvelopeOverTheConditions) {
  Verifica v;
  // L = √(300² + 400²) = 500 and cos = -300 / 500.
  v.nodo(0, 0).nodo(-300, 400).asta(1, 2, 30, 50);  // 500 cm, second end to the left: cos = -0.6
  v.condizione({{-1000, 2000, -30, 40, 0, 0}}, {2});
  v.condizione({{-4000, 500, 40, -30, 0, 0}}, {3});
  const InviluppoTrave inv = inviluppoTrave(v.dati, 1);
  EXPECT_DOUBLE_EQ(500, inv.l);
  EXPECT_DOUBLE_EQ(-0.6, inv.cosAlfa);
  // M(x) = M1 - T1 x - cos q x²/2 peaks at x = 500 in the second condition: -4000 - 40x + 0.9x².
  EXPECT_NEAR(-4000 - 40 * 500 + 0.9 * 500 * 500, inv.mCampata, 1e-6);
  // Each end keeps the largest shear over the conditions, together with that condition's load. End
  // 1 takes 40 from condition 2 (q = 3), and end 2 takes 40 from condition 1 (q = 2).
  EXPECT_EQ(40, inv.tMax[0]);
  EXPECT_EQ(3, inv.qT[0]);
  EXPECT_EQ(40, inv.tMax[1]);
  EXPECT_EQ(2, inv.qT[1]);
  // End 1 keeps -4000 from condition 2, and end 2 keeps 2000 from condition 1.
  EXPECT_EQ(-4000, inv.mAppoggio[0]);
  EXPECT_EQ(2000, inv.mAppoggio[1]);
}

TEST(VerificaFlessioneTaglio, BeamsOnlyAndInclinedMembersInBothSections) {
  Verifica v;
  v.nodo(0, 0).nodo(0, 300).nodo(400, 600).nodo(400, 300);
  v.asta(1, 2, 30, 30)   // vertical: first section only
      .asta(2, 3, 30, 40)  // inclined: both
      .asta(2, 4, 0, 40);  // B = 0: passed over
  // All forces are zero; the test only checks which members appear in each section.
  v.condizione({{}, {}, {}}, {0, 0, 0});
  const std::vector<std::string> secondo = flessioneTaglio(v);
  EXPECT_EQ((std::vector<std::string>{"", "VERIFICHE A FLESSIONE E TAGLIO ASTE TELAIO ", std::string(47, '='), "", "",
                                      "ASTA 2  B=cm30  H=cm40", std::string(32, '-')}),
            std::vector<std::string>(secondo.begin(), secondo.begin() + 7));
  // Seven heading lines, the column header, 12 value lines per end and the bottom steel line, for
  // member 2 alone.
  EXPECT_EQ(7u + 1 + 12 + 12 + 1, secondo.size());
  const std::vector<std::string> primo = pressoflessione(v);
  // Member 1 appears once, member 2 once and member 3 never.
  EXPECT_EQ(1, std::count(primo.begin(), primo.end(), "ASTA 1  B=cm30  H=cm30"));
  EXPECT_EQ(1, std::count(primo.begin(), primo.end(), "ASTA 2  B=cm30  H=cm40"));
  EXPECT_EQ(0, std::count(primo.begin(), primo.end(), "ASTA 3  B=cm0  H=cm40"));
}

// ---- answers ----

// Scripted answers to the input boxes: each expected prompt and its answer.
struct Domande {
  // Pending prompts with their answers in order, where nullopt stands for the user cancelling;
  // chieste records every prompt actually asked.
  std::deque<std::pair<std::string, std::optional<std::string>>> attese;
  std::vector<std::string> chieste;

  DomandaTesto funzione() {
    // The lambda captures this, so the Domande must outlive the function it returns.
    return [this](const std::string& prompt) -> std::optional<std::string> {
      chieste.push_back(prompt);
      // A prompt beyond the script fails the test and is answered as a cancel.
      if (attese.empty()) {
        ADD_FAILURE() << "unexpected prompt " << prompt;
        return std::nullopt;
      }
      auto [attesa, risposta] = attese.front();
      attese.pop_front();
      // A mismatched prompt is reported, but the scripted answer is still returned.
      EXPECT_EQ(attesa, prompt);
      return risposta;
    };
  }
};

const std::string kCls = "SOLL.AMMISSIBILE CLS (kg/cmq)";
const std::string kArm = "SOLL.AMMISSIBILE ARMATURE(kg/cmq)";
const std::string kCopri = "COPRIFERRO(cm)";
const std::string kStampa = "VUOI LA STAMPA SU VIDEO-STAMPANTE-FILE(V-S-F)";
const std::string kFile = "DRIVE:NOME FILE";
const std::string kTotali = "NUM.TOTALE RIGHE PAG.(72/66)";
const std::string kScritte = "NUM.RIGHE SCRITTE PAG.(60/54)";
const std::string kNonValido = "Valore non valido. ";

TEST(ChiediRisposte, TheDeviceDecidesTheFurtherPrompts) {
  struct Caso {
    std::vector<std::pair<std::string, std::string>> dopo;  // prompts after the stress and cover ones
    std::string dispositivo;
    bool pagine;
  };
  // V in either case picks the screen, and answers other than S and F leave the device empty with
  // no further prompt. S asks for the page sizes. F asks for a file name, and asks for the page
  // sizes only when that name is LPT1:.
  const std::vector<Caso> casi = {
      {{{kStampa, "V"}}, "SCRN:", false},
      {{{kStampa, "v"}}, "SCRN:", false},
      {{{kStampa, "video"}}, "", false},
      {{{kStampa, ""}}, "", false},
      {{{kStampa, "S"}, {kTotali, "72"}, {kScritte, "60"}}, "LPT1:", true},
      {{{kStampa, "s"}, {kTotali, "66"}, {kScritte, "54"}}, "LPT1:", true},
      {{{kStampa, "F"}, {kFile, "LPT1:"}, {kTotali, "72"}, {kScritte, "60"}}, "LPT1:", true},
      {{{kStampa, "f"}, {kFile, "c:lista.txt"}}, "c:lista.txt", false},
  };
  for (const Caso& c : casi) {
    Domande d;
    // "2200,5" with a decimal comma reads as 2200.5, and a cover of 0 is accepted.
    d.attese = {{kCls, "85"}, {kArm, "2200,5"}, {kCopri, "0"}};
    for (const auto& [p, r] : c.dopo) d.attese.emplace_back(p, r);
    std::string interrotta;
    const std::optional<RisposteVerifica> r = chiediRisposte(d.funzione(), interrotta);
    ASSERT_TRUE(r.has_value()) << c.dispositivo;
    EXPECT_EQ(c.dispositivo, r->dispositivo);
    // riempiePagine is true only for the cases whose device is LPT1:.
    EXPECT_EQ(c.pagine, r->riempiePagine());
    EXPECT_EQ(85, r->sollCls);
    EXPECT_EQ(2200.5, r->sollArm);
    EXPECT_EQ(0, r->copriferro);
    // Every scripted prompt was used.
    EXPECT_TRUE(d.attese.empty());
  }
}

TEST(ChiediRisposte, AnInvalidAnswerIsAskedOnceMore) {
  // Zero, empty, text, negative, and "1.250" with a point instead of the decimal comma, are all
  // refused for the stress.
  for (const char* cattiva : {"0", "", "abc", "-5", "1.250"}) {
    Domande d;
    // The second request repeats the prompt after kNonValido.
    d.attese = {{kCls, cattiva}, {kNonValido + kCls, "85"}, {kArm, "220"}, {kCopri, "3"}, {kStampa, "V"}};
    std::string interrotta;
    const std::optional<RisposteVerifica> r = chiediRisposte(d.funzione(), interrotta);
    ASSERT_TRUE(r.has_value()) << cattiva;
    EXPECT_EQ(85, r->sollCls);
  }
  // The cover may be 0, not less; the page lines are whole numbers 1..1000.
  Domande d;
  // 0 page lines is refused and 1000 accepted; "60,5" is refused because it is not a whole number.
  d.attese = {{kCls, "85"},      {kArm, "220"},          {kCopri, "-1"},   {kNonValido + kCopri, "0"},
              {kStampa, "S"},    {kTotali, "0"},         {kNonValido + kTotali, "1000"},
              {kScritte, "60,5"}, {kNonValido + kScritte, "60"}};
  std::string interrotta;
  const std::optional<RisposteVerifica> r = chiediRisposte(d.funzione(), interrotta);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(1000, r->righeTotali);
  EXPECT_EQ(60, r->righeScritte);
}

TEST(ChiediRisposte, ASecondInvalidAnswerOrAnnullaStops) {
  struct Caso {
    std::deque<std::pair<std::string, std::optional<std::string>>> attese;
    std::string prompt;
  };
  // A cancel at any prompt, or a second invalid answer, ends without answers; interrotta names the
  // prompt without the kNonValido prefix. 1001 is beyond the limit of 1000.
  const std::vector<Caso> casi = {
      {{{kCls, "0"}, {kNonValido + kCls, "abc"}}, kCls},
      {{{kCls, std::nullopt}}, kCls},
      {{{kCls, "0"}, {kNonValido + kCls, std::nullopt}}, kCls},
      {{{kCls, "85"}, {kArm, "220"}, {kCopri, "3"}, {kStampa, std::nullopt}}, kStampa},
      {{{kCls, "85"}, {kArm, "220"}, {kCopri, "3"}, {kStampa, "S"}, {kTotali, "72"}, {kScritte, "x"},
        {kNonValido + kScritte, "1001"}},
       kScritte},
  };
  for (const Caso& c : casi) {
    Domande d;
    d.attese = c.attese;
    std::string interrotta;
    EXPECT_FALSE(chiediRisposte(d.funzione(), interrotta).has_value()) << c.prompt;
    EXPECT_EQ(c.prompt, interrotta);
    EXPECT_TRUE(d.attese.empty());
  }
}

// ---- page control ----

RisposteVerifica stampante(std::int64_t totali, std::int64_t scritte) {
  RisposteVerifica r = risposte();
  r.dispositivo = "LPT1:";
  r.righeTotali = totali;
  r.righeScritte = scritte;
  return r;
}

TEST(ControlloRighePagina, PagesOfSixtyLinesOnSeventyTwo) {
  ListatoProva lista;
  // Pages of 72 lines with 60 written lines.
  UscitaVerifiche uscita(lista, stampante(72, 60));
  for (int i = 1; i <= 61; ++i) uscita.riga("riga " + std::to_string(i));
  ASSERT_EQ(73u, lista.righe.size());
  EXPECT_EQ("riga 60", lista.righe[59]);
  for (std::size_t i = 60; i < 72; ++i) EXPECT_EQ("", lista.righe[i]) << i;
  EXPECT_EQ("riga 61", lista.righe[72]);

  // Twelve value lines count as one: 9 more lines and a group end the second page's 11th count.
  for (int i = 0; i < 8; ++i) uscita.riga("x");
  // The group of 12 lines is written in full.
  uscita.gruppo(std::vector<std::string>(12, "v"));
  EXPECT_EQ(73u + 8 + 12, lista.righe.size());
  // 10 counted lines on the page: 62 empty lines complete it.
  uscita.riempiUltimaPagina();
  EXPECT_EQ(73u + 8 + 12 + 62, lista.righe.size());
}

TEST(ControlloRighePagina, OnlyTheDeviceLpt1FillsPages) {
  // The device is compared exactly: "lpt1:" fills no pages.
  for (const char* dispositivo : {"SCRN:", "", "lpt1:", "c:lista.txt"}) {
    RisposteVerifica r = stampante(72, 60);
    r.dispositivo = dispositivo;
    ListatoProva lista;
    UscitaVerifiche uscita(lista, r);
    for (int i = 0; i < 100; ++i) uscita.riga("x");
    uscita.riempiUltimaPagina();
    EXPECT_EQ(100u, lista.righe.size()) << dispositivo;
  }
  // A page of written lines not shorter than the page adds nothing.
  ListatoProva lista;
  // With 60 written lines on a page of 54, no blanks are added.
  UscitaVerifiche uscita(lista, stampante(54, 60));
  for (int i = 0; i < 120; ++i) uscita.riga("x");
  EXPECT_EQ(120u, lista.righe.size());
}

// ---- after a real analysis ----

TEST(VerificheTelaio, AfterTheAnalysisBothSectionsFollowTheListing) {
  testsupport::CartellaProva cartella;
  ListatoProva lista;
  // The portal is analysed, then the checks are appended to the same listing.
  ASSERT_TRUE(calcolaDatiTelaio(portale().griglie, cartella.percorso(), lista));
  const std::vector<std::string> analisi = lista.righe;
  Domande d;
  d.attese = {{kCls, "85"}, {kArm, "2200"}, {kCopri, "3"}, {kStampa, "V"}};
  const EsitoVerifica esito = verificheTelaio(cartella.percorso(), lista, d.funzione());
  EXPECT_EQ(EsitoVerifica::Tipo::Completa, esito.tipo);
  ASSERT_GT(lista.righe.size(), analisi.size());
  // The analysis lines stay in place and the checks follow them.
  EXPECT_TRUE(std::equal(analisi.begin(), analisi.end(), lista.righe.begin()));
  const std::vector<std::string> verifiche(lista.righe.begin() + std::ptrdiff_t(analisi.size()), lista.righe.end());
  EXPECT_EQ("VERIFICHE A PRESSOFLESSIONE ASTE TELAIO ", verifiche[0]);
  // Between them the two 30 × 30 columns appear twice, while the 30 × 50 beam appears once.
  EXPECT_EQ(2, std::count(verifiche.begin(), verifiche.end(), "ASTA 1  B=cm30  H=cm30") +
                   std::count(verifiche.begin(), verifiche.end(), "ASTA 2  B=cm30  H=cm30"));
  EXPECT_EQ(1, std::count(verifiche.begin(), verifiche.end(), "ASTA 3  B=cm30  H=cm50"));
  EXPECT_EQ(0u, verifiche.back().find(b(10) + "Af(inf)=cmq "));  // no page filled on the screen
}

TEST(VerificheTelaio, AFileThatCannotBeReadStopsBeforeTheAnswers) {
  testsupport::CartellaProva cartella;
  ListatoProva lista;
  ASSERT_TRUE(calcolaDatiTelaio(portale().griglie, cartella.percorso(), lista));
  const std::size_t righe = lista.righe.size();
  // A Momento of one short line cannot be read back.
  workbenchtest::scrivi(cartella / "Momento", " 1 2 3\n");
  Domande d;
  const EsitoVerifica esito = verificheTelaio(cartella.percorso(), lista, d.funzione());
  EXPECT_EQ(EsitoVerifica::Tipo::Rifiutata, esito.tipo);
  EXPECT_EQ("impossibile leggere il file " + (cartella / "Momento").string(), esito.descrizione);
  // The refusal comes before any prompt, and nothing is listed.
  EXPECT_TRUE(d.chieste.empty());
  EXPECT_EQ(righe, lista.righe.size());
}

TEST(VerificheTelaio, StoppedAnswersAppendNothing) {
  testsupport::CartellaProva cartella;
  ListatoProva lista;
  ASSERT_TRUE(calcolaDatiTelaio(portale().griglie, cartella.percorso(), lista));
  const std::size_t righe = lista.righe.size();
  Domande d;
  // The user cancels at the device prompt.
  d.attese = {{kCls, "85"}, {kArm, "220"}, {kCopri, "3"}, {kStampa, std::nullopt}};
  const EsitoVerifica esito = verificheTelaio(cartella.percorso(), lista, d.funzione());
  EXPECT_EQ(EsitoVerifica::Tipo::Interrotta, esito.tipo);
  EXPECT_EQ(kStampa, esito.prompt);
  // Nothing is appended after a cancel.
  EXPECT_EQ(righe, lista.righe.size());
}

}  // namespace

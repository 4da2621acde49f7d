// The report blocks of one mode, written out by hand from their masks.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/shell/StampaModi.h"
#include "support/MatriciProva.h"

namespace {

using numeric::EngineMatrix;
using testsupport::matrice;
using testsupport::vettore;

const std::string b10(10, ' ');  // the blanks after a floor link or storey number

// Mode 2 of three floor links.
std::string stampaPiano(bool SistInt) {
  // Entry 2 of each vector and column 2 of ModiPropri belong to mode 2, so 1234.56789 prints as
  // 1234.5679 and 0.178825 as 0.1788.
  const EngineMatrix Omega2 = vettore({100, 1234.56789, 5000});
  // Rows are floor links 1 to 3; only column 2 is printed.
  const EngineMatrix ModiPropri = matrice({{0, 0.0123456, 0}, {0, -0.0567891, 0}, {0, 0.1, 0}});
  const EngineMatrix Periodi = vettore({0.6, 0.178825});
  const EngineMatrix Ordinate = vettore({0.3, 0.25});
  const EngineMatrix Partecipazione = vettore({1.2, -0.4472136});
  // The same forces are printed in both unit systems; only the label and the decimals change.
  const EngineMatrix Forze = vettore({54321.1, -98.7654, 1234.5678});
  std::ostringstream out;
  engine::Report report(out);
  engine::StampaModoPiano(report, SistInt, 3, 2, Omega2, ModiPropri, Periodi, Ordinate, Partecipazione, Forze);
  return out.str();
}

// In SI units forces print with two decimals under kN, links from the top, 3, down to 1.
TEST(StampaModoPiano, SistemaInternazionale) {
  EXPECT_EQ(stampaPiano(true),
            "\n\n\n"
            "ANALISI MODALE - modo 2 \n"
            "\n"
            "T = 0.1788 s          omega2 = 1234.5679         p =  -0.4472\n"
            "\n"
            "ordinata spettrale  beta = 0.2500       \n"
            "\n"
            " traverso       def.modale    forze (kN)\n"
            "\n"
            "    3" + b10 + "  0.100000     " + " 1234.57\n"
            "    2" + b10 + " -0.056789     " + "  -98.77\n"
            "    1" + b10 + "  0.012346     " + "54321.10\n");
}

// In technical units forces print with three decimals under t; 54321.1 does not fit the eight
// columns and prints as plus signs.
TEST(StampaModoPiano, SistemaTecnico) {
  EXPECT_EQ(stampaPiano(false),
            "\n\n\n"
            "ANALISI MODALE - modo 2 \n"
            "\n"
            "T = 0.1788 s          omega2 = 1234.5679         p =  -0.4472\n"
            "\n"
            "ordinata spettrale  beta = 0.2500       \n"
            "\n"
            " traverso       def.modale     forze (t)\n"
            "\n"
            "    3" + b10 + "  0.100000     " + "1234.568\n"
            "    2" + b10 + " -0.056789     " + " -98.765\n"
            "    1" + b10 + "  0.012346     " + "++++++++\n");
}

TEST(StampaModoSpaziale, Testo) {
  // Mode 1 of two storeys: u1 u2 v1 v2 rotation1 rotation2 in column 1.
  EngineMatrix ModiPropri = EngineMatrix::matrix(6, 6);
  // Entry 0 is unused so modo[i] lines up with row i of the 1-based matrix.
  const double modo[] = {0, 0.01, 0.02, -0.003, -0.004, 0.0005, 123.4567891};
  for (int i = 1; i <= 6; ++i) ModiPropri(i, 1) = modo[i];
  std::ostringstream out;
  engine::Report report(out);
  engine::StampaModoSpaziale(report, 2, 1, vettore({25.9, 30, 40, 50, 60, 70}), ModiPropri, vettore({1.23456}),
                             vettore({0.1}), vettore({12.5}));
  // Each storey row takes Vx, Vy and rotation from rows i, 2 + i and 4 + i, top storey first; the
  // rotation keeps six decimals, so 123.4567891 prints as 123.456789.
  EXPECT_EQ(out.str(),
            "\n\n\n"
            "ANALISI MODALE - modo 1 \n"
            "\n"
            "T = 1.2346 s          omega2 =   25.9000         p =  12.5000\n"
            "\n"
            "ordinata spettrale  beta = 0.1000       \n"
            "\n"
            "impalcato                deformata modale\n"
            "                   Vx            Vy          rotaz.\n"
            "\n"
            "    2" + b10 + "  0.020000    " + " -0.004000    " + "123.456789\n"
            "    1" + b10 + "  0.010000    " + " -0.003000    " + "  0.000500\n");
}

}  // namespace

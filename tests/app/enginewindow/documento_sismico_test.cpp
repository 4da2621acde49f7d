// The worked example of docs/seismic.md: its job, built from the document's
// tables, goes through the engine window's pre-check, write and run; the
// document's elevations, products, distribution coefficients and forces must
// be the program's and the report's, and its excerpt the report's lines.
#include <cstdio>
#include <sstream>

#include "QuenzarFixture.h"
#include "app/frames/ForzeSismiche.h"
#include "app/frames/MeshTelaio.h"
#include "app/job/Snapshot.h"
#include "app/job/Reads.h"
#include "app/job/Writes.h"
#include "support/SforziPilastri.h"

namespace quenzartest {
namespace {

using testsupport::righeReport;
using Tabella = std::vector<std::vector<std::string>>;

std::string rifilato(const std::string& s) {
  const std::size_t inizio = s.find_first_not_of(' ');
  if (inizio == std::string::npos) return {};
  return s.substr(inizio, s.find_last_not_of(' ') - inizio + 1);
}

// A line of the report without the blanks that end some of its lines.
std::string senzaBlanchiFinali(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// The lines of the document's section `titolo`, up to the next heading of its level.
std::vector<std::string> sezione(const std::vector<std::string>& righe, const std::string& titolo) {
  std::vector<std::string> s;
  bool dentro = false;
  for (const std::string& r : righe) {
    if (r.rfind("## ", 0) == 0) dentro = r == titolo;
    if (dentro) s.push_back(r);
  }
  return s;
}

// The rows of the table whose heading starts with `intestazione`, each cell trimmed; heading and rule left out.
Tabella tabella(const std::vector<std::string>& righe, const std::string& intestazione) {
  Tabella t;
  std::size_t i = 0;
  while (i < righe.size() && righe[i].rfind(intestazione, 0) != 0) ++i;
  for (i += 2; i < righe.size() && righe[i].rfind('|', 0) == 0; ++i) {
    std::vector<std::string> celle;
    std::istringstream in(righe[i].substr(1));
    for (std::string cella; std::getline(in, cella, '|');) celle.push_back(rifilato(cella));
    t.push_back(celle);
  }
  return t;
}

// The excerpts of the report in the section's block of text, parted by "...".
std::vector<std::vector<std::string>> estratti(const std::vector<std::string>& righe) {
  std::vector<std::vector<std::string>> e;
  bool dentro = false;
  for (const std::string& r : righe) {
    if (r.rfind("```", 0) == 0) {
      if (dentro) break;
      dentro = r == "```text";
      if (dentro) e.emplace_back();
    } else if (dentro) {
      if (r == "...") {
        e.emplace_back();
      } else {
        e.back().push_back(r);
      }
    }
  }
  return e;
}

std::string decimali(double x, int n) {
  char testo[64];
  std::snprintf(testo, sizeof testo, "%.*f", n, x);
  return testo;
}

// The loads of one load scheme as the report prints them: per storey, the texts of Xm, Ym, Fx, Fy and Mz.
std::map<int, std::vector<std::string>> carichi(const std::vector<std::string>& report, const std::string& schema) {
  std::size_t i = 0;
  while (i < report.size() && senzaBlanchiFinali(report[i]) != schema) ++i;
  while (i < report.size() && report[i].rfind("Impalcato", 0) != 0) ++i;
  std::map<int, std::vector<std::string>> righe;
  for (i += 2; i < report.size() && !rifilato(report[i]).empty(); ++i) {
    std::istringstream in(report[i]);
    int piano = 0;
    std::vector<std::string> valori(5);
    in >> piano >> valori[0] >> valori[1] >> valori[2] >> valori[3] >> valori[4];
    righe[piano] = valori;
  }
  return righe;
}

class DocumentoSismico : public QuenzarTest {};

TEST_F(DocumentoSismico, TheWorkedExampleIsTheProgramsAndTheReports) {
  const std::vector<std::string> doc =
      sezione(righeReport(leggiFile(fs::path(BRELVOX_SOURCE_DIR) / "docs" / "seismic.md")), "## A worked example");
  const Tabella piani = tabella(doc, "| storey | h (m)");
  const Tabella coefficienti = tabella(doc, "| S |");
  const Tabella figure = tabella(doc, "| storey | z (m)");
  ASSERT_FALSE(piani.empty());
  ASSERT_EQ(1u, coefficienti.size());
  ASSERT_EQ(piani.size() + 1, figure.size());  // and the totals

  // The document's job: the wizard's plan of 3 x 2 column lines, its storeys and coefficients.
  const std::int64_t job =
      testsupport::JobBuilder(db()).name("Esempio").storeys(int(piani.size())).grid(3, 2).build();
  db().exec("UPDATE Cantiere SET ModuloElast = 30000 WHERE NumCantiere = ?1", {job});
  for (const auto& p : piani) {
    ASSERT_EQ(6u, p.size());
    db().exec("UPDATE Piano SET Alt = ?3, WiPiano = ?4, Area = ?5, Xm = ?6, Ym = ?7 "
              "WHERE NumCantiere = ?1 AND NumPiano = ?2",
              {job, std::int64_t(std::stoi(p[0])), std::stod(p[1]), std::stod(p[2]), std::stod(p[3]),
               std::stod(p[4]), std::stod(p[5])});
  }
  ASSERT_EQ(5u, coefficienti[0].size());
  job::Coefficients salvati;
  for (std::size_t k = 0; k < 5; ++k) salvati.values[k] = std::stod(coefficienti[0][k]);
  // Stored with the job, as the floor window stores them.
  job::saveCoefficients(db(), job, salvati, job::readCoefficients(db(), job));
  context.setOpenJob(context::OpenJob{job, "Esempio", "200"});
  consegna();
  SceltaProgramma scelta;
  scelta.risposte = {"CmbOK"};
  pulsante("CmbEseguiCalcolo")->click();
  EXPECT_TRUE(dialogs.prompts().empty());
  const std::vector<std::string> report = righeReport(leggiFile(tdb.paths().engineReport()));

  // The program's elevations and distribution coefficients, the report's forces.
  const job::Snapshot dati = job::Snapshot::read(db(), job);
  const std::vector<double> z = frames::quotePiani(dati.piani);
  std::vector<frames::PianoSismico> sismici;
  for (const job::Piano& p : dati.piani) sismici.push_back({*p.Alt, *p.WiPiano});
  const std::vector<double> gamma = frames::coefficientiDistribuzione(sismici);
  const auto lungoX = carichi(report, "SCHEMA DI CARICO N. 1");
  const auto lungoY = carichi(report, "SCHEMA DI CARICO N. 2");
  ASSERT_EQ(piani.size(), lungoX.size());
  ASSERT_EQ(piani.size(), lungoY.size());
  double sommaWz = 0;
  double sommaF = 0;
  for (std::size_t k = 0; k < piani.size(); ++k) {
    SCOPED_TRACE(k + 1);
    const std::vector<std::string>& f = figure[k];
    ASSERT_EQ(5u, f.size());
    const double Wz = sismici[k].peso * z[k];
    sommaWz += Wz;
    EXPECT_EQ(std::to_string(k + 1), f[0]);
    EXPECT_EQ(decimali(z[k], 2), f[1]);
    EXPECT_EQ(decimali(Wz, 0), f[2]);
    EXPECT_EQ(decimali(gamma[k], 4), f[3]);
    EXPECT_EQ(lungoX.at(int(k + 1))[2], f[4]);  // Fx of the earthquake along X
    EXPECT_EQ(lungoY.at(int(k + 1))[3], f[4]);  // Fy of the earthquake along Y
    sommaF += std::stod(f[4]);
  }
  EXPECT_EQ((std::vector<std::string>{"total", "", decimali(sommaWz, 0), "", decimali(sommaF, 2)}), figure.back());

  // The excerpt is the report's, line for line and in order.
  const auto testi = estratti(doc);
  ASSERT_EQ(2u, testi.size());
  std::size_t da = 0;
  for (const std::vector<std::string>& e : testi) {
    ASSERT_FALSE(e.empty());
    while (da < report.size() && senzaBlanchiFinali(report[da]) != e[0]) ++da;
    ASSERT_LE(da + e.size(), report.size()) << e[0];
    for (std::size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i], senzaBlanchiFinali(report[da + i]));
    da += e.size();
  }
}

}  // namespace
}  // namespace quenzartest

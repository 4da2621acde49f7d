/*
 * Builds a job's structure the way the wizard does, from the catalogue's first section, then saves
 * it through the wizard's save.
 */
#include "support/db/JobBuilder.h"

#include <stdexcept>
#include <vector>

#include "app/db/NumberText.h"
#include "app/wizard/DatiStrutt.h"

namespace testsupport {

wizard::StrutturaGenerata JobBuilder::structure() const {
  // The wizard's defaults: the first catalogue row for columns and beams.
  const auto first = db_.query("SELECT Sez, Base, Altezza FROM Sezioni ORDER BY rowid LIMIT 1");
  if (first.empty()) throw std::runtime_error("JobBuilder: no section in Sezioni");
  const std::string sez = db::boxText(first[0][0]);
  const std::string base = db::boxText(first[0][1]);
  const std::string alt = db::boxText(first[0][2]);

  std::vector<wizard::RigaPiano> piani;
  // Each storey is named by its number and gets the same section, base and height for both columns
  // and beams.
  for (int i = 1; i <= storeys_; ++i) piani.push_back({std::to_string(i), "3,00", sez, base, alt, sez, base, alt});
  wizard::GrigliaPilastri griglia{nX_, nY_, wizard::numeraPilastri(nX_, nY_), {}, {}};
  // Column lines start at (1, 1) with spacings of 4 in both directions.
  wizard::creaFiliPilastri(griglia, 1.0, 1.0, 4.0, 4.0);
  return wizard::creaStruttura(piani, griglia);
}

std::int64_t JobBuilder::build() {
  const db::Result<std::int64_t> saved = wizard::DatiStrutt::salva(db_, name_, structure(), nX_, nY_);
  // The message carries the failed field's name and SQLite's text.
  if (!saved.isOk()) throw std::runtime_error("JobBuilder: " + saved.status.field + " " + saved.status.message);
  return saved.value;
}

}  // namespace testsupport

#include "app/wizard/DatiStrutt.h"

#include <utility>
#include <vector>

#include "app/job/NewJob.h"

namespace wizard {

namespace {

// The first `n` characters of a UTF-8 text.
std::string primiCaratteri(const std::string& s, std::size_t n) {
  std::size_t caratteri = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && caratteri++ == n) return s.substr(0, i);
  }
  return s;
}

// The generated tables as the new job's rows: every column and beam present,
// columns of specific weight 2500, frames of type R (nY along X, then nX along Y).
job::NewJob righe(const std::string& nome, const StrutturaGenerata& s, int nX, int nY) {
  job::NewJob j;
  j.Nome = primiCaratteri(nome, std::size_t(job::nameLength()));
  for (const Riga& p : s.piani) j.piani.push_back({p[0], p[1]});
  for (const Riga& p : s.pilastri) {
    j.pilastri.push_back({p[0], p[7], p[1], p[2], p[3], p[4], p[5], p[6], "SI", std::int64_t{2500}});
  }
  for (const Riga& t : s.travi) j.travi.push_back({t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], "SI"});
  for (int k = 1; k <= nY; ++k) j.telai.push_back({std::int64_t{k}, "X", std::to_string(nX - 1), "R"});
  for (int k = 1; k <= nX; ++k) j.telai.push_back({std::int64_t{k}, "Y", std::to_string(nY - 1), "R"});
  for (const auto& [tabella, direzione] : {std::pair{&s.telai.x, "X"}, std::pair{&s.telai.y, "Y"}}) {
    for (const Riga& c : *tabella) j.campate.push_back({c[0], direzione, c[1], c[2], c[3], c[4]});
  }
  return j;
}

}  // namespace

db::Result<std::int64_t> DatiStrutt::salva(db::Database& db, const std::string& nome,
                                           const StrutturaGenerata& struttura, int nX, int nY) {
  return job::insertJob(db, righe(nome, struttura, nX, nY));
}

}  // namespace wizard

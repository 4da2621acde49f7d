#pragma once

#include <cstdint>
#include <string>

#include "app/db/Database.h"
#include "app/db/Status.h"
#include "app/wizard/Generazione.h"

namespace wizard {

// The write path of the wizard's save: the generated structure as a new job.
class DatiStrutt {
 public:
  // In one transaction: the Cantiere row named by the first 40 characters of
  // `nome` (blanks kept), any rows already carrying its number removed, then
  // its floors, columns, beams, frames (nY along X, then nX along Y) and
  // spans, in the generated tables' order. Cell texts are read as box texts
  // (decimal comma, whole numbers for INTEGER fields). A text a field cannot
  // take, or any database error, rolls everything back. Returns the new job's
  // NumCantiere.
  static db::Result<std::int64_t> salva(db::Database& db, const std::string& nome,
                                        const StrutturaGenerata& struttura, int nX, int nY);
};

}  // namespace wizard

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/db/Database.h"
#include "app/db/Status.h"
#include "app/db/Value.h"

namespace job {

// The rows of a new job, each field a number or a box text (decimal comma,
// whole numbers for INTEGER fields, "" for NULL), named as the tables name them.
struct NewJob {
  struct Storey {
    db::Value NumPiano, Alt;
  };
  struct Column {
    db::Value Piano, InterPiano, NumPilastro, BarX, BarY, Sezione, Base, Alt, Presente, PesoSpec;
  };
  struct Beam {
    db::Value Dir, TelaioN, Piano, Trave, NumPil1, NumPil2, Sezione, Base, Alt, Presente;
  };
  struct Frame {
    db::Value NumTelaio, Direzione, NumCampate, Tipo;
  };
  struct Span {
    db::Value NumTelaio, Direzione, NumPiano, Trave, Pil1, Pil2;
  };

  std::string Nome;
  std::vector<Storey> piani;
  std::vector<Column> pilastri;
  std::vector<Beam> travi;
  std::vector<Frame> telai;
  std::vector<Span> campate;
};

// The most characters a job's name (Cantiere.Nome) keeps.
int nameLength();

// In one transaction: the Cantiere row, any rows already carrying its number
// removed, then its storeys, columns, beams, frames and spans in the given
// order. A value a field cannot take (naming the field), or any database
// error, rolls everything back. Returns the new job's NumCantiere.
db::Result<std::int64_t> insertJob(db::Database& db, const NewJob& j);

}  // namespace job

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/db/Database.h"
#include "app/job/Coefficients.h"
#include "app/job/Records.h"

namespace job {

// A job read once, for a command that needs the whole of it (the engine
// input's writers and checks) or the whole of one frame, in one read
// transaction (Database::beginRead): one state of the file, whatever another
// program writes meanwhile. The lookups find the row a query "ORDER BY rowid
// LIMIT 1" of that key would find. A second row of one member (a column of a
// storey; a beam, or a span of a frame, between the same two columns of a
// storey in either order) is refused by name, as a value out of range is
// (Reason::InadmissibleValue, "tabella Trave, cantiere 3, due righe della
// trave tra i pilastri 2 e 3 al piano 1").
class Snapshot {
 public:
  // The whole job: its row, seismic coefficients, storeys, columns, beams,
  // frames and spans, and the section catalogue. Throws db::Error, a read
  // with Reason::JobGone when the job no longer exists; spans of a frame
  // number and direction that no frame row of the job holds are refused by
  // name, as a coefficient out of its range is.
  static Snapshot read(db::Database& db, std::int64_t job);
  // What the frame (numTelaio, direction) is drawn and handed on from: the
  // job's storeys, the frame's spans, and the columns and beams of the job
  // standing on its column lines. Throws db::Error.
  static Snapshot readFrame(db::Database& db, std::int64_t job, const Whole& numTelaio, std::string_view direction);

  std::int64_t job = 0;
  std::optional<Cantiere> cantiere;
  // As stored with the job (6, 1, 1, 1, 1 when it has none); readFrame reads none.
  std::optional<Coefficients> coefficienti;
  std::vector<Piano> piani;             // by NumPiano
  std::vector<Pilastro> pilastri;       // by Piano, NumPilastro, ID
  std::vector<Trave> travi;             // by Piano, ID
  std::vector<Telaio> telai;            // by upperTrimmed(Direzione), NumTelaio, ID
  std::vector<CampataTelaio> campate;   // by NumPiano, Pil1, Pil2, ID
  std::vector<Sezione> sezioni;         // table order

  const Piano* storey(std::int64_t numPiano) const;
  const Pilastro* column(std::int64_t piano, std::int64_t numero) const;
  const Trave* beam(std::int64_t piano, std::int64_t numPil1, std::int64_t numPil2) const;
  // The beam between columns a and b of the storey, whichever end its row
  // names first (a storey holds one row of a member: a second is refused).
  const Trave* traveTra(std::int64_t piano, std::int64_t a, std::int64_t b) const;
  // The spans with a storey of frame numTelaio (NULL matches NULL) whose
  // upperTrimmed(Direzione) is `direction`, in the spans' order.
  std::vector<const CampataTelaio*> spansOf(const Whole& numTelaio, std::string_view direction) const;

 private:
  void index();

  // The numbers of a key mixed into one hash: the lookups of the composition
  // of the frames run once per member and storey.
  struct HashChiave {
    std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& k) const;
    std::size_t operator()(const std::tuple<std::int64_t, std::int64_t, std::int64_t>& k) const;
  };

  std::unordered_map<std::int64_t, std::size_t> storeyAt_;
  std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::size_t, HashChiave> columnAt_;
  // By storey and its two columns, the lower number first.
  std::unordered_map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, std::size_t, HashChiave> beamAt_;
  std::map<std::pair<Whole, std::string>, std::vector<std::size_t>> spansOf_;  // by NumTelaio, direction
};

}  // namespace job

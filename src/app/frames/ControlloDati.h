#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/frames/ComposizioneTelai.h"
#include "app/frames/MeshTelaio.h"
#include "app/job/Coefficients.h"
#include "app/job/Records.h"
#include "app/job/Snapshot.h"

// What the engine input still lacks, as the engine window's pre-check and
// the earlier floor check list it (each in its own words).
namespace frames {

// The coefficients (S, R, E, B, I by position) that are missing.
std::vector<std::size_t> coefficientiMancanti(const job::Coefficients& coefficienti);

// A storey value that is missing: the storey and which value.
enum class DatoPiano { Altezza, Area, Xm, Ym, Peso };  // Alt, Area, Xm, Ym, WiPiano
struct DatoMancante {
  std::int64_t piano = 0;
  DatoPiano dato = DatoPiano::Altezza;
  bool operator==(const DatoMancante&) const = default;
};

// The storeys from their count down to 1, by number; of each, in the order
// above, every value that is empty or 0 (the height also when below 0 if
// `altezzaPositiva`). A number with no storey lacks all five.
std::vector<DatoMancante> datiPianiMancanti(const std::vector<job::Piano>& piani, bool altezzaPositiva);

// What keeps the building the frames make from standing, each with the
// job's storey it concerns, from the top storey down: a floor that no frame
// along X (or along Y) holds, or that frames hold whose columns reach the
// ground through none (they stand on beams that rest on nothing), a floor
// held only by frames that all cross at one point (nothing keeps it from
// turning), members of a frame that reach
// the ground through nothing (a column hanging from nothing, a beam on no
// column), a column resting on beams of the other direction that nothing
// holds at its top, and every column of the job with nothing under it
// (neither a column nor a beam). Empty also when the frames cannot be
// written: the writer then says why.
struct Instabilita {
  std::int64_t piano = 0;
  std::string messaggio;
  bool operator==(const Instabilita&) const = default;
};
std::vector<Instabilita> instabilita(const TelaiComposti& telai);

// What the pre-check tells without stopping F6: each column that a frame of
// the job's list holds off its line. A frame is written on the line of its
// first column (along X at its y, along Y at its x) with its spans as long as
// the distances between its columns, so that such a column stands in the
// model where the plan does not have it. Each with storey 1, whose positions
// the frames take; none when the frames cannot be written.
struct Avviso {
  std::int64_t piano = 0;
  std::string messaggio;
  bool operator==(const Avviso&) const = default;
};
std::vector<Avviso> pilastriFuoriLinea(const TelaiComposti& telai);

// With inextensible columns the engine stops at the first missing column
// under a member, naming it by its place in the frame's mesh. The same stop
// in the job's words, before the run: the column standing on a beam, or the
// beam with no column under an end, its storey and frame, and what lets the
// run go on; a column a frame rests on beams of the other direction is said
// alike. Nullopt when nothing stops the run, or the frames cannot be written.
std::optional<std::string> fermataInestensibile(const TelaiComposti& telai);
// The same for one frame as written, with the catalogue of its section numbers.
std::optional<std::string> fermataInestensibile(const MeshTelaio& mesh, const CatalogoSezioni& catalogo);

}  // namespace frames

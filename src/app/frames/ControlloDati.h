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

// What the pre-check tells without stopping F6. The engine window lists
// these once the writer has written the input, so that a job whose frames
// the writer refuses has none; each is also none when the frames cannot be
// composed. `piano` 0 is a notice of the whole job.
struct Avviso {
  std::int64_t piano = 0;
  std::string messaggio;
  bool operator==(const Avviso&) const = default;
};

// Each column that a frame of the job's list holds off the line the frame's
// other columns share: the line of most of its columns (along X their y,
// along Y their x; a column less than half a millimetre off a line stands
// on it); of tied lines, that of the column first along the frame. The offsets are
// those of the stored values to the nanometre, so that a column half a
// millimetre off is told as such. A frame is written on the line of its
// first column with its spans as long as the distances between its columns:
// each such column stands in the model where the plan does not have it, or,
// when the first column is the one off, every other column does. Each with
// storey 1, whose positions the frames take.
std::vector<Avviso> pilastriFuoriLinea(const TelaiComposti& telai);

// Each frame written as the engine's generic frame, which always counts its
// members' axial deformation unless it shares a node with other frames:
// said while "Deformabilità estensionale" is clear, when the rest of the
// building is computed with inextensible columns. Of the whole job.
std::vector<Avviso> telaiSempreEstensibili(const TelaiComposti& telai);

// Each node where a member rests with no column under it that frames share
// (condividiNodi): its storey, the column standing on it or the beams ending
// there, and the frames that carry it together, from the top storey down.
std::vector<Avviso> nodiCondivisi(const TelaiComposti& telai);

// Each group of a frame's members that reaches the ground through nothing of
// the frame and rests on one node alone, held up there by beams of the other
// direction (a beam off the tip of a cantilever of the other direction, with
// nothing at its other end, and what stands on it), none of its nodes held
// by a floor at another level: it turns about that node, and the engine stops
// on it. Named by its lowest beam, from the top storey down.
std::vector<Avviso> membriPendenti(const TelaiComposti& telai);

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

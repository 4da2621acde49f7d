#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/frames/MeshTelaio.h"

// How the engine input holds the job's frames: each frame of the job's list
// read from its spans, members and floors, every column of the job in one
// frame of each direction, and the check that the frames say that.
namespace frames {

// The job's frames as the input writes them, in the order of its frame list
// (direction, then number). A frame a deleted column broke in runs is written
// as those runs, each a frame; a frame with nothing left to hold (its spans
// deleted, or every member absent) is not written. Each column that no frame
// of a direction holds is written as a frame of its own in that direction:
// where the direction's first frame left out stands, else after its frames.
// A column is tied to a storey's floor where a present beam of either
// direction frames it into that floor. `passo` runs after each frame of the
// list is read. Refused when a frame is no straight mesh of spans (spans
// that do not chain, turn back or differ from storey to storey), a column
// has no storey-1 position, or a present member's section is not in the
// catalogue.
std::vector<MeshTelaio> telaiDaScrivere(const DatiCantiere& dati, const std::function<void()>& passo = {});

// The frames checked against the job, column by column and storey by storey,
// in each direction, and beam by beam: refused by name, a member held by
// two frames (of one direction, for a column), one held where the job has
// none or with another section, and one the job has that no frame holds.
void verificaComposizione(const DatiCantiere& dati, const std::vector<MeshTelaio>& telai);

// A column on a storey: (storey, column number).
using PostoPilastro = std::pair<std::int64_t, std::int64_t>;

// The columns of the job with nothing under them: standing on a storey above
// the first with no column under them and no beam of the frames, of either
// direction, framing them into the floor they stand on.
std::set<PostoPilastro> pilastriSulVuoto(const DatiCantiere& dati, const std::vector<MeshTelaio>& telai);
// "pilastro <c> al piano <s> poggia sul vuoto: ...", what is said of one.
std::string testoSulVuoto(std::int64_t piano, std::int64_t c);

}  // namespace frames

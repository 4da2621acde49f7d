#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/frames/Avanzamento.h"
#include "app/frames/ComposizioneTelai.h"
#include "app/frames/LetturaTelai.h"
#include "app/job/Snapshot.h"

// The engine input edif.inp: the job as one space frame of rectangular-mesh
// frames on rigid floors, with the static seismic forces of its storeys and
// the vertical loads of its beams.
namespace frames {

// The whole file in memory, and what storing it changes.
struct InputTelai {
  std::vector<std::string> righe;       // without line ends; the last is the end-of-data line
  std::vector<double> forze;            // the seismic force of storeys 1..n
  // The job's frames in the order the file holds them, by their names
  // (MeshTelaio::nome): the report numbers them 1..n in this order.
  std::vector<std::string> telai;
  std::set<std::int64_t> senzaRuotata;  // column sections of Y frames left unturned
};

// Checks the job and composes every line, of the job as read with its
// coefficients and of its frames as composed; the job's frames are ordered
// by direction, then number. The frames are checked against the job,
// column by column and storey by storey, before any line is given; a column
// with nothing under it is refused. Shows the progress with maximum 2 F + 6 for F
// frames and steps it 4 + 2 F times. Throws RifiutoDati with the reason when
// the job cannot be written.
InputTelai componiInputTelai(const TelaiComposti& composti, Avanzamento& avanzamento);

// The text of a file of these lines, each ended by a line feed.
std::string testoRighe(const std::vector<std::string>& righe);

}  // namespace frames

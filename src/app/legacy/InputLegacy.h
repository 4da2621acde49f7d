#pragma once

#include <string>
#include <vector>

#include "app/frames/ForzeSismiche.h"
#include "app/job/Coefficients.h"
#include "app/job/Records.h"
#include "app/job/Snapshot.h"

// The earlier engine input edificio.inp: the job as a space frame of
// rectangular-mesh frames read straight from their spans, every member with
// its section whatever its presence, the floor loads of the two seismic
// schemes as stored and the vertical loads of every beam. Qt-free; the
// refusals are frames::RifiutoDati with the rest of the text after
// "Impossibile scrivere il file dati: ". It shares the frames' reading of a
// job and their refusals; what it writes differently from edif.inp stays its
// own: no null section, unrounded span lengths, every storey up to a frame's
// top a level.
namespace legacy {

// The static seismic floor forces of a job: per floor from floor 1 the
// distribution coefficient and the force (rounded as "##0.0#" rounds it).
// Refused: no floor, floors not numbered 1..n, or forces that cannot be
// computed (a coefficient not a number, an empty height or weight, sum(W z) = 0).
frames::ForzePiani calcolaForzeBas(const job::Snapshot& dati, const job::Coefficients& coefficienti);

// The lines the first command writes: title, counts, frame list, elastic
// modulus, section table, one block of seven lines per frame. Checks the whole
// job first; throws frames::RifiutoDati.
std::vector<std::string> righeFileInput(const job::Snapshot& dati);

// The checks of the load command: those of righeFileInput, the centre of mass
// of every floor and the seismic forces. Throws frames::RifiutoDati.
void controllaCarichiInput(const job::Snapshot& dati, const job::Coefficients& coefficienti);

// The lines the load command appends once the floor forces `forze` (storeys
// from 1) are stored: schemes 1 and 2 (floors from the top, the forces as
// stored, the moments of the job), scheme 3 (the vertical load of every span,
// negated: the database keeps a downward load positive), the end-of-data
// line. Throws frames::RifiutoDati as controllaCarichiInput.
std::vector<std::string> righeCarichiInput(const job::Snapshot& dati, const job::Coefficients& coefficienti,
                                           const std::vector<double>& forze);

// The missing coefficients and floor values of the job, one line each:
// "S omesso" ... "IO omesso", then per floor from the top "H Piano omesso al
// Piano N° i" and so on; a floor value is missing when empty or 0.
std::vector<std::string> righeControlloPiani(const std::vector<job::Piano>& piani,
                                             const job::Coefficients& coefficienti);

}  // namespace legacy

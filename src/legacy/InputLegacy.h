#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "db/Database.h"
#include "frames/MeshTelaio.h"
#include "model/AppContext.h"

// The earlier engine input edificio.inp: the job as a space frame of
// rectangular-mesh frames read straight from their spans, every member with
// its section whatever its presence, the floor loads of the two seismic
// schemes as stored and the vertical loads of every beam. Qt-free; the
// refusals are frames::RifiutoDati with the rest of the text after
// "Impossibile scrivere il file dati: ".
namespace legacy {

// The static seismic floor forces of a job: per floor from floor 1 the
// distribution coefficient and the force (rounded as "##0.0#" rounds it).
struct ForzeBas {
  std::vector<double> gamma;
  std::vector<double> forze;
};

// Reads the job's floors by NumPiano and computes their forces from the
// coefficients. Throws frames::RifiutoDati: no floor, floors not numbered
// 1..n, or forces that cannot be computed (a coefficient not a number, an
// empty height or weight, sum(W z) = 0); db::Error when a query fails.
ForzeBas calcolaForzeBas(db::Database& database, std::int64_t job, const job::Coefficients& coefficienti);

// The lines the first command writes: title, counts, frame list, elastic
// modulus, section table, one block of seven lines per frame. Checks the whole
// job first; throws frames::RifiutoDati, db::Error.
std::vector<std::string> righeFileInput(db::Database& database, std::int64_t job);

// The checks of the load command: those of righeFileInput, the centre of mass
// of every floor and the seismic forces. Throws frames::RifiutoDati, db::Error.
void controllaCarichiInput(db::Database& database, std::int64_t job, const job::Coefficients& coefficienti);

// The lines the load command appends, from the floor forces as stored: schemes
// 1 and 2 (floors from the top), scheme 3 (the vertical load of every span,
// negated: the database keeps a downward load positive), the end-of-data
// line. Throws frames::RifiutoDati as controllaCarichiInput, db::Error.
std::vector<std::string> righeCarichiInput(db::Database& database, std::int64_t job,
                                           const job::Coefficients& coefficienti);

// The missing coefficients and floor values of the job, one line each:
// "S omesso" ... "IO omesso", then per floor from the top "H Piano omesso al
// Piano N° i" and so on; a floor value is missing when empty or 0.
std::vector<std::string> righeControlloPiani(db::Database& database, std::int64_t job,
                                             const job::Coefficients& coefficienti);

// Writes `testo` to `file`.tmp beside it and renames that over `file`; the
// temporary file is removed on failure. The message of a failure:
// "Impossibile scrivere il file dati <path>: <reason>".
std::optional<std::string> sostituisciFile(const std::filesystem::path& file, const std::string& testo);

}  // namespace legacy

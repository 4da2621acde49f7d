#pragma once

#include <string_view>

#include "engine/numeric/EngineMatrix.h"
#include "engine/shell/Report.h"

namespace engine {

// The report blocks that more than one program prints.

// Report header, eight lines: "Programma: " + name, nine blanks, "data: "
// dd/mm/yyyy, five blanks, "ora: " hh:mm (from the report's clock); "File
// dati: " + input path (quoted and escaped when it holds a control byte, so
// that it stays on its line); two blank lines; the title as read; three blank
// lines.
// NomeProgramma: "DASKEL 2.0", "PLOVET 2.4" or "ZOLMIR 3.0".
void StampaIntestazione(Report& report, std::string_view NomeProgramma, std::string_view FileInp,
                        std::string_view Titolo);

// Three blank lines and the normal elastic modulus E in print form with its
// unit (" N/mm2" in international units, " kg/cm2" in technical units); with
// DefTag also the tangential modulus G on the next line, aligned under E.
void StampaModuliElastici(Report& report, bool SistInt, bool DefTag, double E, double G);

// Table of the horizontal displacements of the floor links, from link
// NumTraversi down to 1. SpostamentiAssoluti and SpostamentiRelativi are
// vectors 1..NumTraversi in metres (relative = to the link below; link 1 its
// own), printed in mm. With unTraversoPerPiano (one floor link per storey,
// known to the caller) both columns are printed, otherwise the absolute ones
// only.
void StampaSpostamentiTraversi(Report& report, int NumTraversi,
                               const numeric::EngineMatrix& SpostamentiAssoluti,
                               const numeric::EngineMatrix& SpostamentiRelativi,
                               bool unTraversoPerPiano);

// Load-case heading of the plane-frame programs: three blank lines, then the
// line "SCHEMA DI CARICO N." + n in print form, + " - ANALISI MODALE" for a
// modal case.
void stampaSchemaDiCarico(Report& report, int n, bool modale);

}  // namespace engine

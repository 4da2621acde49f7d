#pragma once

#include <string>

#include "engine/elements/ModelloTelaio.h"
#include "engine/shell/Esecuzione.h"

namespace engine {

// The input records that the three programs read alike. Each reader takes the
// run object, reads its fields through run.dati, echoes what it read into
// run.log and stops the run (EsecuzioneInterrotta) on a value it cannot
// accept; the echo lines write numbers in the general form.

// The program keywords that line 1 of an input file may hold, with their
// program types, in the order they are looked for (a line holding PLOVET and
// DASKEL is "GEN").
struct ParolaChiave {
  const char* parola;
  const char* tipo;
};
inline constexpr ParolaChiave kParoleChiave[] = {
    {"DASKEL", "GEN"}, {"PLOVET", "RET"}, {"ZOLMIR", "SPA"}};

// Header: the first item of line 1, read by its own rule (leading blanks
// skipped; an item in double quotes may hold commas, the text after the
// closing quote up to the comma is ignored; otherwise it ends at the first
// comma or the line end, trailing blanks dropped; the comma is consumed).
// When the item holds "DASKEL", "PLOVET" or "ZOLMIR" (any case, also inside a
// longer word) the title is the next field; otherwise the item is the title.
// A line 1 holding a keyword outside its first item stops the run
// ("Esecuzione interrotta: intestazione del file dati non valida"). Echo:
// intestazione: "<title>". Returns the title.
std::string LeggiIntestazione(Esecuzione& run);

// Units record, one field in capitals: a number other than 0 is E itself
// (SistInt unchanged, no echo, no elastic-modulus record follows); "SISTINT"
// or "SISTEC" set SistInt and E = 0; anything else stops the run.
void LeggiSistemaUnita(Esecuzione& run, bool& SistInt, double& E);

// The elastic moduli in the user's units (N/mm2 or kg/cm2) and in the
// engine's internal units (kN/m2 = 1000 E, or t/m2 = 10 E).
struct ModuliElastici {
  double E = 0;
  double G = 0;
  double EInterno = 0;
  double GInterno = 0;
};

// Elastic-modulus record: reads E only when the E given (from the units
// record) is 0; echoes it; E <= 0 stops the run ("Esecuzione interrotta:
// modulo elastico non ammissibile"); G = 0.45 E.
ModuliElastici LeggiModuloElastico(Esecuzione& run, bool SistInt, double E);

// Section-type table of NumTipiSezione types (none below 1) into the section
// tables of `modello` (FormaSezione, BSezione, HSezione, AreaSezione,
// InerziaSezione, AChiSezione): per type the shape, in capitals, "R" then B
// and H (A = B H, I = B H^3 / 12, A/chi = A / 1.2) or "G" then A, A/chi and I
// (B and H left 0); any other shape stops the run. The tables are sized
// (dimensionaSezioni) once every record has been read, so an absurd count ends
// in the field reader's end-of-data stop rather than in a huge allocation.
void LeggiSezioni(Esecuzione& run, int NumTipiSezione, elements::ModelloTelaio& modello);

}  // namespace engine

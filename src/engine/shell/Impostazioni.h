#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/ErroreFile.h"

namespace engine {

// The engine settings of a run. The seven options start at their built-in
// defaults (ImpostazioniPredefinite); the engine window copies its controls
// over them before each run, the command-line program takes them from
// quenzar.ini and its switches. SistInt may be changed by the units record of
// the input file during a run; the run writes back FileOut (derived name) and
// TipoProgramma (the program recognised or chosen).
struct ImpostazioniCalcolo {
  bool OutRid = false;   // reduced output of modal analyses
  bool CalcRig = true;   // print the storey stiffness of the frames
  bool SovrCQC = false;  // CQC instead of SRSS (space frame)
  bool DefEst = true;    // extensional deformability of the members
  bool DefTag = false;   // shear deformability of the members
  bool SistInt = true;   // international units (kN, m, N/mm2); false: technical (t, m, kg/cm2)
  // Space frame with DefEst: every node two frames hold moves vertically
  // once, found by ZOLMIR from the frames' geometry (ignored without DefEst).
  bool NodiComuni = false;
  std::string FileInp;   // input data file
  std::string FileOut;   // report file; empty: derived from FileInp by the run
  // Folder of the temporary files of a space-frame run (files without a name);
  // empty: the system temporary folder.
  std::string CartellaTemp;
  std::string TipoProgramma;  // "GEN", "RET", "SPA" or empty when not yet known
  bool EseguiSubito = false;  // "/E": run at once

  // Every field, so that a field added later is compared too.
  bool operator==(const ImpostazioniCalcolo&) const = default;
};

// The fields of ImpostazioniCalcolo, to name those a reader set.
enum class Campo {
  OutRid, CalcRig, SovrCQC, DefEst, DefTag, SistInt, NodiComuni,
  FileInp, FileOut, CartellaTemp, TipoProgramma, EseguiSubito
};
using CampiImpostati = std::set<Campo>;

// Sets the seven options to their built-in defaults: OutRid false, CalcRig
// true, SovrCQC false, DefEst true, DefTag false, SistInt true, NodiComuni
// false.
void ImpostazioniPredefinite(ImpostazioniCalcolo& impostazioni);

// The folders where the settings file quenzar.ini is looked for, in this
// order: the program's folder (a build tree, a portable copy; none when it is
// not known, never the working folder, and none when it is a folder of
// programs installed for everyone: /usr/bin, /usr/local/bin, /bin, /usr/sbin,
// /usr/local/sbin, /sbin, /usr/games, /usr/local/games), then
// $XDG_CONFIG_HOME/brelvox (by default ~/.config/brelvox), then
// <folder>/brelvox for each folder of $XDG_CONFIG_DIRS in turn (by default
// /etc/xdg). XDG_CONFIG_HOME unset, empty or relative takes its default;
// XDG_CONFIG_DIRS unset or empty takes its default, and a relative folder in
// it is passed over; without an absolute HOME to start from, the user's
// folder has no default.
// Test seam: the program only asks for the file (FileIniInUso, LeggiFileIni);
// the tests check the order of the places here.
std::vector<std::filesystem::path> CartelleFileIni(const std::string& PercorsoApplicazione);

// The settings file in use: the first quenzar.ini of CartelleFileIni that the
// walk (base::cammina, links followed under its rule) finds as a regular file
// that no one else could have put or changed there; empty when there is none.
// The file, and each folder from the one that holds it up to the folder of
// the search it stands in (the program's folder, XDG_CONFIG_HOME, the folder
// of XDG_CONFIG_DIRS; up to "/" when links led elsewhere), must be the
// user's or root's, and not writable by group or others (a sticky folder of
// root's, /tmp, excepted): otherwise that place is passed over, and so is
// one reached through another user's link that the walk refuses; one that
// cannot be reached or read otherwise counts as missing.
std::filesystem::path FileIniInUso(const std::string& PercorsoApplicazione);

// Where the user's own settings file goes: quenzar.ini in
// $XDG_CONFIG_HOME/brelvox; empty without a home to start from.
std::filesystem::path FileIniUtente();

// Applies the settings file in use (FileIniInUso), read through the very
// file its checks judged. Each line is decided by
// the first of the keys OUTRID, CALCRIG, SOVRCQC, DEFEST, DEFTAG, SISTINT,
// NODICOMUNI, FILEINP, FILEOUT (in this order, any case) whose first occurrence stands
// before the line's first "="; an option becomes true when "TRUE" occurs
// anywhere in the line (any case), false when "FALSE" occurs in its value
// (the text after the first "="), and any other value (1, SI, YES, nothing)
// refuses the whole file, named with the key and the value; a path is the
// text after the first "=", trimmed, case kept. A later line wins. A file
// that cannot be read counts as missing; a missing file changes nothing. One
// larger than files read whole may be (base::kLimiteLetturaIntera), or with
// a value refused, changes nothing either and is refused: the result names
// it with the reason; nothing otherwise. `impostati`, when given, gains every
// field a line set (whatever its value); `scartati`, when given, each place
// passed over before the file in use (or all of them), its quenzar.ini named
// with the reason ("appartiene a un altro utente", "può essere modificato da
// altri utenti", "la cartella <folder> appartiene a un altro utente", "la
// cartella <folder> può essere modificata da altri utenti", or the link
// refused on the way, "accesso negato"), for the caller to say.
[[nodiscard]] std::optional<base::ErroreFile> LeggiFileIni(ImpostazioniCalcolo& impostazioni,
                                                           const std::string& PercorsoApplicazione,
                                                           CampiImpostati* impostati = nullptr,
                                                           std::vector<base::ErroreFile>* scartati = nullptr);

// Applies the command-line switches, given as the argv tokens after the
// program name. Names match case-insensitively as whole tokens: /OR /NOR /RIG
// /NRIG /S=CQC /S=SRSS /DE /NDE /DT /NDT /SI /ST /NC /NNC /E
// /PROG=RET|GEN|SPA; the
// negative switch of an option wins whatever the order, and /PROG=SPA wins
// over GEN, GEN over RET. /INP= /OUT= /TEM= take the rest of their token
// verbatim (the first occurrence counts). Returns the other tokens, in order:
// the input files the caller may take as positional arguments. `impostati`,
// when given, gains every field a switch set.
std::vector<std::string> LeggiRigaComando(ImpostazioniCalcolo& impostazioni,
                                          const std::vector<std::string>& argomenti,
                                          CampiImpostati* impostati = nullptr);

}  // namespace engine

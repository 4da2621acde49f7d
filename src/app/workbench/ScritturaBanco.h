#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What the workbench window hands to its files: the texts of its three grids
// and of its boxes, as typed.
namespace workbench {

struct GriglieTelaio {
  // Data rows (grid rows 1..), each the texts of its cells by column; a cell
  // beyond a row's end reads "".
  std::vector<std::vector<std::string>> nodi;     // Npiano, Nodo, Xnodo, Ynodo, F.Orizz, F.Vert, Momento
  std::vector<std::vector<std::string>> vincoli;  // node, horizontal, vertical, rotational stiffness
  std::vector<std::vector<std::string>> aste;     // Asta N°, Base, Alt, Carico Vert, Estremo sx, Estremo dx, ...
  std::string moduloElastico = "250000";  // Text25
  std::string numCondCarico = "1";        // Text36
  std::string sollCls = "250";            // Text33
  std::string sollArmature = "2500";      // Text34
  std::string copriferro = "3";           // Text35
};

// The grid columns the files take.
namespace colonna {
inline constexpr int kXnodo = 2, kYnodo = 3, kFOrizz = 4, kFVert = 5, kMomento = 6;
inline constexpr int kNodoVincolato = 0, kRigOrizz = 1, kRigVert = 2, kRigRot = 3;
inline constexpr int kBase = 1, kAlt = 2, kCaricoVert = 3, kEstremoSx = 4, kEstremoDx = 5;
}  // namespace colonna

// Writes `Data`, `Carico`1..n and `inf.txt` into `cartella` from the grids:
// every cell the files need is read as a number with the decimal comma and
// written in point form. A cell that is not a number throws RifiutoBanco
// ("valore non numerico nella griglia nodi, riga 2, colonna Xnodo") before
// anything is written; a file that cannot be written throws RifiutoBanco
// ("impossibile scrivere il file ...").
void creaFileTelaio(const GriglieTelaio& griglie, const std::filesystem::path& cartella);

}  // namespace workbench

#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/db/Database.h"
#include "app/job/Records.h"

// The selected frame handed to the frame workbench: read from the job's
// tables, checked whole, then turned into the rows of the workbench's grids.
namespace frames {

// Why a frame cannot be handed over ("nessun telaio selezionato.", ...).
class TelaioNonValido : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TelaioBanco {
  struct Pilastro {
    double ascissa = 0;    // BarX or BarY by the frame's direction, m
    double base = 0, alt = 0;  // m
  };
  struct Trave {
    std::int64_t pil1 = 0, pil2 = 0;
    double base = 0, alt = 0;  // m
    job::Number carico;        // CaricoVert, kN/m
  };
  struct Piano {
    double alt = 0;            // m
    job::Number forza, momento;  // the storey's load fields of the frame's direction, kN and kN·m
    std::vector<Pilastro> pilastri;  // along the column lines
    std::vector<Trave> travi;        // between consecutive column lines
  };

  std::vector<std::int64_t> linee;  // column numbers of the column lines, the same on every storey
  std::vector<Piano> piani;         // storeys 1..nP
  std::int64_t numPiani() const { return std::int64_t(piani.size()); }
  std::int64_t numLinee() const { return std::int64_t(linee.size()); }
};

// Frame (numTelaio, direzione) of the job. Throws TelaioNonValido with the
// first reason found, db::Error when the database fails.
TelaioBanco leggiTelaioBanco(db::Database& database, std::int64_t job, const job::Whole& numTelaio,
                             const std::string& direzione);

// The top S of the elevation of a frame: max(H, Xc) + 2.5, H the storey heights
// up to the frame's highest span storey, Xc the abscissa of the last column
// line of storey 1. None when a span, storey height or position is missing.
std::optional<double> sommitaElevazione(db::Database& database, std::int64_t job, const job::Whole& numTelaio,
                                        const std::string& direzione);

// kN, kN·m or kN/m as kg, kgm or kg/m, to 2 decimals; an empty field stays "".
std::string testoInKg(const job::Number& kN);

using Righe = std::vector<std::vector<std::string>>;

// The node grid's rows below its header ("Npiano", "Nodo", "Xnodo", "Ynodo",
// "F.Orizz", "F.Vert", "Momento"): the feet and each level, sorted level by
// level and by abscissa, "Nodo" the row number.
Righe righeNodi(const TelaioBanco& t);
// The restraint grid's rows: each foot k fixed (k, -1, -1, -1).
Righe righeVincoli(const TelaioBanco& t);
// The members grid's rows in member order (each storey's columns, then its
// beams): "Asta N°", "Base" and "Alt" in cm, "Carico Vert" in kg/m; the end
// nodes are left to the numbering window.
Righe righeAste(const TelaioBanco& t);

}  // namespace frames

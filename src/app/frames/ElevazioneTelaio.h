#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/db/Database.h"
#include "app/frames/Avanzamento.h"
#include "app/job/Records.h"

namespace frames {

// A frame in elevation as the frames window draws it, in metres: x is the
// columns' plan coordinate along the frame (BarY for a frame along Y, BarX
// otherwise), y grows upward from the base line y = 1.5, storey s ending at
// 1.5 + the sum of the heights of storeys 1..s (an empty height counts 0).
// A member is drawn as the engine input holds it: when job::isPresent.
struct ElevazioneTelaio {
  struct Segmento {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Segmento&) const = default;
  };
  struct Trave {
    std::int64_t piano = 0;
    std::int64_t pil1 = 0, pil2 = 0;  // the span's columns
    double x1 = 0, x2 = 0, y = 0;
    std::int64_t id = 0;
    job::Number carico;
  };

  // The top of the drawing: the highest span storey's elevation + 2.5, or
  // more for a frame wider than 2.55 times that, so that it fits whole.
  double sommita = 2.5;
  // Per storey, a line from the base line to its top for each present column.
  std::vector<Segmento> pilastri;
  // The present beams, storeys from 1, spans in (Pil1, Pil2) order.
  std::vector<Trave> travi;
};

// Reads the frame (numTelaio, direzione) of the job, the progress counting
// the storeys up to the frame's highest span storey and closed at the end. A
// column or beam whose row is missing or without a position is left out.
// Throws db::Error.
ElevazioneTelaio leggiElevazione(db::Database& database, std::int64_t job, const job::Whole& numTelaio,
                                 const std::string& direzione, Avanzamento& avanzamento);

}  // namespace frames

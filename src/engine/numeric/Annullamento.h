#pragma once

#include <atomic>

namespace numeric {

// Thrown by verificaAnnullamento when the user of the run asked it to stop.
// It derives from nothing: the handlers that report a failure of the engine
// (std::exception and below) let it through to the run boundary, which ends
// the run with nothing written.
struct CalcoloAnnullato {};

// While it lives, the run of this thread stops at its next check once
// `richiesta` (set by another thread: the window that started the run) is
// true; at its end the request of before holds again. Without one a run
// never stops this way. Here, below the engine's shell, so that the
// eliminations and the eigen-solver can check it too.
class RichiestaAnnullamento {
 public:
  explicit RichiestaAnnullamento(const std::atomic<bool>* richiesta);
  ~RichiestaAnnullamento();
  RichiestaAnnullamento(const RichiestaAnnullamento&) = delete;
  RichiestaAnnullamento& operator=(const RichiestaAnnullamento&) = delete;

 private:
  const std::atomic<bool>* precedente_;
};

// Throws CalcoloAnnullato when the run of this thread has been asked to stop.
// One line in each loop of the engine whose whole can last long, at a point
// it takes well under a second to reach again (a pivot of an elimination, a
// row of a sweep of the eigen-solver, a frame, a load case); a check costs
// two loads.
void verificaAnnullamento();

}  // namespace numeric

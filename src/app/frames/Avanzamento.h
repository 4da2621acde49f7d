#pragma once

namespace frames {

// The progress of a long run of the frames window: shown with its maximum,
// stepped, closed.
class Avanzamento {
 public:
  virtual ~Avanzamento() = default;
  virtual void inizia(int massimo) = 0;
  virtual void passo() = 0;
  virtual void chiudi() = 0;
};

// Closes a progress once, at the latest when the run ends.
class ChiusuraAvanzamento {
 public:
  explicit ChiusuraAvanzamento(Avanzamento& a) : a_(a) {}
  ~ChiusuraAvanzamento() { chiudi(); }
  ChiusuraAvanzamento(const ChiusuraAvanzamento&) = delete;
  ChiusuraAvanzamento& operator=(const ChiusuraAvanzamento&) = delete;
  void chiudi() {
    if (aperto_) a_.chiudi();
    aperto_ = false;
  }

 private:
  Avanzamento& a_;
  bool aperto_ = true;
};

}  // namespace frames

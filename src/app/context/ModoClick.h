#pragma once

#include <functional>

namespace context {

// ModoClick, the click mode of the plan: what a press or a click on the plan
// does besides its own work. It outlives the structure window.
enum class ModoClick {
  Nessuno,           // no pick: the clicks do only their own work
  SelPil,            // a column label clicked goes to the deletion list
  CalcAreaPilastro,  // a column label pressed is a vertex of the area tool
  CalcAreaLibera,    // a press on the bare plan is a vertex of the area tool
};

// The one owner of the plan's click mode. A tool starts its mode here with
// what its end undoes; the mode on ends, its end run, before another starts,
// when the plan is cleared and when its own tool ends it: two tools never
// take the plan's clicks at once, nor does one that lost them take them back.
class ModiClick {
 public:
  // What a mode's end undoes, told the mode that follows (Nessuno when none does).
  using Fine = std::function<void(ModoClick seguente)>;

  ModoClick attivo() const { return attivo_; }
  // `modo` started, the mode on ended first.
  void avvia(ModoClick modo, Fine fine = {});
  // The mode on ended: none after.
  void termina() { chiudi(ModoClick::Nessuno); }

 private:
  void chiudi(ModoClick seguente);

  ModoClick attivo_ = ModoClick::Nessuno;
  Fine fine_;
};

}  // namespace context

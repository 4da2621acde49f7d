#pragma once

#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace base {

// Things joined into groups: the nodes of the frames by their members
// (whether a member hangs from the ground, or a floor from another, is
// whether their nodes are in one group), the nodes of a space frame by the
// points they stand on. Groups are joined by size and paths are halved as they are
// walked, so that every join and look-up costs next to nothing however large
// a frame or a job: the checks over all the frames stay linear.
class Gruppi {
 public:
  // Nodes 0..nodi-1, each in a group of its own.
  explicit Gruppi(std::size_t nodi) : capo_(nodi), peso_(nodi, 1) {
    std::iota(capo_.begin(), capo_.end(), std::size_t{0});
  }

  // One more node, in a group of its own: its number.
  std::size_t aggiungi() {
    capo_.push_back(capo_.size());
    peso_.push_back(1);
    return capo_.size() - 1;
  }
  std::size_t nodi() const { return capo_.size(); }

  // The node that stands for a's group.
  std::size_t radice(std::size_t a) {
    while (capo_[a] != a) a = capo_[a] = capo_[capo_[a]];
    return a;
  }
  void unisci(std::size_t a, std::size_t b) {
    a = radice(a);
    b = radice(b);
    if (a == b) return;
    if (peso_[a] < peso_[b]) std::swap(a, b);
    capo_[b] = a;
    peso_[a] += peso_[b];
  }
  bool uniti(std::size_t a, std::size_t b) { return radice(a) == radice(b); }

 private:
  std::vector<std::size_t> capo_;
  std::vector<std::size_t> peso_;
};

}  // namespace base

#include "app/frames/ControlloDati.h"

#include <array>
#include <map>

namespace frames {

std::vector<std::size_t> coefficientiMancanti(const job::Coefficients& coefficienti) {
  std::vector<std::size_t> mancanti;
  const auto valori = coefficienti.values();
  for (std::size_t i = 0; i < valori.size(); ++i) {
    if (!valori[i]) mancanti.push_back(i);
  }
  return mancanti;
}

std::vector<DatoMancante> datiPianiMancanti(const std::vector<job::Piano>& piani, bool altezzaPositiva) {
  std::map<std::int64_t, const job::Piano*> perNumero;
  for (const job::Piano& p : piani) {
    if (p.NumPiano) perNumero.try_emplace(*p.NumPiano, &p);
  }
  std::vector<DatoMancante> mancanti;
  for (auto i = std::int64_t(piani.size()); i >= 1; --i) {
    const auto it = perNumero.find(i);
    const job::Piano* p = it == perNumero.end() ? nullptr : it->second;
    const std::array<job::Number, 5> valori =
        p ? std::array<job::Number, 5>{p->Alt, p->Area, p->Xm, p->Ym, p->WiPiano} : std::array<job::Number, 5>{};
    for (std::size_t k = 0; k < valori.size(); ++k) {
      const job::Number& v = valori[k];
      const bool manca = !v || *v == 0 || (k == 0 && altezzaPositiva && *v < 0);
      if (manca) mancanti.push_back({i, DatoPiano(k)});
    }
  }
  return mancanti;
}

}  // namespace frames

#pragma once

// Engine inputs of any size, for runs that must be large or long.

#include <string>

namespace testsupport {

// `n` copies of `campo`, comma-separated, on one line.
inline std::string rigaRipetuta(int n, const std::string& campo) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i > 0 ? "," : "") + campo;
  return s + "\n";
}

// A PLOVET rectangular mesh, code 0 (one floor link per storey, storeys of
// 3.2 m, spans of 6 m): one static case (30 kN/m on every beam, 3 kN per
// storey level) and, with `modale`, one modal case of 10 modes (300 t per
// storey, EC8 1993 spectrum on soil B).
inline std::string magliaPlovet(int piani, int pilastri, bool modale) {
  std::string s = "PLOVET,Maglia generata di " + std::to_string(piani) + " piani\n";
  s += std::to_string(pilastri) + "," + std::to_string(piani) + ",2,0\n";
  for (int j = 1; j <= pilastri; ++j) s += std::to_string(j) + (j < pilastri ? "," : "\n");
  s += rigaRipetuta(piani, "3.2");
  s += rigaRipetuta(pilastri - 1, "6");
  s += "SISTINT\n3E4\nR,0.6,0.6\nR,0.3,0.6\n";
  for (int p = 0; p < piani; ++p) s += rigaRipetuta(pilastri - 1, "2");
  for (int p = 0; p < piani; ++p) s += rigaRipetuta(pilastri, "1");
  s += "1,0,0,1\n";
  for (int p = 0; p < piani; ++p) s += rigaRipetuta(pilastri - 1, "-30");
  for (int t = piani; t >= 1; --t) s += std::to_string(3 * t) + "\n";
  if (modale) {
    s += "0,0,0,10\n";
    s += rigaRipetuta(piani, "300");
    s += "3,0.35,3,B\n";
  }
  return s;
}

// A ZOLMIR building of `telai` rectangular-mesh frames of 3 spans of 5 m and
// `piani` storeys of 3.2 m, half along X and half along Y, 5 m apart; one
// static case of floor forces.
inline std::string telaiZolmir(int telai, int piani) {
  std::string s = "ZOLMIR,Telai generati\n" + std::to_string(telai) + "," + std::to_string(piani) + ",2\n";
  for (int t = 0; t < telai; ++t) {
    const bool lungoX = t < (telai + 1) / 2;
    const int posizione = 5 * (lungoX ? t : t - (telai + 1) / 2);
    s += lungoX ? "R,0," + std::to_string(posizione) + ",X\n" : "R," + std::to_string(posizione) + ",0,Y\n";
  }
  s += "SISTINT\n3E4\nR,0.6,0.6\nR,0.3,0.6\n";
  for (int t = 0; t < telai; ++t) {
    s += "4," + std::to_string(piani) + ",0\n1,2,3,4\n" + rigaRipetuta(piani, "3.2") + "5,5,5\n";
    for (int p = 0; p < piani; ++p) s += "2,2,2\n";
    for (int p = 0; p < piani; ++p) s += "1,1,1,1\n";
    for (int p = 1; p <= piani; ++p) s += std::to_string(p) + (p < piani ? "," : "\n");
  }
  s += "1,0\n";
  for (int k = piani; k >= 1; --k) s += "2.5,2.5," + std::to_string(10 * k) + ",0,0\n";
  return s;
}

// A ZOLMIR grid of `pilastri` x `pilastri` columns 5 m apart and `piani`
// storeys of 3.2 m: a rectangular-mesh frame along each line of columns in
// each direction, column (i, j) numbered 1 + i + pilastri j, so that with
// `/NC` every column's node on every storey is shared by two frames; one
// static case of storey forces off the centre.
inline std::string grigliaZolmir(int pilastri, int piani) {
  const auto telaio = [&](int primo, int passo) {
    std::string t = std::to_string(pilastri) + "," + std::to_string(piani) + ",0\n";
    for (int j = 0; j < pilastri; ++j) t += std::to_string(primo + j * passo) + (j + 1 < pilastri ? "," : "\n");
    t += rigaRipetuta(piani, "3.2") + rigaRipetuta(pilastri - 1, "5");
    for (int p = 0; p < piani; ++p) t += rigaRipetuta(pilastri - 1, "2");
    for (int p = 0; p < piani; ++p) t += rigaRipetuta(pilastri, "1");
    for (int p = 1; p <= piani; ++p) t += std::to_string(p) + (p < piani ? "," : "\n");
    return t;
  };
  std::string s = "ZOLMIR,Griglia generata\n" + std::to_string(2 * pilastri) + "," + std::to_string(piani) + ",2\n";
  for (int j = 0; j < pilastri; ++j) s += "R,0," + std::to_string(5 * j) + ",X\n";
  for (int i = 0; i < pilastri; ++i) s += "R," + std::to_string(5 * i) + ",0,Y\n";
  s += "SISTINT\n3E4\nR,0.6,0.6\nR,0.3,0.6\n";
  for (int j = 0; j < pilastri; ++j) s += telaio(1 + pilastri * j, 1);
  for (int i = 0; i < pilastri; ++i) s += telaio(1 + i, pilastri);
  const double centro = 2.5 * (pilastri - 1);
  s += "1,0\n";
  for (int k = piani; k >= 1; --k)
    s += std::to_string(centro + 1) + "," + std::to_string(centro) + "," + std::to_string(10 * k) + "," + std::to_string(4 * k) + ",50\n";
  return s;
}

}  // namespace testsupport

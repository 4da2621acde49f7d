#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/workbench/CalcoloBanco.h"
#include "app/workbench/FileBanco.h"
#include "app/workbench/ScritturaBanco.h"

namespace workbenchtest {

// A listing kept in memory.
class ListatoProva : public workbench::Listato {
 public:
  void pulisci() override {
    righe.clear();
    ++pulizie;
  }
  void aggiungi(const std::string& riga) override { righe.push_back(riga); }

  std::vector<std::string> righe;
  int pulizie = 0;
};

// The grids of a frame, written as the user would type them.
struct Telaio {
  workbench::GriglieTelaio griglie;

  // X, Y (cm), F.Orizz, F.Vert (kg), Momento (kgm).
  Telaio& nodo(const std::string& x, const std::string& y, const std::string& fo = "", const std::string& fv = "",
               const std::string& m = "") {
    const std::string n = std::to_string(griglie.nodi.size() + 1);
    griglie.nodi.push_back({"0", n, x, y, fo, fv, m});
    return *this;
  }
  // End nodes, Base, Alt (cm), Carico Vert (kg/m).
  Telaio& asta(const std::string& sx, const std::string& dx, const std::string& b, const std::string& h,
               const std::string& q = "") {
    const std::string n = std::to_string(griglie.aste.size() + 1);
    griglie.aste.push_back({n, b, h, q, sx, dx});
    return *this;
  }
  Telaio& vincolo(const std::string& nodo, const std::string& ku = "-1", const std::string& kv = "-1",
                  const std::string& kt = "-1") {
    griglie.vincoli.push_back({nodo, ku, kv, kt});
    return *this;
  }
  Telaio& condizioni(const std::string& testo) {
    griglie.numCondCarico = testo;
    return *this;
  }
  Telaio& modulo(const std::string& testo) {
    griglie.moduloElastico = testo;
    return *this;
  }
};

// 4 nodes, 3 members, 2 supports: a portal (0,0), (500,0), (0,300), (500,300)
// with its feet fixed, 1000 kg pushing at node 3 and 20 kg/m on its beam.
inline Telaio portale() {
  Telaio t;
  t.nodo("0", "0").nodo("500", "0").nodo("0", "300", "1000").nodo("500", "300");
  t.asta("1", "3", "30", "30").asta("2", "4", "30", "30").asta("3", "4", "30", "50", "20");
  t.vincolo("1").vincolo("2");
  return t;
}

inline std::string contenuto(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void scrivi(const std::filesystem::path& file, const std::string& testo) {
  std::ofstream(file, std::ios::binary) << testo;
}

// The lines of a text without their LF ends.
inline std::vector<std::string> righeDi(const std::string& testo) {
  std::vector<std::string> righe;
  std::istringstream in(testo);
  for (std::string riga; std::getline(in, riga);) righe.push_back(riga);
  return righe;
}

}  // namespace workbenchtest

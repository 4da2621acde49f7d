/*
 * Small helpers of the numeric engine: the shape bounds of an engine matrix, the run's message log
 * and its writing to a report file, file-system lookups for the temporary and executable folders,
 * and the largest element of a vector.
 */
#include "numeric/Ausiliari.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace numeric {

void DimensioniMat(const EngineMatrix& A, int& numDimensioni, int& limInf1, int& limInf2,
                   int& limSup1, int& limSup2) {
  limInf1 = 0;
  limSup1 = A.rows();
  if (A.isVector()) {
    numDimensioni = 1;
    limInf2 = 0;
    limSup2 = 1;
  } else {
    numDimensioni = 2;
    limInf2 = 0;
    limSup2 = A.cols();
  }
}

void AggiungiRiga(ListaMessaggi& lista, std::string riga) { lista.push_back(std::move(riga)); }

void ScriviRigheEChiudi(FileMotore& file, int numFile, const ListaMessaggi& lista) {
  if (file.aperto(numFile)) {
    std::ostream& out = file.out(numFile);
    for (const std::string& riga : lista) {
      out << riga << '\n';
    }
    out.flush();
  }
  // Files 1 to 5 are closed even when numFile was not open.
  for (int n = 1; n <= 5; ++n) file.chiudi(n);
}

bool EsisteFile(const std::string& percorso) {
  if (percorso.empty()) return false;
  std::error_code ec;
  // The error_code overload keeps a missing path or a permission failure from throwing; either
  // gives false.
  return std::filesystem::is_regular_file(std::filesystem::path(percorso), ec);
}

std::string CartellaWindows() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::temp_directory_path(ec);
  // Without a usable temporary folder the result is /tmp.
  if (ec) p = "/tmp";
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string PercorsoApp() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When /proc/self/exe cannot be read, the result is ".".
  if (ec) return ".";
  std::string s = exe.parent_path().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  // An executable at the root has parent "/", which the trimming loop leaves whole; an empty
  // parent also gives "/".
  return s.empty() ? std::string(1, '/') : s;
}

double MassimoVettore(const EngineMatrix& V) {
  // Element 0 is the starting value and the loop runs up to size(), so a vector of n examines n +
  // 1 elements.
  double massimo = V(0);
  for (int i = 1; i <= V.size(); ++i) {
    if (V(i) > massimo) massimo = V(i);
  }
  return massimo;
}

}  // namespace numeric

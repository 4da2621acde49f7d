/*
 * Compares an obtained text with a golden file. It first leaves a copy of the obtained text under
 * the artifacts folder, then names the first line that differs.
 */
#include "support/Golden.h"

#include <fstream>
#include <sstream>

#include "support/CartellaProva.h"

namespace testsupport {

namespace {

// Where the text obtained for `golden` is left: its path below the source
// tree, below test-artifacts/golden/.
std::filesystem::path copiaOttenuta(const std::filesystem::path& golden) {
  // Both paths are made canonical so that links or dots still give a plain relative path. For
  // example, SOURCE/tests/x/golden/a.out maps to ARTIFACTS/golden/tests/x/golden/a.out.
  const std::filesystem::path relativo = std::filesystem::weakly_canonical(golden).lexically_relative(
      std::filesystem::weakly_canonical(std::filesystem::path(BRELVOX_SOURCE_DIR)));
  return std::filesystem::path(BRELVOX_TEST_ARTIFACTS_DIR) / "golden" / relativo;
}

void lascia(const std::filesystem::path& file, const std::string& testo) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << testo;
}

}  // namespace

::testing::AssertionResult ugualeAlGolden(const std::filesystem::path& golden, const std::string& ottenuto) {
  // The copy is written before comparing, so it exists whether the check passes or fails.
  lascia(copiaOttenuta(golden), ottenuto);
  const std::string atteso = leggiFile(golden);
  if (ottenuto == atteso) return ::testing::AssertionSuccess();
  std::istringstream a(atteso), o(ottenuto);
  std::string rigaAttesa, rigaOttenuta;
  for (int n = 1;; ++n) {
    const bool altraAttesa = static_cast<bool>(std::getline(a, rigaAttesa));
    const bool altraOttenuta = static_cast<bool>(std::getline(o, rigaOttenuta));
    if (!altraAttesa && !altraOttenuta) break;
    if (altraAttesa != altraOttenuta || rigaAttesa != rigaOttenuta) {
      return ::testing::AssertionFailure()
             << golden.filename().string() << ", line " << n << ":\n  expected: "
             << (altraAttesa ? rigaAttesa : "(end of file)") << "\n  obtained: "
             << (altraOttenuta ? rigaOttenuta : "(end of file)");
    }
  }
  // Reached when every line matches but the texts differ, as with "a\n" against "a", which getline
  // reads the same.
  return ::testing::AssertionFailure() << golden.filename().string() << ": the line ends differ";
}

}  // namespace testsupport

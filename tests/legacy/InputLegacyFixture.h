#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "frames/TelaiFixture.h"
#include "legacy/CentroLegacy.h"
#include "legacy/Installa.h"
#include "structure/Centro.h"

namespace legacytest {

namespace fs = std::filesystem;
using Righe = std::vector<std::string>;

inline const fs::path kGoldenEdificio = fs::path(BRELVOX_SOURCE_DIR) / "tests" / "legacy" / "golden" / "edificio.inp";

// The frames window's job rows, with the structure window and its legacy
// commands wired as the application wires them.
class InputLegacyTest : public framestest::TelaiTest {
 protected:
  InputLegacyTest() {
    context.wireStructureWindow<structure::Centro>();
    legacy::installa(context);
  }

  structure::Centro& centro() { return context.windows().get<structure::Centro>(); }
  legacy::CentroLegacy& centroLegacy() { return legacy::CentroLegacy::of(centro()); }
  void clicca(const char* nome) {
    auto* b = centro().findChild<QPushButton*>(QString::fromLatin1(nome));
    ASSERT_NE(nullptr, b) << nome;
    b->click();
  }
  static QStringList voci(const QListWidget* lista) {
    QStringList v;
    for (int i = 0; i < lista->count(); ++i) v << lista->item(i)->text();
    return v;
  }

  // The reviewed job: the frames window's, with NumCampate as its frames have.
  std::int64_t provaLegacy() {
    const std::int64_t job = prova();
    db().exec("UPDATE Telaio SET NumCampate = CASE Direzione WHEN 'X' THEN '2' ELSE '1' END");
    return job;
  }

  fs::path edificio() { return tdb.paths().dataFolder() / "edificio.inp"; }
  Righe scritte() { return framestest::righe(framestest::leggiFile(edificio())); }
};

}  // namespace legacytest

#pragma once

#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frames/TelaiFixture.h"
#include "app/legacy/CentroLegacy.h"
#include "app/legacy/Installa.h"
#include "app/structure/Centro.h"
#include "support/CartellaProva.h"
#include "support/qt/StampaRegistrata.h"

namespace legacytest {

namespace fs = std::filesystem;
using Righe = std::vector<std::string>;

inline const fs::path kGoldenEdificio =
    fs::path(BRELVOX_SOURCE_DIR) / "tests" / "app" / "legacy" / "golden" / "edificio.inp";

// The frames window's job rows, with the windows and the legacy commands
// wired as the application wires them.
class InputLegacyTest : public framestest::TelaiTest {
 protected:
  InputLegacyTest() {
    legacy::installa(context);
    context.setProgramFolder(programma.percorso().string());
    auto stampa = std::make_unique<testsupport::StampaRegistrata>();
    stampante = stampa.get();
    context.setPrintService(std::move(stampa));
  }

  // A fake engine program "quenzar" in the program folder: it writes its
  // arguments one a line into argomenti.txt beside it, copies report.txt
  // there (when there is one) to the file of its /OUT= argument, writes
  // `errore` on its standard error and ends with `codice`.
  void motoreFinto(int codice, const std::optional<std::string>& report, const std::string& errore = "") {
    const fs::path cartella = programma.percorso();
    fs::remove(cartella / "report.txt");
    fs::remove(cartella / "coda.txt");
    if (report) std::ofstream(cartella / "report.txt", std::ios::binary) << *report;
    std::ofstream(cartella / "errore.txt", std::ios::binary) << errore;
    const fs::path script = cartella / "quenzar";
    std::ofstream(script, std::ios::binary)
        << "#!/bin/sh\n"
           "qui=$(dirname \"$0\")\n"
           "printf '%s\\n' \"$@\" > \"$qui/argomenti.txt\"\n"
           "for a in \"$@\"; do case \"$a\" in /OUT=*) out=\"${a#/OUT=}\";; esac; done\n"
           "if [ -f \"$qui/coda.txt\" ]; then mkfifo \"$out\"; fi\n"
           "if [ -f \"$qui/report.txt\" ]; then cat \"$qui/report.txt\" > \"$out\"; fi\n"
           "cat \"$qui/errore.txt\" >&2\n"
           "exit "
        << codice << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  // The fake engine ending with 0 that leaves a FIFO nobody writes where its report goes.
  void motoreCheLasciaUnaCoda() {
    motoreFinto(0, std::nullopt);
    std::ofstream(programma / "coda.txt").flush();
  }
  // The arguments the fake engine got; none when it did not run.
  std::optional<Righe> argomentiMotore() {
    const fs::path file = programma / "argomenti.txt";
    if (!fs::exists(file)) return std::nullopt;
    Righe r = framestest::righe(framestest::leggiFile(file));
    fs::remove(file);
    return r;
  }
  QString motore() { return QString::fromStdString((programma / "quenzar").string()); }
  // The warning of a run when the engine program cannot be started, with the
  // system's reason.
  void expectMotoreMancante() {
    QProcess prova;
    prova.start(motore(), {});
    ASSERT_FALSE(prova.waitForStarted(-1));
    dialogs.expectInfo("Impossibile avviare il programma di calcolo " + motore() + ": " + prova.errorString());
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
  QString cartellaDati() { return QString::fromStdString(tdb.paths().dataFolder().string()); }
  Righe scritte() { return framestest::righe(framestest::leggiFile(edificio())); }

  testsupport::CartellaProva programma;
  testsupport::StampaRegistrata* stampante = nullptr;
};

}  // namespace legacytest

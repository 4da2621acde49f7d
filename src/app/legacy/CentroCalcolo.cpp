// The structure window's earlier road of an analysis: seismic forces, the
// input file edificio.inp, the floor data check.
#include <QListWidget>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/context/AppContext.h"
#include "app/db/NumberText.h"
#include "app/frames/ForzeSismiche.h"
#include "app/frames/InputTelai.h"
#include "app/job/Reads.h"
#include "app/job/Writes.h"
#include "app/legacy/CentroLegacy.h"
#include "app/legacy/Compagno.h"
#include "app/legacy/EsecutoreMotore.h"
#include "app/legacy/FrmNews.h"
#include "app/legacy/InputLegacy.h"
#include "app/structure/Centro.h"
#include "app/ui/Bindings.h"
#include "app/ui/WindowUtils.h"
#include "base/Descrittore.h"
#include "base/SostituzioneFile.h"
#include "base/ErroreFile.h"

namespace legacy {

namespace {

namespace fs = std::filesystem;

// Title of the warnings about seismic forces: a refused computation and nothing else in this file.
const QString kTitoloForze = QStringLiteral("Forze sismiche");
const QString kTitoloFile = QStringLiteral("Errore nella scrittura del file dati");

// The input that cannot be written, and why: its file, or what is wrong with the data ("" for the file).
std::string erroreDati(const fs::path& file, const std::string& motivo) {
  return base::fraseErroreFile(base::Azione::Scrivere, base::Inizio::Maiuscola, file, motivo, "dati");
}

QString testoQ(const std::string& s) { return QString::fromStdString(s); }

// The list is cleared first, so no line of an earlier fill stays under the new ones.
void riempi(QListWidget* lista, const std::vector<std::string>& righe) {
  lista->clear();
  for (const std::string& r : righe) lista->addItem(testoQ(r));
}

}  // namespace

// One button per entry of the table is made inside Picture1 (by hiddenButton, with its object name
// and caption), 160 by 25, each 30 pixels under the last: tops 8, 38, 68, 98 and 128. Its click
// calls the entry's member function.
void CentroLegacy::aggiungiComandiCalcolo() {
  QWidget* picture1 = centro_.findChild<QWidget*>(QStringLiteral("Picture1"));
  struct Comando {
    const char* nome;
    const char* caption;
    // A pointer to a member taking nothing and returning void: every action must have that shape.
    void (CentroLegacy::*azione)();
  };
  const Comando comandi[] = {
      {"Command6", "Command6 Forze", &CentroLegacy::forzeBasClick},
      {"Command7", "Command7 Crea Parte 1 Edif.txt", &CentroLegacy::scriviFileInputClick},
      {"Command8", "Command8 Crea Parte 2 Edif.txt", &CentroLegacy::scriviCarichiInputClick},
      {"Command9", "Command9 CONTROLLO", &CentroLegacy::controllaDatiPiani},
      {"Command10", "Command10 Risultati Edif.txt", &CentroLegacy::eseguiCalcoloEsterno},
  };
  int top = 8;
  for (const Comando& c : comandi) {
    QPushButton* b = hiddenButton(picture1, c.nome, QString::fromUtf8(c.caption), QRect(8, top, 160, 25));
    connect(b, &QPushButton::clicked, this, c.azione);
    top += 30;
  }
}

// These wrappers give the void signature that Comando::azione needs; the results of forzeBas,
// scriviFileInput and scriviCarichiInput are dropped on a click.
void CentroLegacy::forzeBasClick() { forzeBas(); }
void CentroLegacy::scriviFileInputClick() { scriviFileInput(); }
void CentroLegacy::scriviCarichiInputClick() { scriviCarichiInput(); }

// The open job must be there (every caller checks first); a db::Error is shown to the user here
// and becomes nullopt, so callers just stop.
std::optional<job::Snapshot> CentroLegacy::leggiCantiere() {
  try {
    return job::Snapshot::read(context_.database(), context_.openJob()->id);
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
  }
  return std::nullopt;
}

bool CentroLegacy::forzeBas() {
  if (!context_.openJob()) return false;
  const std::optional<job::Snapshot> dati = leggiCantiere();
  // The optional forces turn into a bool: true only when they were computed and stored.
  return dati && forzeBas(*dati);
}

// Computes the forces, stores them, then shows them, in that order: a refusal or a failed write
// returns nullopt and leaves the lists as they were. On success the stored forces are returned for
// the input file.
std::optional<std::vector<double>> CentroLegacy::forzeBas(const job::Snapshot& dati) {
  frames::ForzePiani forze;
  try {
    forze = calcolaForzeBas(dati, dati.coefficienti.value());
  } catch (const frames::RifiutoDati& rifiuto) {
    QString testo = testoQ(rifiuto.what());
    // The refusal's text is shown with its first letter upper-cased.
    testo[0] = testo[0].toUpper();
    context_.dialogs().info(testo, kTitoloForze, ui::Icon::Warning);
    return std::nullopt;
  }
  try {
    job::saveSeismicForces(context_.database(), dati.job, forze.forze);
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
    return std::nullopt;
  }
  std::vector<std::string> gamma;
  std::vector<std::string> valori;
  // One entry per storey: gamma[k] and forze[k] belong to the same storey, formatted by their
  // masks.
  for (std::size_t k = 0; k < forze.forze.size(); ++k) {
    gamma.push_back(db::formatMask(forze.gamma[k], "###0.0#"));
    valori.push_back(db::formatMask(forze.forze[k], "##0.0#"));
  }
  // The gammas fill the baricentro's verticiX list and the forces its verticiY list, line k being
  // storey k + 1.
  riempi(centro_.baricentro().verticiX(), gamma);
  riempi(centro_.baricentro().verticiY(), valori);
  centro_.setCursor(Qt::ArrowCursor);
  return forze.forze;
}

namespace {

// Writes the new content of edificio.inp, or says why it cannot; `contenuto`
// may throw the base::ErroreFile of the file it is made from, which could not
// be read.
bool sostituisci(context::AppContext& context, const std::function<std::string(const fs::path&)>& contenuto) {
  // Holds the one message to show, whether sostituisciFile returned it or a base::ErroreFile was
  // thrown (by the paths or by `contenuto`); true is returned only when it stays empty.
  std::optional<std::string> errore;
  try {
    const fs::path file = context.paths().legacyInput();
    // The content is made from the target path before the file is replaced, so a content that
    // reads the current file sees it as it was.
    if (const auto e = base::sostituisciFile(file, contenuto(file))) errore = erroreDati(e->file, e->motivo);
  } catch (const base::ErroreFile& e) {
    errore = erroreDati(e.file, e.motivo);
  }
  if (errore) context.dialogs().info(testoQ(*errore), kTitoloFile, ui::Icon::Warning);
  return !errore;
}

using Righe = std::vector<std::string>;

// The lines `componi` gives; nullopt when it gives none or after a refusal,
// which is said here.
std::optional<Righe> componiRighe(context::AppContext& context, const std::function<std::optional<Righe>()>& componi) {
  try {
    return componi();
  } catch (const frames::RifiutoDati& rifiuto) {
    // An empty path makes the message about the data rather than about a file.
    context.dialogs().info(testoQ(erroreDati({}, rifiuto.what())), kTitoloFile, ui::Icon::Warning);
  }
  return std::nullopt;
}

}  // namespace

bool CentroLegacy::scriviFileInput() {
  if (!context_.openJob()) return false;
  const std::optional<job::Snapshot> dati = leggiCantiere();
  return dati && scriviFileInput(*dati);
}

bool CentroLegacy::scriviFileInput(const job::Snapshot& dati) {
  // Part 1 never gives none; its lines replace the whole of edificio.inp, whatever it held.
  const auto righe = componiRighe(context_, [&] { return std::optional(righeFileInput(dati)); });
  return righe && sostituisci(context_, [&](const fs::path&) { return frames::testoRighe(*righe); });
}

bool CentroLegacy::scriviCarichiInput() {
  if (!context_.openJob()) return false;
  const std::optional<job::Snapshot> dati = leggiCantiere();
  return dati && scriviCarichiInput(*dati);
}

bool CentroLegacy::scriviCarichiInput(const job::Snapshot& dati) {
  const auto righe = componiRighe(context_, [&]() -> std::optional<Righe> {
    // Checks the loads, then computes, stores and shows the seismic forces; a failure of forzeBas
    // has already been shown to the user, so nullopt ends this without a second message.
    controllaCarichiInput(dati, dati.coefficienti.value());
    const std::optional<std::vector<double>> forze = forzeBas(dati);
    if (!forze) return std::nullopt;
    return righeCarichiInput(dati, dati.coefficienti.value(), *forze);
  });
  if (!righe) return false;
  // Part 2 is appended to what edificio.inp holds (a missing file counts as empty), so part 1 must
  // be written first; a failed read is thrown for sostituisci to report.
  return sostituisci(context_, [&](const fs::path& file) {
    std::optional<std::string> attuale;
    base::ErroreFile errore;
    if (!base::leggiFileSeEsiste(file, attuale, errore)) throw errore;
    return attuale.value_or("") + frames::testoRighe(*righe);
  });
}

void CentroLegacy::controllaDatiPiani() {
  if (!context_.openJob()) return;
  const std::int64_t job = context_.openJob()->id;
  try {
    db::Database& database = context_.database();
    // Storeys and coefficients are read afresh here, not from a snapshot; their check lines
    // replace the list of storeys.
    riempi(centro_.listaPiani(), righeControlloPiani(job::readStoreys(database, job), job::readCoefficients(database, job)));
  } catch (const db::Error& e) {
    ui::reportFailure(context_.dialogs(), e);
  }
}

void CentroLegacy::eseguiCalcoloEsterno() {
  if (!context_.openJob()) return;
  // Both parts of the file from one reading of the job.
  const std::optional<job::Snapshot> dati = leggiCantiere();
  // Each failure here has already been shown to the user, so the run just stops.
  if (!dati || !scriviFileInput(*dati) || !scriviCarichiInput(*dati)) return;
  ui::Dialogs& dialogs = context_.dialogs();
  const QString motore = programmaMotore(context_.programFolder());
  fs::path cartella;
  EsitoMotore esito;
  try {
    cartella = context_.paths().dataFolder();
    // The run's report is its own: none of an earlier run is left to be read for it.
    if (const std::optional<base::ErroreFile> e = base::rimuoviFile(cartella / "edificio.out")) {
      esito.motivo = testoQ(base::testoPercorso(e->file) + ": " + e->motivo);
    }
  } catch (const base::ErroreFile& e) {
    esito.motivo = testoQ(base::testoPercorso(e.file) + ": " + e.motivo);
  }
  // The engine runs only when the old report was removed; otherwise esito keeps avviato unset and
  // the removal's reason.
  if (esito.motivo.isEmpty()) {
    const QString dati = testoQ(cartella.string());
    esito = EsecutoreMotore().esegui(motore, {QStringLiteral("/INP=") + dati + QStringLiteral("/edificio.inp"),
                                              QStringLiteral("/OUT=") + dati + QStringLiteral("/edificio.out"),
                                              QStringLiteral("/E"), QStringLiteral("/PROG=SPA")});
  }
  // Covers both a failed removal and an engine that could not be started.
  if (!esito.avviato) {
    avvisaMancatoAvvio(dialogs, motore, esito.motivo);
    return;
  }
  const fs::path fileReport = cartella / "edificio.out";
  std::string motivo;
  const std::optional<QStringList> report = leggiReport(fileReport, motivo);
  QString errore = esito.errore.trimmed();
  // A failure to read the report is shown only when the engine gave no error text of its own.
  if (errore.isEmpty() && !motivo.empty()) {
    errore = testoQ(base::fraseErroreFile(base::Azione::Leggere, base::Inizio::Minuscola, fileReport, motivo)) +
             QStringLiteral(".");
  }
  // Exit code 0 with a report is success; 1 or 2 is an interrupted run whose report is still
  // shown; anything else, or no report, or an abnormal end, shows no report.
  if (report && esito.normale && esito.codice == 0) {
    dialogs.info(QStringLiteral("Calcolo eseguito"));
  } else if (report && esito.normale && (esito.codice == 1 || esito.codice == 2)) {
    dialogs.info(QStringLiteral("Calcolo interrotto: ") + errore, ui::defaultTitle(), ui::Icon::Warning);
  } else {
    dialogs.info(QStringLiteral("Calcolo non eseguito: ") +
                     (errore.isEmpty() ? QStringLiteral("il programma di calcolo è terminato in modo anomalo.") : errore),
                 ui::defaultTitle(), ui::Icon::Warning);
    return;
  }
  // The report's lines replace whatever FrmNews listed before, and the window is shown enlarged.
  FrmNews& news = context_.windows().get<FrmNews>();
  news.list1()->clear();
  news.list1()->addItems(*report);
  ui::mostraIngrandita(news);
}

}  // namespace legacy

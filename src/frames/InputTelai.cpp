/*
 * Builds the engine's text input for the open job and writes it together with the seismic forces.
 * componiInputTelai reads the storeys, computes the forces, loads the catalogue and the frame rows
 * and turns each frame into a MeshTelaio. It then emits the title, the counts, the frame origins,
 * the modulus, the sections, the geometries, the three load schemes and the end-of-data line.
 * scriviInputTelai writes a temporary file, then stores the forces and renames the file inside one
 * transaction.
 */
#include "frames/InputTelai.h"

#include <fcntl.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "db/NumberText.h"
#include "frames/ForzeSismiche.h"
#include "ui/Bindings.h"

namespace frames {

namespace {

namespace fs = std::filesystem;

const QString kTitoloErrore = QStringLiteral("Errore nella scrittura del file dati");
const std::string kRifiuto = "Impossibile scrivere il file dati: ";
constexpr std::size_t kLunghezzaFineDati = 37;
constexpr char kFineDati = 26;

// One storey as the file needs it: its height, its seismic weight, its Xm and Ym values and its
// moments for load schemes 1 and 2.
struct Piano {
  double alt = 0;
  double peso = 0;
  double xm = 0;
  double ym = 0;
  double mz1 = 0;
  double mz2 = 0;
};

std::vector<Piano> leggiPiani(db::Database& database, std::int64_t job) {
  const auto righe = database.query(
      "SELECT NumPiano, Alt, WiPiano, Xm, Ym, MzSchemaCaricoCond1, MzSchemaCaricoCond2 FROM Piano "
      "WHERE NumCantiere = ?1 ORDER BY NumPiano",
      {job});
  if (righe.empty()) throw RifiutoDati("il cantiere non contiene piani.");
  std::vector<Piano> piani;
  for (std::size_t k = 0; k < righe.size(); ++k) {
    const auto& r = righe[k];
    const std::int64_t numero = std::int64_t(k + 1);
    // Row k must hold storey k+1. Storeys 1,2,4 fail at the third row because 4 is not 3, and a
    // null storey number fails too.
    if (db::asInteger(r[0]) != numero) {
      throw RifiutoDati("i piani non sono numerati da 1 a " + std::to_string(righe.size()) + " senza salti.");
    }
    const auto alt = db::asDouble(r[1]);
    const auto peso = db::asDouble(r[2]);
    const auto xm = db::asDouble(r[3]);
    const auto ym = db::asDouble(r[4]);
    // The height must be positive, while the weight, Xm and Ym only need to be numbers; missing
    // moments become 0 below.
    if (!alt || *alt <= 0 || !peso || !xm || !ym) {
      throw RifiutoDati("dati incompleti al piano " + std::to_string(numero) + ".");
    }
    piani.push_back({*alt, *peso, *xm, *ym, db::asDouble(r[5]).value_or(0), db::asDouble(r[6]).value_or(0)});
  }
  return piani;
}

std::vector<double> calcolaForze(const job::Coefficients& coefficienti, const std::vector<Piano>& piani) {
  std::vector<PianoSismico> sismici;
  for (const Piano& p : piani) sismici.push_back({p.alt, p.peso});
  const auto c = coefficientiNumerici(coefficienti);
  // A coefficient that is not a number and a force that cannot be computed give the same refusal.
  auto forze = c ? forzeSismiche((*c)[0], (*c)[1], (*c)[2], (*c)[3], (*c)[4], sismici) : std::nullopt;
  if (!forze) throw RifiutoDati("forze sismiche non calcolabili con i coefficienti e i pesi dei piani.");
  return *forze;
}

std::string unisci(std::initializer_list<std::string> items) {
  std::string riga;
  for (const std::string& item : items) {
    if (!riga.empty()) riga += ',';
    riga += item;
  }
  return riga;
}

std::string testoPunto(double x) { return db::pointForm(x); }

}  // namespace

// Writes in a loop because write may store less than asked. EINTR retries, and a write of zero
// bytes is reported as EIO. close is checked because it can also report a write error.
std::optional<std::string> scriviFile(const fs::path& percorso, const std::string& testo) {
  const int fd = ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::string(std::strerror(errno));
  std::size_t scritti = 0;
  while (scritti < testo.size()) {
    const ssize_t n = ::write(fd, testo.data() + scritti, testo.size() - scritti);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The reason is taken before close so that close cannot change errno first.
      const std::string motivo = std::strerror(n < 0 ? errno : EIO);
      ::close(fd);
      return motivo;
    }
    scritti += std::size_t(n);
  }
  if (::close(fd) != 0) return std::string(std::strerror(errno));
  return std::nullopt;
}

std::string nomeIntestazione(std::string_view nome) {
  std::string s;
  for (char c : nome) {
    if (c == ',') {
      s += ' ';
    } else if (c != '"' && c != '\'') {
      s += c;
    }
  }
  // Each pass splits the earliest listed word by inserting a blank after its third letter, keeping
  // the original case, so "Daskel" becomes "Das kel" and no longer matches; the loop ends when
  // none is left.
  for (;;) {
    std::string maiuscolo = s;
    for (char& c : maiuscolo) {
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    std::size_t primo = std::string::npos;
    for (const char* parola : {"DASKEL", "PLOVET", "ZOLMIR"}) primo = std::min(primo, maiuscolo.find(parola));
    if (primo == std::string::npos) break;
    s.insert(primo + 3, 1, ' ');
  }
  const std::size_t inizio = s.find_first_not_of(" \t");
  if (inizio == std::string::npos) return {};
  // Trims blanks and tabs at both ends; a name made only of blanks gives an empty line.
  return s.substr(inizio, s.find_last_not_of(" \t") - inizio + 1);
}

InputTelai componiInputTelai(db::Database& database, std::int64_t job, const job::Coefficients& coefficienti,
                             Avanzamento& avanzamento) {
  const auto telai = database.query(
      "SELECT NumTelaio, Tipo, Direzione FROM Telaio WHERE NumCantiere = ?1 "
      "ORDER BY upper(trim(Direzione)), NumTelaio, rowid",
      {job});
  // With 3 frames the maximum is 12. This function steps 4 + 2·3 = 10 times and scriviInputTelai
  // the last 2. The maximum is set even when the empty-frames refusal follows.
  avanzamento.inizia(2 * int(telai.size()) + 6);
  if (telai.empty()) throw RifiutoDati("il cantiere non contiene telai.");

  const std::vector<Piano> piani = leggiPiani(database, job);
  avanzamento.passo();
  InputTelai input;
  input.forze = calcolaForze(coefficienti, piani);
  avanzamento.passo();
  const CatalogoSezioni catalogo = CatalogoSezioni::leggi(database);
  avanzamento.passo();

  const RigheTelai righe = RigheTelai::leggi(database, job);
  DatiCantiere dati{database, job, {}, catalogo, righe};
  double quota = 0;
  // dati.quote receives the cumulative elevation of each storey: heights 3.2 and 3 give 3.2 and
  // 6.2.
  for (const Piano& p : piani) dati.quote.push_back(quota += p.alt);
  std::vector<MeshTelaio> meshes;
  for (const auto& t : telai) {
    const std::string tipo = valoreMaiuscolo(t[1]);
    const std::string direzione = valoreMaiuscolo(t[2]);
    const std::string telaio = "il telaio " + db::boxText(t[0]);
    // The checks run frame by frame in query order, so the first frame that is not of type R, or
    // not in X or Y, stops the whole composition.
    if (tipo != "R") throw RifiutoDati(telaio + " in direzione " + direzione + " non è di tipo R.");
    if (direzione != "X" && direzione != "Y") throw RifiutoDati(telaio + " ha una direzione diversa da X e Y.");
    meshes.push_back(MeshTelaio::leggi(dati, t[0], direzione));
    // The unturned sections of all frames are merged into a set, so each is reported once.
    input.senzaRuotata.insert(meshes.back().senzaRuotata.begin(), meshes.back().senzaRuotata.end());
    avanzamento.passo();
  }

  const auto cantiere = database.query("SELECT Nome, ModuloElast FROM Cantiere WHERE NumCantiere = ?1", {job});
  const db::Value nome = cantiere.empty() ? db::Value() : cantiere[0][0];
  // A missing Cantiere row gives an empty name and modulus 0 rather than a refusal.
  const double modulo = cantiere.empty() ? 0 : db::asDouble(cantiere[0][1]).value_or(0);

  std::vector<std::string>& r = input.righe;
  r.push_back(nomeIntestazione(db::boxText(nome)));
  r.push_back(unisci({std::to_string(meshes.size()), std::to_string(piani.size()),
                      std::to_string(catalogo.nulla())}));
  for (const MeshTelaio& m : meshes) r.push_back(unisci({"R", testoPunto(m.x), testoPunto(m.y), m.direzione}));
  r.push_back(testoPunto(modulo));
  for (const auto& s : catalogo.sezioni()) r.push_back(unisci({"R", testoPunto(s.base), testoPunto(s.altezza)}));
  r.push_back("R,0.00,0.00");
  for (const MeshTelaio& m : meshes) {
    const auto geometria = m.righeGeometria();
    r.insert(r.end(), geometria.begin(), geometria.end());
  }
  avanzamento.passo();

  // Load scheme 1 (seismic action along X), 2 (along Y), 3 (beam loads).
  for (int schema = 1; schema <= 2; ++schema) {
    r.push_back("1,0");
    for (std::size_t k = piani.size(); k-- > 0;) {
      const Piano& p = piani[k];
      const std::string F = testoPunto(input.forze[k]);
      r.push_back(unisci({testoPunto(p.xm), testoPunto(p.ym), schema == 1 ? F : "0", schema == 1 ? "0" : F,
                          testoPunto(schema == 1 ? p.mz1 : p.mz2)}));
    }
  }
  // The header of scheme 3, followed by each frame's beam loads in frame order.
  r.push_back("0,1");
  for (const MeshTelaio& m : meshes) {
    const auto carichi = m.righeCarichi(catalogo);
    r.insert(r.end(), carichi.begin(), carichi.end());
    avanzamento.passo();
  }
  r.push_back(std::string(kLunghezzaFineDati, kFineDati));
  return input;
}

EsitoScrittura scriviInputTelai(model::AppContext& context) {
  AvanzamentoFinestra finestra(context);
  return scriviInputTelai(context, finestra);
}

EsitoScrittura scriviInputTelai(model::AppContext& context, Avanzamento& avanzamento) {
  db::Database& database = context.database();
  ui::Dialogs& dialogs = context.dialogs();
  const std::int64_t job = context.openJob() ? context.openJob()->id : 0;
  ChiusuraAvanzamento chiusura(avanzamento);
  // Both error lambdas close the progress before showing their message and return a default,
  // not-ok result.
  auto errore = [&](const std::string& testo) {
    chiusura.chiudi();
    dialogs.info(QString::fromStdString(testo), kTitoloErrore, ui::Icon::Warning);
    return EsitoScrittura{};
  };
  auto erroreDatabase = [&](const db::Error& e) {
    chiusura.chiudi();
    ui::reportStatus(dialogs, e.status().asFailure(), QString());
    return EsitoScrittura{};
  };

  InputTelai input;
  try {
    input = componiInputTelai(database, job, context.coefficients(), avanzamento);
  } catch (const RifiutoDati& rifiuto) {
    return errore(kRifiuto + rifiuto.what());
  } catch (const db::Error& e) {
    return erroreDatabase(e);
  }

  fs::path fileInput;
  fs::path fileOutput;
  try {
    fileInput = context.paths().engineInput();
    fileOutput = context.paths().engineReport();
  } catch (const fs::filesystem_error& e) {
    // paths() can throw filesystem_error; the message names the path concerned and the system's
    // reason.
    return errore("Impossibile scrivere il file dati " + e.path1().string() + ": " + e.code().message());
  }
  // The text goes first to a .tmp file beside edif.inp, so an existing input file is replaced only
  // by the rename.
  const fs::path temporaneo = fileInput.string() + ".tmp";
  std::string testo;
  for (const std::string& riga : input.righe) testo += riga + '\n';
  if (const auto motivo = scriviFile(temporaneo, testo)) {
    ::unlink(temporaneo.c_str());
    return errore("Impossibile scrivere il file dati " + temporaneo.string() + ": " + *motivo);
  }
  avanzamento.passo();

  try {
    // The forces are stored and the file is renamed inside one transaction: a failed rename rolls
    // the forces back, and a database error thrown before the rename leaves edif.inp untouched.
    db::Transaction transazione = database.begin();
    salvaForzeSismiche(database, job, input.forze);
    if (std::rename(temporaneo.c_str(), fileInput.c_str()) != 0) {
      const std::string motivo = std::strerror(errno);
      // errno is read before the rollback and unlink can change it.
      transazione.rollback();
      ::unlink(temporaneo.c_str());
      return errore("Impossibile scrivere il file dati " + fileInput.string() + ": " + motivo);
    }
    transazione.commit();
  } catch (const db::Error& e) {
    ::unlink(temporaneo.c_str());
    return erroreDatabase(e);
  }
  avanzamento.passo();
  chiusura.chiudi();

  // The warning about unturned sections comes only after a full success, once the progress is
  // closed.
  if (!input.senzaRuotata.empty()) {
    std::string sezioni;
    for (std::int64_t sez : input.senzaRuotata) sezioni += (sezioni.empty() ? "" : ", ") + std::to_string(sez);
    dialogs.info(QStringLiteral("Attenzione: il catalogo non contiene la sezione ruotata delle sezioni ") +
                     QString::fromStdString(sezioni) +
                     QStringLiteral(" dei pilastri dei telai in direzione Y: è stata usata la sezione del pilastro."),
                 QStringLiteral("Scrittura del file dati"), ui::Icon::Warning);
  }
  return {true, fileInput, fileOutput};
}

}  // namespace frames

/*
 * Holds the frame's counts and 1-based tables, reads them from the data and load files as a stream
 * of numbers, and writes them back as lines. Reading goes through LettoreTelaio, which ignores bad
 * fields so a target keeps its value. After each count that sizes tables, adeguaTabelle resizes
 * them, so the loops that follow stay inside them. Writing builds lines with righeDati or
 * righeCarichi and hands them to scriviRighe, which replaces the file whole.
 */
#include "app/legacy/TelaioImmesso.h"

#include <QString>
#include <cmath>

#include "app/db/NumberText.h"
#include "app/workbench/FileBanco.h"
#include "app/workbench/ModelloBanco.h"
#include "base/Descrittore.h"
#include "base/SostituzioneFile.h"
#include "engine/shell/LetturaDati.h"

namespace legacy {

namespace {

// Bounds every table: a count of 1e9 in a file still gives 100000 entries.
constexpr std::size_t kVociMassime = 100000;

// An empty value is written as 0 through num.
std::string campoFile(const Valore& v) { return db::strForm(num(v)); }

}  // namespace

std::size_t voci(const Valore& conteggio) {
  // !(n > 0) also turns NaN into 0. For example, 3.7 gives 3, -2 gives 0 and 2e6 gives the cap.
  const double n = std::floor(num(conteggio));
  if (!(n > 0)) return 0;
  return n >= double(kVociMassime) ? kVociMassime : std::size_t(n);
}

Valore* Tabella::voce(const Valore& numero) {
  const int i = engine::arrotondaIntero(num(numero));
  // Entry 0, a negative number or one past the end gives nullptr instead of touching voci_.
  if (i < 1 || std::size_t(i) > voci_.size()) return nullptr;
  return &voci_[std::size_t(i) - 1];
}

// The const overload reuses the other one; that one only looks up, it writes nothing through this.
const Valore* Tabella::voce(const Valore& numero) const { return const_cast<Tabella*>(this)->voce(numero); }

void TelaioImmesso::adeguaTabelle() {
  // Node tables follow NN, member tables NA, restraint tables NV.
  for (Tabella* t : {&X, &Y, &FO, &FV, &M}) t->ridimensiona(voci(NN));
  for (Tabella* t : {&E1, &E2, &A, &I, &q}) t->ridimensiona(voci(NA));
  for (Tabella* t : {&nodo, &KR, &KV, &KH}) t->ridimensiona(voci(NV));
}

std::filesystem::path fileDati(const std::filesystem::path& cartella, const std::string& nome) {
  return cartella / ("DATA" + nome);
}

std::filesystem::path fileCarichi(const std::filesystem::path& cartella, const std::string& nome, double k) {
  return cartella / ("CA" + nome + db::pointForm(k));
}

std::optional<LettoreTelaio> LettoreTelaio::apri(const std::filesystem::path& file) {
  std::optional<std::string> testo = workbench::testoSeEsiste(file);
  // A missing file is no error here: the caller gets nullopt.
  if (!testo) return std::nullopt;
  return LettoreTelaio(std::make_unique<workbench::LettoreCampi>(file, std::move(*testo)));
}

void LettoreTelaio::leggi(Valore& v) {
  try {
    v = campi_->numero();
  } catch (const workbench::RifiutoBanco&) {
    // a missing field or one that is not a number: the value stays
  }
}

void LettoreTelaio::salta(std::size_t campi) {
  Valore scartato;
  // Each skipped field goes through leggi, so it is passed over the same way a read field would
  // be.
  for (std::size_t i = 0; i < campi; ++i) leggi(scartato);
}

namespace {

// The first record: NN, NA, NC; the tables follow.
void leggiPrimoRecord(TelaioImmesso& t, LettoreTelaio& in) {
  in.leggi(t.NN);
  in.leggi(t.NA);
  in.leggi(t.NC);
  // Resized at once so that the node and member loops after the first record already see NN and NA
  // entries.
  t.adeguaTabelle();
}

}  // namespace

bool leggiConteggi(TelaioImmesso& t, const std::filesystem::path& file) {
  std::optional<LettoreTelaio> in = LettoreTelaio::apri(file);
  if (!in) return false;
  leggiPrimoRecord(t, *in);
  // A node record has 2 fields (X, Y) and a member record 4 (E1, E2, A, I). For example, NN=3 and
  // NA=2 skip 14 numbers to reach NV.
  in->salta(2 * voci(t.NN) + 4 * voci(t.NA));
  in->leggi(t.NV);
  // This second resize gives the restraint tables their NV entries.
  t.adeguaTabelle();
  return true;
}

bool leggiDati(TelaioImmesso& t, const std::filesystem::path& file) {
  std::optional<LettoreTelaio> in = LettoreTelaio::apri(file);
  if (!in) return false;
  leggiPrimoRecord(t, *in);
  // The loops run to the table sizes, which are the capped counts, not to the raw values read.
  for (std::size_t i = 1; i <= t.nodi(); ++i) {
    in->leggi(t.X[i]);
    in->leggi(t.Y[i]);
  }
  for (std::size_t j = 1; j <= t.aste(); ++j) {
    for (Tabella* c : {&t.E1, &t.E2, &t.A, &t.I}) in->leggi((*c)[j]);
  }
  in->leggi(t.NV);
  // NV is only known now, so the restraint tables are resized before their loops.
  t.adeguaTabelle();
  // All restrained node numbers come first, then KH, KV, KR for each one in turn, the same order
  // righeDati writes.
  for (std::size_t k = 1; k <= t.vincoli(); ++k) in->leggi(t.nodo[k]);
  for (std::size_t k = 1; k <= t.vincoli(); ++k) {
    for (Tabella* c : {&t.KH, &t.KV, &t.KR}) in->leggi((*c)[k]);
  }
  return true;
}

void leggiCarichi(TelaioImmesso& t, LettoreTelaio& in) {
  for (std::size_t i = 1; i <= t.nodi(); ++i) {
    for (Tabella* c : {&t.FO, &t.FV, &t.M}) in.leggi((*c)[i]);
  }
  // All the nodes' loads come before any member's q.
  for (std::size_t j = 1; j <= t.aste(); ++j) in.leggi(t.q[j]);
}

namespace {

std::string riga(const std::vector<Valore>& valori, bool zone) {
  std::vector<std::string> campi;
  for (const Valore& v : valori) campi.push_back(campoFile(v));
  // In close form every field is followed by one blank, the last one included.
  if (zone) return workbench::rigaZone(campi);
  std::string chiusa;
  for (const std::string& c : campi) chiusa += c + ' ';
  return chiusa;
}

}  // namespace

std::vector<std::string> righeDati(const TelaioImmesso& t, bool zone) {
  // The first line holds the counts; the records then follow in the order leggiDati reads them.
  std::vector<std::string> righe{riga({t.NN, t.NA, t.NC}, zone)};
  for (std::size_t i = 1; i <= t.nodi(); ++i) righe.push_back(riga({t.X[i], t.Y[i]}, zone));
  for (std::size_t j = 1; j <= t.aste(); ++j) righe.push_back(riga({t.E1[j], t.E2[j], t.A[j], t.I[j]}, zone));
  righe.push_back(riga({t.NV}, zone));
  for (std::size_t k = 1; k <= t.vincoli(); ++k) righe.push_back(riga({t.nodo[k]}, zone));
  for (std::size_t k = 1; k <= t.vincoli(); ++k) righe.push_back(riga({t.KH[k], t.KV[k], t.KR[k]}, zone));
  return righe;
}

std::vector<std::string> righeCarichi(const TelaioImmesso& t) {
  std::vector<std::string> righe;
  for (std::size_t i = 1; i <= t.nodi(); ++i) righe.push_back(riga({t.FO[i], t.FV[i], t.M[i]}, true));
  for (std::size_t j = 1; j <= t.aste(); ++j) righe.push_back(riga({t.q[j]}, true));
  return righe;
}

std::optional<std::string> scriviRighe(const std::filesystem::path& file, const std::vector<std::string>& righe) {
  // The lines go into the replacement file; the target changes only when conferma succeeds.
  base::FileSostitutivo out(file);
  for (const std::string& r : righe) {
    out.scrivi(r);
    out.scrivi("\n");
  }
  // A failed commit yields its reason text, and the old file stays.
  if (const std::optional<base::ErroreFile> errore = out.conferma()) return errore->motivo;
  return std::nullopt;
}

}  // namespace legacy

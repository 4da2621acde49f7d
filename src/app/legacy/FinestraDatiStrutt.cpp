#include "app/legacy/FinestraDatiStrutt.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <sqlite3.h>

#include "app/context/AppContext.h"
#include "app/job/Sources.h"

namespace legacy {

namespace {

struct CampoLegato {
  int indice;  // in txtFields
  const char* campo;
};
constexpr CampoLegato kCampiPiano[] = {{33, "NumCantiere"}, {34, "NumPiano"}, {35, "Alt"}};

// The number the data-error message is given: SQLite's own, else a type
// mismatch for a text the layer refused before SQLite saw it.
int numeroErrore(const db::Status& status) {
  if (status.code != 0) return status.code;
  return status.refusedValue() ? SQLITE_MISMATCH : SQLITE_ERROR;
}

}  // namespace

FinestraDatiStrutt::FinestraDatiStrutt(context::AppContext& context)
    : context_(context), data2_(context.database(), job::rowsOfJob("Piano", context.openJobId())) {
  setObjectName("DatiStrutt");
  setWindowTitle(QStringLiteral("Dati Strutturali"));
  for (const CampoLegato& c : kCampiPiano) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("txtFields(%1)").arg(c.indice));
    campi_.emplace_back(box, c.campo);
  }
  data2_.onCurrentChanged([this] { mostraRecord(); });
}

FinestraDatiStrutt::~FinestraDatiStrutt() { datiStruttPosizione(); }

void FinestraDatiStrutt::load() { datiStruttAggiorna(); }

void FinestraDatiStrutt::mostraRecord() {
  for (const auto& [box, campo] : campi_) box->setText(QString::fromStdString(data2_.text(campo)));
}

bool FinestraDatiStrutt::scrivi(const std::function<db::Status()>& scrittura) {
  db::Status status;
  try {
    db::Transaction transaction = context_.database().begin();
    status = scrittura();
    if (status.isOk()) transaction.commit();
  } catch (const db::Error& e) {
    status = e.status();
  }
  if (status.isOk()) return true;
  segnala(status);
  return false;
}

void FinestraDatiStrutt::segnala(const db::Status& status) {
  int risposta = 0;
  datiStruttErroreDati(numeroErrore(status), risposta);
}

void FinestraDatiStrutt::datiStruttAggiungi() {
  data2_.addNew();
  mostraRecord();
}

void FinestraDatiStrutt::datiStruttElimina() {
  if (data2_.adding() || !data2_.hasCurrent()) return;  // no record to delete
  if (scrivi([this] { return data2_.deleteCurrent(); })) data2_.moveNext();
}

void FinestraDatiStrutt::datiStruttAggiorna() {
  // The storeys of the job open now, also when the window outlived the job it was loaded on.
  data2_.setRecordSource(job::rowsOfJob("Piano", context_.openJobId()));
  const db::Status status = data2_.refresh();
  if (!status.isOk()) segnala(status);
}

void FinestraDatiStrutt::datiStruttSalva() {
  const bool nuovo = data2_.adding();
  if (!nuovo && !data2_.hasCurrent()) return;  // no record to write into
  QStringList testi;
  for (const auto& [box, campo] : campi_) testi << box->text();
  std::int64_t chiave = 0;
  const bool scritto = scrivi([&] {
    if (!nuovo) data2_.edit();
    for (std::size_t i = 0; i < campi_.size(); ++i) {
      const db::Status status = data2_.setText(campi_[i].second, testi[qsizetype(i)].toStdString());
      if (!status.isOk()) {
        data2_.cancelUpdate();
        return status;
      }
    }
    const db::Result<std::int64_t> scritta = data2_.update();
    chiave = scritta.value;
    return scritta.status;
  });
  if (scritto) {
    data2_.gotoKey(chiave);  // a new record waits at the end of the set
    return;
  }
  // The refused record stays as it was set, to be put right and saved again.
  if (nuovo) data2_.addNew();
  for (qsizetype i = 0; i < testi.size(); ++i) campi_[std::size_t(i)].first->setText(testi[i]);
}

void FinestraDatiStrutt::datiStruttChiudi() { context_.windows().unload<FinestraDatiStrutt>(); }

void FinestraDatiStrutt::datiStruttErroreDati(int errore, int& risposta) {
  context_.dialogs().info(QStringLiteral("Errore di eventi dei dati:") + QString::fromUtf8(sqlite3_errstr(errore)));
  risposta = 0;
}

void FinestraDatiStrutt::datiStruttConvalida(int, bool&) {
  if (occupato_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  occupato_ = true;
}

void FinestraDatiStrutt::datiStruttPosizione() {
  if (!occupato_) return;
  QApplication::restoreOverrideCursor();
  occupato_ = false;
}

}  // namespace legacy

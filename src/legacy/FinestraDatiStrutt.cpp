/*
 * Implements the record window's procedures. Closing unloads the window, and a data error shows
 * SQLite's text for the code.
 */
#include "legacy/FinestraDatiStrutt.h"

#include <QApplication>
#include <sqlite3.h>

#include "model/AppContext.h"

namespace legacy {

FinestraDatiStrutt::FinestraDatiStrutt(model::AppContext& context) : context_(context) {
  setObjectName("DatiStrutt");
  setWindowTitle(QStringLiteral("Dati Strutturali"));
}

FinestraDatiStrutt::~FinestraDatiStrutt() { datiStruttPosizione(); }

void FinestraDatiStrutt::datiStruttChiudi() { context_.windows().unload<FinestraDatiStrutt>(); }

void FinestraDatiStrutt::datiStruttErroreDati(int errore, int& risposta) {
  context_.dialogs().info(QStringLiteral("Errore di eventi dei dati:") + QString::fromUtf8(sqlite3_errstr(errore)));
  risposta = 0;
}

void FinestraDatiStrutt::datiStruttConvalida(int, bool&) {
  // occupato_ pairs the override cursor: Convalida pushes the wait cursor once and Posizione, also
  // run by the destructor, pops it once. Repeated calls therefore neither stack nor over-pop Qt's
  // cursor stack.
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

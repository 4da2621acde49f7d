#include "app/ui/AttesaBlocco.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <cstdint>

namespace ui {

namespace {

// The passes of the main event loop: a loop that turns, or turns again,
// begins a new action (both signals, since each kind of event loop sends its
// own), and ends the busy pointer of the action before.
std::uint64_t passi = 0;
bool puntatoreOccupato = false;

void passo() {
  ++passi;
  if (!puntatoreOccupato) return;
  puntatoreOccupato = false;
  QApplication::restoreOverrideCursor();
}

void contaPassi() {
  static bool contati = false;
  QAbstractEventDispatcher* ciclo = qApp != nullptr ? QAbstractEventDispatcher::instance(qApp->thread()) : nullptr;
  if (contati || ciclo == nullptr) return;
  QObject::connect(ciclo, &QAbstractEventDispatcher::awake, qApp, passo);
  QObject::connect(ciclo, &QAbstractEventDispatcher::aboutToBlock, qApp, passo);
  contati = true;
}

void mostraAttesa() {
  if (puntatoreOccupato) return;
  puntatoreOccupato = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

}  // namespace

void legaAttesaBloccoAgliEventi(db::Database& database) {
  contaPassi();
  database.setLockWait({[] { return passi; }, mostraAttesa});
}

}  // namespace ui

#pragma once

#include <QCoreApplication>
#include <chrono>
#include <utility>

#include "app/db/Database.h"
#include "app/ui/AttesaBlocco.h"

namespace testsupport {

// The wait for another program's lock in a test: long enough to be waited
// out by the program's own busy handler, short enough to cost a test nothing.
inline constexpr std::chrono::milliseconds kAttesaBloccoProva{100};

// The database's lock waits tied to the event loop as the application ties
// them, only shorter: the statements of one action wait once, under the busy
// pointer, before their box.
inline void legaAttesaBloccoProva(db::Database& database,
                                  std::chrono::milliseconds attesa = kAttesaBloccoProva) {
  ui::legaAttesaBloccoAgliEventi(database);
  database.limitLockWait(attesa);
}

// One action of the user's, as a pass of the event loop runs it: its
// statements share a lock wait of their own, and the busy pointer it raised
// is gone once it is over.
template <class Azione>
void azioneUtente(Azione&& azione) {
  QCoreApplication::processEvents();
  std::forward<Azione>(azione)();
  QCoreApplication::processEvents();
}

}  // namespace testsupport

/*
 * Holds references to the database and dialogs and its own paths object; quit commits pending
 * window edits before stopping the event loop.
 */
#include "model/AppContext.h"

#include <QCoreApplication>
#include <utility>

namespace model {

AppContext::AppContext(db::Database& database, ui::Dialogs& dialogs, db::AppPaths paths)
    : database_(database), dialogs_(dialogs), paths_(std::move(paths)) {}

void AppContext::quit() {
  windows_.commitAllPending();
  quitRequested_ = true;
  QCoreApplication::quit();
}

}  // namespace model

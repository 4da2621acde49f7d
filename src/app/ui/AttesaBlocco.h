#pragma once

#include "app/db/Database.h"

namespace ui {

// Ties the database's waits for another program's lock to the event loop of
// the application (made before): the statements of one pass of the loop, one
// action of the user's, wait 2 s in all before their box, and while they
// wait the pointer is the busy one, until the loop waits for events again
// (the action is over, or its box is shown).
void legaAttesaBloccoAgliEventi(db::Database& database);

}  // namespace ui

#pragma once

#include <QString>
#include <ostream>
#include <string>

#include "app/ui/Dialogs.h"

namespace application {

// A start refused, or a failure met by it, said to the user with one text
// in a box and on standard error alike: `testo` starts in lower case, as
// standard error's line "brelvox: <testo>" has it; the box shows it as a
// sentence of its own, its first letter in upper case.
void diciAllAvvio(ui::Dialogs& dialogs, std::ostream& errori, const std::string& testo);

// The box's sentence of `testo`, a text of standard error's line: its first
// letter in upper case.
QString fraseDelBox(const std::string& testo);

}  // namespace application

#pragma once

#include <QString>
#include <iostream>
#include <ostream>
#include <string>

#include "app/ui/Dialogs.h"

namespace ui {

// The one way a box's text reaches standard error too, one text for the
// user in both: the line "brelvox: <frase>", the sentence's first letter in
// lower case, as every line of the program starts ("brelvox: errore nella
// scrittura del database …"). Whoever reads the terminal or a log reads
// what the box said, in its language.
void diciSuErrori(const QString& frase, std::ostream& errori = std::cerr);

// A box of `frase` whose line standard error says first (diciSuErrori).
void diciConBox(Dialogs& dialogs, const QString& frase, std::ostream& errori = std::cerr,
                const QString& titolo = defaultTitle(), Icon icona = Icon::None);

// The box's sentence of `testo`, a text written as standard error's line
// has it: its first letter in upper case.
QString fraseDelBox(const std::string& testo);

}  // namespace ui

#pragma once

#include <QString>
#include <iostream>
#include <ostream>

namespace ui {

// A box's sentence said on standard error too, one text for the user in
// both: the line "brelvox: <frase>", the sentence's first letter in lower
// case, as every line of the program starts ("brelvox: errore nella
// scrittura del database …"). Whoever reads the terminal or a log reads
// what the box said, in its language.
void diciSuErrori(const QString& frase, std::ostream& errori = std::cerr);

}  // namespace ui

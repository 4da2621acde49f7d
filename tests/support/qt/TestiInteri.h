#pragma once

#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

namespace testsupport {

// Where the texts of the window's controls are cut, one line each, by the
// controls' geometry as laid out, read from the window's own objects (the
// picture's check is expectTestiMostrati): the window's title on its bar
// (larghezzaTitolo); each label, button, box, group title, tab, list row and
// grid heading within its control; the control within every control that
// holds it and within the window, and its text under no control laid over
// it (a later sibling of it or of a control that holds it, painting over
// what lies below); a grid's cell cut at its column's or the grid's edge
// with its whole text in its tooltip. `coperti` names the controls the
// window's design lays another control over.
std::vector<std::string> testiTagliati(QWidget& finestra, const QStringList& coperti = {});

}  // namespace testsupport

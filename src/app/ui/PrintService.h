#pragma once

#include <QString>
#include <QStringList>

namespace ui {

class Dialogs;

// How a print ended: on the printer, saved as a PDF (no printer), or not at
// all, and why.
struct EsitoStampa {
  enum class Tipo { Stampata, Pdf, Fallita };
  Tipo tipo = Tipo::Stampata;
  QString percorso;  // the PDF's path
  QString motivo;    // why it failed

  static EsitoStampa stampata() { return {Tipo::Stampata, {}, {}}; }
  static EsitoStampa pdf(const QString& percorso) { return {Tipo::Pdf, percorso, {}}; }
  static EsitoStampa fallita(const QString& motivo) { return {Tipo::Fallita, {}, motivo}; }
};

// What the user is told of a printed listing: nothing when it was printed,
// the PDF's path when there was no printer, a warning naming why when it failed.
void avvisaEsitoStampa(Dialogs& dialogs, const EsitoStampa& esito);

// Printing plain text lines: one printed line per line, top to bottom, in
// the fixed-pitch font. Windows print through this interface so that tests
// can record what would be printed.
class PrintService {
 public:
  virtual ~PrintService() = default;
  // One document named `titolo`; an empty list still makes (and ends) a document.
  virtual EsitoStampa stampaRighe(const QStringList& righe, const QString& titolo) = 0;
};

}  // namespace ui

#pragma once

#include <QPrinterInfo>
#include <functional>

#include "app/db/AppPaths.h"
#include "app/ui/PrintService.h"

namespace ui {

// Printing with Qt: the default printer with its own page layout, the
// fixed-pitch font at 9.75 pt, a new page when a page is full. Without a
// printer the document goes to a new PDF in the data folder: lista.pdf, else
// lista-2.pdf, lista-3.pdf, ... (a name already there, a link included, is
// passed over: nothing is overwritten or written through a link).
class QtPrintService : public PrintService {
 public:
  // The printer to use; a null QPrinterInfo when there is none.
  using PrinterLookup = std::function<QPrinterInfo()>;
  static QPrinterInfo defaultPrinter() { return QPrinterInfo::defaultPrinter(); }

  explicit QtPrintService(const db::AppPaths& paths, PrinterLookup lookup = defaultPrinter);

  EsitoStampa stampaRighe(const QStringList& righe, const QString& titolo) override;

 private:
  // The document drawn in memory, then written as the first of lista.pdf,
  // lista-2.pdf, ... that is not there yet.
  EsitoStampa salvaPdf(const QStringList& righe, const QString& titolo) const;

  db::AppPaths paths_;
  PrinterLookup lookup_;
};

}  // namespace ui

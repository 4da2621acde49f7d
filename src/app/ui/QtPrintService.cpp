#include "app/ui/QtPrintService.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <filesystem>

#include "app/ui/WindowUtils.h"

namespace ui {

namespace {

// The lines top to bottom from the top of the printable area, a new page
// when the next line would not fit; false when the device refuses.
bool disegnaRighe(QPrinter& printer, const QStringList& righe) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QFont font = fixedPitchFont(9.75);
  painter.setFont(font);
  const QFontMetricsF metrica(font, &printer);
  const double altezza = painter.viewport().height();
  double y = 0;
  for (const QString& riga : righe) {
    if (y > 0 && y + metrica.height() > altezza) {
      if (!printer.newPage()) {
        painter.end();
        return false;
      }
      y = 0;
    }
    painter.drawText(QPointF(0, y + metrica.ascent()), riga);
    y += metrica.lineSpacing();
  }
  return painter.end();
}

}  // namespace

QtPrintService::QtPrintService(const db::AppPaths& paths, PrinterLookup lookup)
    : paths_(paths), lookup_(std::move(lookup)) {}

QString QtPrintService::nuovoPdf() const {
  std::filesystem::path cartella;
  try {
    cartella = paths_.dataFolder();
  } catch (const std::filesystem::filesystem_error&) {
    return {};
  }
  for (int n = 1;; ++n) {
    const std::filesystem::path pdf = cartella / (n == 1 ? std::string("lista.pdf") : "lista-" + std::to_string(n) + ".pdf");
    std::error_code ec;
    if (!std::filesystem::exists(pdf, ec) && !ec) return QString::fromStdString(pdf.string());
    if (ec) return {};
  }
}

EsitoStampa QtPrintService::stampaRighe(const QStringList& righe, const QString& titolo) {
  const QPrinterInfo stampante = lookup_();
  if (!stampante.isNull()) {
    QPrinter printer(stampante, QPrinter::HighResolution);
    printer.setDocName(titolo);
    if (disegnaRighe(printer, righe)) return EsitoStampa::stampata();
    return EsitoStampa::fallita(QStringLiteral("la stampante ") + stampante.printerName() +
                                QStringLiteral(" non ha accettato il documento"));
  }
  const QString pdf = nuovoPdf();
  if (pdf.isEmpty()) return EsitoStampa::fallita(QStringLiteral("impossibile usare la cartella dei dati"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setDocName(titolo);
  if (!disegnaRighe(printer, righe)) {
    QFile::remove(pdf);
    return EsitoStampa::fallita(QStringLiteral("impossibile scrivere il file ") + pdf);
  }
  return EsitoStampa::pdf(pdf);
}

}  // namespace ui

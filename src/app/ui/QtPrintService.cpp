#include "app/ui/QtPrintService.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "app/ui/WindowUtils.h"
#include "base/SostituzioneFile.h"
#include "base/ErroreFile.h"

namespace ui {

namespace {

namespace fs = std::filesystem;

QString testo(const std::string& s) { return QString::fromStdString(s); }

// The lines top to bottom from the top of the printable area, a new page
// when the next line would not fit; false when the device refuses.
bool disegnaRighe(QPagedPaintDevice& device, const QStringList& righe) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QFont font = fixedPitchFont(9.75);
  painter.setFont(font);
  const QFontMetricsF metrica(font, &device);
  const double altezza = painter.viewport().height();
  double y = 0;
  for (const QString& riga : righe) {
    if (y > 0 && y + metrica.height() > altezza) {
      if (!device.newPage()) {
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

// The n-th name of a listing without a printer: lista.pdf, lista-2.pdf, ...
fs::path nomePdf(const fs::path& cartella, int n) {
  return cartella / (n == 1 ? std::string("lista.pdf") : "lista-" + std::to_string(n) + ".pdf");
}

}  // namespace

QtPrintService::QtPrintService(const db::AppPaths& paths, PrinterLookup lookup)
    : paths_(paths), lookup_(std::move(lookup)) {}

EsitoStampa QtPrintService::stampaRighe(const QStringList& righe, const QString& titolo) {
  const QPrinterInfo stampante = lookup_();
  if (stampante.isNull()) return salvaPdf(righe, titolo);
  QPrinter printer(stampante, QPrinter::HighResolution);
  printer.setDocName(titolo);
  if (disegnaRighe(printer, righe)) return EsitoStampa::stampata();
  return EsitoStampa::fallita(QStringLiteral("la stampante ") + stampante.printerName() +
                              QStringLiteral(" non ha accettato il documento"));
}

EsitoStampa QtPrintService::salvaPdf(const QStringList& righe, const QString& titolo) const {
  // Drawn in memory first: the file is made only when whole, and only as a new one.
  QByteArray documento;
  {
    QBuffer buffer(&documento);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(1200);
    pdf.setTitle(titolo);
    if (!disegnaRighe(pdf, righe)) return EsitoStampa::fallita(QStringLiteral("documento PDF non composto"));
  }
  fs::path cartella;
  try {
    cartella = paths_.dataFolder();
  } catch (const base::ErroreFile& e) {
    return EsitoStampa::fallita(QStringLiteral("impossibile usare la cartella dei dati ") +
                                testo(base::testoPercorso(e.file)) + QStringLiteral(": ") + testo(e.motivo));
  }
  const std::string_view contenuto(documento.constData(), std::size_t(documento.size()));
  // A name already there in any form, a link to nothing included, is passed over, never written through.
  for (int n = 1;; ++n) {
    const fs::path file = nomePdf(cartella, n);
    const std::optional<base::ErroreFile> errore = base::creaFileNuovo(file, contenuto);
    if (!errore) return EsitoStampa::pdf(testo(base::testoPercorso(file)));
    if (errore->numero != EEXIST) {
      return EsitoStampa::fallita(
          testo(base::fraseErroreFile(base::Azione::Scrivere, base::Inizio::Minuscola, file, errore->motivo)));
    }
  }
}

}  // namespace ui

#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>

#include "app/ui/Drawing.h"

namespace testsupport {

// The drawing rendered as its surface paints it into a `size` image and saved
// as PNG, to be looked at beside a test; false when it cannot be written.
inline bool salvaPng(const ui::Drawing& disegno, const QString& percorso, QSize dimensione) {
  QImage immagine(dimensione, QImage::Format_RGB32);
  {
    QPainter painter(&immagine);
    disegno.render(painter, immagine.rect());
  }
  return immagine.save(percorso, "PNG");
}

}  // namespace testsupport

#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QTableView>
#include <QWidget>

#include "support/qt/TestArtifacts.h"

// What a window's picture shows, looked at as a reader of it would, never as
// bytes a font or a style of another machine would change: what lies at a
// control's place, whether something is drawn there (a text, a line: pixels
// of another colour than the place's background) and which colours are there.
namespace testsupport {

// The window's grab, saved among the artefacts as `nome` and read back: the
// picture a reader of the artefacts sees.
inline QImage fotografa(QWidget& finestra, const QString& nome) {
  const QString percorso = testArtifactPath(nome);
  EXPECT_TRUE(finestra.grab().save(percorso));
  QImage letta(percorso);
  EXPECT_FALSE(letta.isNull());
  return letta.convertToFormat(QImage::Format_RGB32);
}

// The part of the window's picture at `dove`, a rectangle of `controllo`'s own
// coordinates (its whole place when empty).
inline QImage parte(const QImage& foto, const QWidget& finestra, const QWidget& controllo, QRect dove = {}) {
  if (dove.isNull()) dove = controllo.rect();
  const QRect inFinestra(controllo.mapTo(&finestra, dove.topLeft()), dove.size());
  return foto.copy(inFinestra.intersected(foto.rect()));
}

// The pixels of another colour than the picture's most frequent one.
inline int segni(const QImage& img) {
  QMap<QRgb, int> colori;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) ++colori[img.pixel(x, y)];
  }
  int fondo = 0;
  for (int n : colori) fondo = std::max(fondo, n);
  return img.width() * img.height() - fondo;
}

// The pixels of colour `c`.
inline int pixelDi(const QImage& img, QColor c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == c.rgb();
  }
  return n;
}

// Every control of the window that shows a text (a label, a button, a box, a
// combo box) has something drawn at its place in the picture.
inline void expectTestiMostrati(const QImage& foto, QWidget& finestra) {
  for (QWidget* w : finestra.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->width() < 4 || w->height() < 4) continue;
    QString testo;
    if (auto* l = qobject_cast<QLabel*>(w)) testo = l->pixmap().isNull() ? l->text() : QStringLiteral("immagine");
    if (auto* b = qobject_cast<QAbstractButton*>(w)) testo = b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) testo = e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) testo = c->currentText();
    if (testo.trimmed().isEmpty()) continue;
    EXPECT_GT(segni(parte(foto, finestra, *w)), 0) << w->objectName().toStdString() << " " << testo.toStdString();
  }
}

// The first `righe` rows of a grid (of its model) show their first shown
// cell's text where they are in sight, and the grid shows nothing below its
// last row.
inline void expectRigheMostrate(const QImage& foto, QWidget& finestra, QTableView& griglia, int righe) {
  QWidget& vista = *griglia.viewport();
  int colonna = 0;
  while (colonna < griglia.model()->columnCount() &&
         (griglia.isColumnHidden(colonna) || griglia.columnWidth(colonna) == 0)) {
    ++colonna;
  }
  int fondo = 0;
  for (int r = 0; r < righe; ++r) {
    const QRect cella = griglia.visualRect(griglia.model()->index(r, colonna)).intersected(vista.rect());
    if (cella.isEmpty()) continue;  // hidden (a heading row), or scrolled out of sight
    fondo = cella.bottom() + 1;
    if (griglia.model()->index(r, colonna).data().toString().isEmpty()) continue;
    EXPECT_GT(segni(parte(foto, finestra, vista, cella.adjusted(2, 2, -2, -2))), 0) << "row " << r;
  }
  const QRect sotto(0, fondo + 1, vista.width(), vista.height() - fondo - 1);
  if (griglia.model()->rowCount() == righe && sotto.height() > 4) {
    EXPECT_EQ(0, segni(parte(foto, finestra, vista, sotto.adjusted(2, 2, -2, -2)))) << "below the rows";
  }
}

}  // namespace testsupport

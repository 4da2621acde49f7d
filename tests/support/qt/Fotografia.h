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
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "support/qt/TestArtifacts.h"

// What a window's picture shows, looked at as a reader of it would, never as
// bytes a font or a style of another machine would change: what lies at a
// control's place, whether something is drawn there (a text, a line: pixels
// of another colour than the place's background), whether a control's text
// is (the picture against the same window drawn without it) and which
// colours are there.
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

// A rectangle of the window's coordinates in the pixels of its picture: a
// grab has the screen's pixels, more than the window's own on a screen
// scaled up (QT_SCALE_FACTOR, a high-density display).
inline QRect nellaFoto(const QWidget& finestra, const QRect& dove) {
  const qreal scala = finestra.devicePixelRatioF();
  return QRectF(QPointF(dove.topLeft()) * scala, QSizeF(dove.size()) * scala).toAlignedRect();
}

// The part of the window's picture at `dove`, a rectangle of `controllo`'s own
// coordinates (its whole place when empty).
inline QImage parte(const QImage& foto, const QWidget& finestra, const QWidget& controllo, QRect dove = {}) {
  if (dove.isNull()) dove = controllo.rect();
  const QRect inFinestra(controllo.mapTo(&finestra, dove.topLeft()), dove.size());
  return foto.copy(nellaFoto(finestra, inFinestra).intersected(foto.rect()));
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

// A control's text taken away while the object lives, and put back: the
// control drawn as it would be without it. Its signals are held meanwhile,
// so that the window's code sees no change. A line box is drawn read-only
// meanwhile, with no text cursor, whose place moves with the text.
class SenzaTesto {
 public:
  explicit SenzaTesto(QWidget& w) : w_(w), blocco_(&w) {
    if (auto* l = qobject_cast<QLabel*>(&w)) {
      pixmap_ = l->pixmap();
      testo_ = pixmap_.isNull() ? l->text() : QStringLiteral("immagine");
      l->clear();
    } else if (auto* b = qobject_cast<QAbstractButton*>(&w)) {
      testo_ = b->text();
      b->setText(QString());
    } else if (auto* e = qobject_cast<QLineEdit*>(&w)) {
      testo_ = e->text();
      sola_ = e->isReadOnly();
      modificato_ = e->isModified();
      cursore_ = e->cursorPosition();
      e->setReadOnly(true);
      e->setText(QString());
    } else if (auto* c = qobject_cast<QComboBox*>(&w); c != nullptr && !c->isEditable()) {
      testo_ = c->currentText();
      indice_ = c->currentIndex();
      c->setCurrentIndex(-1);
    }
  }
  ~SenzaTesto() {
    if (auto* l = qobject_cast<QLabel*>(&w_)) {
      if (pixmap_.isNull()) {
        l->setText(testo_);
      } else {
        l->setPixmap(pixmap_);
      }
    } else if (auto* b = qobject_cast<QAbstractButton*>(&w_)) {
      b->setText(testo_);
    } else if (auto* e = qobject_cast<QLineEdit*>(&w_)) {
      e->setText(testo_);
      e->setCursorPosition(cursore_);
      e->setModified(modificato_);
      e->setReadOnly(sola_);
    } else if (auto* c = qobject_cast<QComboBox*>(&w_); c != nullptr && indice_ >= 0) {
      c->setCurrentIndex(indice_);
    }
  }
  SenzaTesto(const SenzaTesto&) = delete;
  SenzaTesto& operator=(const SenzaTesto&) = delete;

  // The text it showed ("immagine" for a picture); empty for a control of no text.
  const QString& testo() const { return testo_; }
  // A line box's own picture with its text, drawn read-only as the one without it.
  QImage conTesto(QWidget& finestra, const QRect& dove) {
    auto* e = qobject_cast<QLineEdit*>(&w_);
    if (e == nullptr) return {};
    e->setText(testo_);
    QImage img = finestra.grab(dove).toImage().convertToFormat(QImage::Format_RGB32);
    e->setText(QString());
    return img;
  }

 private:
  QWidget& w_;
  const QSignalBlocker blocco_;
  QString testo_;
  QPixmap pixmap_;
  bool sola_ = false;
  bool modificato_ = false;
  int cursore_ = 0;
  int indice_ = -1;
};

// The pixels where two pictures of one size differ enough to be seen: by
// an eighth of the range in a colour at least. A text painted in its
// background's colour differs only by the rounding of its edges' blending,
// or faintly on a bevel's shading; a greyed text still differs by more.
inline int pixelDiversi(const QImage& a, const QImage& b) {
  // Pictures of two sizes are not of one place: nothing of them is compared.
  if (a.size() != b.size()) {
    ADD_FAILURE() << "pictures of different sizes: " << a.width() << "x" << a.height() << " and " << b.width() << "x"
                  << b.height();
    return 0;
  }
  constexpr int kContrasto = 32;
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      n += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) >=
           kContrasto;
    }
  }
  return n;
}

// Every control of the window that shows a text (a label, a button, a line
// box, a combo box, an editable one by its line box) shows it in the picture: the window's picture at the
// control's place differs from the same place drawn with the control's text
// taken away. A text painted in its background's colour, hidden under
// another control or drawn outside its control's place, fails; `coperti`
// names the controls the window's design covers with another.
inline void expectTestiMostrati(const QImage& foto, QWidget& finestra, const QStringList& coperti = {}) {
  for (QWidget* w : finestra.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->width() < 4 || w->height() < 4 || coperti.contains(w->objectName())) continue;
    const QRect dove = QRect(w->mapTo(&finestra, QPoint(0, 0)), w->size()).intersected(finestra.rect());
    SenzaTesto senza(*w);
    if (senza.testo().trimmed().isEmpty()) continue;
    const QImage senzaTesto = finestra.grab(dove).toImage().convertToFormat(QImage::Format_RGB32);
    QImage conTesto = senza.conTesto(finestra, dove);
    if (conTesto.isNull()) conTesto = foto.copy(nellaFoto(finestra, dove));
    EXPECT_GT(pixelDiversi(conTesto, senzaTesto), 0) << w->objectName().toStdString() << " "
                                                     << senza.testo().toStdString();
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

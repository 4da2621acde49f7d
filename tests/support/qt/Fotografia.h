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
    } else if (auto* b = qobject_cast<QAbstractButton*>(&w)) {
      testo_ = b->text();
    } else if (auto* e = qobject_cast<QLineEdit*>(&w)) {
      testo_ = e->text();
      sola_ = e->isReadOnly();
      modificato_ = e->isModified();
      cursore_ = e->cursorPosition();
      e->setReadOnly(true);
    } else if (auto* c = qobject_cast<QComboBox*>(&w); c != nullptr && !c->isEditable()) {
      testo_ = c->currentText();
      indice_ = c->currentIndex();
    }
    togli();
  }
  ~SenzaTesto() {
    rimetti();
    if (auto* e = qobject_cast<QLineEdit*>(&w_)) {
      e->setCursorPosition(cursore_);
      e->setModified(modificato_);
      e->setReadOnly(sola_);
    }
  }
  SenzaTesto(const SenzaTesto&) = delete;
  SenzaTesto& operator=(const SenzaTesto&) = delete;

  // The text it showed ("immagine" for a picture); empty for a control of no text.
  const QString& testo() const { return testo_; }
  // A label showing a picture.
  bool immagine() const { return !pixmap_.isNull(); }
  // The window's picture at `dove` with the text, a line box drawn read-only as without it.
  QImage conTesto(QWidget& finestra, const QRect& dove) { return conIlTesto(finestra, dove); }
  // The control's own picture (without the controls laid over it) with the text, and without.
  QImage proprioConTesto() { return conIlTesto(w_, w_.rect()); }
  QImage proprioSenzaTesto() { return w_.grab().toImage().convertToFormat(QImage::Format_RGB32); }

 private:
  QImage conIlTesto(QWidget& chi, const QRect& dove) {
    rimetti();
    QImage img = chi.grab(dove).toImage().convertToFormat(QImage::Format_RGB32);
    togli();
    return img;
  }
  void togli() {
    if (auto* l = qobject_cast<QLabel*>(&w_)) {
      l->clear();
    } else if (auto* b = qobject_cast<QAbstractButton*>(&w_)) {
      b->setText(QString());
    } else if (auto* e = qobject_cast<QLineEdit*>(&w_)) {
      e->setText(QString());
    } else if (auto* c = qobject_cast<QComboBox*>(&w_); c != nullptr && indice_ >= 0) {
      c->setCurrentIndex(-1);
    }
  }
  void rimetti() {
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
    } else if (auto* c = qobject_cast<QComboBox*>(&w_); c != nullptr && indice_ >= 0) {
      c->setCurrentIndex(indice_);
    }
  }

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
// box, a combo box, an editable one by its line box) shows it whole in the
// picture: the pixels its text sets in the control's own picture (the
// control drawn alone, with and without the text) all differ in the window's
// picture from the same place drawn with the text taken away. A text painted
// in its background's colour (no pixels of its own), hidden in part under
// another control or drawn in part outside its control's place fails;
// `coperti` names the controls the window's design covers with another.
inline void expectTestiMostrati(const QImage& foto, QWidget& finestra, const QStringList& coperti = {}) {
  for (QWidget* w : finestra.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->width() < 4 || w->height() < 4 || coperti.contains(w->objectName())) continue;
    const QRect posto(w->mapTo(&finestra, QPoint(0, 0)), w->size());
    const QRect dove = posto.intersected(finestra.rect());
    SenzaTesto senza(*w);
    if (senza.testo().trimmed().isEmpty()) continue;
    const QImage senzaTesto = finestra.grab(dove).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage conTesto = qobject_cast<QLineEdit*>(w) != nullptr ? senza.conTesto(finestra, dove)
                                                                   : foto.copy(nellaFoto(finestra, dove));
    const QImage proprioCon = senza.proprioConTesto();
    const QImage proprioSenza = senza.proprioSenzaTesto();
    if (conTesto.size() != senzaTesto.size() || proprioCon.size() != proprioSenza.size()) {
      ADD_FAILURE() << w->objectName().toStdString() << ": pictures of different sizes";
      continue;
    }
    // The control's pixels in the window's pictures of `dove`.
    const QPoint scarto = nellaFoto(finestra, posto).topLeft() - nellaFoto(finestra, dove).topLeft();
    constexpr int kContrasto = 32;
    // In the window, any change: a text in the colour of what lies below its control changes nothing.
    constexpr int kCambio = kContrasto / 4;
    const auto differenza = [](QRgb p, QRgb q) {
      return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    };
    int suoi = 0;
    int mostrati = 0;
    for (int y = 0; y < proprioCon.height(); ++y) {
      for (int x = 0; x < proprioCon.width(); ++x) {
        if (differenza(proprioCon.pixel(x, y), proprioSenza.pixel(x, y)) < kContrasto) continue;
        ++suoi;
        const QPoint p = QPoint(x, y) + scarto;
        mostrati += conTesto.rect().contains(p) && differenza(conTesto.pixel(p), senzaTesto.pixel(p)) >= kCambio;
      }
    }
    // A pixel or two of a glyph's edge may blend below the change with another background. A
    // picture need only show: a design may lay texts over it.
    const int persi = suoi - mostrati;
    EXPECT_TRUE(suoi > 0 && (senza.immagine() ? mostrati > 0 : persi <= std::max(2, suoi / 50)))
        << w->objectName().toStdString() << " " << senza.testo().toStdString() << ": " << mostrati << " of " << suoi
        << " pixels of the text shown";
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

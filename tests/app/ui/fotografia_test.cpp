// The screenshot helpers judge what a reader of the picture sees: a text
// that is there but cannot be seen fails them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include "support/qt/Fotografia.h"

namespace {

// A small window of one label, one button, one line box with the focus and
// one combo box, each on a panel of its own colour.
struct Finestra {
  Finestra() {
    finestra.resize(320, 160);
    finestra.setAutoFillBackground(true);
    etichetta.setGeometry(10, 10, 140, 24);
    pulsante.setGeometry(10, 50, 140, 30);
    casella.setGeometry(170, 10, 140, 24);
    scelta.setGeometry(170, 50, 140, 30);
    scelta.addItems({QStringLiteral("Prima"), QStringLiteral("Seconda")});
    finestra.show();
    casella.setFocus();
  }
  // `controllo`'s text painted in the colour of what lies under it.
  static void nascondiTesto(QWidget& controllo, QPalette::ColorRole testo, QPalette::ColorRole fondo) {
    QPalette p = controllo.palette();
    p.setColor(testo, p.color(fondo));
    controllo.setPalette(p);
  }
  QImage foto() { return testsupport::fotografa(finestra, QStringLiteral("fotografia-test.png")); }

  QWidget finestra;
  QLabel etichetta{QStringLiteral("Etichetta"), &finestra};
  QPushButton pulsante{QStringLiteral("Pulsante"), &finestra};
  QLineEdit casella{QStringLiteral("12,5"), &finestra};
  QComboBox scelta{&finestra};
};

TEST(Fotografia, TheTextsShownPassAndTheirTextsAreLeftAsTheyWere) {
  Finestra f;
  f.casella.setCursorPosition(2);
  testsupport::expectTestiMostrati(f.foto(), f.finestra);
  EXPECT_EQ(QStringLiteral("Etichetta"), f.etichetta.text());
  EXPECT_EQ(QStringLiteral("Pulsante"), f.pulsante.text());
  EXPECT_EQ(QStringLiteral("12,5"), f.casella.text());
  EXPECT_EQ(2, f.casella.cursorPosition());
  EXPECT_FALSE(f.casella.isReadOnly());
  EXPECT_EQ(QStringLiteral("Prima"), f.scelta.currentText());
}

// Each control's text painted in its background's colour fails the check by
// that control's name, though the control's frame, bevel or cursor differs
// from the window's most common colour.
TEST(Fotografia, ATextPaintedInItsBackgroundColourFails) {
  const struct {
    const char* nome;
    QPalette::ColorRole testo;
    QPalette::ColorRole fondo;
  } casi[] = {{"etichetta", QPalette::WindowText, QPalette::Window},
              {"pulsante", QPalette::ButtonText, QPalette::Button},
              {"casella", QPalette::Text, QPalette::Base},
              {"scelta", QPalette::ButtonText, QPalette::Button}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Finestra f;
    f.etichetta.setObjectName(QStringLiteral("etichetta"));
    f.pulsante.setObjectName(QStringLiteral("pulsante"));
    f.casella.setObjectName(QStringLiteral("casella"));
    f.scelta.setObjectName(QStringLiteral("scelta"));
    QWidget& controllo = *f.finestra.findChild<QWidget*>(QString::fromLatin1(c.nome));
    Finestra::nascondiTesto(controllo, c.testo, c.fondo);
    const QImage foto = f.foto();
    EXPECT_GT(testsupport::segni(testsupport::parte(foto, f.finestra, controllo)), 0);  // what the old count saw
    EXPECT_NONFATAL_FAILURE(testsupport::expectTestiMostrati(foto, f.finestra), c.nome);
  }
}

// Two pictures of different sizes are not of one place: their comparison
// fails rather than count every pixel as a difference.
TEST(Fotografia, PicturesOfTwoSizesAreNotCompared) {
  QImage piccola(4, 4, QImage::Format_RGB32);
  piccola.fill(Qt::white);
  QImage grande(8, 8, QImage::Format_RGB32);
  grande.fill(Qt::black);
  int diversi = -1;
  EXPECT_NONFATAL_FAILURE(diversi = testsupport::pixelDiversi(piccola, grande), "different sizes");
  EXPECT_EQ(0, diversi);
}

}  // namespace

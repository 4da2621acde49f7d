// The screenshot helpers judge what a reader of the picture sees: a text
// that is there but cannot be seen fails them; with the check of the texts'
// places (testiTagliati), each way of breaking a text fails one of the two.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

#include "support/qt/Fotografia.h"
#include "support/qt/TestiInteri.h"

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
  // One file a test: the tests run side by side.
  QImage foto() {
    const QString nome = QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
    return testsupport::fotografa(finestra, QStringLiteral("fotografia-%1.png").arg(nome));
  }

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
  EXPECT_TRUE(testsupport::testiTagliati(f.finestra).empty());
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

// The label's text broken each of the three ways: too long for its label
// (the places' check), painted in its background's colour (the picture's),
// covered in part by a neighbour laid over it, a box or a box inside a bare
// holder (both). Each fails by the label's name.
TEST(Fotografia, EachWayOfBreakingATextFailsTheChecks) {
  enum Controllo { kPosti = 1, kFoto = 2 };
  const struct {
    const char* come;
    void (*rompi)(Finestra&);
    int fallisce;
  } casi[] = {
      {"too long", [](Finestra& f) { f.etichetta.setText(QStringLiteral("Etichetta troppo lunga per lo spazio")); },
       kPosti},
      {"in its background's colour",
       [](Finestra& f) { Finestra::nascondiTesto(f.etichetta, QPalette::WindowText, QPalette::Window); }, kFoto},
      {"covered by a box",
       [](Finestra& f) {
         auto* vicino = new QLineEdit(&f.finestra);
         vicino->setGeometry(40, 8, 80, 28);
         vicino->show();
       },
       kPosti | kFoto},
      {"covered by a box in a holder",
       [](Finestra& f) {
         auto* contenitore = new QWidget(&f.finestra);
         contenitore->setGeometry(30, 0, 120, 40);
         auto* vicino = new QLineEdit(contenitore);
         vicino->setGeometry(10, 8, 80, 28);
         contenitore->show();
       },
       kPosti | kFoto},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.come);
    Finestra f;
    f.etichetta.setObjectName(QStringLiteral("etichetta"));
    c.rompi(f);
    QApplication::processEvents();
    const std::vector<std::string> tagli = testsupport::testiTagliati(f.finestra);
    if (c.fallisce & kPosti) {
      ASSERT_EQ(1u, tagli.size());
      EXPECT_NE(std::string::npos, tagli.front().find("etichetta"));
    } else {
      EXPECT_TRUE(tagli.empty());
    }
    const QImage foto = f.foto();
    if (c.fallisce & kFoto) {
      EXPECT_NONFATAL_FAILURE(testsupport::expectTestiMostrati(foto, f.finestra), "etichetta");
    }
  }
  // A holder laid over the label without covering its text leaves it whole.
  Finestra f;
  auto* contenitore = new QWidget(&f.finestra);
  contenitore->setGeometry(0, 0, 320, 160);
  contenitore->show();
  QApplication::processEvents();
  EXPECT_TRUE(testsupport::testiTagliati(f.finestra).empty());
  testsupport::expectTestiMostrati(f.foto(), f.finestra);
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

// "Diagramma" in the workbench window: the scales, the largest coordinates,
// the recorded picture and its PNG; the member marker of MostraCaricoAsta.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <variant>

#include "FinestreBanco.h"
#include "TelaioProva.h"
#include "app/ui/DrawingSurface.h"
#include "app/ui/WindowUtils.h"
#include "app/workbench/DiagrammaTelaio.h"
#include "support/qt/DisegnoPng.h"
#include "support/qt/Fotografia.h"
#include "support/qt/TestArtifacts.h"

namespace {

using workbenchtest::FinestreBanco;

constexpr double kTolleranza = 1e-4;  // the world window is held in single precision

class DiagrammaTest : public FinestreBanco {
 protected:
  std::filesystem::path cartella() const { return tdb.folder() / "telaio"; }

  // The recorded picture as the diagram primitives, every one in black.
  std::vector<workbench::PrimitivaDiagramma> disegnate() {
    std::vector<workbench::PrimitivaDiagramma> out;
    for (const ui::Drawing::Primitive& p : diagr().picture1().drawing().current()) {
      if (const auto* l = std::get_if<ui::Drawing::Line>(&p)) {
        EXPECT_EQ(QColor(0, 0, 0), l->pen.colour.rgb());
        out.push_back({false, l->p1.x(), l->p1.y(), l->p2.x(), l->p2.y()});
      } else if (const auto* pt = std::get_if<ui::Drawing::Point>(&p)) {
        EXPECT_EQ(QColor(0, 0, 0), pt->pen.colour.rgb());
        out.push_back({true, pt->p.x(), pt->p.y(), pt->p.x(), pt->p.y()});
      } else {
        ADD_FAILURE() << "a primitive that is neither a line nor a point";
      }
    }
    return out;
  }
};

TEST_F(DiagrammaTest, TheFrameAndItsDiagramsOnAScaleFromTheLargestCoordinates) {
  riempiPortale();
  workbench::DiagrTel& d = diagr();
  d.mostra();
  EXPECT_EQ((ui::World{0, 0, 1, 1}), d.picture1().drawing().world());
  EXPECT_EQ(d.picture1().rect(), d.picture1().drawingRect());  // the world fills the whole picture

  click(d, "Command1");
  EXPECT_TRUE(dialogs.prompts().empty());
  EXPECT_EQ("500", d.box("Text1").text());
  EXPECT_EQ("300", d.box("Text2").text());
  EXPECT_EQ((ui::World{0, 800, 1000, -800}), d.picture1().drawing().world());
  const auto momento = workbench::diagrammaTelaio(cartella(), workbench::Grandezza::Momento, 100, 2000);
  ASSERT_GT(momento.size(), 3u);
  EXPECT_EQ(momento, disegnate());
  EXPECT_EQ(7 + 33, lista().listaRisultati().count());  // analysed, the listing not shown
  EXPECT_FALSE(lista().isVisible());

  // The PNG: black where the hatch of the left column's first station above
  // its foot ends, white far from the frame.
  const QSize dimensione = d.picture1().drawingRect().size();
  const QString png = testsupport::testArtifactPath("diagramma_momento.png");
  ASSERT_TRUE(testsupport::salvaPng(d.picture1().drawing(), png, dimensione));
  const QImage immagine(png);
  ASSERT_EQ(dimensione, immagine.size());
  const auto tratteggio = std::find_if(momento.begin(), momento.end(), [](const workbench::PrimitivaDiagramma& p) {
    return !p.punto && p.x1 == 100 && p.y1 == 20 && p.y2 == 20;
  });
  ASSERT_NE(momento.end(), tratteggio);
  const QPoint fine = d.picture1().drawing().pixel({tratteggio->x2, tratteggio->y2}, immagine.rect());
  EXPECT_NE(d.picture1().drawing().pixel({100, 20}, immagine.rect()), fine);
  EXPECT_EQ(QColor(Qt::black), immagine.pixelColor(fine));
  EXPECT_EQ(QColor(Qt::white), immagine.pixelColor(d.picture1().drawing().pixel({900, 700}, immagine.rect())));

  // Another quantity, another condition count: drawn afresh.
  d.list2().setCurrentRow(1);
  d.box("Text36").setText("2");
  click(d, "Command1");
  auto taglio = workbench::diagrammaTelaio(cartella(), workbench::Grandezza::Taglio, 100, 2000);
  EXPECT_EQ(taglio, disegnate());
  EXPECT_EQ(2 * momento.size(), taglio.size());

  d.box("Text36").setText("0");
  const int svuotato = d.picture1().drawing().emptyCount();
  click(d, "Command1");
  EXPECT_EQ(svuotato + 1, d.picture1().drawing().emptyCount());
  EXPECT_TRUE(d.picture1().drawing().current().empty());
  EXPECT_EQ((ui::World{0, 800, 1000, -800}), d.picture1().drawing().world());
}

// The scales read as every typed number: "100.0" and "2000,0" are the 100 and 2000 of the design.
TEST_F(DiagrammaTest, AScaleReadsAsEveryTypedNumber) {
  riempiPortale();
  workbench::DiagrTel& d = diagr();
  click(d, "Command1");
  const auto disegno = disegnate();
  d.box("Text38").setText("100.0");
  d.box("Text37").setText("2000,0");
  click(d, "Command1");
  EXPECT_TRUE(dialogs.prompts().empty());
  EXPECT_EQ(disegno, disegnate());
}

TEST_F(DiagrammaTest, AScaleThatIsNotANumberOrZeroChangesNothing) {
  riempiPortale();
  workbench::DiagrTel& d = diagr();
  click(d, "Command1");
  const auto disegno = disegnate();
  const std::string momento = workbenchtest::contenuto(cartella() / "Momento");
  const int righe = lista().listaRisultati().count();
  d.grigliaNodi().setText(3, 4, "5000");  // a new analysis would change every force
  d.grigliaNodi().setText(4, 2, "900");

  struct Caso {
    const char* box;
    const char* testo;
    const char* didascalia;
  };
  const Caso casi[] = {{"Text37", "0", "Scala M-N-T  1 cm = kg m/kg/kg"},
                       {"Text37", "", "Scala M-N-T  1 cm = kg m/kg/kg"},
                       {"Text38", "abc", "Scala Lunghezze 1 cm= cm"},
                       {"Text38", "0,0", "Scala Lunghezze 1 cm= cm"},
                       {"Text38", "100.500", "Scala Lunghezze 1 cm= cm"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    const QString prima = d.box(c.box).text();
    d.box(c.box).setText(c.testo);
    dialogs.expectInfo(QStringLiteral("Valore non valido: ") + c.didascalia + ".");
    click(d, "Command1");
    dialogs.verifyAllUsed();
    EXPECT_EQ(ui::Icon::Warning, dialogs.prompts().back().icon);
    d.box(c.box).setText(prima);
    EXPECT_EQ(disegno, disegnate());
    EXPECT_EQ(momento, workbenchtest::contenuto(cartella() / "Momento"));
    EXPECT_EQ(righe, lista().listaRisultati().count());
    EXPECT_EQ("500", d.box("Text1").text());
  }

  // A refused analysis: told, the picture kept.
  d.grigliaAste().setText(3, 5, "9");
  dialogs.expectInfo("Dati strutturali sbagliati\tnodo inesistente per l'asta 3");
  click(d, "Command1");
  dialogs.verifyAllUsed();
  EXPECT_EQ(disegno, disegnate());
}

TEST_F(DiagrammaTest, MostraCaricoAstaPlacesTheMarkerTheStripAndTheLabel) {
  riempiPortale();
  workbench::DiagrTel& d = diagr();
  d.mostra();
  click(d, "Command3");  // the end coordinates
  const ui::Overlay& overlay = d.picture1().overlay();

  // Before any diagram, in the unit square: outside the picture.
  d.grigliaAste().setCurrentCell(3, 3);
  ASSERT_TRUE(overlay.markerVisible());
  EXPECT_FALSE(d.picture1().rect().contains(d.picture1().toPixel(overlay.marker().topLeft()).toPoint()));

  click(d, "Command1");
  d.grigliaAste().setCurrentCell(1, 1);
  d.grigliaAste().setCurrentCell(3, 3);  // the beam (0, 300) - (500, 300), load "20"
  const double altezza = ui::twipsToPx(168) * 800.0 / d.picture1().drawingRect().height();
  EXPECT_TRUE(overlay.markerVisible());
  EXPECT_DOUBLE_EQ(350, overlay.marker().left());
  EXPECT_DOUBLE_EQ(300, overlay.marker().top());
  EXPECT_NEAR(ui::twipsToPx(264) * 1000.0 / d.picture1().drawingRect().width(), overlay.marker().width(), kTolleranza);
  ASSERT_TRUE(overlay.stripVisible());
  EXPECT_DOUBLE_EQ(100, overlay.strip().left());
  EXPECT_DOUBLE_EQ(500, overlay.strip().width());
  EXPECT_NEAR(300 + altezza, overlay.strip().top(), kTolleranza);
  EXPECT_NEAR(altezza, overlay.strip().height(), kTolleranza);
  const ui::Overlay::Label* label2 = overlay.label(workbench::DiagrTel::kLabel2, 1);
  ASSERT_NE(nullptr, label2);
  EXPECT_TRUE(label2->visible);
  EXPECT_EQ("Kg. 20", label2->caption);
  EXPECT_EQ(QColor(255, 255, 192), label2->fill);
  EXPECT_DOUBLE_EQ(100, label2->rect.left());
  EXPECT_NEAR(300 + 2.5 * altezza, label2->rect.top(), kTolleranza);
  EXPECT_GT(d.picture1().toPixel(label2->rect.bottomRight()).x() - d.picture1().toPixel(label2->rect.topLeft()).x(),
            QFontMetrics(ui::drawingFont(8)).horizontalAdvance("Kg. 20"));

  // A column: the marker at its middle, the strip and the label hidden.
  d.grigliaAste().setCurrentCell(1, 3);
  EXPECT_DOUBLE_EQ(100, overlay.marker().left());
  EXPECT_DOUBLE_EQ(150, overlay.marker().top());
  EXPECT_FALSE(overlay.stripVisible());
  EXPECT_FALSE(overlay.label(workbench::DiagrTel::kLabel2, 1)->visible);

  // Another column of the grid, or a coordinate that is not a number: nothing changes.
  const QRectF marker = overlay.marker();
  d.grigliaAste().setCurrentCell(3, 2);
  d.grigliaAste().setText(2, 8, "x");
  d.grigliaAste().setCurrentCell(2, 3);
  EXPECT_EQ(marker, overlay.marker());
  EXPECT_FALSE(overlay.stripVisible());

  // A new diagram leaves them where they are.
  click(d, "Command1");
  EXPECT_EQ(marker, overlay.marker());
  EXPECT_TRUE(overlay.markerVisible());
  QApplication::processEvents();  // what is pending painted before the picture is taken

  // The picture shows the marker at its place (the world's rectangles run down from their top):
  // there it differs from the picture without it.
  const QImage con = testsupport::fotografa(d.picture1(), QStringLiteral("diagrtel_marker.png"));
  const QPointF basso(marker.right(), marker.top() - marker.height());
  const QRect dove = QRectF(d.picture1().toPixel(marker.topLeft()), d.picture1().toPixel(basso))
                         .normalized()
                         .toAlignedRect()
                         .intersected(d.picture1().rect());
  ASSERT_FALSE(dove.isEmpty());
  d.picture1().overlay().setMarkerVisible(false);
  const QImage senza = d.picture1().grab().toImage().convertToFormat(QImage::Format_RGB32);
  d.picture1().overlay().setMarkerVisible(true);
  const QRect nellaFoto = testsupport::nellaFoto(d.picture1(), dove);
  EXPECT_GT(testsupport::pixelDiversi(con.copy(nellaFoto), senza.copy(nellaFoto)), 0);
}

}  // namespace

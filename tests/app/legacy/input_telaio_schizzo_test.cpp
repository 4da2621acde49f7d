#include <QImage>
#include <QPixmap>
#include <filesystem>
#include <vector>

#include "InputTelaioFixture.h"
#include "support/qt/Fotografia.h"
#include "support/qt/TestArtifacts.h"

namespace legacytest {
namespace {

using Operazione = legacy::SuperficieLista::Operazione;

const QString kScala = "SCALA LUNGH. 1cm=cm";
const QString kSchema = "VUOI LA STAMPA DELLO SCHEMA(S/N)";
const QString kVariare = "VUOI VARIARE LA SCALA?(s/n)";

// One page of the sketch as drawn: its lines and its labels.
struct Pagina {
  std::vector<std::pair<QPointF, QPointF>> linee;
  QStringList etichette;
  std::vector<QPointF> punti;
};

class Schizzo : public InputTelaioTest {
 protected:
  // Nodes spanning 0..500 x 0..300; node 4 puts the midpoint of member 1 on
  // a page border, node 5 lies on a page corner; member 3 ends at no node.
  Schizzo() {
    scrivi("DATACARM",
           " 5 3 0 \n 0 0 \n 500 0 \n 0 300 \n 249 0 \n 124.5 168.5 \n 1 4 1 1 \n 1 3 1 1 \n 1 7 1 1 \n 0 \n");
  }
  // Marks where the pages of a pass begin and end in the surface's record.
  void segnaPassata(const QString& prima, std::function<void()> poi = {}) {
    dialogs.primaDi(prima, [this] { inizi.push_back(superficie().registro().size()); });
    dialogs.primaDi(kVariare, [this, poi] {
      fini.push_back(superficie().registro().size());
      if (poi) poi();
    });
  }
  std::vector<Pagina> pagine(std::size_t passata) {
    std::vector<Pagina> out;
    const auto& registro = superficie().registro();
    for (std::size_t i = inizi.at(passata); i < fini.at(passata); ++i) {
      const Operazione& op = registro[i];
      if (op.tipo == Operazione::Tipo::Pulisci) out.emplace_back();
      if (out.empty()) continue;
      if (op.tipo == Operazione::Tipo::Segmento) out.back().linee.push_back({op.da, op.a});
      if (op.tipo == Operazione::Tipo::Scritta) {
        out.back().etichette << op.testo;
        out.back().punti.push_back(op.da);
      }
    }
    return out;
  }
  // Pixels of a drawing centimetre.
  double cm() { return superficie().logicalDpiX() / 2.54; }
  double cmY() { return superficie().logicalDpiY() / 2.54; }

  std::vector<std::size_t> inizi, fini;
};

void expectPunto(QPointF atteso, QPointF punto) {
  EXPECT_NEAR(atteso.x(), punto.x(), 1e-9);
  EXPECT_NEAR(atteso.y(), punto.y(), 1e-9);
}

TEST_F(Schizzo, PagesAreDrawnFromTheLastToTheFirstWithTheLabelsThatFallInside) {
  segnaPassata(kSchema, [this] {
    superficie().resize(960, 720);
    const QString png = testsupport::testArtifactPath("input_telaio_schizzo.png");
    ASSERT_TRUE(superficie().grab().save(png));
    const QImage letta(png);
    ASSERT_FALSE(letta.isNull());
    EXPECT_EQ(QSize(960, 720), letta.size());
    // The picture shows the page's lines where the surface drew them: black on what lies around.
    ASSERT_FALSE(superficie().segmenti().empty());
    for (const legacy::SuperficieLista::Segmento& linea : superficie().segmenti()) {
      int nere = 0;  // of the points along it in the picture, those with a black pixel within one of them
      for (double t = 0.1; t < 1; t += 0.2) {
        const QPoint p = (linea.da + t * (linea.a - linea.da)).toPoint();
        const QImage intorno = letta.copy(QRect(p - QPoint(1, 1), QSize(3, 3)).intersected(letta.rect()));
        nere += testsupport::pixelDi(intorno, Qt::black) > 0;
      }
      EXPECT_GT(nere, 0) << linea.da.x() << "," << linea.da.y() << " - " << linea.a.x() << "," << linea.a.y();
    }
  });
  avvio();
  opzione("6");
  dialogs.expectInput(kScala, "10");
  dialogs.expectInput(kSchema, "S");
  dialogs.expectInput(kVariare, "n");
  esegui();

  const std::vector<Pagina> disegnate = pagine(0);
  ASSERT_EQ(6u, disegnate.size());
  const struct {
    int px, py;
    QStringList etichette;
  } attese[] = {
      {3, 2, {}},
      {2, 2, {" 5 "}},
      {1, 2, {" 3 ", " 5 "}},
      {3, 1, {" 2 "}},
      {2, 1, {" 1 ", " 4 ", " 5 "}},  // member 1's midpoint on the border, and nodes 4 and 5
      {1, 1, {" 1 ", " 2 ", " 1 ", " 5 "}},
  };
  for (std::size_t n = 0; n < 6; ++n) {
    const auto& attesa = attese[n];
    SCOPED_TRACE(n);
    const Pagina& p = disegnate[n];
    EXPECT_EQ(attesa.etichette, p.etichette);
    ASSERT_EQ(2u, p.linee.size());  // member 3 ends at no node: not drawn
    // Node 1 at (100, 0) after the shift of the abscissas.
    expectPunto(QPointF((100 - (attesa.px - 1) * 224.5) / 10 * cm(), attesa.py * 16.85 * cmY()), p.linee[0].first);
  }
  // Node 5 on the corner of the pages (1, 1) and (2, 2).
  expectPunto(QPointF(22.45 * cm(), 0), disegnate[5].punti[3]);
  expectPunto(QPointF(0, 16.85 * cmY()), disegnate[1].punti[0]);
  // The midpoint of member 1 on the top-left corner of page (2, 1)'s bottom edge.
  expectPunto(QPointF(0, 16.85 * cmY()), disegnate[4].punti[0]);
}

TEST_F(Schizzo, ANewScaleRedrawsFromMemoryAndAScaleThatIsNoNumberDrawsNothing) {
  dialogs.primaDi(kScala, {});  // the first scale comes before the pages' first pass
  segnaPassata(kSchema);
  segnaPassata(kScala, [this] { std::filesystem::remove(cartella() / "DATACARM"); });
  segnaPassata(kScala);
  avvio();
  opzione("6");
  dialogs.expectInput(kScala, "0");
  dialogs.expectInput(kSchema, "N");
  dialogs.expectInput(kVariare, "s");
  dialogs.expectInput(kScala, "abc");
  dialogs.expectInput(kVariare, "S");
  dialogs.expectInput(kScala, "10");
  dialogs.expectInput(kVariare, "");
  esegui();

  EXPECT_TRUE(pagine(0).empty());
  EXPECT_TRUE(pagine(1).empty());
  const std::vector<Pagina> disegnate = pagine(2);
  ASSERT_EQ(6u, disegnate.size());
  EXPECT_EQ(QStringList({" 1 ", " 2 ", " 1 ", " 5 "}), disegnate[5].etichette);
  expectPunto(QPointF(10 * cm(), 16.85 * cmY()), disegnate[5].linee[0].first);  // shifted once only
}

TEST_F(Schizzo, AbscissasAllAtOrBelowZeroAfterTheShiftGiveOnePageColumn) {
  scrivi("DATACARM", " 2 1 0 \n-200 0 \n-100 300 \n 1 2 1 1 \n 0 \n");
  segnaPassata(kSchema);
  avvio();
  opzione("6");
  dialogs.expectInput(kScala, "10");
  dialogs.expectInput(kSchema, "N");
  dialogs.expectInput(kVariare, "N");
  esegui();

  const std::vector<Pagina> disegnate = pagine(0);
  ASSERT_EQ(2u, disegnate.size());
  EXPECT_EQ(QStringList({" 2 "}), disegnate[0].etichette);  // node 2 at (0, 300): page (1, 2)
  EXPECT_EQ(QStringList(), disegnate[1].etichette);        // node 1 and the midpoint lie left of every page
  EXPECT_EQ(1u, disegnate[1].linee.size());
}

}  // namespace
}  // namespace legacytest

/*
 * Tests the structure window Centro as the application context's structure view and the click
 * modes it shares with the context. Asking the context for the view loads Centro hidden; unloading
 * it clears the loaded flag, and an unwired context throws std::logic_error instead. A ModiClick
 * holds the single active mode: starting one ends the previous one, whose end callback receives
 * the mode that follows. The mode outlives the window, and a redraw of the selected structure ends
 * it. A recording view shows that the job list drives the window only through the StructureView
 * interface.
 */
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/structure/Pianta2D.h"
#include "support/qt/ModelFixture.h"
#include "support/qt/RecordingStructureView.h"

namespace {

using structure::Centro;

class StructureViewTest : public modeltest::ModelTest {};

TEST_F(StructureViewTest, TheApplicationsStructureWindowIsLoadedHiddenOnFirstUse) {
  EXPECT_FALSE(context.structureViewLoaded());
  context::StructureView& view = context.structureView();
  ASSERT_TRUE(context.windows().isLoaded<Centro>());
  Centro& centro = context.windows().get<Centro>();
  // The view handed out and the Centro window are the same object, compared by address after the
  // upcast.
  EXPECT_EQ(&view, static_cast<context::StructureView*>(&centro));
  EXPECT_FALSE(centro.isVisible());
  EXPECT_TRUE(context.structureViewLoaded());

  context.windows().unload<Centro>();
  EXPECT_FALSE(context.windows().isLoaded<Centro>());
  EXPECT_FALSE(context.structureViewLoaded());

  // Nothing wired: a programming error, not a window out of nowhere.
  context::AppContext bare(db(), dialogs, tdb.paths());
  EXPECT_THROW(bare.structureView(), std::logic_error);
  // The failed request leaves nothing marked as loaded.
  EXPECT_FALSE(bare.structureViewLoaded());
}

TEST_F(StructureViewTest, ClickModeStartsEmptyOutlivesTheWindowAndTheRedrawEndsIt) {
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
  context.modiClick().avvia(context::ModoClick::SelPil);
  context.structureView();
  // Unloading Centro leaves the mode untouched because the context, not the window, holds it.
  context.windows().unload<Centro>();
  EXPECT_EQ(context::ModoClick::SelPil, context.modoClick());

  Centro& centro = static_cast<Centro&>(context.structureView());
  // Redrawing on the reloaded window ends the mode that was started before the unload.
  centro.disegnaStrutturaSelezionata();
  EXPECT_EQ(context::ModoClick::Nessuno, context.modoClick());
}

// The mode's one owner: a mode started ends the one on first, which is told
// the mode that follows; a clearing ends it with none following.
TEST_F(StructureViewTest, AModeStartedEndsTheOneOnFirst) {
  context::ModiClick modi;
  std::vector<std::pair<context::ModoClick, context::ModoClick>> fini;  // the mode ended, and the one that follows
  // The outer lambda captures the ended mode by value, so each callback records its own pair.
  const auto fine = [&](context::ModoClick finito) {
    return [&, finito](context::ModoClick seguente) {
      EXPECT_EQ(context::ModoClick::Nessuno, modi.attivo());  // ended before its end runs
      fini.emplace_back(finito, seguente);
    };
  };
  modi.avvia(context::ModoClick::CalcAreaPilastro, fine(context::ModoClick::CalcAreaPilastro));
  // This ends CalcAreaPilastro, whose callback gets SelPil as the mode that follows.
  modi.avvia(context::ModoClick::SelPil, fine(context::ModoClick::SelPil));
  EXPECT_EQ(context::ModoClick::SelPil, modi.attivo());
  modi.termina();
  // With no mode on, this call runs no callback, so exactly two pairs are recorded.
  modi.termina();  // none on: nothing more ends
  EXPECT_EQ(context::ModoClick::Nessuno, modi.attivo());
  const std::vector<std::pair<context::ModoClick, context::ModoClick>> attese = {
      {context::ModoClick::CalcAreaPilastro, context::ModoClick::SelPil},
      {context::ModoClick::SelPil, context::ModoClick::Nessuno}};
  EXPECT_EQ(attese, fini);
}

TEST_F(StructureViewTest, TheStructureWindowKeepsWhatTheEditorsSet) {
  context.setOpenJob(context::OpenJob{job("Viste", 3), "Viste", "200"});
  Centro& centro = context.windows().get<Centro>();
  EXPECT_FALSE(centro.pianoSelezionato());
  centro.setFloors(3);
  // Setting the floor count alone selects no floor.
  EXPECT_FALSE(centro.pianoSelezionato());
  // Rows count from 0, so row 2 gives floor 3, just as row 0 gives "PIANO: 1" below.
  centro.scegliRigaPiano(2);
  EXPECT_EQ(std::optional<std::int64_t>(3), centro.pianoSelezionato());
  centro.selectView(1);
  EXPECT_EQ(1, centro.selectedView());

  // The label templates follow the scale at subScala: 0,3 x s / 150; 200 when s is no positive number.
  const struct {
    const char* scale;
    double width;
  } widths[] = {{"200", 0.4}, {"150,5", 0.301}, {"300", 0.6}, {"abc", 0.4}, {"0", 0.4}, {"-150", 0.4}, {"", 0.4}};
  for (const auto& w : widths) {
    SCOPED_TRACE(w.scale);
    centro.setScaleText(QString::fromUtf8(w.scale));
    centro.subScala();
    EXPECT_DOUBLE_EQ(w.width, centro.columnLabelWidth());
    EXPECT_DOUBLE_EQ(w.width, centro.beamLabelWidth());
    // With no overlay label for column 0, its size is the square template.
    EXPECT_EQ(QSizeF(w.width, w.width), centro.columnLabelSize(0));
  }

  EXPECT_FALSE(centro.markerVisible());
  centro.placeMarker(0.8, 1.2, 0.4, 0.4);
  centro.setMarkerVisible(true);
  EXPECT_EQ(QRectF(0.8, 1.2, 0.4, 0.4), centro.markerRect());
  EXPECT_TRUE(centro.markerVisible());
  centro.setInfoLines({"a", "b"});
  // The second list replaces the first; it is not appended.
  centro.setInfoLines({"c"});
  centro.setInfoVisible(true);
  EXPECT_EQ(QStringList({"c"}), centro.areaDisegno().overlay().textLines());
  EXPECT_TRUE(centro.areaDisegno().overlay().textListVisible());
  ui::Overlay::Label label;
  label.rect = QRectF(1, 2, 0.5, 0.3);
  centro.areaDisegno().overlay().add(structure::kEtichettePilastri, 2, label);
  // Once column 2 has an overlay label, its own size replaces the template.
  EXPECT_EQ(QSizeF(0.5, 0.3), centro.columnLabelSize(2));
  // The move changes only the origin and keeps the size.
  centro.moveColumnLabel(2, 4.85, 1.15);
  EXPECT_EQ(QRectF(4.85, 1.15, 0.5, 0.3), centro.areaDisegno().overlay().label(structure::kEtichettePilastri, 2)->rect);
  centro.areaDisegno().overlay().setHoverVisible(true);
  centro.hidePointerLabel();
  EXPECT_FALSE(centro.areaDisegno().overlay().hoverVisible());
}

TEST_F(StructureViewTest, TheJobListReachesTheStructureWindowOnlyThroughTheView) {
  modeltest::RecordingStructureView view(context);
  view.wire();
  job("Alfa", 1);
  const std::int64_t scuola = job("Scuola media", 3);
  db().exec("UPDATE Cantiere SET Scala = ? WHERE NumCantiere = ?", {150.5, scuola});
  // The job added last is Scuola media, which the button then opens.
  lista().archive().moveLast();
  click(lista(), "SSCommand1");
  EXPECT_EQ(QStringList({"setFloors 3", "setScaleText 150,5", "subScala", "scegliRigaPiano 0", "selectView 0",
                         "setCaption CANTIERE: SCUOLA MEDIA            PIANO: 1", "showInFront"}),
            view.calls);
  // Centro was never loaded, so every call above reached only the recording view.
  EXPECT_FALSE(context.windows().isLoaded<Centro>());
}

}  // namespace

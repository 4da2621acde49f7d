/*
 * Builds the structure window, a storey list, an editable scale box, a view list and a drawing
 * surface at fixed twip positions, and answers the model::StructureView calls by reading and
 * setting these widgets. The label widths come from the scale text. The marker rectangle, the
 * marker visibility and the column label places are only stored in members. A menu action empties
 * the drawing and brings the job management window to the front.
 */
#include "structure/Centro.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>

#include "db/NumberText.h"
#include "model/AppContext.h"
#include "model/GestCantiere.h"
#include "ui/DrawingSurface.h"
#include "ui/WindowUtils.h"

namespace structure {

// Every widget is a child of the central widget, which the main window owns once setCentralWidget
// is called. Positions are given in twips and converted by ui::twipsRect.
Centro::Centro(model::AppContext& context) : context_(context) {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  resize(800, 600);

  auto* pianoHeading = new QLabel(QStringLiteral("Piano"), central);
  pianoHeading->setGeometry(ui::twipsRect(8040, 0, 735, 240));
  listaPiani_ = new QListWidget(central);
  listaPiani_->setObjectName("List1");
  listaPiani_->setGeometry(ui::twipsRect(8160, 240, 615, 645));

  auto* scalaHeading = new QLabel(QStringLiteral("Scala"), central);
  scalaHeading->setGeometry(ui::twipsRect(8880, 0, 735, 240));
  scalaDisegno_ = new QComboBox(central);
  scalaDisegno_->setObjectName("Combo3");
  scalaDisegno_->setEditable(true);
  scalaDisegno_->setGeometry(ui::twipsRect(8880, 240, 735, 315));

  listaViste_ = new QListWidget(central);
  listaViste_->setObjectName("List10");
  listaViste_->setGeometry(ui::twipsRect(9720, 0, 2175, 645));
  // The row order is the index used by selectView and selectedView: 0 is the 2D plan, 1 is the 3D
  // storey and 2 is the 3D structure.
  listaViste_->addItems({QStringLiteral("Disegna 2D Piano"), QStringLiteral("Disegna 3D Piano"),
                         QStringLiteral("Disegna 3D Struttura")});

  picture1_ = new ui::DrawingSurface(central);
  picture1_->setObjectName("Picture1");
  picture1_->setGeometry(ui::twipsRect(120, 1200, 11775, 7125));

  QAction* gestione = menuBar()->addAction(QStringLiteral("Gestione cantieri"));
  connect(gestione, &QAction::triggered, this, [this] { apriGestioneCantieri(); });
}

// Rows hold the texts "1" to "n", so row i is storey i+1. For example, selectFloor(2) selects "3".
// An n of zero or less leaves the list empty.
void Centro::setFloors(int n) {
  listaPiani_->clear();
  for (int floor = 1; floor <= n; ++floor) listaPiani_->addItem(QString::number(floor));
}

QStringList Centro::floors() const {
  QStringList items;
  for (int i = 0; i < listaPiani_->count(); ++i) items << listaPiani_->item(i)->text();
  return items;
}

void Centro::setScaleText(const QString& text) { scalaDisegno_->setEditText(text); }

QString Centro::scaleText() const { return scalaDisegno_->currentText(); }

// Empties the drawing, repaints it and counts the call.
void Centro::subScala() {
  picture1_->drawing().empty();
  picture1_->update();
  ++subScalaRuns_;
}

void Centro::selectFloor(int index) { listaPiani_->setCurrentRow(index); }

// Returns nullopt when no row is current or when the row's text does not parse as an integer.
std::optional<int> Centro::selectedFloor() const {
  const QListWidgetItem* item = listaPiani_->currentItem();
  if (item == nullptr) return std::nullopt;
  bool ok = false;
  const int storey = item->text().toInt(&ok);
  return ok ? std::optional<int>(storey) : std::nullopt;
}

void Centro::selectView(int index) { listaViste_->setCurrentRow(index); }

int Centro::selectedView() const { return listaViste_->currentRow(); }

void Centro::setCaption(const QString& caption) { setWindowTitle(caption); }

void Centro::showInFront() {
  showMaximized();
  raise();
  activateWindow();
}

void Centro::disegnaStrutturaSelezionata() {
  ++redraws_;
  context_.setModoClick(QString());
}

// Parses the scale box's text. A missing, unparseable or non-positive value falls back to 200. The
// width is 0.3·scale/150, so a scale of 100 gives 0.2 and the fallback gives 0.4.
double Centro::labelTemplateWidth() const {
  const std::optional<double> scale = db::parseLocale(scaleText().toStdString());
  return 0.3 * (scale && *scale > 0 ? *scale : 200.0) / 150.0;
}

double Centro::columnLabelWidth() const { return labelTemplateWidth(); }

double Centro::beamLabelWidth() const { return labelTemplateWidth(); }

void Centro::placeMarker(double left, double top, double width, double height) {
  markerRect_ = QRectF(left, top, width, height);
}

void Centro::setMarkerVisible(bool visible) { markerVisible_ = visible; }

// Returns a square of the template width, whatever the index.
QSizeF Centro::columnLabelSize(int) const { return {labelTemplateWidth(), labelTemplateWidth()}; }

// QHash::insert replaces any place stored earlier for the same index.
void Centro::moveColumnLabel(int index, double left, double top) { labelPlaces_.insert(index, QPointF(left, top)); }

std::optional<QPointF> Centro::columnLabelPlace(int index) const {
  auto it = labelPlaces_.constFind(index);
  return it != labelPlaces_.constEnd() ? std::optional<QPointF>(*it) : std::nullopt;
}

// Clears the drawing first, then shows the GestCantiere window taken from the context's window
// registry. raise and activateWindow bring it to the front if it is already open.
void Centro::apriGestioneCantieri() {
  picture1_->drawing().empty();
  picture1_->update();
  model::GestCantiere& lista = context_.windows().get<model::GestCantiere>();
  lista.show();
  lista.raise();
  lista.activateWindow();
}

}  // namespace structure

#pragma once

#include <QMainWindow>
#include <QString>
#include <optional>
#include <vector>

#include "app/job/Writes.h"
#include "app/ui/Windows.h"

class QComboBox;
class QLineEdit;

namespace context {
class AppContext;
}

namespace editors {

// The column coordinates "Modifica Coordinate Pilastri": a column picked on
// the plan is nudged with the arrow keys by the chosen step while its label
// follows, and its BarX, BarY are saved on every storey of the open job.
// Coordinates typed and not saved are asked about before they would be
// dropped (the window closed, another column picked, the menu chosen again,
// another job opened): dropped, the label goes back where they are stored,
// so that the plan shows only what is stored or what is being typed.
class CoordPil : public QMainWindow, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  // The column picked on the plan (CampiCoordPilastro's hidden part).
  struct Pick {
    int labelIndex = 0;  // in EtichettePilastri
    std::int64_t id = 0;
    std::int64_t numPilastro = 0;
    QString barX;  // as read at the pick, then as last saved
    QString barY;
    std::vector<job::ColumnPlace> righe;  // the column line's rows, as read then saved
  };

  explicit CoordPil(context::AppContext& context);

  // The structure window's menu "Modifica Coordinate Pilastri": both boxes
  // "0,00", no column picked, shown.
  void start();
  // The picked column's boxes differ from its coordinates as read or saved.
  bool coordinateDaSalvare() const;
  // The refusals the save would tell of the coordinates typed, telling none: the question names them.
  QStringList rifiutiDigitati() const;
  // A column label clicked while the window is visible: its coordinates (as
  // the database shows them) in the boxes, the focus in BarX.
  void pickColumn(int labelIndex, std::int64_t id, std::int64_t numPilastro, const QString& barXText,
                  const QString& barYText);
  const std::optional<Pick>& pick() const { return pick_; }
  // The job's columns renumbered or another job opened: the picked number
  // may name another column line, so no column is picked and both boxes show
  // "0,00"; Enter writes nothing until a column is picked again.
  void dimenticaPilastro();

  // SpostaPilastro: a key pressed in the BarX or BarY box (both behave
  // alike), after the box has taken any other key than the arrows and Enter.
  // Arrows change a box by the step; for every key the label of the picked
  // column moves to the point of the two boxes; Enter then saves.
  void spostaPilastro(int key);
  // SalvaCoordinatePilastro: the boxes' coordinates into every row of the
  // picked column number, each only when changed here; one that another
  // window changed on the picked row meanwhile is refused, naming the row,
  // and nothing is written. The window stays open. True when saved.
  bool salvaCoordinatePilastro();

 protected:
  void load() override;
  bool confirmLeave() override;
  bool haSospesi() const override;
  JobBinding jobBinding() const override { return JobBinding::Reread; }
  void openJobChanged() override { dimenticaPilastro(); }
  // Columns saved: the picked column gone or renumbered is no longer
  // picked; moved elsewhere while the boxes still show the pick, the boxes
  // follow it (moved here, the save is made over the pick).
  void rowsChanged(const db::ChangedTables& tables) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Both boxes "0,00", no column picked.
  void nessunPilastro();
  // Typed coordinates asked about (ui::salvareLeModifiche); false to keep them.
  bool lasciaCoordinate();
  // "Coordinata Barx non valida: <why>" for what Text1 (or Text2) holds, none when it reads as a coordinate.
  std::optional<QString> rifiutoCoordinata(const QLineEdit* box, const char* field) const;
  // The boxes and the picked column's label back to its coordinates as stored.
  void scartaCoordinate();
  // The picked column's label at the point of the two boxes, when both hold a number.
  void spostaEtichetta();
  // The rows a save writes, as read now: by their identity, over these coordinates.
  std::vector<job::ColumnPlace> righeDellaLinea(std::int64_t numPilastro);

  context::AppContext& context_;
  QLineEdit* text1_;
  QLineEdit* text2_;
  QComboBox* combo1_;
  std::optional<Pick> pick_;
};

}  // namespace editors

#pragma once

#include <QMainWindow>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/context/StructureView.h"
#include "app/db/Status.h"
#include "app/structure/AreaDisegno.h"
#include "app/structure/BaricentroImpalcato.h"
#include "app/structure/ComandiCentro.h"
#include "app/structure/PopupPianta.h"
#include "app/structure/PuntatorePianta.h"
#include "app/structure/ScalaDisegno.h"
#include "app/structure/Suggerimenti.h"
#include "app/ui/Windows.h"

class QLabel;
class QListWidget;

namespace context {
class AppContext;
}

namespace structure {

// The structure window of the open job: the storey list, the view list and
// the storey's labels. Its parts: the drawing area and the views drawn in it
// (AreaDisegno), the scale box (ScalaDisegno), the pointer tools
// (PuntatorePianta), the inspection popups and the marks of the plan
// (PopupPianta), the floor area and centre-of-mass tool (BaricentroImpalcato),
// the hint line (Suggerimenti) and the commands of the menus and toolbar
// (ComandiCentro). Every query and write concerns the open job
// (AppContext::openJob).
//
// The storey and view lists answer a user's click (also on the selected item)
// and every selectFloor / selectView call by running selezionaPiano() /
// disegnaVistaSelezionata() to its end before returning.
class Centro : public QMainWindow, public ui::RegisteredWindow, public context::StructureView {
  Q_OBJECT

 public:
  explicit Centro(context::AppContext& context);
  ~Centro() override;

  // ---- context::StructureView ----
  void setFloors(int n) override;
  void setScaleText(const QString& text) override;
  void subScala() override;
  // row -1: no storey selected.
  void scegliRigaPiano(int row) override;
  void selectView(int index) override;
  void setCaption(const QString& caption) override;
  void showInFront() override;
  void disegnaStrutturaSelezionata() override;
  std::optional<std::int64_t> pianoSelezionato() const override;
  int selectedView() const override;
  double columnLabelWidth() const override;
  double beamLabelWidth() const override;
  void placeMarker(double left, double top, double width, double height) override;
  void setMarkerVisible(bool visible) override;
  bool markerVisible() const override;
  QRectF markerRect() const override;
  void placeLoadMarker(double left, double top) override;
  void setLoadMarkerVisible(bool visible) override;
  void setInfoLines(const QStringList& lines) override;
  void setInfoVisible(bool visible) override;
  QSizeF columnLabelSize(int index) const override;
  void moveColumnLabel(int index, double left, double top) override;
  void hidePointerLabel() override;
  void CalcolaAreaBaric() override;

  // ---- its parts ----
  AreaDisegno& areaDisegno() const { return *areaDisegno_; }
  ScalaDisegno& scala() const { return *scala_; }
  PuntatorePianta& puntatore() const { return *puntatore_; }
  PopupPianta& popup() const { return *popup_; }
  BaricentroImpalcato& baricentro() const { return *baricentro_; }
  Suggerimenti& suggerimenti() const { return *suggerimenti_; }
  ComandiCentro& comandi() const { return *comandi_; }

  // ---- storey and view ----
  // The click of ListaPiani.
  void selezionaPiano();
  // The click of ListaViste: clears, then draws the chosen view.
  void disegnaVistaSelezionata();
  // "Chiudi" and the close box: the job's windows closed first (the floor
  // window, the editors, the frames and engine windows), each asking about
  // what is typed in it, then this one; a window kept there (Annulla) keeps
  // the job open, this window included.
  void chiudiCantiere();
  // ListaViste marks the view the drawing shows, drawing nothing (-1: none).
  void segnaVistaDisegnata(int index);
  // The grid button: the reference grid drawn, and the list marking no view
  // when the grid dropped part of the one it marked.
  void disegnaGriglia();
  // Removes every label and marker of the drawing and empties it
  // (AreaDisegno::pulisci); the click mode ends.
  void pulisciDisegno();
  QStringList floors() const;
  QListWidget* listaPiani() const { return listaPiani_; }
  QListWidget* listaViste() const { return listaViste_; }
  // Label6, the storey height, shown or hidden (the area tool's options).
  void setAltezzaPianoVisibile(bool visible);

  // "Gestione cantieri": the drawing blanked while the job list is in front,
  // drawn again when the window is made active.
  void lasciaDisegnoVuoto();

 signals:
  // pulisciDisegno() has run.
  void disegnoPulito();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Made active again after "Gestione cantieri" blanked it: the view drawn again.
  void changeEvent(QEvent* event) override;
  JobBinding jobBinding() const override { return JobBinding::Reread; }
  // A scale typed and not confirmed: asked about (ScalaDisegno::chiediScalaDigitata).
  bool confirmLeave() override;
  bool haSospesi() const override;
  // A scale typed while its save failed: stored, or dropped as the user answers.
  [[nodiscard]] bool memorizzaSospesi() override;
  void scartaSospesi() override;
  // Another job opened: the area tool, the popups, the pointer's label and
  // lines, the markers, the storey's labels and the drawing of the job before
  // are dropped, so that nothing shows or saves them over; the opening's
  // storey selection draws the new job.
  void openJobChanged() override;
  // Storeys saved: the selected storey's height and count, and the area
  // tool's weight while its box shows the weight read, as stored now.
  void rowsChanged(const db::ChangedTables& tables) override;
  // The close box closes the job as "Chiudi" does (chiudiCantiere).
  bool closeBoxUnloads() const override { return false; }
  void closeEvent(QCloseEvent* event) override;
  // Closed: the job list comes to the front with its commands in sight.
  void unloading() override;

 private:
  void buildToolbar(QWidget* central);
  // Tab goes along the toolbar, the second row and the drawing as they stand.
  void ordinaTab();
  // What the windows opened from here leave in sight (ui::lasciaRaggiungibile, ui::lasciaInVista).
  void lasciaComandiInVista();
  // A list's item chosen from code or by the user: the row, then `handler` once.
  void choose(QListWidget* list, int index, void (Centro::*handler)());
  // Label6 and Label7: the storey's height and the job's storey count, or
  // "Piano inesistente" (and Label10 blank). Throws db::Error.
  void mostraDatiPiano(std::int64_t storey);
  void mostraPianoInesistente();
  // The editors' cursors on the storey: the floor window's on every storey,
  // standing on it, the column and beam windows' on its members; false after
  // a told failure.
  bool legaCursoriAlPiano(std::int64_t storey);
  // "CANTIERE: " and the job's name as stored now, then the storey.
  void mostraTitoloPiano(std::int64_t storey);
  std::int64_t job() const;
  bool step(const std::function<void()>& work) const;

  context::AppContext& context_;
  std::unique_ptr<Suggerimenti> suggerimenti_;
  std::unique_ptr<ScalaDisegno> scala_;
  std::unique_ptr<AreaDisegno> areaDisegno_;
  std::unique_ptr<PuntatorePianta> puntatore_;
  std::unique_ptr<PopupPianta> popup_;
  std::unique_ptr<BaricentroImpalcato> baricentro_;
  std::unique_ptr<ComandiCentro> comandi_;
  QListWidget* listaPiani_ = nullptr;  // List1
  QListWidget* listaViste_ = nullptr;  // List10
  QLabel* altezzaPiano_ = nullptr;     // Label6
  QLabel* totalePiani_ = nullptr;      // Label7
  // Label10: its design "1" until a selection finds the storey missing.
  QLabel* segnoPiano_ = nullptr;
  // "Gestione cantieri" blanked the view: the next activation draws it again.
  bool disegnoDaRifare_ = false;
};

}  // namespace structure

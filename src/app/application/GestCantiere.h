#pragma once

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/context/Controls.h"
#include "app/context/Views.h"
#include "app/db/RecordSet.h"
#include "app/ui/Bindings.h"
#include "app/ui/RecordSetModel.h"
#include "app/ui/Windows.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace context {
class AppContext;
}

namespace application {

// The job list, the start-up window: the archive of jobs by name, with name
// search, rename in the grid, delete, new job, open in the structure window
// and end of the program. It stays loaded while the program runs.
class GestCantiere : public QMainWindow, public ui::RegisteredWindow, public context::JobListView {
  Q_OBJECT

 public:
  explicit GestCantiere(context::AppContext& context);
  ~GestCantiere() override;

  // The current job: the archive's current row (none, "" without one).
  std::optional<std::int64_t> currentJobId() const;
  std::string currentJobName() const;
  // ArchivioCantieri. Test seam: the tests move through the jobs with it.
  db::RecordSet& archive() { return archive_; }
  // The archive's bindings: boxes bound to its fields report through them.
  ui::Bindings& bindings() { return bindings_; }

  // Every change of the search box: the jobs whose name begins with the text
  // (pattern characters act as wildcards), in name order; the first is current.
  void ricercaCantiere(const QString& text);
  // Reload: the archive again with its current source (the search stays).
  void aggiornaArchivio();
  // Save: stores a name edited in the grid.
  void salvaCantiere();
  // Delete the current job with all its rows, after a question.
  void eliminaCantiere();
  // Opens the current job in the structure window and makes it the open job.
  void apriCantiere();
  // "F&ine Sessione": ends the program after a question.
  void fineSessione();
  // "Configura Driver Stampante": the registration tool of the program folder
  // started for the printing control of each system folder; a tool that does
  // not start is passed over.
  void registraDriverStampa();
  // The two starts of the registration tool; true for each that started.
  static std::vector<bool> avviaRegistrazioneControllo(context::AppContext& context);

  // ---- what the wizard and the structure window use ----
  void showInFront() override;
  void showNewJob(std::int64_t id) override;

 protected:
  void load() override;
  [[nodiscard]] bool memorizzaSospesi() override;
  void scartaSospesi() override { context::controls::scartaDigitatiInGriglia(dbGrid1_, archive_); }
  bool closeBoxUnloads() const override { return false; }
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void costruisciControlli(QWidget* central);
  void buildMenu();
  void impostaColonneGrigliaCantieri();
  // The archive read again with its source; a failure is told. True when read.
  bool leggiArchivio();
  // A command finds no job to act on: says there is none ("Operazione non
  // possibile ..."), or, when the list is empty because its last read failed,
  // reads it again.
  void nessunCantiere();
  // Stores the name being typed in the grid, also from an open cell editor;
  // false when it could not (told, the name kept typed).
  [[nodiscard]] bool commitNameEdit();
  bool cancellaCantiere(std::int64_t job);
  // The deletion of `job` the user confirmed, and the opening of `job`
  // named `nome`: each taken again at the end of a run of the engine the
  // user stopped for it.
  void eliminaCantiere(std::int64_t job);
  void apriCantiere(std::int64_t job, const std::string& nome);
  void setHint(QWidget* control, const QString& hint);
  void fitHintPanel();

  context::AppContext& context_;
  db::RecordSet archive_;
  ui::Bindings bindings_;
  ui::RecordSetModel model_;
  bool archivioLetto_ = false;  // the archive's last read succeeded
  QTableView* dbGrid1_ = nullptr;
  QLineEdit* text3_ = nullptr;
  QLabel* ssPanel1_ = nullptr;
  QWidget* background_ = nullptr;
  QHash<QObject*, QString> hints_;
};

}  // namespace application

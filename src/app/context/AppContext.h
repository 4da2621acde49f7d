#pragma once

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <QString>

#include "app/context/ModoClick.h"
#include "app/context/StructureView.h"
#include "app/db/AppPaths.h"
#include "app/db/ChangeWatch.h"
#include "app/db/Database.h"
#include "app/job/Coefficients.h"
#include "app/ui/AvvioProgramma.h"
#include "app/ui/Dialogs.h"
#include "app/ui/FileViewer.h"
#include "app/ui/PrintService.h"
#include "app/ui/RegistroSistema.h"
#include "app/ui/Windows.h"

namespace context {

// The job opened in the structure window by ApriCantiere. The structure
// window and every window it opens work on this job, whatever the job list's
// current row becomes afterwards.
struct OpenJob {
  std::int64_t id = 0;
  std::string name;
  std::string scaleText;  // Cantiere.Scala as the job list's box showed it
  std::optional<db::Value> scale = std::nullopt;  // as read: a save of the scale goes over it (none: not read)
};

// How the window that shows View is reached: loaded (hidden) when absent,
// and whether it is loaded.
template <class View>
struct ViewHooks {
  std::function<View&()> get;
  std::function<bool()> isLoaded;
};

// What the windows share: the database, the dialogs, the printing, the data
// folder, the program folder and the command line, the file viewer, the
// window registry, the open job, the coefficients, the click mode and the
// views by which a window reaches the windows of other libraries. Passed to
// every window; there are no globals.
class AppContext {
 public:
  AppContext(db::Database& database, ui::Dialogs& dialogs, db::AppPaths paths);
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  db::Database& database() const { return database_; }
  ui::Dialogs& dialogs() const { return dialogs_; }
  const db::AppPaths& paths() const { return paths_; }
  ui::Windows<AppContext>& windows() { return windows_; }

  // The printing of listings: a QtPrintService on the default printer unless
  // another was set. Test seam, as each setter of this group: the tests set a
  // recording one or a printer lookup of their own.
  ui::PrintService& printService();
  void setPrintService(std::unique_ptr<ui::PrintService> service) { printService_ = std::move(service); }
  // The command line after the program's name, once QApplication has taken
  // its own options, unless another was set (the tests' own).
  std::vector<std::string> argomenti() const;
  void setArgomenti(std::vector<std::string> argomenti) { argomenti_ = std::move(argomenti); }
  // The viewer of the engine's files: the program of BRELVOX_VIEWER, else
  // xdg-open, unless another was set (tests set a recording one).
  ui::FileViewer& viewer();
  void setViewer(std::unique_ptr<ui::FileViewer> viewer) { viewer_ = std::move(viewer); }

  // The program folder: the executable's folder unless another was set (a
  // test's folder).
  std::filesystem::path programFolder() const;
  void setProgramFolder(std::filesystem::path folder) { programFolder_ = std::move(folder); }
  // The system's settings registry and the start of other programs: this
  // platform's backends unless others were set (tests set fakes).
  ui::RegistroSistema& registroSistema();
  void setRegistroSistema(std::unique_ptr<ui::RegistroSistema> registro) { registroSistema_ = std::move(registro); }
  ui::AvvioProgramma& avvioProgramma();
  void setAvvioProgramma(std::unique_ptr<ui::AvvioProgramma> avvio) { avvioProgramma_ = std::move(avvio); }

  const std::optional<OpenJob>& openJob() const { return openJob_; }
  // The open job's key; 0 (no job has it) when none is open.
  std::int64_t openJobId() const { return openJob_ ? openJob_->id : 0; }
  // Its name as the windows show it (ui::testoMostrabile); empty when none is open.
  QString nomeCantiereAperto() const;
  // The one place where the open job changes (opened, the same again
  // included, or deleted: none, what is still typed in its windows dropped): a job opened, each window bound to the job
  // open until now that holds typed values it would drop asks first
  // (ui::RegisteredWindow::confirmLeave), and the user may keep them there:
  // then nothing changes (false). Then what was typed in the windows bound
  // to that job goes to it (the floor window's coefficients with it), a
  // window that cannot store it asking again (ui::Windows::sistemaSospesiCantiere:
  // kept there, a job opened changes nothing either), the
  // coefficients become the new job's own, as stored (loadCoefficients), and
  // every loaded window bound to the job drops what it kept of the one before
  // and reads the new one's rows, or is unloaded (ui::RegisteredWindow::JobBinding).
  bool setOpenJob(std::optional<OpenJob> job);

  // The seismic coefficients of the open job as stored with it, for the
  // floor window's boxes (6, 1, 1, 1, 1 with no job open, and for a job
  // with none stored); the floor window stores what is typed there, then
  // loads them again. None after a read that failed: no default stands in
  // for what could not be read (F6 reads them with the job and refuses the
  // same way).
  const std::optional<job::Coefficients>& coefficients() const { return coefficients_; }
  // The open job's coefficients read again; a failed read is told.
  void loadCoefficients();

  // The click mode of the plan; none at start. Started and ended through its owner, modiClick().
  ModoClick modoClick() const { return modiClick_.attivo(); }
  ModiClick& modiClick() { return modiClick_; }

  // The system beep: QApplication::beep unless another was set (tests count them).
  void beep();
  void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }

  // A window of another library through the view it implements (StructureView,
  // JobListView, ...), loaded hidden when absent. The application wires each
  // view once to its window class; a view nothing has wired throws
  // std::logic_error.
  template <class View>
  View& view() {
    const ViewHooks<View>* hooks = hooksOf<View>();
    if (hooks == nullptr) throw std::logic_error(std::string("no window wired for ") + typeid(View).name());
    return hooks->get();
  }
  template <class View>
  bool viewLoaded() const {
    const ViewHooks<View>* hooks = hooksOf<View>();
    return hooks != nullptr && hooks->isLoaded();
  }
  // Hooks of one's own for View (tests wire a recording view).
  template <class View>
  void setViewHooks(ViewHooks<View> hooks) {
    views_[typeid(View)] = std::move(hooks);
  }
  // The application's wiring: View is shown by the registry's window class W.
  template <class View, class W>
  void wireView() {
    static_assert(std::is_base_of_v<View, W>, "the window implements the view");
    setViewHooks<View>({[this]() -> View& { return windows_.template get<W>(); },
                        [this] { return windows_.template isLoaded<W>(); }});
  }

  // The structure window of the open job, which most windows use.
  StructureView& structureView() { return view<StructureView>(); }
  bool structureViewLoaded() const { return viewLoaded<StructureView>(); }

  // Ends the program: a window that would drop typed values asks first, and
  // the user may keep them there: then the program goes on (false). Every
  // loaded window then stores what the user typed; one that cannot (a value
  // refused, a save failed: told) asks "Salvare le modifiche?", and Annulla
  // keeps the program going, the value where it was typed. Then the event
  // loop ends.
  bool quit();
  // Test seam: whether quit() went as far as ending the event loop, which
  // the tests cannot see otherwise.
  bool quitRequested() const { return quitRequested_; }

 private:
  template <class View>
  const ViewHooks<View>* hooksOf() const {
    const auto found = views_.find(typeid(View));
    return found == views_.end() ? nullptr : std::any_cast<ViewHooks<View>>(&found->second);
  }

  db::Database& database_;
  std::shared_ptr<AppContext*> vivo_ = std::make_shared<AppContext*>(this);  // while it lives (the writer's name)
  ui::Dialogs& dialogs_;
  db::AppPaths paths_;
  std::optional<std::vector<std::string>> argomenti_;
  std::unique_ptr<ui::FileViewer> viewer_;
  std::optional<OpenJob> openJob_;
  std::optional<job::Coefficients> coefficients_ = job::Coefficients{};
  ModiClick modiClick_;
  std::map<std::type_index, std::any> views_;  // ViewHooks<View> by View
  std::unique_ptr<ui::PrintService> printService_;
  std::filesystem::path programFolder_;
  std::unique_ptr<ui::RegistroSistema> registroSistema_;
  std::unique_ptr<ui::AvvioProgramma> avvioProgramma_;
  std::function<void()> beep_;
  bool quitRequested_ = false;
  ui::Windows<AppContext> windows_{*this};  // the windows go before what they use
  // Every committed write tells the windows the tables it changed (after windows_: it goes first).
  db::ChangeWatch changeWatch_{database_, [this](const db::ChangedTables& tables) { windows_.rowsChanged(tables); }};
};

}  // namespace context

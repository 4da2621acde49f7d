#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/db/ChangeWatch.h"

namespace ui {

class Dialogs;
class WindowSlots;

// The question of a window about to drop what the user typed in it and has
// not saved (the window closed, another job, frame, storey or column
// chosen): "Salvare le modifiche?" with Sì, No and Annulla, naming below it
// the window and the job the values were typed for, since the question may
// come from a window the user is not looking at (another job opened, the
// program ended). Sì saves it (`salva`: false when the save was refused,
// which it has told), No drops it (`scarta`). True when the window may go on,
// what was typed saved or dropped; false when it stays as it is, what was
// typed kept (Annulla, or the save refused).
// A value the window refuses still standing in it is named below the job,
// by the refusal its box states (`rifiuti`, ui::testoRifiuto): No drops it.
bool salvareLeModifiche(Dialogs& dialogs, const QString& finestra, const QString& cantiere,
                        const std::function<bool()>& salva, const std::function<void()>& scarta,
                        const QStringList& rifiuti = {});
// The question's text: "Salvare le modifiche?", then the window, the job and
// each refusal standing, a line each:
//   Salvare le modifiche?
//
//   Finestra: Travi
//   Cantiere: Scuola
//   Valore non valido per il campo CarVert: "abc" non è un numero.
QString domandaSalvare(const QString& finestra, const QString& cantiere, const QStringList& rifiuti = {});

// What the registry needs of a window besides being a top-level QWidget. A
// window class derives from its Qt class first, then from this:
//   class FrmPiano : public QMainWindow, public ui::RegisteredWindow { ... FrmPiano(AppContext&); };
class RegisteredWindow {
 public:
  virtual ~RegisteredWindow() = default;

  // How a window follows the open job:
  //   None    it keeps nothing of a job;
  //   Unload  it is dropped whole, its next use loading it afresh on the open job;
  //   Reread  it drops what it kept of the job before and reads the open
  //           job's rows in place (openJobChanged); with no job open (the
  //           open one deleted) it is unloaded, having nothing to show;
  //   Forget  it drops what it kept of the job before (openJobChanged), a
  //           job open or not, and keeps what is the user's own.
  enum class JobBinding { None, Unload, Reread, Forget };

 protected:
  // Run once right after construction, the window still hidden: centring,
  // MettiInPrimoPiano, initial texts, design record sources.
  virtual void load() {}
  // Before the window goes (its unload, the program's end) or the open job
  // changes: a window that would drop what the user typed and has not saved
  // asks first (salvareLeModifiche). False when the user keeps it there
  // (Annulla, or its save refused): the window stays, and neither its unload
  // nor the change of job nor the end of the program happens.
  virtual bool confirmLeave() { return true; }
  // Something the user typed that confirmLeave would ask about stands in the
  // window, not stored.
  virtual bool haSospesi() const { return false; }
  // Stores what the user typed and is still pending; run by unload, before
  // the program ends and before F6 reads the job. Reports a refused value or
  // a failed save itself; false when something typed is not stored, which
  // then stays typed.
  [[nodiscard]] virtual bool memorizzaSospesi() { return true; }
  // What the user typed and memorizzaSospesi could not store, dropped as the
  // user answered No to the question that followed: the window shows what is
  // stored.
  virtual void scartaSospesi() {}
  // Run by unload after memorizzaSospesi, the window still registered (its
  // unload step: what it leaves on other windows).
  virtual void unloading() {}
  // The window's name where a box names it, when its caption shows something
  // else at times (the frames window's: the pointer's coordinates); none, its caption.
  virtual QString nomeFinestra() const { return {}; }

  // How the window follows the open job (jobBinding).
  virtual JobBinding jobBinding() const { return JobBinding::None; }
  // The open job has changed (another opened, the same again included, or
  // none) and the window is Reread or Forget: it drops what it kept of the
  // job before (picks, lists, grids, results, typed values: what the user
  // typed has been committed to that job already) and reads the open job's
  // rows, so that nothing it shows or writes afterwards belongs to another job.
  virtual void openJobChanged() {}
  // A save (of this window or another, or a command) changed rows of these
  // tables: the window reads again the rows it shows of them, keeping what
  // the user typed and has not saved, so that it neither shows nor saves
  // against a value the database no longer holds. Told once the event that
  // saved has been handled, never in the middle of a save.
  virtual void rowsChanged(const db::ChangedTables& /*tables*/) {}
  // The close box unloads the window; a window that answers its close itself
  // (the job list asks before ending the program) returns false.
  virtual bool closeBoxUnloads() const { return true; }

 private:
  friend class WindowSlots;
};

// The loaded windows, one per class, in load order (the part of Windows that
// does not depend on the context type).
class WindowSlots : public QObject {
 public:
  WindowSlots() = default;
  // Deletes every window still alive, also those waiting for deleteLater.
  ~WindowSlots() override;

  QWidget* find(std::type_index type) const;
  // Registers the window, then runs its load step and the load hooks of its type.
  void add(std::type_index type, QWidget* widget, RegisteredWindow* hooks);
  void addLoadHook(std::type_index type, std::function<void(QWidget&)> hook);
  // False when the window stays (confirmLeave).
  bool unload(std::type_index type);
  // The box of the question after a failed save (sistemaSospesi); without it such a window keeps what is typed.
  void setDialoghi(Dialogs* dialogs) { dialogs_ = dialogs; }
  // The open job's name, which the question names under the window's.
  void setNomeCantiere(std::function<QString()> jobName) { nomeCantiere_ = std::move(jobName); }
  // Every loaded window, or every one bound to the open job, agrees to go
  // (confirmLeave): those holding nothing typed first, so that the engine
  // window's run is asked about before what is typed elsewhere.
  bool confirmAllLeave();
  bool confirmJobLeave();
  // A loaded window holds something typed and not stored (RegisteredWindow::haSospesi).
  bool haSospesi() const;
  bool memorizzaTuttiSospesi();
  // Every loaded window, or every one bound to the open job, stores what the
  // user typed in it, or, when it cannot, asks (sistemaSospesi). False when one keeps
  // it there.
  bool sistemaTuttiSospesi();
  bool sistemaSospesiCantiere();
  // What is typed in every loaded window bound to the open job dropped (scartaSospesi): the job is gone.
  void scartaSospesiCantiere();
  // Every loaded window bound to the open job but `tranne` unloaded, each
  // asking first about what is typed in it (confirmLeave), those holding
  // nothing typed all asked before any goes: the job is closed.
  // False when one stays, and with it the job.
  bool scaricaFinestreCantiere(const QWidget& tranne);
  // The open job has changed (none: no job is open): every loaded window
  // bound to the job, in load order, is unloaded or reads the new job's rows.
  void openJobChanged(bool jobOpen);
  // Gathers the tables a save changed; every loaded window is told of them
  // once the event loop has finished the event that saved (rowsChanged).
  void rowsChanged(const db::ChangedTables& tables);
  // A way out taken again by calling it, while its command's window lives;
  // empty when none is being taken. The same way out is the same command of
  // the same window for the same `argomento` (the job it opens or deletes).
  class Uscita {
   public:
    Uscita() = default;
    Uscita(const QObject* comando, std::function<void()> ripeti, std::int64_t argomento);
    explicit operator bool() const { return bool(ripeti_); }
    void operator()() const;
    bool stessa(const Uscita& altra) const;

   private:
    QPointer<const QObject> comando_;
    const QObject* indirizzo_ = nullptr;  // which window, even once gone
    std::function<void()> ripeti_;
    std::int64_t argomento_ = 0;
  };
  // The way out the user is taking (a window closed, another job opened or
  // the open one deleted, the program's end, F6) for the time its windows
  // are asked whether they may go: `ripeti` takes it again as its command
  // would, while `comando` lives (none: as long as the registry). The
  // outermost stands for those it runs (the structure window's close
  // unloading the others).
  class UscitaChiesta {
   public:
    UscitaChiesta(WindowSlots& registro, const QObject* comando, std::function<void()> ripeti,
                  std::int64_t argomento = 0);
    ~UscitaChiesta();
    UscitaChiesta(const UscitaChiesta&) = delete;
    UscitaChiesta& operator=(const UscitaChiesta&) = delete;

   private:
    WindowSlots& registro_;
    bool esterna_;
  };
  // That way out, for a window that lets it go only later (the engine
  // window, once the run the user stopped has ended) to take it again then;
  // empty outside one.
  Uscita uscitaChiesta() const;
  // The window whose save runs: the one whose typed values are being stored
  // for it (a way out, F6), or else the active one, where the user acts.
  QWidget* finestraCheScrive() const;
  // Its name (nomeDi), none when no window writes.
  QString nomeFinestraCheScrive() const;
  // `salva` run with `widget` as the window that writes.
  bool comeFinestraCheScrive(QWidget& widget, const std::function<bool()>& salva);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Slot {
    std::type_index type;
    QWidget* widget;
    RegisteredWindow* hooks;
  };
  std::vector<Slot>::iterator findWidget(const QObject* widget);
  // How boxes name a loaded window: RegisteredWindow::nomeFinestra, or its caption.
  QString nomeDi(const QWidget& widget) const;
  // `ask`: the window may first ask about what is typed in it, and stay.
  bool unloadWidget(QWidget* widget, bool ask);
  // What is typed in the window stored; when it cannot be (refused or failed,
  // told), "Salvare le modifiche?", naming the refusals met (ui::RifiutiDetti):
  // Sì tries again, No drops it (scartaSospesi),
  // Annulla keeps it, as does a second try that fails. False when the window
  // keeps it.
  bool sistemaSospesi(QWidget& widget, RegisteredWindow& window);
  // Runs `hook` on every window loaded now that is still loaded when its turn comes.
  void forEachLoaded(const std::function<void(QWidget&, RegisteredWindow&)>& hook);
  // Every loaded window `asked` picks agrees to go (confirmLeave), those
  // holding nothing typed asked first, each in load order.
  bool confirmLeaveOf(const std::function<bool(RegisteredWindow&)>& asked);
  void tellRowsChanged();

  // memorizzaSospesi of the window, as the window that writes (finestraCheScrive).
  bool memorizzaSospesiDi(QWidget& widget, RegisteredWindow& window);

  std::vector<Slot> loaded_;
  Uscita uscita_;  // the way out being asked (UscitaChiesta)
  QPointer<QWidget> scrive_;  // the window whose typed values are being stored, if any
  Dialogs* dialogs_ = nullptr;
  std::function<QString()> nomeCantiere_;
  db::ChangedTables changed_;  // told at the next turn of the event loop
  bool telling_ = false;
  std::vector<QPointer<QWidget>> unloaded_;
  std::map<std::type_index, std::vector<std::function<void(QWidget&)>>> loadHooks_;
};

// Every window exists once and is reached by its class. Touching a window
// loads it hidden; unloading frees the slot at once, and the next get() builds
// a fresh window. Callers keep no window pointer across calls: a window may be
// unloaded (and deleted by the event loop) at any time.
// A window class W has a constructor W(Context&).
template <class Context>
class Windows {
 public:
  explicit Windows(Context& context) : context_(context) {
    if constexpr (requires { context.dialogs(); }) slots_.setDialoghi(&context.dialogs());
    if constexpr (requires { context.nomeCantiereAperto(); }) slots_.setNomeCantiere([&context] { return context.nomeCantiereAperto(); });
  }
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  template <class W>
  W& get() {
    static_assert(std::is_base_of_v<QWidget, W> && std::is_base_of_v<RegisteredWindow, W>,
                  "a window is a QWidget and a RegisteredWindow");
    if (QWidget* loaded = slots_.find(typeid(W))) return static_cast<W&>(*loaded);
    auto* window = new W(context_);
    slots_.add(typeid(W), window, window);
    return *window;
  }

  // A hook that runs, in the order of registration, after W's own load step
  // each time a fresh W is built (a window loaded already is left as it is).
  template <class W>
  void onLoad(std::function<void(W&)> hook) {
    slots_.addLoadHook(typeid(W), [hook = std::move(hook)](QWidget& window) { hook(static_cast<W&>(window)); });
  }

  template <class W>
  bool isLoaded() const {
    return slots_.find(typeid(W)) != nullptr;
  }

  // Commits the window's pending edits, hides it and frees its slot; the
  // window is deleted by the event loop, so it may unload itself from its own
  // handlers. Nothing happens when it is not loaded. False when the window
  // stays, the user keeping what is typed in it (RegisteredWindow::confirmLeave).
  template <class W>
  bool unload() {
    return slots_.unload(typeid(W));
  }

  // Before the program ends or the open job changes: every loaded window (or
  // every one bound to the job) agrees to drop what is typed in it; false
  // when one stays (RegisteredWindow::confirmLeave).
  bool confirmAllLeave() { return slots_.confirmAllLeave(); }
  bool confirmJobLeave() { return slots_.confirmJobLeave(); }
  // The way out the user takes, while its windows are asked (WindowSlots::UscitaChiesta):
  //   const auto uscita = context_.windows().uscita(this, [this] { chiudiCantiere(); });
  [[nodiscard]] WindowSlots::UscitaChiesta uscita(const QObject* comando, std::function<void()> ripeti,
                                                  std::int64_t argomento = 0) {
    return {slots_, comando, std::move(ripeti), argomento};
  }
  WindowSlots::Uscita uscitaChiesta() const { return slots_.uscitaChiesta(); }
  // A loaded window holds something typed and not stored that its way out would ask about.
  bool haSospesi() const { return slots_.haSospesi(); }
  // Before F6: every loaded window stores its pending edits; false when one
  // of them could not store all of its own, which it keeps.
  [[nodiscard]] bool memorizzaTuttiSospesi() { return slots_.memorizzaTuttiSospesi(); }
  // A window's save started elsewhere (its "Salvare le modifiche?" answered
  // "Sì" at the program's end, or as a column is picked on the plan): a later
  // save refused over what it stores names it, not the window that is active.
  bool salvaDi(QWidget& finestra, const std::function<bool()>& salva) {
    return slots_.comeFinestraCheScrive(finestra, salva);
  }
  // Before the program ends, or the open job changes or goes: what was typed
  // in every window, or in the job's windows, goes to it; a window that
  // cannot store it asks "Salvare le modifiche?" (No drops it). False when
  // one keeps it: the program, or the job, stays.
  [[nodiscard]] bool sistemaTuttiSospesi() { return slots_.sistemaTuttiSospesi(); }
  [[nodiscard]] bool sistemaSospesiCantiere() { return slots_.sistemaSospesiCantiere(); }
  void scartaSospesiCantiere() { slots_.scartaSospesiCantiere(); }
  [[nodiscard]] bool scaricaFinestreCantiere(const QWidget& tranne) { return slots_.scaricaFinestreCantiere(tranne); }

  // The open job has changed: every window bound to it drops what it kept of
  // the other (RegisteredWindow::JobBinding).
  void openJobChanged(bool jobOpen) { slots_.openJobChanged(jobOpen); }
  // A save changed rows of these tables: every window showing them reads them again.
  void rowsChanged(const db::ChangedTables& tables) { slots_.rowsChanged(tables); }
  QString nomeFinestraCheScrive() const { return slots_.nomeFinestraCheScrive(); }

 private:
  Context& context_;
  WindowSlots slots_;
};

}  // namespace ui

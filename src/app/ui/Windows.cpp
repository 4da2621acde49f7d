#include "app/ui/Windows.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <vector>
#include <utility>

#include "app/ui/Bindings.h"
#include "app/ui/Dialogs.h"

namespace ui {

QString domandaSalvare(const QString& finestra, const QString& cantiere, const QStringList& rifiuti) {
  QString domanda = QStringLiteral("Salvare le modifiche?\n\nFinestra: %1\nCantiere: %2").arg(finestra, cantiere);
  for (const QString& rifiuto : rifiuti) domanda += QStringLiteral("\n") + rifiuto + QStringLiteral(".");
  return domanda;
}

bool salvareLeModifiche(Dialogs& dialogs, const QString& finestra, const QString& cantiere,
                        const std::function<bool()>& salva, const std::function<void()>& scarta,
                        const QStringList& rifiuti) {
  switch (dialogs.askYesNoCancel(domandaSalvare(finestra, cantiere, rifiuti), defaultTitle(), Icon::Question)) {
    case Answer::Yes:
      return salva();
    case Answer::No:
      scarta();
      return true;
    case Answer::Cancel:
      break;
  }
  return false;
}

WindowSlots::~WindowSlots() {
  while (!loaded_.empty()) {
    QWidget* widget = loaded_.back().widget;
    loaded_.pop_back();
    delete widget;
  }
  for (const QPointer<QWidget>& widget : unloaded_) delete widget.data();
}

QWidget* WindowSlots::find(std::type_index type) const {
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const Slot& s) { return s.type == type; });
  return it == loaded_.end() ? nullptr : it->widget;
}

std::vector<WindowSlots::Slot>::iterator WindowSlots::findWidget(const QObject* widget) {
  return std::find_if(loaded_.begin(), loaded_.end(), [&](const Slot& s) { return s.widget == widget; });
}

void WindowSlots::add(std::type_index type, QWidget* widget, RegisteredWindow* hooks) {
  // Registered before its load step, so that the load may reach the window itself.
  loaded_.push_back({type, widget, hooks});
  widget->installEventFilter(this);
  try {
    hooks->load();
    if (auto found = loadHooks_.find(type); found != loadHooks_.end()) {
      for (const auto& hook : found->second) hook(*widget);
    }
  } catch (...) {
    auto it = findWidget(widget);
    if (it != loaded_.end()) loaded_.erase(it);
    delete widget;
    throw;
  }
}

void WindowSlots::addLoadHook(std::type_index type, std::function<void(QWidget&)> hook) {
  loadHooks_[type].push_back(std::move(hook));
}

bool WindowSlots::unload(std::type_index type) {
  QWidget* widget = find(type);
  return widget == nullptr || unloadWidget(widget, true);
}

WindowSlots::Uscita::Uscita(const QObject* comando, std::function<void()> ripeti, std::int64_t argomento)
    : comando_(comando), indirizzo_(comando), ripeti_(std::move(ripeti)), argomento_(argomento) {}

void WindowSlots::Uscita::operator()() const {
  if (indirizzo_ == nullptr || comando_) ripeti_();
}

bool WindowSlots::Uscita::stessa(const Uscita& altra) const {
  // Each command's way out is its own lambda, so its type names the command.
  return indirizzo_ == altra.indirizzo_ && argomento_ == altra.argomento_ && ripeti_ && altra.ripeti_ &&
         ripeti_.target_type() == altra.ripeti_.target_type();
}

WindowSlots::UscitaChiesta::UscitaChiesta(WindowSlots& registro, const QObject* comando, std::function<void()> ripeti,
                                          std::int64_t argomento)
    : registro_(registro), esterna_(!registro.uscita_) {
  if (esterna_) registro_.uscita_ = Uscita(comando, std::move(ripeti), argomento);
}

WindowSlots::UscitaChiesta::~UscitaChiesta() {
  if (esterna_) registro_.uscita_ = Uscita();
}

WindowSlots::Uscita WindowSlots::uscitaChiesta() const { return uscita_; }

bool WindowSlots::unloadWidget(QWidget* widget, bool ask) {
  auto it = findWidget(widget);
  if (it == loaded_.end()) return true;
  const UscitaChiesta uscita(*this, widget, [this, widget] { unloadWidget(widget, true); });
  if (ask && !it->hooks->confirmLeave()) return false;
  // The question and the commit may report through a box whose handlers unloaded it already.
  it = findWidget(widget);
  if (it == loaded_.end()) return true;
  // Asked, a window keeps what it could not store; unasked, what is typed has been settled already.
  if (ask) {
    if (!sistemaSospesi(*it->widget, *it->hooks)) return false;
  } else {
    (void)memorizzaSospesiDi(*it->widget, *it->hooks);  // the job's change: settled before (sistemaSospesiCantiere), or of no job now
  }
  it = findWidget(widget);
  if (it == loaded_.end()) return true;
  it->hooks->unloading();
  it = findWidget(widget);
  if (it == loaded_.end()) return true;
  widget->hide();
  loaded_.erase(it);
  widget->removeEventFilter(this);
  std::erase_if(unloaded_, [](const QPointer<QWidget>& w) { return w.isNull(); });
  unloaded_.emplace_back(widget);
  widget->deleteLater();
  return true;
}

void WindowSlots::forEachLoaded(const std::function<void(QWidget&, RegisteredWindow&)>& hook) {
  // A hook may unload windows (its own or another's) through a box's handlers.
  std::vector<QPointer<QWidget>> widgets;
  for (const Slot& slot : loaded_) widgets.emplace_back(slot.widget);
  for (const QPointer<QWidget>& widget : widgets) {
    auto it = findWidget(widget.data());
    if (widget && it != loaded_.end()) hook(*it->widget, *it->hooks);
  }
}

bool WindowSlots::confirmLeaveOf(const std::function<bool(RegisteredWindow&)>& asked) {
  // The windows holding nothing typed answer first: one that keeps the way
  // out for later (the engine window, while a run goes on) is asked before
  // a typed value is saved or dropped for a way out that would not go.
  std::vector<std::pair<QPointer<QWidget>, bool>> widgets;
  for (const Slot& slot : loaded_) widgets.emplace_back(slot.widget, slot.hooks->haSospesi());
  bool agreed = true;
  for (const bool typed : {false, true}) {
    for (const auto& [widget, sospesi] : widgets) {
      auto it = findWidget(widget.data());
      if (agreed && sospesi == typed && widget && it != loaded_.end() && asked(*it->hooks)) {
        agreed = it->hooks->confirmLeave();
      }
    }
  }
  return agreed;
}

bool WindowSlots::confirmAllLeave() {
  return confirmLeaveOf([](RegisteredWindow&) { return true; });
}

bool WindowSlots::haSospesi() const {
  return std::any_of(loaded_.begin(), loaded_.end(), [](const Slot& s) { return s.hooks->haSospesi(); });
}

bool WindowSlots::confirmJobLeave() {
  return confirmLeaveOf([](RegisteredWindow& w) { return w.jobBinding() != RegisteredWindow::JobBinding::None; });
}

bool WindowSlots::memorizzaTuttiSospesi() {
  // Every window stores what it can, each refusal said, before the answer.
  bool stored = true;
  forEachLoaded([&](QWidget& widget, RegisteredWindow& w) { stored = memorizzaSospesiDi(widget, w) && stored; });
  return stored;
}

bool WindowSlots::sistemaSospesi(QWidget& widget, RegisteredWindow& window) {
  QStringList rifiuti;
  {
    const RifiutiDetti detti;
    if (memorizzaSospesiDi(widget, window)) return true;
    rifiuti = detti.testi();
  }
  if (dialogs_ == nullptr) return false;
  return salvareLeModifiche(
      *dialogs_, nomeDi(widget), nomeCantiere_ ? nomeCantiere_() : QString(),
      [&] { return memorizzaSospesiDi(widget, window); },
      [&] { window.scartaSospesi(); }, rifiuti);
}

bool WindowSlots::memorizzaSospesiDi(QWidget& widget, RegisteredWindow& window) {
  return comeFinestraCheScrive(widget, [&] { return window.memorizzaSospesi(); });
}

bool WindowSlots::comeFinestraCheScrive(QWidget& widget, const std::function<bool()>& salva) {
  struct Ripristino {
    QPointer<QWidget>& scrive;
    QPointer<QWidget> prima;
    ~Ripristino() { scrive = prima; }
  } ripristino{scrive_, std::exchange(scrive_, &widget)};
  return salva();
}

QString WindowSlots::nomeFinestraCheScrive() const {
  const QWidget* finestra = finestraCheScrive();
  return finestra != nullptr ? nomeDi(*finestra) : QString();
}

QString WindowSlots::nomeDi(const QWidget& widget) const {
  const auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const Slot& s) { return s.widget == &widget; });
  const QString nome = it != loaded_.end() ? it->hooks->nomeFinestra() : QString();
  return nome.isEmpty() ? widget.windowTitle() : nome;
}

QWidget* WindowSlots::finestraCheScrive() const {
  return scrive_ ? scrive_.data() : QApplication::activeWindow();
}

bool WindowSlots::sistemaTuttiSospesi() {
  bool settled = true;
  forEachLoaded([&](QWidget& widget, RegisteredWindow& w) { settled = settled && sistemaSospesi(widget, w); });
  return settled;
}

bool WindowSlots::sistemaSospesiCantiere() {
  bool settled = true;
  forEachLoaded([&](QWidget& widget, RegisteredWindow& w) {
    if (w.jobBinding() != RegisteredWindow::JobBinding::None) settled = settled && sistemaSospesi(widget, w);
  });
  return settled;
}

void WindowSlots::scartaSospesiCantiere() {
  forEachLoaded([](QWidget&, RegisteredWindow& w) {
    if (w.jobBinding() != RegisteredWindow::JobBinding::None) w.scartaSospesi();
  });
}

bool WindowSlots::scaricaFinestreCantiere(const QWidget& tranne) {
  // The windows holding nothing typed are asked before any window goes: one
  // that keeps the job for later (the engine window, while a run goes on)
  // leaves every window as it was, no typed value saved or dropped.
  const auto itTranne = findWidget(&tranne);
  const RegisteredWindow* esclusa = itTranne != loaded_.end() ? itTranne->hooks : nullptr;
  if (!confirmLeaveOf([esclusa](RegisteredWindow& w) {
        return &w != esclusa && !w.haSospesi() && w.jobBinding() != RegisteredWindow::JobBinding::None;
      })) {
    return false;
  }
  bool chiuse = true;
  forEachLoaded([&](QWidget& widget, RegisteredWindow& w) {
    if (chiuse && &widget != &tranne && w.jobBinding() != RegisteredWindow::JobBinding::None) {
      chiuse = unloadWidget(&widget, true);
    }
  });
  return chiuse;
}

void WindowSlots::openJobChanged(bool jobOpen) {
  using Binding = RegisteredWindow::JobBinding;
  // The windows dropped whole go first, so that no window reading the new
  // job's rows reaches one of them still holding the other job's.
  forEachLoaded([&](QWidget& widget, RegisteredWindow& w) {
    const Binding binding = w.jobBinding();
    // What is typed in them has been settled already (confirmJobLeave), or belongs to no job now.
    if (binding == Binding::Unload || (binding == Binding::Reread && !jobOpen)) unloadWidget(&widget, false);
  });
  forEachLoaded([](QWidget&, RegisteredWindow& w) {
    if (w.jobBinding() == Binding::Reread || w.jobBinding() == Binding::Forget) w.openJobChanged();
  });
}

void WindowSlots::rowsChanged(const db::ChangedTables& tables) {
  changed_.names.insert(tables.names.begin(), tables.names.end());
  if (telling_) return;
  telling_ = true;
  QMetaObject::invokeMethod(this, [this] { tellRowsChanged(); }, Qt::QueuedConnection);
}

void WindowSlots::tellRowsChanged() {
  telling_ = false;
  const db::ChangedTables tables = std::exchange(changed_, {});
  const AvvisoRighe notice;
  forEachLoaded([&](QWidget&, RegisteredWindow& w) { w.rowsChanged(tables); });
}

bool WindowSlots::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close) {
    auto it = findWidget(watched);
    if (it != loaded_.end() && it->hooks->closeBoxUnloads() && !unloadWidget(it->widget, true)) {
      event->ignore();  // the window stays, what is typed in it kept
      return true;
    }
  }
  return false;
}

}  // namespace ui

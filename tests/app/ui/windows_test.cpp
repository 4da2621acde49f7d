#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/WindowUtils.h"
#include "app/ui/Windows.h"
#include "base/TestoMostrabile.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/ScriptedDialogs.h"

namespace {

struct Context {
  int loads = 0;
  QString stored;    // where the editor's pending text goes
  int refusals = 0;  // the editor's next commits that store nothing
  bool visibleDuringLoad = false;
  testsupport::ScriptedDialogs scripted;
  ui::Dialogs& dialogs() { return scripted; }
  ui::Windows<Context> windows{*this};  // last: the windows go before what they use
};

// A small editor: its box holds typed text until memorizzaSospesi stores it.
class Editor : public QWidget, public ui::RegisteredWindow {
 public:
  explicit Editor(Context& context) : context_(context), box(new QLineEdit(this)), closeButton(new QPushButton(this)) {
    box->setObjectName("Text1");
    QObject::connect(closeButton, &QPushButton::clicked, [this] { context_.windows.unload<Editor>(); });
  }

 protected:
  void load() override {
    ++context_.loads;
    context_.visibleDuringLoad = isVisible();
    box->setText(context_.stored);
  }
  bool memorizzaSospesi() override {
    if (context_.refusals > 0) {
      --context_.refusals;
      return false;
    }
    context_.stored = box->text();
    return true;
  }
  void scartaSospesi() override { box->setText(context_.stored); }

 private:
  Context& context_;

 public:
  QLineEdit* box;
  QPushButton* closeButton;
};

// A window that answers its close box itself (stays open).
class Stubborn : public QWidget, public ui::RegisteredWindow {
 public:
  explicit Stubborn(Context&) {}

 protected:
  bool closeBoxUnloads() const override { return false; }
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A window bound to the open job as `Binding` says, recording what it is told.
struct Told {
  std::vector<std::string> events;
};
template <ui::RegisteredWindow::JobBinding Binding>
class Bound : public QWidget, public ui::RegisteredWindow {
 public:
  explicit Bound(Context&) {}
  static inline Told told;

 protected:
  JobBinding jobBinding() const override { return Binding; }
  bool memorizzaSospesi() override {
    told.events.push_back("commit");
    return true;
  }
  void openJobChanged() override { told.events.push_back("reread"); }
  void rowsChanged(const db::ChangedTables& tables) override {
    std::string names;
    for (const std::string& n : tables.names) names += n + " ";
    told.events.push_back("rows " + names);
  }
};
using Unbound = Bound<ui::RegisteredWindow::JobBinding::None>;
using Dropped = Bound<ui::RegisteredWindow::JobBinding::Unload>;
using Reread = Bound<ui::RegisteredWindow::JobBinding::Reread>;
using Forgets = Bound<ui::RegisteredWindow::JobBinding::Forget>;

}  // namespace

TEST(Windows, GetLoadsHiddenOnceAndReturnsTheSameWindow) {
  Context context;
  EXPECT_FALSE(context.windows.isLoaded<Editor>());
  Editor& first = context.windows.get<Editor>();
  Editor& second = context.windows.get<Editor>();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(1, context.loads);
  EXPECT_FALSE(context.visibleDuringLoad);
  EXPECT_FALSE(first.isVisible());
  EXPECT_TRUE(context.windows.isLoaded<Editor>());
  EXPECT_FALSE(context.windows.isLoaded<Stubborn>());
}

TEST(Windows, UnloadCommitsPendingEditsAndNextGetBuildsAfresh) {
  Context context;
  Editor& editor = context.windows.get<Editor>();
  editor.show();
  editor.box->setText("typed");
  QPointer<Editor> old(&editor);

  context.windows.unload<Editor>();
  EXPECT_EQ("typed", context.stored);
  EXPECT_FALSE(context.windows.isLoaded<Editor>());
  ASSERT_FALSE(old.isNull());  // deleted by the event loop, not at once
  EXPECT_FALSE(old->isVisible());
  context.windows.unload<Editor>();  // not loaded: nothing happens
  runDeferredDeletes();
  EXPECT_TRUE(old.isNull());

  Editor& fresh = context.windows.get<Editor>();
  EXPECT_EQ(2, context.loads);
  EXPECT_EQ("typed", fresh.box->text());
}

// A window that cannot store what is typed in it as it goes (its commit
// refused, told by the window) asks "Salvare le modifiche?": Annulla keeps
// it loaded with what is typed, as does Sì when the second try is refused
// too; Sì that stores it, or No that drops it, lets it go.
TEST(Windows, AWindowThatCannotStoreWhatIsTypedAsksBeforeItGoes) {
  const struct {
    ui::Answer answer;
    int refusals;
    bool unloaded;
    const char* stored;
  } cases[] = {
      {ui::Answer::Cancel, 1, false, ""},
      {ui::Answer::Yes, 2, false, ""},
      {ui::Answer::Yes, 1, true, "typed"},
      {ui::Answer::No, 1, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.answer) << " " << c.refusals);
    Context context;
    Editor& editor = context.windows.get<Editor>();
    editor.setWindowTitle("Editor");
    editor.show();
    editor.box->setText("typed");
    context.refusals = c.refusals;
    context.scripted.expectYesNoCancel(ui::domandaSalvare("Editor", QString()), c.answer);
    EXPECT_EQ(c.unloaded, context.windows.unload<Editor>());
    context.scripted.verifyAllUsed();
    EXPECT_EQ(c.unloaded, !context.windows.isLoaded<Editor>());
    EXPECT_EQ(c.stored, context.stored);
    if (!c.unloaded) {
      EXPECT_EQ("typed", editor.box->text());
      EXPECT_TRUE(editor.isVisible());
    }
  }
}

TEST(Windows, CloseBoxUnloadsUnlessTheWindowOptsOut) {
  Context context;
  Editor& editor = context.windows.get<Editor>();
  editor.show();
  editor.box->setText("by close box");
  editor.close();
  EXPECT_FALSE(context.windows.isLoaded<Editor>());
  EXPECT_EQ("by close box", context.stored);

  Stubborn& stubborn = context.windows.get<Stubborn>();
  stubborn.show();
  stubborn.close();
  EXPECT_TRUE(context.windows.isLoaded<Stubborn>());
  EXPECT_TRUE(stubborn.isVisible());
}

TEST(Windows, WindowUnloadsItselfFromItsOwnClick) {
  Context context;
  QPointer<Editor> editor(&context.windows.get<Editor>());
  editor->box->setText("saved on click");
  editor->closeButton->click();
  EXPECT_FALSE(context.windows.isLoaded<Editor>());
  EXPECT_EQ("saved on click", context.stored);
  runDeferredDeletes();
  EXPECT_TRUE(editor.isNull());
}

TEST(Windows, CommitAllPendingAndDestructionReachEveryWindow) {
  QPointer<Editor> loaded;
  QPointer<Editor> unloaded;
  {
    Context context;
    unloaded = &context.windows.get<Editor>();
    context.windows.unload<Editor>();
    loaded = &context.windows.get<Editor>();
    loaded->box->setText("at quit");
    EXPECT_TRUE(context.windows.memorizzaTuttiSospesi());
    EXPECT_EQ("at quit", context.stored);
    EXPECT_TRUE(context.windows.isLoaded<Editor>());
  }
  EXPECT_TRUE(loaded.isNull());
  EXPECT_TRUE(unloaded.isNull());
}

TEST(Windows, LoadHooksRunAfterTheLoadStepOnEveryFreshWindow) {
  Context context;
  context.stored = "stored";
  std::vector<QString> seen;  // the box text each hook finds, in order
  context.windows.onLoad<Editor>([&](Editor& editor) { seen.push_back("first " + editor.box->text()); });
  context.windows.onLoad<Editor>([&](Editor& editor) {
    seen.push_back("second " + editor.box->text());
    editor.box->setText("by hook");
  });
  Editor& editor = context.windows.get<Editor>();
  context.windows.get<Editor>();  // loaded already: no hook
  EXPECT_EQ((std::vector<QString>{"first stored", "second stored"}), seen);
  EXPECT_EQ("by hook", editor.box->text());
  context.windows.get<Stubborn>();  // hooks of another class stay out
  EXPECT_EQ(2u, seen.size());

  context.windows.unload<Editor>();
  context.windows.get<Editor>();
  EXPECT_EQ(4u, seen.size());
  EXPECT_EQ("first by hook", seen[2]);  // after the fresh window's own load step
}

// Each window follows the open job as it says: what is typed goes first,
// then the windows dropped whole go, then the others read the new job; with
// no job open, only what keeps the user's own stays.
TEST(Windows, EveryWindowBoundToTheJobFollowsItsChange) {
  const struct {
    bool jobOpen;
    std::vector<std::string> unbound, dropped, reread, forgets;
    bool droppedLoaded, rereadLoaded;
  } cases[] = {
      {true, {}, {"commit", "commit"}, {"commit", "reread"}, {"commit", "reread"}, false, true},
      {false, {}, {"commit", "commit"}, {"commit", "commit"}, {"commit", "reread"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jobOpen);
    Context context;
    for (Told* t : {&Unbound::told, &Dropped::told, &Reread::told, &Forgets::told}) t->events.clear();
    context.windows.get<Unbound>();
    context.windows.get<Dropped>();
    context.windows.get<Reread>();
    context.windows.get<Forgets>();
    EXPECT_TRUE(context.windows.sistemaSospesiCantiere());
    context.windows.openJobChanged(c.jobOpen);
    EXPECT_EQ(c.unbound, Unbound::told.events);
    EXPECT_EQ(c.dropped, Dropped::told.events);
    EXPECT_EQ(c.reread, Reread::told.events);
    EXPECT_EQ(c.forgets, Forgets::told.events);
    EXPECT_TRUE(context.windows.isLoaded<Unbound>());
    EXPECT_EQ(c.droppedLoaded, context.windows.isLoaded<Dropped>());
    EXPECT_EQ(c.rereadLoaded, context.windows.isLoaded<Reread>());
    EXPECT_TRUE(context.windows.isLoaded<Forgets>());
  }
}

// The tables of several saves are told once, when the event loop turns, to
// every loaded window.
TEST(Windows, SavedTablesAreToldOnceWhenTheEventIsOver) {
  Context context;
  Unbound::told.events.clear();
  Reread::told.events.clear();
  context.windows.get<Unbound>();
  context.windows.get<Reread>();
  context.windows.rowsChanged({{"Trave"}});
  context.windows.rowsChanged({{"Piano", "Trave"}});
  EXPECT_TRUE(Unbound::told.events.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(std::vector<std::string>({"rows Piano Trave "}), Unbound::told.events);
  EXPECT_EQ(std::vector<std::string>({"rows Piano Trave "}), Reread::told.events);
  QCoreApplication::processEvents();
  EXPECT_EQ(1u, Unbound::told.events.size());
}

TEST(WindowUtils, TwipsBecomePixelsRounded) {
  const std::pair<int, int> cases[] = {{0, 0}, {15, 1}, {375, 25}, {4300, 287}, {9105, 607},
                                       {7635, 509}, {11865, 791}, {22, 1}, {7, 0}};
  for (auto [twips, px] : cases) EXPECT_EQ(px, ui::twipsToPx(twips)) << twips;
  EXPECT_EQ(QRect(224, 136, 89, 19), ui::twipsRect(3360, 2040, 1335, 285));
}

TEST(WindowUtils, FixedCentredAndOnTop) {
  QWidget window;
  ui::setFixedBorder(window, QSize(791, 182));
  EXPECT_EQ(QSize(791, 182), window.minimumSize());
  EXPECT_EQ(QSize(791, 182), window.maximumSize());
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);

  ui::centreOnScreen(window);
  const QRect screen = window.screen()->geometry();
  EXPECT_EQ(QPoint((screen.width() - 791) / 2, (screen.height() - 182) / 2), window.pos());

  window.show();
  ui::MettiInPrimoPiano(window);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(QPoint(10, 10), window.pos());
  EXPECT_EQ(QSize(791, 182), window.size());
  EXPECT_TRUE(window.isVisible());
}

TEST(WindowUtils, BusyCursorLastsForItsScope) {
  {
    ui::BusyCursor busy;
    ASSERT_NE(nullptr, QApplication::overrideCursor());
    EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
  }
  EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

// The window's text and the UTF-8 one of a message agree on every character
// of the basic plane: a name looks the same in a caption and in a box.
TEST(WindowUtils, ShownTextAgreesWithItsUtf8FormOnEveryCharacter) {
  int replaced = 0;
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // halves of a pair, no character
    const QString one = QStringLiteral("a") + QChar(char16_t(c));  // a leading U+FEFF would be read as a mark
    const QString shown = ui::testoMostrabile(one);
    ASSERT_EQ(shown, QString::fromStdString(base::testoMostrabile(one.toStdString()))) << unsigned(c);
    if (shown != one) ++replaced;
  }
  EXPECT_EQ(32 + 33 + 1 + 2 + 5 + 4, replaced);  // C0, DEL and C1, U+061C, U+200E/F, U+202A-E, U+2066-9
}

/*
 * Tests two implementations of the dialog interface. ScriptedDialogs is a test double that answers
 * each box from a queue of expectations and records every prompt it is asked. QtDialogs shows real
 * modal Qt boxes. The scripted tests check the answers, the recorded fields, the gtest failures
 * for unexpected or differing boxes, the throwing strict mode, and the failures reported at
 * destruction for expectations never consumed. A Qt dialog call blocks in its modal loop, so each
 * Qt test first arms a zero-delay timer; the timer fires inside that loop, inspects the box and
 * presses or closes it, and the call then returns.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/ui/QtDialogs.h"
#include "app/ui/WindowUtils.h"
#include "support/qt/ScriptedDialogs.h"

using testsupport::ScriptedDialogs;
using ui::PromptKind;

TEST(ScriptedDialogs, AnswersAsScriptedAndRecordsEveryPrompt) {
  ScriptedDialogs dialogs;
  dialogs.expectYesNo("Volete uscire ? ", true)
      .expectOkCancel("Continuare?", false, "Titolo")
      .expectInput("Nome del cantiere", QString("Scuola"))
      .expectInput("Nome del cantiere", std::nullopt)
      .expectInput("Nome del cantiere", QString("Scuola elementare"))
      .expectInfo("Fatto");

  // Expectations are consumed in order, so each call below must match the next one in kind, text
  // and, where given, title.
  EXPECT_TRUE(dialogs.askYesNo("Volete uscire ? "));
  EXPECT_FALSE(dialogs.askOkCancel("Continuare?", "Titolo", ui::Icon::Question));
  EXPECT_EQ(QString("Scuola"), dialogs.inputText("Nome del cantiere", "Brelvox", "x", QPoint(3, 4)));
  // A call giving only the text matches an expectation that names only the text; the scripted
  // nullopt is the answer of a cancelled input.
  EXPECT_EQ(std::nullopt, dialogs.inputText("Nome del cantiere"));
  // The scripted "Scuola elementare" comes back as "Scuola" because the maximum length of 6 cuts
  // it to its first 6 characters.
  EXPECT_EQ(QString("Scuola"), dialogs.inputText("Nome del cantiere", "Brelvox", {}, {}, 6));  // as the box cuts it
  dialogs.info("Fatto");

  // Every call is recorded, the info box too, so there are six prompts: index 1 is the OK/Cancel
  // box and index 2 the first input, whose title, default text and position are kept as passed.
  ASSERT_EQ(6u, dialogs.prompts().size());
  const auto& okCancel = dialogs.prompts()[1];
  EXPECT_EQ(PromptKind::OkCancel, okCancel.kind);
  EXPECT_EQ("Titolo", okCancel.title);
  EXPECT_EQ(ui::Icon::Question, okCancel.icon);
  const auto& input = dialogs.prompts()[2];
  EXPECT_EQ("Brelvox", input.title);
  EXPECT_EQ("x", input.defaultText);
  EXPECT_EQ(QPoint(3, 4), input.pos);
  // A maximum length of 0 is recorded when none is passed, while prompt 4 keeps the 6 it was
  // given.
  EXPECT_EQ(0, input.maxLength);
  EXPECT_EQ(6, dialogs.prompts()[4].maxLength);
}

// A box that is not the next one in the script fails the test and gets the negative answer.
TEST(ScriptedDialogs, UnexpectedOrDifferingPromptFailsAndAnswersNo) {
  // Each script sets up something the askYesNo call below does not match: nothing at all, text
  // lacking the space before '?', another title, or another kind.
  struct Case {
    const char* name;
    std::function<void(ScriptedDialogs&)> script;
  };
  const Case cases[] = {
      {"nothing expected", [](ScriptedDialogs&) {}},
      {"other text", [](ScriptedDialogs& d) { d.expectYesNo("Sicuro di eliminare il cantiere?", true); }},
      {"other title", [](ScriptedDialogs& d) { d.expectYesNo("Sicuro di eliminare il cantiere ?", true, "X"); }},
      {"other kind", [](ScriptedDialogs& d) { d.expectOkCancel("Sicuro di eliminare il cantiere ?", true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDialogs dialogs;
    c.script(dialogs);
    // The answer starts true, so EXPECT_FALSE proves the call returned false rather than leaving
    // the value as it was.
    bool answer = true;
    EXPECT_NONFATAL_FAILURE(answer = dialogs.askYesNo("Sicuro di eliminare il cantiere ?"),
                            "Sicuro di eliminare il cantiere ?");
    EXPECT_FALSE(answer);
    // Even a box that matches nothing is recorded as a prompt.
    EXPECT_EQ(1u, dialogs.prompts().size());
  }

  ScriptedDialogs dialogs;
  // typed starts non-empty, so the check proves that an unexpected input returns nullopt.
  std::optional<QString> typed = QString("x");
  EXPECT_NONFATAL_FAILURE(typed = dialogs.inputText("Nome"), "unexpected box: inputText \"Nome\"");
  EXPECT_EQ(std::nullopt, typed);
}

TEST(ScriptedDialogs, TextViewsAreExpectedAndTheStrictModeThrows) {
  ScriptedDialogs dialogs;
  // strict() returns the same object for chaining; a text view is matched on its title and its
  // whole text.
  dialogs.strict().expectText("Stampa su video", "riga 1\nriga 2");
  dialogs.showText("Stampa su video", "riga 1\nriga 2");
  ASSERT_EQ(1u, dialogs.prompts().size());
  EXPECT_EQ(PromptKind::Text, dialogs.prompts()[0].kind);

  // In strict mode an unexpected box still reports a nonfatal failure and then throws
  // ScriptedDialogs::Unexpected, hence the nested macros.
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(dialogs.inputText("OPZIONE SCELTA "), ScriptedDialogs::Unexpected),
                          "unexpected box: inputText \"OPZIONE SCELTA \"");
  dialogs.expectInfo("a");
  // A box that differs from the next expectation also throws, and its message contains "differs".
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(dialogs.info("b"), ScriptedDialogs::Unexpected), "differs");
}

TEST(ScriptedDialogs, UnusedExpectationsFailAtTeardown) {
  // The braces destroy the ScriptedDialogs inside the macro, so the failure its destructor reports
  // for an unused expectation is caught here.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs dialogs;
        dialogs.expectInfo("Il cantiere non contiene piani.");
      },
      "never shown: \"Il cantiere non contiene piani.\"");

  // Only the expectation left over is reported, and the message names the kind of its box.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs dialogs;
        dialogs.expectInfo("a").expectYesNo("b", true);
        dialogs.info("a");
      },
      "askYesNo box never shown: \"b\"");
}

namespace {

// Presses the button labelled `label` of the next modal box as soon as it shows,
// after recording the labels of all its buttons.
void pressWhenShown(const QString& label, QStringList& labels, QString* typeText = nullptr) {
  // The timer runs once the event loop turns, which happens inside the box's modal loop; if no
  // modal widget is active yet, the callback re-arms itself. label and typeText are captured by
  // value because this function returns before the callback runs; labels is captured by reference,
  // so the caller's list must outlive the box.
  QTimer::singleShot(0, [=, &labels] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) {
      pressWhenShown(label, labels, typeText);
      return;
    }
    // The line edit is filled before any button is pressed, so OK returns the typed text; typeText
    // is passed only for input boxes, which have a QLineEdit.
    if (typeText != nullptr) box->findChild<QLineEdit*>()->setText(*typeText);
    QPushButton* target = nullptr;
    for (QPushButton* b : box->findChildren<QPushButton*>()) {
      labels << b->text();
      if (b->text() == label) target = b;
    }
    // Sorting keeps the comparison independent of the order of the buttons in the box.
    labels.sort();
    // A label matching no button, such as "(chiusa)", closes the box instead, which checks the
    // answer given for a closed box.
    if (target != nullptr) target->click();
    else box->close();
  });
}

}  // namespace

TEST(QtDialogs, ButtonsCarryItalianTextsAndGiveTheAnswer) {
  struct Case {
    PromptKind kind;
    QString press;
    QStringList buttons;
    bool answer;
  };
  const Case cases[] = {
      {PromptKind::Info, "OK", {"OK"}, true},
      {PromptKind::YesNo, "Sì", {"No", "Sì"}, true},
      {PromptKind::YesNo, "No", {"No", "Sì"}, false},
      {PromptKind::OkCancel, "OK", {"Annulla", "OK"}, true},
      {PromptKind::OkCancel, "Annulla", {"Annulla", "OK"}, false},
  };
  // One QtDialogs object serves every case in turn.
  ui::QtDialogs dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press.toStdString());
    QStringList labels;
    pressWhenShown(c.press, labels);
    bool answer = false;
    switch (c.kind) {
      // info returns nothing, so answer is set to true to match the table.
      case PromptKind::Info: dialogs.info("testo"); answer = true; break;
      case PromptKind::YesNo: answer = dialogs.askYesNo("testo"); break;
      default: answer = dialogs.askOkCancel("testo"); break;
    }
    EXPECT_EQ(c.buttons, labels);
    EXPECT_EQ(c.answer, answer);
  }

  // The question of typed values about to be dropped: each button its answer; closed, Annulla.
  for (const auto& [press, answer] : {std::pair{QStringLiteral("Sì"), ui::Answer::Yes},
                                      {QStringLiteral("No"), ui::Answer::No},
                                      {QStringLiteral("Annulla"), ui::Answer::Cancel},
                                      {QStringLiteral("(chiusa)"), ui::Answer::Cancel}}) {
    SCOPED_TRACE(press.toStdString());
    QStringList labels;
    pressWhenShown(press, labels);
    // The three buttons map onto ui::Answer, and closing the box gives Cancel.
    EXPECT_EQ(answer, dialogs.askYesNoCancel("Salvare le modifiche?"));
    EXPECT_EQ(QStringList({"Annulla", "No", "Sì"}), labels);
  }

  QStringList labels;
  QString typed = "Scuola";
  pressWhenShown("OK", labels, &typed);
  EXPECT_EQ(QString("Scuola"), dialogs.inputText("Nome"));
  EXPECT_EQ(QStringList({"Annulla", "OK"}), labels);
  // Later presses append to the cleared list, but it is not checked again.
  labels.clear();
  pressWhenShown("Annulla", labels, &typed);
  EXPECT_EQ(std::nullopt, dialogs.inputText("Nome"));
  pressWhenShown("OK", labels, &typed);
  // The typed "Scuola" is cut to "Scuo" by the maximum length 4 passed as the fifth argument.
  EXPECT_EQ(QString("Scuo"), dialogs.inputText("Nome", "Brelvox", {}, {}, 4));  // the box takes 4 characters
}

TEST(QtDialogs, TextViewShowsTheWholeTextReadOnlyInTheFixedPitchFont) {
  ui::QtDialogs dialogs;
  QString titolo, testo;
  bool solaLettura = false, fissa = false;
  QStringList labels;
  // The callback reads the title, the plain text view and the button labels while the box is
  // shown, then clicks its only button so showText returns; a failing ASSERT leaves only the
  // callback.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(nullptr, box);
    titolo = box->windowTitle();
    auto* vista = box->findChild<QPlainTextEdit*>();
    ASSERT_NE(nullptr, vista);
    testo = vista->toPlainText();
    solaLettura = vista->isReadOnly();
    fissa = vista->font().fixedPitch();
    for (QPushButton* b : box->findChildren<QPushButton*>()) labels << b->text();
    box->findChild<QPushButton*>()->click();
  });
  dialogs.showText("Stampa su video", "NODO  X(cm)\n 1    250.0");
  EXPECT_EQ("Stampa su video", titolo);
  EXPECT_EQ("NODO  X(cm)\n 1    250.0", testo);
  EXPECT_TRUE(solaLettura);
  EXPECT_TRUE(fissa);
  EXPECT_EQ(QStringList({"OK"}), labels);
}

// A box is centred on the window the user last acted in, the one whose command
// asked for it, wherever the active window is meanwhile; a box of an input
// is as wide as its title.
TEST(QtDialogs, ABoxIsCentredOnTheWindowOfItsCommand) {
  QWidget uno, due;
  uno.setGeometry(20, 40, 300, 200);
  due.setGeometry(400, 300, 360, 260);
  // Both windows are shown, the button belongs to due, and uno is then made active, so the active
  // window is not the one whose command asks for the box.
  for (QWidget* w : {&uno, &due}) w->show();
  QPushButton pulsante(&due);
  pulsante.show();
  uno.activateWindow();  // another window active when the box comes
  ui::QtDialogs dialogs;
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    // Clicking the button in due before each box makes due the window the user last acted in.
    QTest::mouseClick(&pulsante, Qt::LeftButton);
    QWidget* padre = nullptr;
    QPoint centro;
    int larghezza = 0;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(nullptr, box);
      padre = box->parentWidget();
      centro = box->frameGeometry().center();
      larghezza = box->width();
      box->close();
    });
    const QString titolo = QStringLiteral("Introdurre Carico Verticale.");
    if (kind == 0) {
      dialogs.info("testo");
    } else if (kind == 1) {
      dialogs.inputText("Carico", titolo);
    } else {
      dialogs.askYesNoCancel("Salvare le modifiche?");
    }
    EXPECT_EQ(&due, padre);
    // A Manhattan tolerance of 2 pixels allows for rounding when centring.
    EXPECT_LE((centro - due.frameGeometry().center()).manhattanLength(), 2);
    if (kind == 1) {
      // The input box must be at least as wide as ui::larghezzaTitolo gives for its title.
      EXPECT_GE(larghezza, ui::larghezzaTitolo(titolo));
    }
  }
}

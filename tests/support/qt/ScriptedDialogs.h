#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/ui/Dialogs.h"
#include "support/qt/QtPrinters.h"

namespace testsupport {

// The user's answers, scripted: each box the code shows must be the next
// expected one (kind, exact text, exact title). A box that is not expected, or
// differs, fails the test and is answered No / Annulla (Annulla where there are three answers); expectations still
// unused when the object dies fail the test too.
class ScriptedDialogs : public ui::Dialogs {
 public:
  // Thrown, in the strict mode, by the first box that is not the next expected
  // one: a program that would ask forever ends the test instead of hanging it.
  struct Unexpected : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // Every box shown, in order, expected or not.
  struct Prompt {
    ui::PromptKind kind;
    QString text;
    QString title;
    ui::Icon icon;
    QString defaultText;
    std::optional<QPoint> pos;
    int maxLength;  // of an input box: the most characters it takes (0: any)
  };

  ScriptedDialogs() = default;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
  ~ScriptedDialogs() override;

  ScriptedDialogs& expectInfo(const QString& text, const QString& title = ui::defaultTitle());
  ScriptedDialogs& expectYesNo(const QString& text, bool yes, const QString& title = ui::defaultTitle());
  ScriptedDialogs& expectOkCancel(const QString& text, bool ok, const QString& title = ui::defaultTitle());
  ScriptedDialogs& expectYesNoCancel(const QString& text, ui::Answer answer, const QString& title = ui::defaultTitle());
  // nullopt answers "Annulla"; an answer longer than the box takes is cut as the box cuts it.
  ScriptedDialogs& expectInput(const QString& prompt, std::optional<QString> answer,
                               const QString& title = ui::defaultTitle());
  // A text view (showText); its text is recorded as the prompt's text.
  ScriptedDialogs& expectText(const QString& title, const QString& text);
  // The strict mode: a box not expected, or differing, also throws Unexpected.
  ScriptedDialogs& strict() {
    strict_ = true;
    return *this;
  }

  const std::vector<Prompt>& prompts() const { return prompts_; }
  // Fails the test for every expectation not yet used, and forgets them.
  void verifyAllUsed();

 protected:
  bool message(ui::PromptKind kind, const QString& text, const QString& title, ui::Icon icon) override;
  ui::Answer choose(const QString& text, const QString& title, ui::Icon icon) override;
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText,
                               std::optional<QPoint> pos, int maxLength) override;
  void view(const QString& title, const QString& text) override;

 private:
  struct Expected {
    ui::PromptKind kind;
    QString text;
    QString title;
    bool accept;
    QString answer;
    ui::Answer choice = ui::Answer::Cancel;  // of a question with three answers
  };
  // The expectation the prompt matches, or nullopt after reporting the mismatch.
  std::optional<Expected> next(const Prompt& prompt);

  std::deque<Expected> expected_;
  std::vector<Prompt> prompts_;
  bool strict_ = false;
};

}  // namespace testsupport

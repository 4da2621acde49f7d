#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "support/qt/QtPrinters.h"
#include "ui/Dialogs.h"

namespace testsupport {

// The user's answers, scripted: each box the code shows must be the next
// expected one (kind, exact text, exact title). A box that is not expected, or
// differs, fails the test and is answered No / Annulla; expectations still
// unused when the object dies fail the test too.
class ScriptedDialogs : public ui::Dialogs {
 public:
  // Every box shown, in order, expected or not.
  struct Prompt {
    ui::PromptKind kind;
    QString text;
    QString title;
    ui::Icon icon;
    QString defaultText;
    std::optional<QPoint> pos;
  };

  ScriptedDialogs() = default;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
  ~ScriptedDialogs() override;

  ScriptedDialogs& expectInfo(const QString& text, const QString& title = ui::defaultTitle());
  ScriptedDialogs& expectYesNo(const QString& text, bool yes, const QString& title = ui::defaultTitle());
  ScriptedDialogs& expectOkCancel(const QString& text, bool ok, const QString& title = ui::defaultTitle());
  // nullopt answers "Annulla".
  ScriptedDialogs& expectInput(const QString& prompt, std::optional<QString> answer,
                               const QString& title = ui::defaultTitle());

  const std::vector<Prompt>& prompts() const { return prompts_; }
  // Fails the test for every expectation not yet used, and forgets them.
  void verifyAllUsed();

 protected:
  bool message(ui::PromptKind kind, const QString& text, const QString& title, ui::Icon icon) override;
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText,
                               std::optional<QPoint> pos) override;

 private:
  struct Expected {
    ui::PromptKind kind;
    QString text;
    QString title;
    bool accept;
    QString answer;
  };
  // The expectation the prompt matches, or nullopt after reporting the mismatch.
  std::optional<Expected> next(const Prompt& prompt);

  std::deque<Expected> expected_;
  std::vector<Prompt> prompts_;
};

}  // namespace testsupport

/*
 * Implements the scripted dialogs. Each expect* call appends an expectation to a FIFO queue. The
 * four ui::Dialogs hooks each build a Prompt and pass it to next(). next() records the prompt,
 * pops the front expectation and compares kind, exact text and exact title. An empty queue or a
 * mismatch adds a gtest failure, throws Unexpected in strict mode, and otherwise gives nullopt, so
 * the hook falls back to the refusing answer. Expectations left in the queue fail the test when
 * verifyAllUsed runs or the object is destroyed.
 */
#include "support/qt/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Only used to build failure messages; a PromptKind value outside the listed cases prints as "?".
const char* kindName(ui::PromptKind kind) {
  switch (kind) {
    case ui::PromptKind::Info: return "info";
    case ui::PromptKind::YesNo: return "askYesNo";
    case ui::PromptKind::OkCancel: return "askOkCancel";
    case ui::PromptKind::Input: return "inputText";
    case ui::PromptKind::Text: return "showText";
    case ui::PromptKind::YesNoCancel: return "askYesNoCancel";
  }
  return "?";
}

}  // namespace

// Leftover expectations fail the test here but never throw.
ScriptedDialogs::~ScriptedDialogs() { verifyAllUsed(); }

ScriptedDialogs& ScriptedDialogs::expectInfo(const QString& text, const QString& title) {
  // accept is true, though message() answers an info box with true whether or not it matched.
  expected_.push_back({ui::PromptKind::Info, text, title, true, {}});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::expectYesNo(const QString& text, bool yes, const QString& title) {
  expected_.push_back({ui::PromptKind::YesNo, text, title, yes, {}});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::expectOkCancel(const QString& text, bool ok, const QString& title) {
  expected_.push_back({ui::PromptKind::OkCancel, text, title, ok, {}});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::expectYesNoCancel(const QString& text, ui::Answer answer, const QString& title) {
  // accept mirrors a Yes, but choose() reads only `choice`.
  expected_.push_back({ui::PromptKind::YesNoCancel, text, title, answer == ui::Answer::Yes, {}, answer});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::expectInput(const QString& prompt, std::optional<QString> answer,
                                              const QString& title) {
  // A nullopt answer stores accept false and an empty answer, so input() returns nullopt.
  expected_.push_back({ui::PromptKind::Input, prompt, title, answer.has_value(), answer.value_or(QString())});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::expectText(const QString& title, const QString& text) {
  // The title comes first here, yet the text goes into the text field that next() compares.
  expected_.push_back({ui::PromptKind::Text, text, title, true, {}});
  return *this;
}

void ScriptedDialogs::verifyAllUsed() {
  for (const Expected& e : expected_) {
    ADD_FAILURE() << "expected " << kindName(e.kind) << " box never shown: \"" << e.text.toStdString()
                  << "\" titled \"" << e.title.toStdString() << "\"";
  }
  // Cleared so that an explicit call followed by the destructor does not report the same
  // expectations twice.
  expected_.clear();
}

std::optional<ScriptedDialogs::Expected> ScriptedDialogs::next(const Prompt& prompt) {
  // Recorded before matching, so prompts() also lists unexpected and mismatched boxes.
  prompts_.push_back(prompt);
  const std::string shown = std::string(kindName(prompt.kind)) + " \"" + prompt.text.toStdString() +
                            "\" titled \"" + prompt.title.toStdString() + "\"";
  if (expected_.empty()) {
    ADD_FAILURE() << "unexpected box: " << shown;
    if (strict_) throw Unexpected("unexpected box: " + shown);
    return std::nullopt;
  }
  Expected e = expected_.front();
  // A mismatched expectation is consumed as well, so the next box is compared with the following
  // one.
  expected_.pop_front();
  if (e.kind != prompt.kind || e.text != prompt.text || e.title != prompt.title) {
    ADD_FAILURE() << "box differs from the script:\n  shown:    " << shown << "\n  expected: "
                  << kindName(e.kind) << " \"" << e.text.toStdString() << "\" titled \""
                  << e.title.toStdString() << "\"";
    if (strict_) throw Unexpected("box differs from the script: " + shown);
    return std::nullopt;
  }
  return e;
}

bool ScriptedDialogs::message(ui::PromptKind kind, const QString& text, const QString& title, ui::Icon icon) {
  const std::optional<Expected> e = next({kind, text, title, icon, {}, std::nullopt, 0});
  // Any box other than info answers yes only on a match; after a mismatch, a YesNo box gets No.
  return kind == ui::PromptKind::Info || (e && e->accept);
}

ui::Answer ScriptedDialogs::choose(const QString& text, const QString& title, ui::Icon icon) {
  const std::optional<Expected> e = next({ui::PromptKind::YesNoCancel, text, title, icon, {}, std::nullopt, 0});
  // With no matching expectation, the answer is Cancel.
  return e ? e->choice : ui::Answer::Cancel;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title,
                                              const QString& defaultText, std::optional<QPoint> pos,
                                              int maxLength) {
  const std::optional<Expected> e =
      next({ui::PromptKind::Input, prompt, title, ui::Icon::None, defaultText, pos, maxLength});
  if (!e || !e->accept) return std::nullopt;
  // A positive maxLength cuts the answer, so maxLength 5 with "abcdefg" gives "abcde"; 0 keeps it
  // whole.
  return maxLength > 0 ? e->answer.left(maxLength) : e->answer;
}

void ScriptedDialogs::view(const QString& title, const QString& text) {
  // A text view returns nothing; it is only recorded and matched.
  next({ui::PromptKind::Text, text, title, ui::Icon::None, {}, std::nullopt, 0});
}

}  // namespace testsupport

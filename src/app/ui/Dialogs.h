#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

namespace ui {

// Title of every box that names none.
inline QString defaultTitle() { return QStringLiteral("Brelvox"); }

enum class Icon { None, Information, Warning, Critical, Question };

// The six kinds of box: message with "OK", question with "Sì"/"No", with
// "OK"/"Annulla", a text prompt with "OK"/"Annulla", a text view with "OK",
// and a question with "Sì"/"No"/"Annulla".
enum class PromptKind { Info, YesNo, OkCancel, Input, Text, YesNoCancel };

// The answer to a question with "Sì", "No" and "Annulla".
enum class Answer { Yes, No, Cancel };

// Every message and input box of the application goes through this interface,
// so that tests can script the user's answers (ScriptedDialogs).
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  void info(const QString& text, const QString& title = defaultTitle(), Icon icon = Icon::None) {
    message(PromptKind::Info, text, title, icon);
  }
  // True for "Sì".
  bool askYesNo(const QString& text, const QString& title = defaultTitle(), Icon icon = Icon::None) {
    return message(PromptKind::YesNo, text, title, icon);
  }
  // True for "OK".
  bool askOkCancel(const QString& text, const QString& title = defaultTitle(), Icon icon = Icon::None) {
    return message(PromptKind::OkCancel, text, title, icon);
  }
  // "Sì", "No" or "Annulla"; a box closed otherwise answers "Annulla".
  Answer askYesNoCancel(const QString& text, const QString& title = defaultTitle(), Icon icon = Icon::None) {
    return choose(text, title, icon);
  }
  // The typed text, or nullopt for "Annulla". `pos`: top-left corner on the screen, in pixels.
  // `maxLength`: the most characters the box takes (0: any), so that the user sees the cut as they type.
  std::optional<QString> inputText(const QString& prompt, const QString& title = defaultTitle(),
                                   const QString& defaultText = {}, std::optional<QPoint> pos = {},
                                   int maxLength = 0) {
    return input(prompt, title, defaultText, pos, maxLength);
  }
  // A long text in a modal, scrollable view in the fixed-pitch font, with "OK".
  void showText(const QString& title, const QString& text) { view(title, text); }

 protected:
  // kind is Info, YesNo or OkCancel; returns true for "OK"/"Sì" (always true for Info).
  virtual bool message(PromptKind kind, const QString& text, const QString& title, Icon icon) = 0;
  virtual Answer choose(const QString& text, const QString& title, Icon icon) = 0;
  virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                       const QString& defaultText, std::optional<QPoint> pos, int maxLength) = 0;
  virtual void view(const QString& title, const QString& text) = 0;
};

// A prompt whose text is stored: `salva` stores it and says whether the
// prompt is done (stored, or dropped with its reason told); false (refused,
// or its save failed, told) asks again with the text typed, so that nothing
// typed is lost to a failure. "Annulla" or an empty text ends it. The last
// text typed, or none when the prompt was ended so.
inline std::optional<QString> chiediFinoASalvato(Dialogs& dialogs, const QString& prompt, const QString& title,
                                                 const std::function<bool(const QString&)>& salva,
                                                 QString digitato = {}, int maxLength = 0) {
  for (;;) {
    const std::optional<QString> risposta = dialogs.inputText(prompt, title, digitato, std::nullopt, maxLength);
    if (!risposta || risposta->trimmed().isEmpty()) return std::nullopt;
    digitato = *risposta;
    if (salva(digitato)) return digitato;
  }
}

}  // namespace ui

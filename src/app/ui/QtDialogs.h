#pragma once

#include "app/ui/Dialogs.h"

namespace ui {

// The real boxes: application-modal, centred on the window of the command that asks.
class QtDialogs : public Dialogs {
 public:
  // From here on the window the user acts in is followed: a box goes on it.
  QtDialogs();

 protected:
  bool message(PromptKind kind, const QString& text, const QString& title, Icon icon) override;
  Answer choose(const QString& text, const QString& title, Icon icon) override;
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText,
                               std::optional<QPoint> pos, int maxLength) override;
  void view(const QString& title, const QString& text) override;
};

}  // namespace ui

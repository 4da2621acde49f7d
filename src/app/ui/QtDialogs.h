#pragma once

#include "app/ui/Dialogs.h"

namespace ui {

// The real boxes: application-modal, over the active window.
class QtDialogs : public Dialogs {
 protected:
  bool message(PromptKind kind, const QString& text, const QString& title, Icon icon) override;
  Answer choose(const QString& text, const QString& title, Icon icon) override;
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText,
                               std::optional<QPoint> pos, int maxLength) override;
  void view(const QString& title, const QString& text) override;
};

}  // namespace ui

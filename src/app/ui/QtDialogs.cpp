#include "app/ui/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/ui/WindowUtils.h"

namespace ui {

namespace {

// The mark of the boxes this layer shows.
constexpr const char* kBox = "brelvoxBox";

// The window the user last acted in (pressed a button or a key): the box of
// a command is centred on the window whose control gave it, wherever the
// desktop has put the active window meanwhile. A popup (a menu) counts as
// the window it belongs to; a box counts as none.
class UltimaFinestra : public QObject {
 public:
  // The one that follows the user's actions, from the first call on.
  static UltimaFinestra& segui() {
    static UltimaFinestra* ultima = [] {
      auto* u = new UltimaFinestra;
      QCoreApplication::instance()->installEventFilter(u);
      return u;
    }();
    return *ultima;
  }
  static QWidget* finestra() {
    QWidget* w = segui().finestra_;
    if (w != nullptr && w->isVisible()) return w;
    return QApplication::activeWindow();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    QWidget* w = widget->window();
    while (w->windowType() == Qt::Popup && w->parentWidget() != nullptr) w = w->parentWidget()->window();
    if (!w->property(kBox).toBool()) finestra_ = w;
    return false;
  }

 private:
  QPointer<QWidget> finestra_;
};

// A box of this layer: the window it is centred on stays the one of the command.
void segnaBox(QDialog& box) { box.setProperty(kBox, true); }

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QtDialogs::QtDialogs() { UltimaFinestra::segui(); }

bool QtDialogs::message(PromptKind kind, const QString& text, const QString& title, Icon icon) {
  QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, UltimaFinestra::finestra());
  segnaBox(box);
  QPushButton* affirmative = nullptr;
  switch (kind) {
    case PromptKind::YesNo:
      affirmative = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
      box.setEscapeButton(box.addButton(QStringLiteral("No"), QMessageBox::NoRole));
      break;
    case PromptKind::OkCancel:
      affirmative = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      box.setEscapeButton(box.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole));
      break;
    case PromptKind::Info:
    case PromptKind::YesNoCancel:
    case PromptKind::Input:
    case PromptKind::Text:
      affirmative = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      box.setEscapeButton(affirmative);
      break;
  }
  box.setDefaultButton(affirmative);
  box.exec();
  return kind == PromptKind::Info || box.clickedButton() == affirmative;
}

Answer QtDialogs::choose(const QString& text, const QString& title, Icon icon) {
  QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, UltimaFinestra::finestra());
  segnaBox(box);
  QPushButton* si = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
  box.setEscapeButton(box.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole));
  box.setDefaultButton(si);
  box.exec();
  if (box.clickedButton() == si) return Answer::Yes;
  return box.clickedButton() == no ? Answer::No : Answer::Cancel;
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title,
                                        const QString& defaultText, std::optional<QPoint> pos, int maxLength) {
  QInputDialog dialog(UltimaFinestra::finestra());
  segnaBox(dialog);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(title);
  dialog.setLabelText(prompt);
  auto* box = dialog.findChild<QLineEdit*>();
  // As wide as its title: the desktop would cut it to a few letters (the box
  // widens the dialog, whose layout keeps it at its contents' size).
  box->setMinimumWidth(larghezzaTitolo(title) - 2 * dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
  if (maxLength > 0) box->setMaxLength(maxLength);
  dialog.setTextValue(defaultText);
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Annulla"));
  if (pos) dialog.move(*pos);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

void QtDialogs::view(const QString& title, const QString& text) {
  QDialog dialog(UltimaFinestra::finestra());
  segnaBox(dialog);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* testo = new QPlainTextEdit(text, &dialog);
  testo->setReadOnly(true);
  testo->setLineWrapMode(QPlainTextEdit::NoWrap);
  testo->setFont(fixedPitchFont(9.75));
  const QFontMetrics metrica(testo->font());
  testo->setMinimumSize(metrica.horizontalAdvance(QString(82, QLatin1Char('M'))), metrica.lineSpacing() * 30);
  layout->addWidget(testo);
  auto* pulsanti = new QDialogButtonBox(&dialog);
  pulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QObject::connect(pulsanti, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(pulsanti);
  dialog.exec();
}

}  // namespace ui

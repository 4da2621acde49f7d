#include "app/ui/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/ui/WindowUtils.h"

namespace ui {

namespace {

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

bool QtDialogs::message(PromptKind kind, const QString& text, const QString& title, Icon icon) {
  QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, QApplication::activeWindow());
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
  QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, QApplication::activeWindow());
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
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(title);
  dialog.setLabelText(prompt);
  if (maxLength > 0) dialog.findChild<QLineEdit*>()->setMaxLength(maxLength);
  dialog.setTextValue(defaultText);
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Annulla"));
  if (pos) dialog.move(*pos);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

void QtDialogs::view(const QString& title, const QString& text) {
  QDialog dialog(QApplication::activeWindow());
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

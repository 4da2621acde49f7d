#pragma once

#include <QObject>
#include <memory>

class QEvent;
class QLabel;
class QLineEdit;

namespace application {
class GestCantiere;
}
namespace context {
class AppContext;
}
namespace ui {
class FieldBinding;
}

namespace legacy {

// The legacy commands of the job list: the registration of the printing
// control under its flag file, a key filter for number boxes, and the hidden
// boxes bound to the current job's number and name.
class GestCantiereLegacy : public QObject {
  Q_OBJECT

 public:
  GestCantiereLegacy(application::GestCantiere& lista, context::AppContext& context);
  ~GestCantiereLegacy() override;

  static GestCantiereLegacy& of(application::GestCantiere& lista);

  // Starts the registration of the printing control once: driver.txt in the
  // program folder holds " 1" afterwards, whether the tool could start or not.
  // Nothing is reported, but a driver.txt that is there and cannot be read
  // (a FIFO, a folder): its box names it and why, and nothing is started or written.
  void verificaDriverStampante();
  // Digits, "-", "," and backspace pass, "." becomes ",", any other key becomes 0.
  static void controlloTasto(int& keyAscii);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  application::GestCantiere& lista_;
  context::AppContext& context_;
  QLabel* ssPanel1_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  std::unique_ptr<ui::FieldBinding> numero_;
  std::unique_ptr<ui::FieldBinding> nome_;
};

}  // namespace legacy

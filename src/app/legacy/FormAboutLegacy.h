#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

namespace enginewindow {
class formAbout;
}
namespace context {
class AppContext;
}

namespace legacy {

// The legacy operations of the About window: the start of the system's
// information program found through the settings registry, and the reading
// of one registry value as text. No control of the window calls them.
class FormAboutLegacy : public QObject {
  Q_OBJECT

 public:
  FormAboutLegacy(enginewindow::formAbout& about, context::AppContext& context);

  static FormAboutLegacy& of(enginewindow::formAbout& about);

  // The program at the registry's first place, else the program file in the
  // folder of its second place; otherwise "Le informazioni sul sistema non
  // sono disponibili in questa fase".
  void startSysInfo();
  // The value `valueName` of `key` under `root`, read only, as text: a text
  // value as it is, a double word as "&h" and its hexadecimal digits, another
  // type leaving `keyVal` as it was. False, with `keyVal` emptied, when the
  // key or the value cannot be read (also a value over 1024 bytes).
  bool getKeyValue(std::uint32_t root, const QString& key, const QString& valueName, QString& keyVal);

 private:
  context::AppContext& context_;
};

}  // namespace legacy

#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// Starting another program with its arguments, without waiting for it. The
// programs that the system starts this way (the registration tool of a
// printing control, the system-information program) do not exist on this
// platform: AvvioProgrammaLinux starts nothing and reports that it could not.
class AvvioProgramma {
 public:
  virtual ~AvvioProgramma() = default;
  // True when the program was started.
  virtual bool avvia(const QString& programma, const QStringList& argomenti) = 0;
};

class AvvioProgrammaLinux : public AvvioProgramma {
 public:
  bool avvia(const QString&, const QStringList&) override { return false; }
};

}  // namespace ui

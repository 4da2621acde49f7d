#pragma once

#include <QDialog>

class QRadioButton;

namespace enginewindow {

class FormQuenzar;

// "Tipologia del file di input": asked by a run whose input names no program
// and that remembers none. Built for each opening and run with exec(); it
// empties the engine window's ProgrammaScelto when it is made, and "OK" puts
// the selected answer there. Only the space frame ("SPA") can be chosen.
class FormSceltaProgramma : public QDialog {
  Q_OBJECT

 public:
  explicit FormSceltaProgramma(FormQuenzar& quenzar);

 private:
  void ok();

  FormQuenzar& quenzar_;
  QRadioButton* opbRET_ = nullptr;
  QRadioButton* opbGEN_ = nullptr;
  QRadioButton* opbSPA_ = nullptr;
};

}  // namespace enginewindow

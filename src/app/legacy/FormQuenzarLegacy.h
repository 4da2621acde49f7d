#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace enginewindow {
class FormQuenzar;
}

namespace legacy {

// A file dialog of the engine window's file frame: it keeps the name chosen
// last, which the next showing starts from.
class DialogoFile {
 public:
  // Shows a dialog over `parent` with `filtro`, starting at `iniziale`: the
  // name chosen, nullopt when closed without a choice. `nuovo`: a name that
  // does not exist yet is accepted.
  using Mostra = std::function<std::optional<QString>(QWidget* parent, const QString& filtro,
                                                     const QString& iniziale, bool nuovo)>;

  DialogoFile(QString filtro, bool nuovo) : filtro_(std::move(filtro)), nuovo_(nuovo) {}

  // Shows the dialog; a choice becomes the held name. Returns the held name.
  const QString& apri(QWidget* parent);
  const QString& nome() const { return nome_; }
  const QString& filtro() const { return filtro_; }
  // A non-native QFileDialog unless another was set. Test seam: the tests set
  // one that answers as the user would.
  void setMostra(Mostra mostra) { mostra_ = std::move(mostra); }

 private:
  QString filtro_;
  bool nuovo_;
  QString nome_;
  Mostra mostra_;
};

// The engine window's hidden file frame FrmFile: the labels and browse
// buttons around TxtFi and TxtFo, the dialogs CdbFi and CdbFo; focus on
// either box selects its whole text. A child of the window.
class FormQuenzarLegacy : public QObject {
  Q_OBJECT

 public:
  explicit FormQuenzarLegacy(enginewindow::FormQuenzar& form);

  static FormQuenzarLegacy& of(enginewindow::FormQuenzar& form);

  // Test seam: the two file dialogs, whose showing the tests replace.
  DialogoFile& cdbFi() { return cdbFi_; }
  DialogoFile& cdbFo() { return cdbFo_; }
  // The Clicks of CmbSfogliaFi and CmbSfogliaFo: the dialog, then its held
  // name, when there is one, into the box.
  void cmbSfogliaFi();
  void cmbSfogliaFo();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enginewindow::FormQuenzar& form_;
  DialogoFile cdbFi_{QStringLiteral("File di input per Quenzar (*)"), false};
  DialogoFile cdbFo_{QStringLiteral("File di output per Quenzar (*)"), true};
};

}  // namespace legacy

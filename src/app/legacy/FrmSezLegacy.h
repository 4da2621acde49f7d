#pragma once

#include <QObject>

namespace model {
class AppContext;
class FrmSez;
}  // namespace model

namespace legacy {

// The close and save commands of the section window: MnuChiudi (F1) and
// SSCommand1 "&Chiudi" unload it, SSCommand2 "&Salva" stores the section
// being edited.
class FrmSezLegacy : public QObject {
  Q_OBJECT

 public:
  FrmSezLegacy(model::FrmSez& sezioni, model::AppContext& context);

  static FrmSezLegacy& of(model::FrmSez& sezioni);

  // Stores what was typed into the current section; a refused value is reported.
  void salvaSezione();

 private:
  model::FrmSez& sezioni_;
};

}  // namespace legacy

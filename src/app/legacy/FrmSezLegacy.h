#pragma once

#include <QObject>

namespace context {
class AppContext;
}
namespace editors {
class FrmSez;
}  // namespace editors

namespace legacy {

// The close and save commands of the section window: MnuChiudi (F1) and
// SSCommand1 "&Chiudi" unload it, SSCommand2 "&Salva" stores the section
// being edited.
class FrmSezLegacy : public QObject {
  Q_OBJECT

 public:
  FrmSezLegacy(editors::FrmSez& sezioni, context::AppContext& context);

  static FrmSezLegacy& of(editors::FrmSez& sezioni);

  // Stores what was typed into the current section; a refused value is reported.
  void salvaSezione();

 private:
  editors::FrmSez& sezioni_;
};

}  // namespace legacy

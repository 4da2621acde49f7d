#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

namespace context {
class AppContext;
}
namespace editors {
class MemberEditor;
}  // namespace editors

namespace structure {

class Centro;

// The commands of the structure window's menus and toolbar: the editors, the
// frames window, the engine window and the job list opened on the selected
// storey, the column deletion and coordinate tools started on the plan, the
// beams renamed after their columns, and the window closed.
class ComandiCentro : public QObject {
  Q_OBJECT

 public:
  ComandiCentro(Centro& centro, context::AppContext& context);

  // The menus File, Componenti and Utility on the window's menu bar.
  void costruisciMenu();

  void apriPiani();
  void apriPilastriPiano();
  void apriTraviPiano();
  void apriTelai();
  void apriSezioniTipo();
  void apriVerificaRisultati();
  // The drawing blanked while the job list is in front; the window draws it
  // again when made active.
  void apriGestioneCantieri();
  void avviaCalcoloBaricentro();
  void avviaCancellaPilastri();
  void avviaModificaCoordPilastri();
  // Every beam of the open job named after its end columns, "12-13".
  void aggiornaNomiTravi();
  // "Chiudi": unloads the window.
  void chiudi();

 private:
  // The column or beam editor on the selected storey, shown (nothing without a storey).
  void apriEditorePiano(const std::function<editors::MemberEditor&()>& editor);
  std::int64_t job() const;
  bool step(const std::function<void()>& work) const;

  Centro& centro_;
  context::AppContext& context_;
};

}  // namespace structure

#pragma once

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/db/RecordSet.h"
#include "app/job/Coefficients.h"
#include "app/ui/Bindings.h"
#include "app/ui/FieldBinding.h"
#include "app/ui/RecordSetModel.h"
#include "app/ui/Windows.h"

class QComboBox;
class QLineEdit;
class QTableView;

namespace context {
class AppContext;
}

namespace editors {

// The floor editor "Gestione piani": the storeys of a job (height, weight,
// area, centre of mass, the forces of the two load schemes), the job's elastic
// modulus and the five seismic coefficients. Its cursor CursorePiani is the
// storey cursor that other windows drive, mostly without showing the window.
class FrmPiano : public QMainWindow, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  // The boxes another window may send the user to.
  enum class Casella { S, R, E, B, I, HPiano, WiPiano, ModuloElast };

  explicit FrmPiano(context::AppContext& context);
  ~FrmPiano() override;

  db::RecordSet& cursorePiani() { return cursorePiani_; }
  db::RecordSet& cursoreCantiere() { return cursoreCantiere_; }

  // The grid shows only "Piano N°"; run after a new source of CursorePiani.
  void riposiziona();
  // Stores what was typed in the storey boxes, the grid, the modulus box and
  // the coefficient boxes (with the open job), with `also` (another write of
  // the same action, throwing db::Error, whose values its caller keeps as
  // these boxes keep theirs), as one transaction: a failure stores none of it
  // and keeps what was typed. A refused value is told and
  // stays in its box. True when everything is stored.
  bool salvaPiano(const std::function<void()>& also = {});
  // Both cursors again from their sources, then riposiziona(); what was typed is
  // saved first (salvaPiano), and a value refused keeps everything as it is.
  void aggiornaPiani();
  // The structure window's storey: CursorePiani on the job's storeys,
  // standing on `storey`. What was typed for the storey shown goes in
  // first; a value of it refused (told) keeps the window on that storey, the
  // value in its box to be put right or dropped by the user (false). A
  // failed read throws db::Error.
  bool seguiPiano(std::int64_t job, std::int64_t storey);
  // Values typed (storey, modulus, coefficients) and not saved.
  bool digitatiDaSalvare() const;
  // The refusals the save would tell of the values typed, telling none: the question names them.
  QStringList rifiutiDigitati() const;
  // What was typed for the storey shown stored before CursorePiani leaves
  // it; false when a value is refused (told), the window kept on its storey.
  bool lasciaPiano();
  // The floor button of the structure window: the job's modulus and storeys
  // (ordered by number), shown, standing on `storey`. A failed read, or a job
  // that is gone, is told and shows nothing (the window is not brought up): false.
  bool mostraPerPiano(std::int64_t job, std::int64_t storey);
  // Shows the window with the focus in the box (the engine window's jump to a missing value).
  void fuocoSuCasella(Casella casella);

 protected:
  void load() override;
  // Values typed and not saved in the window shown are asked about (ui::salvareLeModifiche).
  bool confirmLeave() override;
  bool haSospesi() const override;
  [[nodiscard]] bool memorizzaSospesi() override;
  void scartaSospesi() override { scartaDigitati(); }
  // Another job opened: dropped, cursors and coefficients with it (the next
  // touch loads it afresh on the open job).
  JobBinding jobBinding() const override { return JobBinding::Unload; }
  // Storeys or the job's row saved (the forces of the engine input, the area
  // tool's values, the modulus): shown as stored, what is typed here kept.
  void rowsChanged(const db::ChangedTables& tables) override;

 private:
  void costruisciControlli(QWidget* central);
  // The coefficient boxes show the open job's coefficients as stored; a box
  // holding a refused text keeps it unless `rifiutatiCompresi`.
  void mostraCoefficienti(bool rifiutatiCompresi = true);
  // The coefficient c as read for its box, and what its box holds read as typed numbers are.
  std::optional<double> salvato(job::Coefficient c) const;
  db::Result<db::Value> coefficienteDigitato(job::Coefficient c) const;
  // The coefficients with what was typed in their boxes; none when nothing
  // typed changes them. A refused text is told, naming its box, and sets `rifiutati`.
  std::optional<job::Coefficients> coefficientiDaSalvare(bool& rifiutati);
  // Both cursors read again (ui::refresh). True when both are read.
  bool leggi();
  // What was typed dropped: every box shows what is stored.
  void scartaDigitati();
  QLineEdit* casellaLegata(QWidget* parent, ui::Bindings& bindings, const char* name, const char* field,
                           const QString& caption, int left, int top);
  QWidget* casella(Casella which) const;

  context::AppContext& context_;
  db::RecordSet cursorePiani_;
  db::RecordSet cursoreCantiere_;
  ui::Bindings legamiPiani_;
  ui::Bindings legamiCantiere_;
  std::vector<std::unique_ptr<ui::FieldBinding>> campi_;
  ui::RecordSetModel griglia_;
  QTableView* dbGrid1_ = nullptr;
  QComboBox* combo1_ = nullptr;
  std::array<QLineEdit*, 5> caselleCoefficienti_{};  // S (Combo1's box), R, E, B, I
  std::int64_t jobCoefficienti_ = 0;                // the job whose coefficients the boxes show
  // As read for the boxes: the save writes over them (none: the read failed, what is typed replaces the row).
  std::optional<job::Coefficients> mostrati_;
  QLineEdit* text3_ = nullptr;
  QLineEdit* text4_ = nullptr;
  QLineEdit* text19_ = nullptr;
};

}  // namespace editors

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace db {
class RecordSet;
}
namespace frames {
class TelaiComposti;
}
namespace ui {
class FlexGrid;
}

// What a window uses of a window of another library, reached through
// AppContext::view<V>(). Each view is implemented by one window and wired to
// it by the application, so that no window library includes another's
// headers. The structure window's view, which the editors use too, is
// StructureView.
namespace context {

// The job list, for the wizard and the structure window.
class JobListView {
 public:
  virtual ~JobListView() = default;

  // Shown and brought to the front.
  virtual void showInFront() = 0;
  // The wizard has saved the job `id`: it becomes the current row (at the end
  // of the list until the next search or reload) and the list is shown.
  virtual void showNewJob(std::int64_t id) = 0;
};

// The files of the engine input the frames window wrote.
struct EngineInputFiles {
  std::filesystem::path input;   // edif.inp of the data folder
  std::filesystem::path report;  // edif.out beside it
  // The job's frames as the input holds them, by name ("telaio 2 in
  // direzione X"): the report's frame k is telai[k - 1].
  std::vector<std::string> telai;
};

// The frames window, for the structure window and the engine window.
class FramesView {
 public:
  virtual ~FramesView() = default;

  // CursoreTelai: callers set it to the open job's frames ordered by
  // Direzione and NumTelaio, refresh it, then call riposiziona() and disegnaTelaio().
  virtual db::RecordSet& cursoreTelai() = 0;
  virtual void riposiziona() = 0;
  virtual void disegnaTelaio() = 0;
  // Shown where it was, not brought to the front.
  virtual void showWindow() = 0;
  // Writes the engine input of the job as read and its frames as composed
  // (F6 composes them once for all its steps), with the window's busy flag
  // held; none when the writer refused, which it has told.
  virtual std::optional<EngineInputFiles> writeEngineInput(const frames::TelaiComposti& telai) = 0;
};

// The engine window, for the structure window.
class EngineView {
 public:
  virtual ~EngineView() = default;

  // The pre-check of the open job's data (the input written when it passes);
  // false when the job could not be read, which it has told.
  virtual bool preVerifica() = 0;
  // Before the open job goes (its deletion): true when no run of the engine
  // goes on; else the user is asked whether to stop it, and the way out
  // asking is taken again at its end (ui::WindowSlots::UscitaChiesta).
  virtual bool consentiUscita() = 0;
  // Shown in front with the focus, also when it was hidden, behind another
  // window or minimised.
  virtual void showWindow() = 0;
};

// The workbench's diagram window, filled by the frames window's hidden commands.
class DiagramView {
 public:
  virtual ~DiagramView() = default;

  virtual ui::FlexGrid& grigliaNodi() = 0;
  virtual ui::FlexGrid& grigliaVincoli() = 0;
  virtual ui::FlexGrid& grigliaAste() = 0;
  // Columns 6..9 of the members grid from the nodes grid.
  virtual void copiaCoordinateEstremi() = 0;
  // Shown maximised, in front.
  virtual void mostra() = 0;
};

// The workbench's numbering window (never shown), which shows the numbering
// of the nodes and members of the frame the frames window hands to the diagram window.
class NumberingView {
 public:
  virtual ~NumberingView() = default;

  // The regular frame of `piani` storeys on `linee` column lines: the counts
  // in its boxes, its nodes and members in its lists, the totals in its caption.
  virtual void mostraNumerazione(std::int64_t piani, std::int64_t linee) = 0;
};

}  // namespace context

#pragma once

#include <cstdint>

// What a window uses of a window of another library, reached through
// AppContext::view<V>(). Each view is implemented by one window and wired to
// it by the application, so that no window library includes another's
// headers. The structure window's view, which the editors use too, is
// StructureView.
namespace model {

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

}  // namespace model

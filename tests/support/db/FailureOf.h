#pragma once

#include <functional>

#include "app/db/Status.h"

namespace testsupport {

// The status of the failure `work` throws (db::Error); ok when it throws none.
inline db::Status failureOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const db::Error& e) {
    return e.status();
  }
  return db::Status::ok();
}

}  // namespace testsupport

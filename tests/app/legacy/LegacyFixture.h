/*
 * Fixture for the legacy windows, built on the structure-window test world. Its constructor
 * installs the legacy hooks into the context before any test body runs. It adds short helpers that
 * create a job and find a named control, by default in centro().
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

#include "app/legacy/Installa.h"
#include "support/qt/Controlli.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/StructureWindowTest.h"

namespace legacytest {

using testsupport::scritturaFallita;

// The structure window's world with the legacy hooks installed as the
// application installs them.
class LegacyTest : public testsupport::StructureWindowTest<> {
 protected:
  LegacyTest() { legacy::installa(context); }

  std::int64_t job(const std::string& name, int storeys = 1, int nX = 2, int nY = 2) {
    return jobOf(name, storeys, nX, nY);
  }

  template <class T = QWidget>
  T* control(QWidget& window, const char* name) {
    return testsupport::control<T>(window, name);
  }
  template <class T = QWidget>
  T* control(const char* name) {
    // Uses the two-argument overload with centro() as the window to search.
    return control<T>(centro(), name);
  }
};

}  // namespace legacytest

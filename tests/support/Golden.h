#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

// Whether `ottenuto` is, byte for byte, the reviewed file `golden` (a file of
// the source tree); a difference names the first line that differs. The text
// obtained is also left in the build's test-artifacts/golden/, under the
// golden's path in the source tree, for scripts/aggiorna-golden.sh to put in
// place after an intended change: the tests themselves only compare.
::testing::AssertionResult ugualeAlGolden(const std::filesystem::path& golden, const std::string& ottenuto);

}  // namespace testsupport

#pragma once

#include <QString>

namespace testsupport {

// Path of a file in the build's test-artifacts/ folder (screenshots, renders),
// creating the folder when missing.
QString testArtifactPath(const QString& fileName);

}  // namespace testsupport

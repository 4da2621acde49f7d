/*
 * Returns a path inside the build-defined test-artifacts folder, creating that folder first.
 */
#include "support/qt/TestArtifacts.h"

#include <QDir>

namespace testsupport {

QString testArtifactPath(const QString& fileName) {
  const QDir dir(QStringLiteral(BRELVOX_TEST_ARTIFACTS_DIR));
  dir.mkpath(QStringLiteral("."));
  return dir.filePath(fileName);
}

}  // namespace testsupport

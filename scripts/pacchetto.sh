#!/usr/bin/env bash
# Makes the Debian package build/brelvox_<version>_<arch>.deb: installs what is
# missing, builds everything in build/ (so nothing in the package is older
# than the sources), then packages what the install rules put under /usr.
#
# The package's maintainer, where its users send reports of faults, is the
# one Debian's tools take: DEBFULLNAME and DEBEMAIL. There is no default, so
# that no package names an address that reaches nobody.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ -z "${DEBFULLNAME:-}" ] || [ -z "${DEBEMAIL:-}" ]; then
  echo "pacchetto: set DEBFULLNAME and DEBEMAIL to the package maintainer's name and e-mail address" >&2
  echo "           (the package's contact for reports of faults), e.g." >&2
  echo "           DEBFULLNAME='Ada Rossi' DEBEMAIL=ada@example.com scripts/pacchetto.sh" >&2
  exit 2
fi

install_packages
configure_project
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_INSTALL_PREFIX=/usr -DBRELVOX_MAINTAINER="$DEBFULLNAME <$DEBEMAIL>" >>"$BUILD_DIR/configure.log" 2>&1 ||
  { cat "$BUILD_DIR/configure.log" >&2; echo "Configuration failed (log: $BUILD_DIR/configure.log)" >&2; exit 1; }
build_project

rm -f "$BUILD_DIR"/brelvox_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >"$BUILD_DIR/cpack.log" 2>&1) ||
  { cat "$BUILD_DIR/cpack.log" >&2; echo "Packaging failed (log: $BUILD_DIR/cpack.log)" >&2; exit 1; }
ls "$BUILD_DIR"/brelvox_*.deb

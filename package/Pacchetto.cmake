# The Debian package, made by scripts/pacchetto.sh: what the install rules put
# under /usr, with the files Debian asks of every package (copyright,
# changelog, compressed manual pages), its dependencies found from the
# libraries the programs link, and the files Qt and the windows load by name.

# The package's maintainer, "Name <address>": where its users send reports of
# faults. There is no default: an address that reaches nobody is worse than
# none, so the package is made only once someone gives it (scripts/pacchetto.sh
# takes it from Debian's DEBFULLNAME and DEBEMAIL).
set(BRELVOX_MAINTAINER "" CACHE STRING "The Debian package's maintainer, as \"Name <address>\"")

# copyright: the licence the product comes with, in Debian's machine-readable
# form (each line of a text indented by one blank, an empty line as " .").
file(READ ${CMAKE_SOURCE_DIR}/src/app/enginewindow/risorse/licenza.txt _licenza)
string(STRIP "${_licenza}" _licenza)
string(REGEX REPLACE "\n\n+" "\n.\n" _licenza "${_licenza}")
string(REPLACE "\n" "\n " _licenza " ${_licenza}")
set(BRELVOX_LICENZA "${_licenza}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/package/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/copyright DESTINATION ${BRELVOX_DOC_DIR})

# changelog.gz: Debian's one entry per version, pointing at CHANGELOG.md.
execute_process(COMMAND date -u -R -d "${BRELVOX_RELEASE_DATE}"
                OUTPUT_VARIABLE BRELVOX_DATA_RILASCIO OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)

brelvox_gzip(changelog_gz ${CMAKE_BINARY_DIR}/package/changelog ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${BRELVOX_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelvox)
set(CPACK_PACKAGE_VENDOR "The Brelvox developers")
set(CPACK_PACKAGE_CONTACT "${BRELVOX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "structural analysis of multi-storey framed buildings")
set(CPACK_PACKAGE_DESCRIPTION
    "Brelvox describes a multi-storey framed building (storeys, columns, beams
and plane frames, kept in a database and edited in windows with Italian texts)
and analyses it with its engine, also available as the command-line program
quenzar: generic and rectangular-mesh plane frames and space frames on rigid
floors, read from a comma-separated input and written as a fixed-layout text
report.")
set(CPACK_STRIP_FILES ON)
# Then stripped of the compiler's notes as well, as Debian's packages are.
set(CPACK_BRELVOX_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/Sfoltisci.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the programs link (Qt, SQLite, CHOLMOD with its BLAS and
# OpenMP runtime) become dependencies by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by name, never linked: the fixed-width font of the reports. (The X
# and offscreen platform plugins come with libqt6gui6, which the programs link.)
# The BLAS that CHOLMOD loads is the system's choice among those installed:
# OpenBLAS in one thread makes the shared nodes' run the speed engine.md
# gives, where the reference BLAS that shlibdeps would accept is much slower.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libopenblas0-serial")
# xdg-open shows the engine's files unless BRELVOX_VIEWER names a program.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
# The modes in the package are these, whatever the umask of whoever built it.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
include(CPack)

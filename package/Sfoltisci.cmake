# Run by CPack on what it is about to pack (CPACK_PRE_BUILD_SCRIPTS): the
# programs stripped as Debian strips them (dh_strip), their compiler's notes
# (.comment, .note) removed with their symbols. CPack's own stripping keeps
# the notes, which lintian reports as sections no one needs.
file(GLOB_RECURSE _programmi LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/bin/*")
if(NOT _programmi)
  message(FATAL_ERROR "no program to strip under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(_programma IN LISTS _programmi)
  execute_process(COMMAND "${CPACK_BRELVOX_STRIP}" --remove-section=.comment --remove-section=.note
                          --strip-unneeded "${_programma}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

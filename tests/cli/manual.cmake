# The manual page names every option and command the usage text names, so the
# two do not drift apart.
# CLI: the tesmara-cli program; EMULATOR: what runs it when cross-built; MANUAL: tesmara-cli.1.
execute_process(COMMAND ${EMULATOR} ${CLI} ERROR_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 2)
    message(FATAL_ERROR "tesmara-cli without arguments exited with ${status}")
endif()
file(READ ${MANUAL} manual)
# roff writes a minus as \-.
string(REPLACE "\\-" "-" manual "${manual}")
string(REGEX MATCHALL "--[a-z-]+|tesmara-cli [a-z]+" names "${usage}")
list(REMOVE_DUPLICATES names)
list(LENGTH names count)
if(count LESS 15)
    message(FATAL_ERROR "the usage text names too few options:\n${usage}")
endif()
foreach(name IN LISTS names)
    string(FIND "${manual}" "${name}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${MANUAL} does not name ${name}")
    endif()
endforeach()

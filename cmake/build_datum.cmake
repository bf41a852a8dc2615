# The build time shown in the about dialog is the time the program was linked. An executable that
# calls sudoku_build_datum(<target>) gets the constant BUILD_DATUM (view/build_datum.h),
# "YYYY-MM-DD HH:MM:SS UTC", written and compiled by a pre-link step of its own link.
#
# Why a pre-link step: it runs in the same build step as the link, so the stamp is renewed exactly
# when the program is relinked, and a build with nothing to do stays without work. A generated
# source as an ordinary build output would need every input of the link named as its dependency
# (miss one and the stamp falls behind); one that is always regenerated would relink the program
# on every build. The object is named on the link line as an option, not as a dependency: it does
# not exist before the step that makes it. For the same reason it is no byproduct either: CMake 3.31
# takes a byproduct named on the link line for an input of that link, and ninja sees a cycle.
#
# With SOURCE_DATE_EPOCH set, string(TIMESTAMP) gives that time instead, so two builds of one
# commit are identical (scripts/reproduzierbar.sh).

set(SUDOKU_BUILD_DATUM_SKRIPT ${CMAKE_CURRENT_LIST_DIR}/build_datum_schreiben.cmake)

function(sudoku_build_datum ziel)
    set(name ${ziel}_build_datum)
    add_custom_command(TARGET ${ziel} PRE_LINK
        COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DCOMPILER=${CMAKE_CXX_COMPILER}
            -P ${SUDOKU_BUILD_DATUM_SKRIPT}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        BYPRODUCTS ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp
        COMMENT "Build time of ${ziel}"
        VERBATIM)
    target_link_options(${ziel} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}.o)
endfunction()

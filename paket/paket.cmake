# The Debian package, built with `cpack -G DEB` in a build directory: the files of
# `cmake --install` under /usr, with the copyright file, changelog and manual page a Debian
# package needs. Its dependencies come from the binary (dpkg-shlibdeps, package dpkg-dev).
set(SUDOKU_PAKET sudoku-spiel)

# Debian wants directories 0755 whatever the umask of the one who builds; this holds for every
# install rule that comes after it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${SUDOKU_PAKET})
# The package keeps /usr/bin; the file says why lintian's wish for /usr/games is not followed.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${SUDOKU_PAKET})

# The changelog of a native package and the manual page, compressed without a name or time
# stamp so the package's contents stay reproducible.
set(SUDOKU_GEPACKT)
foreach(datei changelog sudoku.6)
    set(gz ${CMAKE_BINARY_DIR}/paket/${datei}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/paket
        COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" ${CMAKE_CURRENT_LIST_DIR}/${datei} ${gz}
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${datei}
        VERBATIM)
    list(APPEND SUDOKU_GEPACKT ${gz})
endforeach()
add_custom_target(sudoku_paketdateien ALL DEPENDS ${SUDOKU_GEPACKT})
install(FILES ${CMAKE_BINARY_DIR}/paket/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${SUDOKU_PAKET})
install(FILES ${CMAKE_BINARY_DIR}/paket/sudoku.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SUDOKU_PAKET})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Die Sudoku-Spiel-Entwickler")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sudoku game with a German user interface")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop Sudoku game (Sudoku-Spiel mit deutscher Oberfläche). The player
enters a puzzle by clicking symbols into the cells; the game keeps the
candidates of every cell and fills in what follows from single candidates
and single places. Six board types from 4x4 to five overlapping 9x9 grids,
games saved as small JSON files (.pzlx), a light and a dark theme.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Die Sudoku-Spiel-Entwickler <sudoku-spiel@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GTK is opened at run time with the first file dialog (dlopen), so dpkg-shlibdeps cannot see
# it in the binary; the dialogs need it all the same. The dependency names the package that holds
# this machine's libgtk-3.so.0, as dpkg-shlibdeps would: libgtk-3-0 on Debian 12, libgtk-3-0t64
# on Debian 13, whose old name is only provided at exactly its own version.
execute_process(COMMAND dpkg-query -S ${GTK_LIBDIR}/libgtk-3.so.0
    OUTPUT_VARIABLE SUDOKU_GTK_PAKET ERROR_QUIET RESULT_VARIABLE SUDOKU_GTK_GEFUNDEN)
if(SUDOKU_GTK_GEFUNDEN EQUAL 0 AND SUDOKU_GTK_PAKET MATCHES "^([^:, ]+)")
    set(SUDOKU_GTK_PAKET ${CMAKE_MATCH_1})
else()
    message(WARNING "No Debian package holds ${GTK_LIBDIR}/libgtk-3.so.0; the package depends on libgtk-3-0")
    set(SUDOKU_GTK_PAKET libgtk-3-0)
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${SUDOKU_GTK_PAKET} (>= 3.24)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

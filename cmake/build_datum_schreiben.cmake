# Pre-link step of sudoku_build_datum (build_datum.cmake): writes NAME.cpp with the time of now (or
# of SOURCE_DATE_EPOCH) and compiles it to NAME.o with COMPILER, in the current directory. Names
# are relative, so no path of the build lands in the object.
string(TIMESTAMP jetzt "%Y-%m-%d %H:%M:%S UTC" UTC)
file(WRITE ${NAME}.cpp "extern const char BUILD_DATUM[] = \"${jetzt}\";\n")
execute_process(COMMAND ${COMPILER} -c ${NAME}.cpp -o ${NAME}.o RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "${NAME}.cpp could not be compiled")
endif()

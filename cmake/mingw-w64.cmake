# Cross toolchain: 64-bit Windows with the posix thread model, everything linked statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER   x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER  x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Wine's binaries (the test runner and widl), from the one line that names them for the scripts too.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-env.sh ZQ_WINE_DIR REGEX "^zq_wine_dir=")
string(REGEX REPLACE "^zq_wine_dir=" "" ZQ_WINE_DIR "${ZQ_WINE_DIR}")
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZQ_WINE_DIR}/wine64)

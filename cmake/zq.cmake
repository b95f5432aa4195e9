# Helpers shared by every directory.

# Windows form of a Linux path, as Wine sees it (Z: is the Unix root).
function(zq_winpath out path)
  string(REPLACE "/" "\\" p "${path}")
  set(${out} "Z:${p}" PARENT_SCOPE)
endfunction()

set(WIDL ${ZQ_WINE_DIR}/widl)
set(WIDL_INCLUDES -I/usr/include/wine/wine/windows -I${CMAKE_SOURCE_DIR}/platform/host)

# zq_widl(<idl> <outdir> [TLB]): header, interface ids and, with TLB, a type library.
# Outputs: <name>.h, <name>_i.c, <name>.tlb in <outdir>.
function(zq_widl idl outdir)
  cmake_parse_arguments(W "TLB" "" "DEPENDS" ${ARGN})
  get_filename_component(name ${idl} NAME_WE)
  set(outs ${outdir}/${name}.h ${outdir}/${name}_i.c)
  set(cmds COMMAND ${WIDL} -m64 ${WIDL_INCLUDES} -I${outdir} -h -o ${outdir}/${name}.h ${idl}
           COMMAND ${WIDL} -m64 ${WIDL_INCLUDES} -I${outdir} -u -o ${outdir}/${name}_i.c ${idl})
  if(W_TLB)
    list(APPEND outs ${outdir}/${name}.tlb)
    list(APPEND cmds COMMAND ${WIDL} -m64 ${WIDL_INCLUDES} -I${outdir} -t -o ${outdir}/${name}.tlb ${idl})
  endif()
  add_custom_command(OUTPUT ${outs} ${cmds}
                     DEPENDS ${idl} ${W_DEPENDS}
                     COMMENT "widl ${name}.idl" VERBATIM)
endfunction()

zq_winpath(ZQ_WIN_BUILD "${CMAKE_BINARY_DIR}")
zq_winpath(ZQ_WIN_SOURCE "${CMAKE_SOURCE_DIR}")

# zq_add_test(<name> SOURCES ... [LIBS ...]): one GoogleTest executable, one CTest test,
# run through Wine (CMAKE_CROSSCOMPILING_EMULATOR) in ./zq's Wine environment (prefix, locale,
# WINEPATH: scripts/wine-env.sh). Tests find the build with the environment variables
#   ZQ_BUILD  (Windows path of the build tree)  ZQ_SOURCE (Windows path of the sources)
#   ZQ_DLL    (ZQControls.dll)                  ZQ_HOST_DLL (the simulated host's host.dll)
#   REGISTERED: the test runs after both servers are registered in the prefix
#   (fixture zq_registered: regsvr32 of host.dll and ZQControls.dll).
function(zq_add_test name)
  cmake_parse_arguments(T "REGISTERED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main
                        ole32 oleaut32 uuid user32 gdi32 comctl32 advapi32)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "ZQ_BUILD=${ZQ_WIN_BUILD};ZQ_SOURCE=${ZQ_WIN_SOURCE};ZQ_DLL=${ZQ_WIN_BUILD}\\module\\ZQControls.dll;ZQ_HOST_DLL=${ZQ_WIN_BUILD}\\platform\\hostsim\\host.dll")
  if(T_REGISTERED)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED zq_registered)
  endif()
endfunction()

# The registration fixture: both servers, as ./zq demo registers them, after the TreatAs
# entries that a test process which died inside a ClassUnavailable scope left behind
# (tests/support/ClassUnavailable.h) are gone; registration itself leaves TreatAs alone.
function(zq_add_registration_fixture)
  add_test(NAME zq_register
           COMMAND bash -c "source '${CMAKE_SOURCE_DIR}/scripts/wine-env.sh' && \"\$wine\" \"\$(winpath '$<TARGET_FILE:zq_clear_treat_as>')\" </dev/null && zq_register")
  set_tests_properties(zq_register PROPERTIES ENVIRONMENT "ZQ_BUILD=${CMAKE_BINARY_DIR}"
                       FIXTURES_SETUP zq_registered)
endfunction()

# nlohmann/json is header-only; only its directory joins the cross compiler's path.
set(ZQ_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json_include)
file(MAKE_DIRECTORY ${ZQ_JSON_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${ZQ_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(zq_json INTERFACE)
target_include_directories(zq_json SYSTEM INTERFACE ${ZQ_JSON_INCLUDE})

set(ZQ_GENERATED ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${ZQ_GENERATED})

# zq_library(<target>): a static library of every .cpp in the current directory.
# The library's directories (common, naming, validators, ...) each make one; the DLL
# links them all. They see the generated type-library header, the framework and the host API.
function(zq_library target)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC zq_typelib zq_framework zq_host_api)
endfunction()

# zq_add_script_test(<name> <script>): a VBScript or JScript client under cscript, after
# the servers are registered. A script error ends cscript with exit code 0 under Wine, so
# the script must reach its last line and print "all checks passed"; a "FAIL" line fails it.
function(zq_add_script_test name script)
  zq_winpath(win "${script}")
  add_test(NAME ${name} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cscript //nologo ${win})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED zq_registered
                       PASS_REGULAR_EXPRESSION "all checks passed"
                       FAIL_REGULAR_EXPRESSION "FAIL")
endfunction()

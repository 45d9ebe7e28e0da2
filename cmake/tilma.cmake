# Shared build settings and helpers for every target of the suite.

add_compile_options(-Wall -Wextra)
# GCC 12 warns with -Wrestrict inside its own std::string code once it inlines string concatenation
# in optimised builds ("literal" + std::string: "memcpy ... may overlap" about copies that cannot
# overlap), pages of them in a release build, hiding real warnings. Later GCC releases no longer give
# them; debug builds (dev, asan), which do not inline, keep the warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options("$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:-Wno-restrict>")
endif()
if(TILMA_WERROR)
    add_compile_options(-Werror)
endif()
if(TILMA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

set(TILMA_TEST_ENV_ROOT ${CMAKE_BINARY_DIR}/test-env)

# Tests draw text with the fonts the package depends on and with no other: a fontconfig file that
# offers only the files of fonts-dejavu-core (scripts/setup installs it), so that what they measure
# does not change with the fonts a machine happens to have.
if(TILMA_BUILD_TESTS)
    find_path(TILMA_PACKAGED_FONT_DIR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
              PATH_SUFFIXES truetype/dejavu NO_CACHE)
    if(NOT TILMA_PACKAGED_FONT_DIR)
        message(FATAL_ERROR "DejaVuSans.ttf of fonts-dejavu-core was not found: run scripts/setup")
    endif()
    set(TILMA_TEST_FONTCONFIG ${TILMA_TEST_ENV_ROOT}/fonts.conf)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/test-fonts.conf.in ${TILMA_TEST_FONTCONFIG} @ONLY)
endif()

# tilma_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI] [ODBC] [BOTH_ENGINES] [DATA_DIR <dir>]
#                [WRAPPER <command...>])
# One test program per call, run by CTest with its own settings folder (TILMA_CONFIG) and Home
# (TILMA_HOME) under the build tree, so no test touches the user's files, and with the packaged fonts
# alone (TILMA_TEST_FONTCONFIG). GUI tests run on Qt's offscreen platform. ODBC marks tests that connect through unixODBC: its driver manager unloads a
# library that keeps allocations for the life of the process, so the leak checker unwinds those
# stacks in full to reach a module it can name. BOTH_ENGINES runs the program a second time as
# <name>_postgresql, on registers of the throw-away PostgreSQL server that scripts/test starts
# (skipped without one). DATA_DIR becomes the compile definition TEST_DATA_DIR.
function(tilma_add_test name)
    cmake_parse_arguments(T "GUI;ODBC;BOTH_ENGINES" "DATA_DIR" "SOURCES;LIBS;WRAPPER" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(T_DATA_DIR)
        target_compile_definitions(${name} PRIVATE TEST_DATA_DIR="${T_DATA_DIR}")
    endif()
    target_compile_definitions(${name} PRIVATE TILMA_STAGE_DIR="${TILMA_STAGE_DIR}"
                                               TILMA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set(runs ${name})
    if(T_BOTH_ENGINES)
        list(APPEND runs ${name}_postgresql)
    endif()
    foreach(run IN LISTS runs)
        set(env_dir ${TILMA_TEST_ENV_ROOT}/${run})
        file(MAKE_DIRECTORY ${env_dir}/config ${env_dir}/home)
        # WRAPPER: a command the test program runs under (a private session bus: dbus-run-session --).
        add_test(NAME ${run} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
        set(env "TILMA_CONFIG=${env_dir}/config" "TILMA_HOME=${env_dir}/home" "TILMA_TEST_SCRATCH=${env_dir}"
                "FONTCONFIG_FILE=${TILMA_TEST_FONTCONFIG}")
        if(NOT run STREQUAL name)
            list(APPEND env "TILMA_TEST_ENGINE=postgresql")
            set_tests_properties(${run} PROPERTIES SKIP_REGULAR_EXPRESSION "PostgreSQL runs skipped")
        endif()
        if(T_GUI)
            list(APPEND env "QT_QPA_PLATFORM=offscreen")
        endif()
        if(TILMA_SANITIZE)
            set(asan "detect_leaks=1:abort_on_error=1")
            if(T_ODBC)
                string(APPEND asan ":fast_unwind_on_malloc=0")
            endif()
            list(APPEND env "ASAN_OPTIONS=${asan}"
                            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
                            "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
        endif()
        set_tests_properties(${run} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
    endforeach()
endfunction()

# tilma_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
function(tilma_add_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# tilma_install(<targets...> [DESTINATION <folder below Home>])
# Programs and libraries go into the Home folder itself; plug-ins name their sub-folder.
function(tilma_install)
    cmake_parse_arguments(I "" "DESTINATION" "" ${ARGN})
    if(NOT I_DESTINATION)
        set(I_DESTINATION .)
    endif()
    install(TARGETS ${I_UNPARSED_ARGUMENTS} LIBRARY DESTINATION ${I_DESTINATION} RUNTIME DESTINATION ${I_DESTINATION})
endfunction()

# tilma_export_only(<target> <name or glob...> [CXX <demangled name or glob...>])
# A shipped shared library or plug-in exports its interface and nothing else: a linker version script
# keeps the given names (globs such as TDB_* allowed; after CXX, C++ names as they read demangled, such
# as "tilma::platform::*") and makes every other symbol local, also what the compiler emits with
# default visibility behind our back (instances of standard templates) and the linker's own markers.
function(tilma_export_only target)
    cmake_parse_arguments(E "" "" "CXX" ${ARGN})
    set(global "")
    if(E_UNPARSED_ARGUMENTS)
        list(JOIN E_UNPARSED_ARGUMENTS ";\n        " names)
        string(APPEND global "        ${names};\n")
    endif()
    if(E_CXX)
        list(JOIN E_CXX ";\n            " cxx)
        string(APPEND global "        extern \"C++\" {\n            ${cxx};\n        };\n")
    endif()
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
    file(CONFIGURE OUTPUT ${script} CONTENT "{\n    global:\n${global}    local:\n        *;\n};\n")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()

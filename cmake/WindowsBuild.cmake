# Settings of both Windows builds.
enable_language(RC)
add_compile_options(-Wall -Wextra)
# Runtimes linked in, so that every module imports system DLLs only.
add_link_options(-static -static-libgcc -static-libstdc++)
# A 32-bit process's malloc, under the default operator new, aligns to 8
# bytes, while GCC takes it for 16: types aligned beyond 8 (SSE vectors) need
# the aligned operator new, or their loads fault.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-faligned-new=8>)
endif()
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Windows tests run in both trees: the 64-bit one under wine64 through
# scripts/wine-env, the shipped 32-bit one in a 32-bit Wine prefix through
# scripts/wine32-env, which reports them skipped (exit code 77) where the
# machine executes no 32-bit code.
# Tests of the 32-bit tree carry the suffix _i686.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QV_TEST_SUFFIX "")
  set(QV_SCRIPT_ENV ${CMAKE_SOURCE_DIR}/scripts/wine-env)
else()
  set(QV_TEST_SUFFIX "_i686")
  set(QV_SCRIPT_ENV ${CMAKE_SOURCE_DIR}/scripts/wine32-env)
endif()

function(qv_windows_test_properties name)
  # The tests of a tree share one X display, so tests that show windows take
  # it in turn. The label lets scripts/test tell them from the rest.
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display${QV_TEST_SUFFIX} SKIP_RETURN_CODE 77 LABELS wine)
endfunction()

# add_wine_test(target [args...]): runs a Windows test program under Wine.
function(add_wine_test target)
  add_test(NAME ${target}${QV_TEST_SUFFIX} COMMAND ${target} ${ARGN})
  qv_windows_test_properties(${target}${QV_TEST_SUFFIX})
endfunction()

# add_named_wine_test(name target [args...]): the same under a name of its
# own, for a part of a test program that needs a time budget of its own.
function(add_named_wine_test name target)
  add_test(NAME ${name}${QV_TEST_SUFFIX} COMMAND ${target} ${ARGN})
  qv_windows_test_properties(${name}${QV_TEST_SUFFIX})
endfunction()

# add_windows_script_test(name script args...): a shell test that drives
# Windows programs from outside (xdotool, makensis, Wine) with the Wine
# variables of its tree's flavour.
function(add_windows_script_test name)
  add_test(NAME ${name}${QV_TEST_SUFFIX} COMMAND ${QV_SCRIPT_ENV} ${ARGN})
  qv_windows_test_properties(${name}${QV_TEST_SUFFIX})
endfunction()

# Programs, modules and test programs side by side, so that tests load the
# real modules by name from their own folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

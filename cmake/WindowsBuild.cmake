# Settings of both Windows builds.
enable_language(RC)
add_compile_options(-Wall -Wextra)
# Runtimes linked in, so that every module imports system DLLs only.
add_link_options(-static -static-libgcc -static-libstdc++)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Windows test programs are built in both trees but run only where the
# machine can execute them: the 64-bit tree under Wine.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QV_RUN_WINDOWS_TESTS ON)
else()
  set(QV_RUN_WINDOWS_TESTS OFF)
endif()

# add_wine_test(target [args...]): runs a Windows test program under Wine.
# They share one X display, so tests that show windows take it in turn.
function(add_wine_test target)
  if(QV_RUN_WINDOWS_TESTS)
    add_test(NAME ${target} COMMAND ${target} ${ARGN})
    set_tests_properties(${target} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()

# add_windows_script_test(name script args...): a shell test that drives
# Windows programs from outside (xdotool, makensis, Wine).
function(add_windows_script_test name)
  if(QV_RUN_WINDOWS_TESTS)
    add_test(NAME ${name} COMMAND ${ARGN})
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()

# Programs, modules and test programs side by side, so that tests load the
# real modules by name from their own folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Portable code and its tests, under the sanitizers.
add_compile_options(-Wall -Wextra -fsanitize=address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=all)
add_link_options(-fsanitize=address,undefined)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# libFuzzer targets build when the compiler is clang (scripts/fuzz).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(QV_FUZZERS ON)
  # Coverage feedback from all code under test, not only the fuzz targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
else()
  set(QV_FUZZERS OFF)
endif()

# The library that gives 32-bit Wine processes their fault numbers under
# emulation, tested in a 32-bit process of its own.
add_test(NAME emulation_fault_numbers COMMAND ${CMAKE_SOURCE_DIR}/scripts/emulation/fault-trap-number-test)
set_tests_properties(emulation_fault_numbers PROPERTIES SKIP_RETURN_CODE 77)

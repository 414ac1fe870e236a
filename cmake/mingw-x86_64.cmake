# The 64-bit flavour of the same sources, whose tests run under Wine here:
# this machine executes no 32-bit x86 code (see README, "How the tests run").
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QV_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

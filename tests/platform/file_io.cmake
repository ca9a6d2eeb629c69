list(APPEND VG_PLATFORM_TESTS
  platform/file_io_test.cpp
)

# The library that makes the disk refuse, preloaded into the tests of failed
# saves. It is left out of the sanitizers: it is loaded ahead of their
# runtime.
add_library(vg_fail_io MODULE support/fail_io_shim.cpp)
set_property(TARGET vg_fail_io PROPERTY COMPILE_OPTIONS "")
set_property(TARGET vg_fail_io PROPERTY LINK_OPTIONS "")
target_link_libraries(vg_fail_io PRIVATE ${CMAKE_DL_LIBS})
# As an ENVIRONMENT_MODIFICATION entry.
set(VG_FAIL_IO_PRELOAD "LD_PRELOAD=set:$<TARGET_FILE:vg_fail_io>")
set(VG_PLATFORM_TEST_ENVIRONMENT ${VG_FAIL_IO_PRELOAD})

list(APPEND VG_CORE_TESTS
  core/palette_test.cpp
  core/blits_test.cpp
)

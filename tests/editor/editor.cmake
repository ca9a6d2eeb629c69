# vg_add_qt_test(test_name file.cpp)

# The about window and the report preview, driven offscreen.
find_package(Qt6 REQUIRED COMPONENTS Test PrintSupport WebEngineWidgets)
ventrolla_add_test(about_print_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_about_window.cpp ${CMAKE_CURRENT_LIST_DIR}/test_print_window.cpp
  LIBS ventrolla_windows ventrolla_i18n_testsupport Qt6::Test Qt6::PrintSupport Qt6::WebEngineWidgets)
target_compile_definitions(about_print_tests PRIVATE VENTROLLA_LANGUAGE_DIR="${CMAKE_BINARY_DIR}/")

# The about window and the report preview, driven offscreen.
find_package(Qt6 REQUIRED COMPONENTS Test PrintSupport WebEngineWidgets)
ventrolla_add_test(about_print_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_about_window.cpp ${CMAKE_CURRENT_LIST_DIR}/test_print_window.cpp
  LIBS ventrolla_report_preview ventrolla_i18n_testsupport Qt6::Test COST 8)
target_compile_definitions(about_print_tests PRIVATE VENTROLLA_LANGUAGE_DIR="${CMAKE_BINARY_DIR}/")

# The menu "Běhy" and the comparison window, the run library in a temporary data folder.
ventrolla_add_test(comparison_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_comparison_window.cpp
  LIBS ventrolla_windows ventrolla_offscreen Qt6::Test)
target_compile_definitions(comparison_window_tests PRIVATE VENTROLLA_LANGUAGE_DIR="${CMAKE_BINARY_DIR}/")

# Every top-level window opened and closed again in the program's shell.
ventrolla_add_test(top_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_top_windows.cpp
  LIBS ventrolla_report_preview ventrolla_offscreen Qt6::Test)
target_compile_definitions(top_window_tests PRIVATE VENTROLLA_LANGUAGE_DIR="${CMAKE_BINARY_DIR}/")

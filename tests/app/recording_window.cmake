# The recording window with a test's own input, its live pictures, and the
# import from the main window's menu.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
ventrolla_add_test(recording_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_recording_window.cpp
  LIBS ventrolla_windows ventrolla_offscreen ventrolla_sound_fixtures Qt6::Test)
target_compile_definitions(recording_window_tests PRIVATE VENTROLLA_LANGUAGE_DIR="${CMAKE_BINARY_DIR}/")

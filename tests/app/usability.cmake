# The keyboard of the added menus and commands, in each language.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
ventrolla_add_test(menu_keys_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_menu_keys.cpp
  LIBS ventrolla_windows ventrolla_offscreen)
target_compile_definitions(menu_keys_tests PRIVATE VENTROLLA_LANGUAGE_DIR="${CMAKE_BINARY_DIR}/")

# Vehicle profiles, the kept-run note, the open command's pointer to the
# import and the dialogs' folder, in the main window.
find_package(Qt6 REQUIRED COMPONENTS Test)
ventrolla_add_test(vehicle_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vehicle_window.cpp
  LIBS ventrolla_windows ventrolla_offscreen Qt6::Test)
target_compile_definitions(vehicle_window_tests PRIVATE VENTROLLA_LANGUAGE_DIR="${CMAKE_BINARY_DIR}/")

# Qt's dialogs and the report's date in the interface language.
ventrolla_add_test(language_forms_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_language_forms.cpp
  LIBS ventrolla_windows ventrolla_offscreen)
target_compile_definitions(language_forms_tests PRIVATE VENTROLLA_LANGUAGE_DIR="${CMAKE_BINARY_DIR}/")

# The installed program (cmake --install into a temporary prefix) and the
# manual page made from --help.
ventrolla_add_test(install_tests SOURCES test_install.cpp)
add_dependencies(install_tests ventrolla ventrolla_gui ventrolla_icons ventrolla_manpage ventrolla_changelog)
target_compile_definitions(install_tests PRIVATE
  VENTROLLA_EXE="$<TARGET_FILE:ventrolla>"
  VENTROLLA_WINDOWS_MODULE="$<TARGET_FILE_NAME:ventrolla_gui>"
  VENTROLLA_BUILD_DIR="${CMAKE_BINARY_DIR}"
  VENTROLLA_CMAKE_COMMAND="${CMAKE_COMMAND}"
  VENTROLLA_MANPAGE="${CMAKE_BINARY_DIR}/packaging/ventrolla.1")

# The window translation (TranslateForm) over Qt windows.
ventrolla_add_test(test_translate_form
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_translate_form.cpp
  LIBS ventrolla_controls ventrolla_i18n_testsupport Qt6::Widgets)

# Precompiled headers for the test build (the sanitizers make every header
# costly to parse). A donor compiles a set of headers once; every library or
# test program that fits reuses it. A donor defines no macro of its own (no Qt
# module flags, no folders), because GCC refuses a precompiled header built
# under a macro its user lacks; its users make such a refusal an error
# (-Winvalid-pch), so the gain cannot vanish unnoticed. The optimised build
# compiles without them, so a missing include still shows there.

# ventrolla_pch_donor(NAME [PIC] [QT module...] [LINK target...] [OPTIONS option...] HEADERS header...)
# PIC when its users are position-independent code (every library, and the
# tests that use Qt).
function(ventrolla_pch_donor name)
  cmake_parse_arguments(D "PIC" "" "QT;LINK;OPTIONS;HEADERS" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/src/PrecompiledHeaders.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ${D_PIC})
  foreach(module IN LISTS D_QT)
    target_include_directories(${name} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_link_libraries(${name} PRIVATE ${D_LINK})
  target_compile_options(${name} PRIVATE ${D_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${D_HEADERS})
endfunction()

function(ventrolla_use_pch target donor)
  target_precompile_headers(${target} REUSE_FROM ${donor})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
  # The moc collection file that AUTOMOC adds is empty in nearly every target,
  # and loading the header for it costs a second there; the few full ones lose
  # about as much without it.
  get_target_property(dir ${target} BINARY_DIR)
  set_source_files_properties(${dir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

set(VENTROLLA_STD_HEADERS <algorithm> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view> <vector>)

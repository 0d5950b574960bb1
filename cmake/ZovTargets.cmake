# How the project's libraries are made: one library per source folder (static, but shared in the
# sanitizer tree: ZOV_LIBRARY_TYPE), each seeing only the headers of the libraries it links, with the
# house warnings and one shared precompiled header.

set(ZOV_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# Warnings every target of ours compiles with; ZOV_WERROR (CI) turns them into errors. gcc's
# -Wextra warns of an unmarked fall-through; clang needs asking, and CI's gcc proof only checks the
# syntax, where gcc does not look for it.
function(zov_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow=local)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow-uncaptured-local -Wimplicit-fallthrough)
  endif()
  if(ZOV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The precompiled header every library and fuzz target shares. It is made once in zov_pch and reused,
# so every user must carry the same compile definitions (they all link the same toolkit modules) and
# the same optimisation: clang refuses a header made at another level, so the unfuzzed libraries
# share zov_pch_unfuzzed, made with ZOV_UNFUZZED_OPTIONS.
function(zov_use_pch target)
  cmake_parse_arguments(ARG "UNFUZZED" "" "" ${ARGN})
  if(ARG_UNFUZZED)
    target_compile_options(${target} PRIVATE ${ZOV_UNFUZZED_OPTIONS})
  endif()
  if(ZOV_PCH)
    if(ARG_UNFUZZED AND ZOV_UNFUZZED_OPTIONS)
      target_precompile_headers(${target} REUSE_FROM zov_pch_unfuzzed)
    else()
      target_precompile_headers(${target} REUSE_FROM zov_pch)
    endif()
  endif()
endfunction()

# zov_folder_library(<target> <folder under src/> [UNFUZZED] [DEPS <libraries it builds on>...])
# UNFUZZED: no fuzz target runs through the library's code (see ZOV_UNFUZZED_OPTIONS).
# The library's headers are reached as "<folder>/Name.h" through an include root of its own that
# holds only that folder, so a library that includes a folder it does not link fails to compile.
function(zov_folder_library target folder)
  cmake_parse_arguments(ARG "UNFUZZED" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ZOV_SOURCE_ROOT}/${folder}/*.cpp ${ZOV_SOURCE_ROOT}/${folder}/*.h)
  add_library(${target} ${ZOV_LIBRARY_TYPE} ${sources})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${ZOV_SOURCE_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC zov_toolkit ${ARG_DEPS})
  zov_warnings(${target})
  if(ARG_UNFUZZED)
    zov_use_pch(${target} UNFUZZED)
  else()
    zov_use_pch(${target})
  endif()
endfunction()

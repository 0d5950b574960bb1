# How the project's libraries are made: one library per source folder (static, but shared in the
# sanitizer tree: ZOV_LIBRARY_TYPE), each seeing only the headers of the libraries it links, with the
# house warnings and one shared precompiled header.

set(ZOV_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
include(${CMAKE_CURRENT_LIST_DIR}/ZovPathRegex.cmake)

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
# the same optimisation and instrumentation: clang refuses a header made with others, so the code no
# fuzz target runs through shares zov_pch_unfuzzed, made with ZOV_UNFUZZED_OPTIONS.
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

# zov_folder_library(<target> <folder under src/> [DEPS <libraries it builds on>...] [FUZZED <names>...])
# FUZZED: the folder's sources (Name for Name.cpp) that fuzz targets run through. In the fuzz tree
# they alone are optimised and carry the coverage instrumentation that guides libFuzzer; the rest of
# the folder (the screens, mostly) is built with ZOV_UNFUZZED_OPTIONS. Elsewhere the list changes
# nothing. A reader moved into a file not on the list is still fuzzed, under both sanitizers, but
# unguided: the fuzz tree fails its build when a fuzz target calls one (scripts/check-fuzzed-list),
# and scripts/fuzz-coverage lists all the files the fuzz targets reach.
# The library's headers are reached as "<folder>/Name.h" through an include root of its own that
# holds only that folder, so a library that includes a folder it does not link fails to compile.
function(zov_folder_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS;FUZZED" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ZOV_SOURCE_ROOT}/${folder}/*.cpp ${ZOV_SOURCE_ROOT}/${folder}/*.h)
  set(fuzzed)
  foreach(name ${ARG_FUZZED})
    set(source ${ZOV_SOURCE_ROOT}/${folder}/${name}.cpp)
    if(NOT source IN_LIST sources)
      message(FATAL_ERROR "zov_folder_library(${target}): FUZZED names ${name}, but ${folder}/ has no ${name}.cpp")
    endif()
    list(APPEND fuzzed ${source})
  endforeach()
  if(NOT ZOV_UNFUZZED_OPTIONS)
    set(fuzzed)
  endif()
  list(REMOVE_ITEM sources ${fuzzed})
  add_library(${target} ${ZOV_LIBRARY_TYPE} ${sources})
  set_property(GLOBAL APPEND PROPERTY ZOV_FOLDER_LIBRARIES ${target})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${ZOV_SOURCE_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC zov_toolkit ${ARG_DEPS})
  zov_warnings(${target})
  zov_use_pch(${target} UNFUZZED)
  if(fuzzed)
    # The fuzzed sources' objects, built with the fuzz tree's own options and linked into the library.
    # moc's output for their headers is the library's own (AUTOMOC would add it here a second time).
    add_library(${target}_fuzzed OBJECT ${fuzzed})
    set_target_properties(${target}_fuzzed PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
    target_include_directories(${target}_fuzzed PRIVATE ${root})
    target_link_libraries(${target}_fuzzed PRIVATE zov_toolkit ${ARG_DEPS})
    zov_warnings(${target}_fuzzed)
    zov_use_pch(${target}_fuzzed)
    target_link_libraries(${target} PRIVATE ${target}_fuzzed)
  endif()
  if(ZOV_SHIPPED_LINK)
    set(objects $<TARGET_OBJECTS:${target}>)
    if(fuzzed)
      list(APPEND objects $<TARGET_OBJECTS:${target}_fuzzed>)
    endif()
    list(TRANSFORM ARG_DEPS APPEND _shipped OUTPUT_VARIABLE shipped_deps)
    zov_shipped_library(${target} "${objects}" ${shipped_deps})
  endif()
endfunction()

# The sanitizer tree's libraries are shared, the application's trees' static: a library that uses
# another it does not link, or a link order that leaves a symbol behind, breaks only the static
# link. ZOV_SHIPPED_LINK also links the program as scripts/run's tree does, from this tree's own
# objects: each library a static archive <target>_shipped of the same objects, linking the same
# libraries in the same order (zov_app_link gives both programs the same link). Archiving and one
# link take seconds.
if(ZOV_LIBRARY_TYPE STREQUAL "SHARED")
  set(ZOV_SHIPPED_LINK ON)
else()
  set(ZOV_SHIPPED_LINK OFF)
endif()

# zov_shipped_library(<target> <objects> <shipped libraries it links>...): <target>_shipped.
# Resource objects (rcc's qrc_*.cpp) are passed on to what links it, as Qt does for a static library:
# nothing in an archive would pull them in.
function(zov_shipped_library target objects)
  set(resources "$<FILTER:${objects},INCLUDE,/qrc_[^/]*\\.cpp\\.o$>")
  add_library(${target}_shipped STATIC "$<FILTER:${objects},EXCLUDE,/qrc_[^/]*\\.cpp\\.o$>")
  set_target_properties(${target}_shipped PROPERTIES AUTOMOC OFF)
  target_link_libraries(${target}_shipped INTERFACE "${resources}" PUBLIC zov_toolkit ${ARGN})
endfunction()

# How the program is linked, the same in every tree.
function(zov_app_link target app)
  target_link_libraries(${target} PRIVATE ${app})
  # The loader looks up every symbol the program's tables name (thousands of Qt and C++ ones: each
  # vtable of a widget names QObject's and QWidget's functions) in its libraries in the order they
  # are listed. Listing the libraries that define most of them first makes each look-up short.
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed" $<TARGET_LINKER_FILE:Qt6::Core>
      $<TARGET_LINKER_FILE:Qt6::Widgets> $<TARGET_LINKER_FILE:Qt6::Gui> -lstdc++ "LINKER:--pop-state")
  endif()
  zov_warnings(${target})
endfunction()

# Writes <BUILD_DIR>/syntax-check.ninja for the gcc proof of scripts/test: every compile of the tree's
# compile_commands.json runs again with -fsyntax-only. gcc gives its front end's warnings that way,
# those of instantiated templates included, without making code; the clang tree makes the code.
# The file includes the tree's own build.ninja, so the precompiled header each check needs is made by
# the tree's own rules, and reruns check only what changed.
#   cmake -DBUILD_DIR=<gcc tree> -DMOC_DIR=<built clang tree> [-DSKIP_TARGETS=a;b] -P cmake/ZovSyntaxCheck.cmake
#   ninja -C <gcc tree> -f syntax-check.ninja syntax-check
# MOC_DIR: a built tree of the same sources. moc writes the same files whichever compiler the tree
# is for, and parsing Qt's headers for every class makes it a good part of a tree's build: the checks
# read that tree's moc output instead of running moc a second time.
# SKIP_TARGETS: targets the caller builds for real, whose compiles need no second pass.
# Generated resource data (rcc's qrc_*.cpp) is not checked: it holds no code of ours.
cmake_minimum_required(VERSION 3.25)
if(NOT BUILD_DIR OR NOT MOC_DIR)
  message(FATAL_ERROR "ZovSyntaxCheck.cmake: set BUILD_DIR and MOC_DIR")
endif()
get_filename_component(BUILD_DIR ${BUILD_DIR} ABSOLUTE)
get_filename_component(MOC_DIR ${MOC_DIR} ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/ZovPathRegex.cmake)
zov_path_regex(build_dir_regex "${BUILD_DIR}")
# CMake writes compile_commands.json one key a line; string(JSON) would read the whole file again
# for every key, which takes seconds.
file(STRINGS ${BUILD_DIR}/compile_commands.json lines REGEX "^  \"(directory|command|file)\": ")

set(ninja "# Written by cmake/ZovSyntaxCheck.cmake.\ninclude build.ninja\n\n")
string(APPEND ninja "rule zov_syntax_check\n  command = cd $dir && $cmd -fsyntax-only -MD -MF $out.d -MT $out && touch $out\n")
string(APPEND ninja "  description = Checking $source\n  depfile = $out.d\n  deps = gcc\n\n")
set(stamps)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^  \"([a-z]+)\": \"(.*)\",?$")
    continue()
  endif()
  set(key ${CMAKE_MATCH_1})
  # JSON's escapes: \\ for a backslash, \" for a quote.
  string(REPLACE "\\\\" "<backslash>" value "${CMAKE_MATCH_2}")
  string(REPLACE "\\\"" "\"" value "${value}")
  string(REPLACE "<backslash>" "\\" value "${value}")
  if(key STREQUAL "directory")
    set(dir "${value}")
    continue()
  elseif(key STREQUAL "command")
    set(command "${value}")
    continue()
  endif()
  set(source "${value}")
  if(source MATCHES "/qrc_[^/]*\\.cpp$" OR NOT command MATCHES " -o ([^ ]+) ")
    continue()
  endif()
  set(object ${CMAKE_MATCH_1})
  # Precompiled headers are made by the build itself, before the checks that include them.
  if(object MATCHES "\\.gch$" OR NOT object MATCHES "CMakeFiles/([^/]+)\\.dir/")
    continue()
  endif()
  set(target ${CMAKE_MATCH_1})
  if(target IN_LIST SKIP_TARGETS)
    continue()
  endif()
  set(deps "")
  if(command MATCHES "-include ([^ ]+/cmake_pch\\.hxx) ")
    file(RELATIVE_PATH pch ${BUILD_DIR} ${CMAKE_MATCH_1}.gch)
    set(deps " | ${pch}")
  endif()
  # moc's output (the target's <target>_autogen folder) is read from MOC_DIR where that tree has the
  # target; a target only this tree has (a static library's resource objects) runs its own moc first.
  set(order "")
  set(autogen "")
  if(command MATCHES " -I${build_dir_regex}(/[^ ]*/${target}_autogen)/include ")
    set(autogen ${CMAKE_MATCH_1})
  endif()
  if(autogen AND EXISTS ${MOC_DIR}${autogen})
    string(REGEX REPLACE "${build_dir_regex}(/[^ ]*_autogen[/ ])" "${MOC_DIR}\\1" command "${command}")
    string(REGEX REPLACE "^${build_dir_regex}(/.*_autogen/)" "${MOC_DIR}\\1" source "${source}")
  else()
    set(order " || cmake_object_order_depends_target_${target}")
  endif()
  set(stamp syntax-check/${object}.ok)
  list(APPEND stamps ${stamp})
  string(REPLACE "$" "$$" command "${command}")
  string(REPLACE ":" "$:" source_edge "${source}")
  string(APPEND ninja "build ${stamp}: zov_syntax_check ${source_edge}${deps}${order}\n")
  string(APPEND ninja "  dir = ${dir}\n  cmd = ${command}\n  source = ${source}\n")
endforeach()
list(JOIN stamps " " stamps)
string(APPEND ninja "\nbuild syntax-check: phony ${stamps}\n")
file(WRITE ${BUILD_DIR}/syntax-check.ninja.new "${ninja}")
# Rewritten only when it changed, so ninja does not read a new manifest for nothing.
file(COPY_FILE ${BUILD_DIR}/syntax-check.ninja.new ${BUILD_DIR}/syntax-check.ninja ONLY_IF_DIFFERENT)
file(REMOVE ${BUILD_DIR}/syntax-check.ninja.new)

# The clang tree links over a hundred test and fuzz executables, each with the sanitizers' runtime:
# lld links them several times faster than the default linker. Used when it is installed (lld-14,
# which scripts/setup installs); otherwise the default linker does the same job more slowly.
option(ZOV_LLD "Link the clang tree with lld when it is installed" ON)

if(ZOV_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ZOV_HAVE_LLD)
  if(ZOV_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

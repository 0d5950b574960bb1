# zov_path_regex(<variable> <path>): the path as a regular expression that matches it alone.
function(zov_path_regex var path)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" escaped "${path}")
  set(${var} "${escaped}" PARENT_SCOPE)
endfunction()

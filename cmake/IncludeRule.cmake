# Run by pnqt_include_rule at build time (cmake -P): follows the quoted
# includes of SOURCES through the headers whose paths FOLLOW matches (paths
# from the source root) and fails when any of them includes a path that
# FORBID matches. Writes STAMP and, for the build tool, DEPFILE with every
# file read, so that a change to any of them runs the check again.
#   cmake -DPARAMETERS=<file> -P IncludeRule.cmake, the file setting ROOT (the
#   source root), SOURCES, FOLLOW, FORBID, RULE (the failure's title), STAMP
#   and DEPFILE.
cmake_minimum_required(VERSION 3.25)
include(${PARAMETERS})

set(pending ${SOURCES})
set(seen "")
set(failures "")
while(pending)
  list(POP_FRONT pending file)
  if(file IN_LIST seen)
    continue()
  endif()
  list(APPEND seen ${file})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(included MATCHES "${FORBID}")
      file(RELATIVE_PATH where ${ROOT} ${file})
      list(APPEND failures "${where} includes ${included}")
    elseif(included MATCHES "${FOLLOW}")
      list(APPEND pending ${ROOT}/${included})
    endif()
  endforeach()
endwhile()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${RULE}:\n  ${text}")
endif()

list(JOIN seen " \\\n  " deps)
file(WRITE ${DEPFILE} "${STAMP}: \\\n  ${deps}\n")
file(TOUCH ${STAMP})

# What every script answers before it does anything (sourced right after
# the script's "cd"):
#   pnqt_help "$0" "$@"
# "--help" (anywhere) or "-h" (alone) prints the script's opening comment
# and ends it with 0, having built, started and removed nothing.
pnqt_help() {
  local script=$1 argument
  shift
  for argument in "$@"; do
    if [ "$argument" = --help ] || { [ "$argument" = -h ] && [ $# -eq 1 ]; }; then
      # The comment lines after "#!", up to the first line of code.
      sed -n '2,/^[^#]/{/^[^#]/d;s/^# \{0,1\}//;s/^#$//;p}' "$script"
      exit 0
    fi
  done
}

# For a script whose extra arguments go to ctest, before it builds anything:
#   pnqt_check_ctest_arguments <script name> "$@"
# An option that ctest does not know ends the script with 2, named (ctest
# itself would take it silently, after the build).
pnqt_check_ctest_arguments() {
  local script=$1 argument name known
  shift
  # Not installed yet: the script installs it, and ctest is asked then.
  command -v ctest >/dev/null || return 0
  known=$(ctest --help | sed -n 's/^  \(-[^=]*\).*/\1/p' | grep -oE -- '--?[A-Za-z][-A-Za-z0-9]*' | sort -u)
  for argument in "$@"; do
    case $argument in
      --*) name=${argument%%=*} ;;
      -[A-Za-z]*) name=$argument ;;
      *) continue ;;
    esac
    grep -qxF -- "$name" <<<"$known" && continue
    # A short option with its value attached: "-j8", "-LEslow".
    if [[ $name != --* ]] && grep -qxF -- "${name:0:2}" <<<"$known"; then continue; fi
    echo "$script: unknown option $argument (see $script --help; the rest go to ctest)" >&2
    exit 2
  done
}

# Times the stages of the scripts (sourced): each prints one line when it
# ends, its wall time and the processor time of what it ran, so that every
# run shows where its time goes.
#   pnqt_stage "<name>" command [arguments ...]
# The command's exit status is the stage's; a stage that fails prints its
# line too.

# The processor seconds (user and system) of the shell's finished children.
pnqt_cpu_seconds() {
  local fields
  read -r -a fields </proc/$$/stat
  # cutime and cstime, in clock ticks (100 a second on Linux).
  echo $(((fields[15] + fields[16]) / 100))
}

pnqt_stage() {
  local name=$1
  shift
  local start=$SECONDS cpu status=0
  cpu=$(pnqt_cpu_seconds)
  # Run in a shell of its own: errexit then holds inside the command even
  # though its status is taken here.
  bash -c 'set -euo pipefail; "$@"' pnqt_stage "$@" || status=$?
  local wall=$((SECONDS - start))
  printf '== stage %s: %d:%02d wall, %d CPU-seconds%s\n' "$name" $((wall / 60)) $((wall % 60)) \
    $(($(pnqt_cpu_seconds) - cpu)) "$([ $status -eq 0 ] || echo ", failed ($status)")"
  return $status
}

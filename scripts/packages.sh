# Debian packages the build, the tests and the benchmarks need; sourced by
# the scripts. Installs only what is missing (apt-get update only then).
pnqt_packages=(
  cmake ninja-build g++ pkg-config ccache python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libexpat1-dev zlib1g-dev libminizip-dev
  clang libclang-rt-dev lld
  libcairo2-dev libpango1.0-dev libpng-dev libjpeg62-turbo-dev libtiff-dev liblcms2-dev
  fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra fonts-crosextra-carlito fonts-arphic-uming
  libxcb1-dev libxcb-xtest0-dev libxcb-shape0-dev xvfb
  libgmime-3.0-dev libleptonica-dev libtesseract-dev tesseract-ocr-eng
  iproute2
)

# The package manager's own output goes to a log file (PNQT_PACKAGES_LOG,
# by default in the temporary folder); the terminal gets one line per step,
# and the log's end when a step fails.
pnqt_install_missing() {
  local missing=()
  local p
  for p in "${pnqt_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local log=${PNQT_PACKAGES_LOG:-${TMPDIR:-/tmp}/pnqt-packages.log}
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  : >"$log"
  echo "== installing ${#missing[@]} packages (the package manager's output: $log)"
  echo "   updating the package lists"
  if ! $sudo apt-get update -qq >>"$log" 2>&1; then
    echo "   the package lists could not be updated; the end of $log:" >&2
    tail -n 20 "$log" >&2
    return 1
  fi
  echo "   installing ${missing[*]}"
  if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    >>"$log" 2>&1; then
    echo "   the installation failed; the end of $log:" >&2
    tail -n 20 "$log" >&2
    return 1
  fi
  echo "   installed"
}

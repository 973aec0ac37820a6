# Which systems the set-up serves, and how it picks packages from what the
# system's archive offers. Sourced by tools/setup.sh; tests/setup checks the
# system decision against a table of os-release files.

# The releases the whole test command has passed on. Debian testing and
# unstable share an os-release (the next release's code name), so "forky"
# stands for both until forky is released.
tested_releases=(bookworm trixie forky)
tested_names="Debian 12, Debian 13 and Debian testing"

# system_decision [OS_RELEASE]: reads an os-release file (the system's own by
# default: /etc/os-release, else /usr/lib/os-release) and prints one line:
#   tested NAME     a release the test command has passed on
#   untested NAME   another Debian-family system (ID or ID_LIKE says debian
#                   or ubuntu): its archive decides what can be had
#   other NAME      not Debian-family: apt and Debian's package names are not
#                   to be assumed
# NAME is the file's PRETTY_NAME, else its NAME, ID and code name.
system_decision() {
  local file=${1:-}
  if [ -z "$file" ]; then
    file=/etc/os-release
    [ -r "$file" ] || file=/usr/lib/os-release
  fi
  if [ ! -r "$file" ]; then
    echo "other a system without an os-release file"
    return 0
  fi
  # A subshell, so that the file's variables stay out of the caller's.
  (
    ID="" ID_LIKE="" VERSION_CODENAME="" PRETTY_NAME="" NAME=""
    # shellcheck disable=SC1090
    . "$file"
    name=${PRETTY_NAME:-${NAME:-$ID} $VERSION_CODENAME}
    family=no
    for word in $ID $ID_LIKE; do
      case "$word" in debian | ubuntu) family=yes ;; esac
    done
    if [ "$family" = no ]; then
      echo "other $name"
      exit 0
    fi
    if [ "$ID" = debian ]; then
      for r in "${tested_releases[@]}"; do
        if [ "$VERSION_CODENAME" = "$r" ]; then
          echo "tested $name"
          exit 0
        fi
      done
    fi
    echo "untested $name"
  )
}

# What the build and the tests need, in any distribution's terms, for systems
# outside the Debian family and their packagers. The README repeats it.
neutral_requirements() {
  cat <<'EOF'
Building and running the program:
- a C++20 compiler (GCC 12 or Clang 14, or later), CMake 3.25 or later, Ninja, pkg-config
- Qt 6.4 or later: Core, Gui, Widgets and Test, with its XCB and Wayland platform plugins and its translations
- libjpeg (libjpeg-turbo), the libxcb and OpenGL development files
- the DejaVu Sans face; npm, to fetch the caption face (optional)
The tests, as well:
- GoogleTest with GoogleMock, Google Benchmark, valgrind
- Xvfb, xauth, xdotool, xwininfo and xprop, xrdb, xclip, wmctrl, ImageMagick, openbox
- weston, sway and grim, qt6ct, the AT-SPI accessibility bus, D-Bus with dbus-launch, gdbus
- the fr_FR.UTF-8 and en_US.UTF-8 locales, and one for each language Qt has a catalogue for
- Clang with its sanitizer and libFuzzer run-times, clang-format
- desktop-file-utils, AppStream, groff, file; for the Debian source package dpkg-dev and debootstrap
EOF
}

# installed_names: every installed package of this machine's own
# architecture (or of none) and every name such a package provides, one a
# line; then every installed package of any architecture as NAME:ARCH, with
# the names it provides as NAME:ARCH too. A provided name stands for a
# package: on arm64, g++ provides g++-aarch64-linux-gnu. A package of a
# foreign architecture satisfies only a requirement that names that
# architecture (qt6-base-dev:arm64 for the cross build).
installed_names() {
  dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Architecture}|${Provides}\n' 2>/dev/null |
    awk -F'|' -v native="$(dpkg --print-architecture)" '$1 ~ /^ii/ {
      n = split($4, provided, /, */)
      for (i = 1; i <= n; i++) sub(/ .*/, "", provided[i])
      if ($3 == native || $3 == "all") {
        print $2
        for (i = 1; i <= n; i++) if (provided[i] != "") print provided[i]
      }
      print $2 ":" $3
      for (i = 1; i <= n; i++) if (provided[i] != "") print provided[i] ":" $3
    }'
}

# installed_version PACKAGE[:ARCH]: the installed version of that
# architecture (by default this machine's own, or none), empty when not
# installed.
installed_version() {
  local package=${1%%:*} arch=${1#*:}
  [ "$arch" != "$1" ] || arch=$(dpkg --print-architecture)
  dpkg-query -W -f='${db:Status-Abbrev}|${Architecture}|${Version}\n' "$package:$arch" "$package" 2>/dev/null |
    awk -F'|' -v arch="$arch" '$1 ~ /^ii/ && ($2 == arch || $2 == "all") { print $3; exit }'
}

# offered_versions NAME...: a line "NAME VERSION" for each name the archive
# offers, VERSION "virtual" for a name that only other packages provide. One
# query for all the names: each apt-cache call reads the whole archive index
# again where apt keeps no cache (as in container images).
offered_versions() {
  local offered
  offered=$(apt-cache policy "$@" 2>/dev/null | awk '
    /^[^ ].*:$/ { name = $0; sub(/:$/, "", name) }
    $1 == "Candidate:" && $2 != "(none)" { print name, $2 }')
  [ -z "$offered" ] || echo "$offered"
  local rest=() name
  for name in "$@"; do
    grep -q "^$name " <<<"$offered" || rest+=("$name")
  done
  [ ${#rest[@]} -gt 0 ] || return 0
  apt-cache showpkg "${rest[@]}" 2>/dev/null | awk '
    /^Package: / { name = $2; provided = 0; next }
    /^Reverse Provides:/ { provided = 1; next }
    provided && NF > 0 && !(name in seen) { seen[name]; print name, "virtual" }'
}

# A requirement is "name[|name...][>=version]": the first alternative that is
# installed satisfies it; otherwise the first one the archive offers (at the
# minimum version, where one is given) is chosen.
requirement_names() { echo "${1%%>=*}" | tr '|' ' '; }
requirement_minimum() { case "$1" in *'>='*) echo "${1#*>=}" ;; esac; }

# requirement_satisfied REQUIREMENT INSTALLED_NAMES_FILE
requirement_satisfied() {
  local name minimum version
  minimum=$(requirement_minimum "$1")
  for name in $(requirement_names "$1"); do
    grep -qxF "$name" "$2" || continue
    [ -z "$minimum" ] && return 0
    version=$(installed_version "$name")
    [ -n "$version" ] && dpkg --compare-versions "$version" ge "$minimum" && return 0
  done
  return 1
}

# choose_package REQUIREMENT OFFERED_FILE (offered_versions' output): prints
# the alternative to install and returns 0, or prints why none can be had
# and returns 1.
choose_package() {
  local name minimum version why=""
  minimum=$(requirement_minimum "$1")
  for name in $(requirement_names "$1"); do
    version=$(awk -v n="$name" '$1 == n { print $2; exit }' "$2")
    if [ -z "$version" ]; then
      why+="${why:+; }$name is not in the archive"
    elif [ -n "$minimum" ] && [ "$version" = virtual ]; then
      why+="${why:+; }$name is only provided by other packages, version $minimum or later is needed"
    elif [ -n "$minimum" ] && ! dpkg --compare-versions "$version" ge "$minimum"; then
      why+="${why:+; }$name $version is offered, $minimum or later is needed"
    else
      echo "$name"
      return 0
    fi
  done
  echo "$why"
  return 1
}

# install_requirements WHO SYSTEM REQUIREMENT PURPOSE [REQUIREMENT PURPOSE...]:
# installs with apt the packages the unmet requirements call for, choosing
# each from what the archive offers; nothing (and no apt call) when all are
# met. WHO begins its messages. Returns 0 when all are in place; 1 when a
# package cannot be had (each is named with its purpose) or apt would have to
# remove installed packages to install them; 75 when apt could not read the
# archive or install the packages together (a transition in Debian testing
# does that for a while), so that trying again later may work.
# Uses the caller's as_root array (sudo, or nothing for root).
install_requirements() {
  local who=$1 system=$2
  shift 2
  local requirements=("$@") scratch i choice status=0
  scratch=$(mktemp -d)
  installed_names >"$scratch/installed"
  local unmet=() chosen=() missing=() names=()
  for ((i = 0; i < ${#requirements[@]}; i += 2)); do
    requirement_satisfied "${requirements[i]}" "$scratch/installed" || unmet+=("$i")
  done
  if [ ${#unmet[@]} -eq 0 ]; then
    rm -rf "$scratch"
    return 0
  fi
  (
    set -o pipefail
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq || {
      echo "$who: apt could not read the archive's package lists; try again later" >&2
      exit 75
    }
    mapfile -t names < <(for i in "${unmet[@]}"; do requirement_names "${requirements[i]}"; done | tr ' ' '\n')
    offered_versions "${names[@]}" >"$scratch/offered"
    for i in "${unmet[@]}"; do
      if choice=$(choose_package "${requirements[i]}" "$scratch/offered"); then
        chosen+=("$choice")
      else
        missing+=("${requirements[i]%%>=*} (${requirements[i + 1]}): $choice")
      fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
      echo "$who: $system cannot give what these are needed for:" >&2
      printf '%s\n' "${missing[@]/#/$who:   }" >&2
      exit 1
    fi
    # Installing never removes what the machine has: where apt would (an
    # arm64 library whose native twin is of another version than the
    # archive's, a conflicting package of the machine's own), the machine's
    # owner decides.
    local removed
    removed=$("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 -s install --no-install-recommends \
      "${chosen[@]}" 2>/dev/null | awk '$1 == "Remv" { print $2 }' | tr '\n' ' ')
    if [ -n "$removed" ]; then
      echo "$who: installing ${chosen[*]} would remove ${removed% }; not done" >&2
      exit 1
    fi
    echo "$who: installing ${chosen[*]}"
    if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
      install -y -qq --no-install-recommends "${chosen[@]}" 2>&1 | tee "$scratch/apt.log"; then
      if grep -qE 'Unmet dependencies|held broken packages|not going to be installed|Unable to fetch|Failed to fetch' \
        "$scratch/apt.log"; then
        echo "$who: $system's archive cannot install these packages together right now" >&2
        echo "$who: (a transition in Debian testing does that for a while); try again later" >&2
        exit 75
      fi
      exit 1
    fi
  ) || status=$?
  rm -rf "$scratch"
  return "$status"
}

# install_build_dependencies WHO SYSTEM SOURCE_DIR [PROFILES]: installs with
# apt what the Build-Depends of SOURCE_DIR/debian/control name and the machine
# lacks, under the build profiles given (comma-separated: "nocheck" leaves the
# build-time tests' packages out); nothing (and no apt call) when all is
# there. debian/control is the one list of what the build needs, for the
# package and for a build from the checkout alike. Statuses as for
# install_requirements. Uses the caller's as_root array.
install_build_dependencies() {
  local who=$1 system=$2 dir=$3 profiles=${4:-} unmet
  local profile_option=()
  [ -z "$profiles" ] || profile_option=(-P "$profiles")
  # dpkg-checkbuilddeps (dpkg-dev, part of build-essential) tells what is
  # missing without reading the archive.
  if command -v dpkg-checkbuilddeps >/dev/null 2>&1; then
    unmet=$(cd "$dir" && dpkg-checkbuilddeps "${profile_option[@]}" 2>&1) && return 0
    unmet=$(sed -n 's/^dpkg-checkbuilddeps: error: Unmet build dependencies: //p' <<<"$unmet")
  else
    unmet="build-essential and the packages of debian/control"
  fi
  (
    set -o pipefail
    local scratch removed
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq || {
      echo "$who: apt could not read the archive's package lists; try again later" >&2
      exit 75
    }
    if ! "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 -s build-dep --no-install-recommends \
      "${profile_option[@]}" "$dir" >"$scratch/simulated" 2>&1; then
      grep -E '^E: |^ ' "$scratch/simulated" | sed "s/^/$who:   /" >&2
      # A package the archive does not have at all is for the machine's owner;
      # packages that are there but not installable together are a passing
      # state of Debian testing.
      if grep -qE 'cannot be found|has no installation candidate|is not available' "$scratch/simulated"; then
        echo "$who: $system cannot give what debian/control's Build-Depends name ($unmet)" >&2
        exit 1
      fi
      echo "$who: $system's archive cannot install the build dependencies together right now" >&2
      echo "$who: (a transition in Debian testing does that for a while); try again later" >&2
      exit 75
    fi
    removed=$(awk '$1 == "Remv" { print $2 }' "$scratch/simulated" | tr '\n' ' ')
    if [ -n "$removed" ]; then
      echo "$who: installing the build dependencies would remove ${removed% }; not done" >&2
      exit 1
    fi
    echo "$who: installing the build dependencies of debian/control: $unmet"
    if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
      build-dep -y -qq --no-install-recommends "${profile_option[@]}" "$dir" 2>&1 | tee "$scratch/apt.log"; then
      if grep -qE 'Unable to fetch|Failed to fetch|held broken packages' "$scratch/apt.log"; then
        echo "$who: $system's archive cannot install these packages together right now" >&2
        echo "$who: (a transition in Debian testing does that for a while); try again later" >&2
        exit 75
      fi
      exit 1
    fi
  )
}

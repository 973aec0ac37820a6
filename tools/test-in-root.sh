#!/usr/bin/env bash
# Runs the test command of the README (./tools/test.sh) on another Debian
# release without a second machine: makes a fresh minimal root of that release
# with debootstrap (its -updates and -security suites in its sources, as a
# normal install has), clones the committed HEAD of this checkout into it and
# runs the command there, from the set-up on.
#
#   tools/test-in-root.sh [--arch ARCH] [--bare DIR] bookworm|trixie|forky|sid [COMMAND...]
#
# COMMAND, run from the checkout in place of ./tools/test.sh, is another of
# the project's commands that begins with the set-up: tools/cross.sh ARCH
# gives the suite of ARCH on that release from its own cross build.
#
# forky is Debian testing, sid unstable; a debootstrap too old to know a
# release makes it with its sid script. --arch makes a root of another
# architecture (arm64), run under qemu-user through binfmt_misc: slow, since
# every program in it is emulated. --bare leaves the set-up out (COMMAND
# starts from the minimal root) and copies the files of DIR to /root/input in
# the root first: tools/package-in-root.sh gives it the source package.
#
# The root goes to ${BILAN_ROOTS:-/var/tmp/bilan-roots}/RELEASE (RELEASE-ARCH
# with --arch), is replaced on every run and stays after it for a look at its
# build folder; the test command's output is also in that name's .log beside
# it. Needs root (sudo otherwise) and debootstrap (tools/setup.sh --test).
#
# Exit status: the test command's; 1 as well when it passed but the build
# printed a warning; 75 when the archive itself could not be installed
# (debootstrap failed, or the set-up found the release's packages
# uninstallable together, as happens to testing during a transition).
set -euo pipefail

usage() {
  echo "usage: tools/test-in-root.sh [--arch ARCH] [--bare DIR] bookworm|trixie|forky|sid [COMMAND...]" >&2
  exit 2
}
given=("$@")
host_arch=$(dpkg --print-architecture)
arch=$host_arch
bare=
while [ $# -gt 0 ]; do
  case "$1" in
    --arch)
      [ $# -ge 2 ] || usage
      arch=$2
      shift 2
      ;;
    --bare)
      [ $# -ge 2 ] && [ -d "$2" ] || usage
      bare=$(cd "$2" && pwd)
      shift 2
      ;;
    *) break ;;
  esac
done
release=${1:-}
case "$release" in
  bookworm | trixie | forky | sid) ;;
  *) usage ;;
esac
shift
command=${*:-./tools/test.sh}
if [ "$(id -u)" -ne 0 ]; then exec sudo "$0" "${given[@]}"; fi
command -v debootstrap >/dev/null || {
  echo "test-in-root: debootstrap is not installed (tools/setup.sh --test installs it)" >&2
  exit 1
}
name=$release
[ "$arch" = "$host_arch" ] || name=$release-$arch

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
roots=${BILAN_ROOTS:-/var/tmp/bilan-roots}
case "$roots" in
  "$here" | "$here"/*)
    echo "test-in-root: BILAN_ROOTS must be outside the checkout" >&2
    exit 2
    ;;
esac
mkdir -p "$roots"
roots=$(cd "$roots" && pwd)
root=$roots/$name
log=$roots/$name.log
mirror=http://deb.debian.org/debian
security_mirror=http://deb.debian.org/debian-security

# Everything mounted below the root, deepest first.
mounts_under_root() {
  findmnt -rn -o TARGET | awk -v r="$root" 'index($0, r "/") == 1' | sort -r
}

# Processes still running inside the root (a D-Bus daemon or a compositor a
# failed test left behind) would keep its mounts busy.
stop_root_processes() {
  local link pid
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}
    pid=${pid%/root}
    [ "$(readlink "$link" 2>/dev/null)" = "$root" ] && kill -KILL "$pid" 2>/dev/null || true
  done
}

debootstrap_pid=
unmount_all() {
  local m
  [ -z "$debootstrap_pid" ] || kill "$debootstrap_pid" 2>/dev/null || true
  stop_root_processes
  while IFS= read -r m; do
    [ -n "$m" ] && { umount "$m" 2>/dev/null || umount -l "$m"; }
  done < <(mounts_under_root)
}
trap unmount_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A fresh root every run; a run that was killed may have left mounts.
if [ -e "$root" ]; then
  unmount_all
  [ -z "$(mounts_under_root)" ] || {
    echo "test-in-root: $root still has mounts; not removing it" >&2
    exit 1
  }
  rm -rf --one-file-system "$root"
fi

# Another architecture's programs run through qemu-user, which the kernel
# calls for them once binfmt_misc knows the emulator.
if [ "$arch" != "$host_arch" ]; then
  qemu_name=qemu-$(case "$arch" in arm64) echo aarch64 ;; armhf) echo arm ;; *) echo "$arch" ;; esac)
  if [ ! -x "/usr/bin/$qemu_name-static" ] || ! command -v update-binfmts >/dev/null; then
    echo "test-in-root: installing qemu-user-static and binfmt-support to run $arch programs"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      qemu-user-static binfmt-support >/dev/null
  fi
  [ -e /proc/sys/fs/binfmt_misc/register ] ||
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  update-binfmts --enable "$qemu_name" >/dev/null 2>&1 || true
  [ -e "/proc/sys/fs/binfmt_misc/$qemu_name" ] || {
    echo "test-in-root: the kernel does not run $arch programs through $qemu_name" >&2
    exit 1
  }
fi

script=/usr/share/debootstrap/scripts/$release
[ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
echo "test-in-root: Debian $release ($arch) in $root"
began=$(date +%s)
debootstrap --variant=minbase --arch="$arch" "$release" "$root" "$mirror" "$script" \
  >"$roots/$name.debootstrap.log" 2>&1 &
debootstrap_pid=$!
wait "$debootstrap_pid" || {
  tail -n 30 "$roots/$name.debootstrap.log"
  echo "test-in-root: debootstrap could not make a Debian $release root from the archive"
  exit 75
}
debootstrap_pid=
# Unstable has neither an -updates nor a -security suite. A mirror that
# carries the security updates of some architectures only leaves the others
# uninstallable beside the native packages: BILAN_ROOT_SECURITY=no leaves
# the -security suite out, for the cross builds of those architectures.
{
  echo "deb $mirror $release main"
  if [ "$release" != sid ]; then
    echo "deb $mirror $release-updates main"
    [ "${BILAN_ROOT_SECURITY:-yes}" = no ] || echo "deb $security_mirror $release-security main"
  fi
} >"$root/etc/apt/sources.list"
# The root reaches the archive as this machine does: its proxy, and whether it
# checks the dates of the Release files (a mirror that serves a fixed snapshot
# has release files past their Valid-Until date).
apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ' \
  >"$root/etc/apt/apt.conf.d/00archive-as-on-host" || true
# What a booted system has and a bare root lacks: name resolution, the
# machine id of /etc/machine-id (D-Bus reads it) and the kernel's file
# systems. The certificate authorities this machine's administrator added (a
# network that inspects TLS needs them for npm) go where ca-certificates, once
# the set-up installs it, takes them into the root's trust store.
rm -f "$root/etc/resolv.conf"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
od -An -tx1 -N16 /dev/urandom | tr -d ' \n' >"$root/etc/machine-id"
echo >>"$root/etc/machine-id"
for fs in proc sys dev dev/pts dev/shm; do
  mkdir -p "$root/$fs"
  mount --bind "/$fs" "$root/$fs"
done

git clone --quiet --no-hardlinks "$here" "$root/root/bilan"
echo "test-in-root: cloned $(git -C "$root/root/bilan" log -1 --format='%h %s')"

# Every program of another architecture's root is emulated, the test
# programs included: their time limits are ten times the native ones.
time_scale=1
[ "$arch" = "$host_arch" ] || time_scale=10

# Runs a command in the root's checkout, in the background so that an
# interrupt reaches the traps at once rather than when the command ends.
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM=dumb LANG=C.UTF-8 \
    BILAN_TEST_TIME_SCALE=$time_scale PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /root/bilan && $1" &
  wait $!
}

# The command, its output also kept in the log; in the background, as above.
run_command() {
  (
    in_root "$command" 2>&1 | tee "$log"
    exit "${PIPESTATUS[0]}"
  ) &
  wait $!
}

if [ -n "$bare" ]; then
  mkdir -p "$root/root/input"
  cp -a "$bare"/. "$root/root/input/"
  status=0
  run_command || status=$?
  echo "test-in-root: Debian $release ($arch): $command exited with $status after" \
    "$((($(date +%s) - began) / 60)) min $((($(date +%s) - began) % 60)) s"
  exit "$status"
fi

# The set-up on its own first, to time it; the test command's own set-up
# then finds everything in place.
set_up_status=0
in_root "bash tools/setup.sh --test" || set_up_status=$?
if [ "$set_up_status" -ne 0 ]; then
  echo "test-in-root: Debian $release ($arch): the set-up failed with status $set_up_status"
  exit "$set_up_status"
fi
set_up=$(($(date +%s) - began))
packages=$(chroot "$root" dpkg-query -W | wc -l)
echo "test-in-root: set-up took $((set_up / 60)) min $((set_up % 60)) s; $packages packages in the root"

status=0
run_command || status=$?
result=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1 || true)
# What the compiler and CMake warned about: the build's part of the log,
# before ctest's own output begins.
build_warnings() { awk '/^Test project /{exit} /warning:|^CMake Warning/' "$log"; }
warnings=$(build_warnings | wc -l)
echo "test-in-root: Debian $release ($arch): ${result:-no test result}; $warnings build warnings;" \
  "$command exited with $status after $((($(date +%s) - began) / 60)) min"
if [ "$status" -eq 0 ] && [ "$warnings" -gt 0 ]; then
  build_warnings
  status=1
fi
# The test command begins with the set-up again, which must find everything
# in place.
if grep -q '^setup: installing' "$log"; then
  echo "test-in-root: the set-up's second run installed packages again:"
  grep '^setup: installing' "$log"
  [ "$status" -ne 0 ] || status=1
else
  echo "test-in-root: the set-up's second run installed nothing"
fi
exit "$status"

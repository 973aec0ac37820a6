#!/usr/bin/env bash
# Runs the test command of the README (./tools/test.sh) on the other Debian
# release without a second machine: makes a fresh minimal root of that release
# with debootstrap (its -updates and -security suites in its sources, as a
# normal install has), clones the committed HEAD of this checkout into it and
# runs the command there, from the set-up on. Exits with the command's status.
#
#   tools/test-in-root.sh trixie|bookworm
#
# The root goes to ${BILAN_ROOTS:-/var/tmp/bilan-roots}/RELEASE, is replaced
# on every run and stays after it for a look at its build folder; the test
# command's output is also in RELEASE.log beside it. Needs root (sudo otherwise) and debootstrap
# (tools/setup.sh --test).
set -euo pipefail

release=${1:-}
case "$release" in
  bookworm | trixie) ;;
  *)
    echo "usage: tools/test-in-root.sh trixie|bookworm" >&2
    exit 2
    ;;
esac
if [ "$(id -u)" -ne 0 ]; then exec sudo "$0" "$@"; fi
command -v debootstrap >/dev/null || {
  echo "test-in-root: debootstrap is not installed (tools/setup.sh --test installs it)" >&2
  exit 1
}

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
root=$roots/$release
log=$roots/$release.log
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

echo "test-in-root: Debian $release in $root"
began=$(date +%s)
debootstrap --variant=minbase "$release" "$root" "$mirror" >"$roots/$release.debootstrap.log" 2>&1 &
debootstrap_pid=$!
wait "$debootstrap_pid" || {
  tail -n 30 "$roots/$release.debootstrap.log"
  echo "test-in-root: debootstrap failed"
  exit 1
}
debootstrap_pid=
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb $security_mirror $release-security main
EOF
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

# Runs a command in the root's checkout, in the background so that an
# interrupt reaches the traps at once rather than when the command ends.
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /root/bilan && $1" &
  wait $!
}

# The set-up on its own first, to time it; the test command's own set-up
# then finds everything in place.
in_root "bash tools/setup.sh --test"
set_up=$(($(date +%s) - began))
packages=$(chroot "$root" dpkg-query -W | wc -l)
echo "test-in-root: set-up took $((set_up / 60)) min $((set_up % 60)) s; $packages packages in the root"

status=0
(
  in_root "./tools/test.sh" 2>&1 | tee "$log"
  exit "${PIPESTATUS[0]}"
) &
wait $! || status=$?
result=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1 || true)
echo "test-in-root: Debian $release: ${result:-no test result}; ./tools/test.sh exited with $status" \
  "after $((($(date +%s) - began) / 60)) min"
exit "$status"

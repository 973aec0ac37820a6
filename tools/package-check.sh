#!/usr/bin/env bash
# Runs inside a fresh minimal root (tools/package-in-root.sh makes it): builds
# the source package in SOURCE_DIR as a build daemon would, with nothing but
# build-essential and its Build-Depends, as an unprivileged user without a
# home; then lintian --pedantic on the result, the package's own checks, apt
# installing it, autopkgtest against the installed package and reprotest.
#
#   tools/package-check.sh SOURCE_DIR [--no-reprotest]
#
# --no-reprotest leaves the two reproducibility builds out (an emulated root,
# where each build takes long).
# Exit status 0 when every step passed; 75 when the archive could not give
# the packages (Debian testing during a transition).
set -euo pipefail
source_dir=$1
reprotest=yes
[ "${2:-}" != --no-reprotest ] || reprotest=no
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=/var/tmp/package-check
export DEBIAN_FRONTEND=noninteractive
began=$(date +%s)
say() { echo "package-check: $*"; }
since() { echo "$(($(date +%s) - $1)) s"; }
apt_install() {
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "$@" >/dev/null || exit 75
}

apt-get -o DPkg::Lock::Timeout=600 update -qq || exit 75
apt_install build-essential
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
rm -rf "$work" && mkdir -p "$work"
dsc=$(ls "$source_dir"/bilan_*.dsc)
dpkg-source --no-check -x "$dsc" "$work/bilan" >/dev/null

# Debian 12 receives the package as a backport: its own changelog entry, in
# the backports' version scheme (the rules leave out the overrides there).
if [ "$release" = bookworm ]; then
  version=$(dpkg-parsechangelog -l "$work/bilan/debian/changelog" -S Version)
  maintainer=$(dpkg-parsechangelog -l "$work/bilan/debian/changelog" -S Maintainer)
  {
    echo "bilan (${version}~bpo12+1) bookworm-backports; urgency=medium"
    echo
    echo "  * Rebuild for bookworm-backports."
    echo
    # A day after the entry it follows: a new entry needs a later date, and a
    # fixed one keeps the source package the same from run to run.
    echo " -- $maintainer  $(LC_ALL=C date -u -R -d "@$(($(dpkg-parsechangelog -l "$work/bilan/debian/changelog" -S Timestamp) + 86400))")"
    echo
    cat "$work/bilan/debian/changelog"
  } >"$work/changelog" && mv "$work/changelog" "$work/bilan/debian/changelog"
  say "Debian 12: built as the backport ${version}~bpo12+1"
fi

before=$(dpkg-query -W | wc -l)
(cd "$work/bilan" && apt-get -o DPkg::Lock::Timeout=600 build-dep -y -qq --no-install-recommends . >/dev/null) ||
  { say "apt could not install the Build-Depends"; exit 75; }
build_depends=$(sed -n "/^Build-Depends:/,/^[A-Z]/p" "$work/bilan/debian/control" | grep -c "^ [a-z0-9]")
say "Build-Depends: $build_depends entries; $(($(dpkg-query -W | wc -l) - before)) packages installed for them"

# As a build daemon builds: another user than root, no home, and no network
# at all (a network namespace of its own, with only the loopback device).
id builder >/dev/null 2>&1 || useradd --system --no-create-home --home-dir /nonexistent builder
chown -R builder "$work"
build_began=$(date +%s)
status=0
unshare --net -- su builder -s /bin/bash -c "cd $work/bilan && HOME=/nonexistent DEB_BUILD_OPTIONS=parallel=$(nproc) \
  dpkg-buildpackage -us -uc" >"$work/build.log" 2>&1 || status=$?
grep -E '^[0-9]+% tests passed|tests failed out of' "$work/build.log" || true
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/build.log"
  say "FAIL: dpkg-buildpackage exited with $status"
  exit 1
fi
say "dpkg-buildpackage took $(since "$build_began")"
changes=$(ls "$work"/bilan_*.changes)
deb=$(ls "$work"/bilan_*_"$(dpkg --print-architecture)".deb)

apt_install lintian
lintian_status=0
lintian --pedantic --display-info --show-overrides --tag-display-limit 0 --fail-on error,warning \
  "$changes" >"$work/lintian.txt" 2>&1 || lintian_status=$?
sed 's/^/lintian: /' "$work/lintian.txt"
if [ "$lintian_status" -ne 0 ] || grep -q '^[EW]: ' "$work/lintian.txt"; then
  say "FAIL: lintian reports errors or warnings (status $lintian_status)"
  exit 1
fi

bash "$here/tests/install/check_debian_package.sh" "$deb"

apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "$deb" >/dev/null ||
  { say "FAIL: apt could not install $deb"; exit 1; }
say "installed $(dpkg-query -W -f='${Package} ${Version}' bilan)"

apt_install autopkgtest
autopkgtest_status=0
autopkgtest --output-dir "$work/autopkgtest" "$deb" "$work/bilan" -- null >"$work/autopkgtest.log" 2>&1 ||
  autopkgtest_status=$?
sed 's/^/autopkgtest: /' "$work/autopkgtest/summary" 2>/dev/null || true
if [ "$autopkgtest_status" -ne 0 ]; then
  tail -n 60 "$work/autopkgtest.log"
  say "FAIL: autopkgtest exited with $autopkgtest_status"
  exit 1
fi

# Two builds under different conditions (time, build path, locale, time
# zone, umask, environment, kernel name, CPU count, home), compared byte for
# byte. The build-time tests ran above; here only the package is made.
if [ "$reprotest" = no ]; then
  say "all steps but reprotest passed in $(since "$began")"
  exit 0
fi
apt_install reprotest faketime
(cd "$work/bilan" && debian/rules clean >/dev/null 2>&1)
reprotest_began=$(date +%s)
reprotest_status=0
(cd "$work/bilan" && DEB_BUILD_OPTIONS=nocheck \
  reprotest --vary=-fileordering,-domain_host,-user_group --min-cpus "$(nproc)" \
  --store-dir "$work/reprotest" . -- null) >"$work/reprotest.log" 2>&1 || reprotest_status=$?
tail -n 15 "$work/reprotest.log"
if [ "$reprotest_status" -ne 0 ]; then
  say "FAIL: reprotest exited with $reprotest_status"
  exit 1
fi
say "reprotest: reproducible ($(since "$reprotest_began"))"
say "all steps passed in $(since "$began")"

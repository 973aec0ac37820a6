#!/usr/bin/env bash
# The set-up's decisions: which systems it goes on with, with a note or not,
# and which it stops on (decisions.txt, against the os-release files beside
# it); what it prints and does at each end; how it picks a package from this
# machine's real archive; and that the README lists the same build
# requirements as the set-up prints.
#   system_decision_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
here=$source_dir/tests/setup
# shellcheck source=tools/debian-family.sh
. "$source_dir/tools/debian-family.sh"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

echo "os-release file        expected   decided    name"
while read -r file expected _; do
  case "$file" in '#'* | '') continue ;; esac
  path=$here/os-release/$file
  [ "$file" = "(none)" ] && path=$here/os-release/does-not-exist
  [ "$file" = "(none)" ] || [ -f "$path" ] || { fail "$file: no such os-release file"; continue; }
  read -r decided name <<<"$(system_decision "$path")"
  printf '%-22s %-10s %-10s %s\n' "$file" "$expected" "$decided" "$name"
  [ "$decided" = "$expected" ] || fail "$file: decided $decided, expected $expected"
done <"$here/decisions.txt"

# The set-up itself at both ends: outside the family it stops before apt with
# the requirements; on an untried member it says so and goes on.
out=$(BILAN_OS_RELEASE=$here/os-release/fedora-41 bash "$source_dir/tools/setup.sh" --run 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "setup on Fedora exited with $status, not 1"
grep -q '^setup: Fedora Linux 41 (Workstation Edition) is not a Debian-family system' <<<"$out" ||
  fail "setup on Fedora did not say why it stops: $out"
grep -qF -- "$(neutral_requirements | head -n 2 | tail -n 1)" <<<"$out" ||
  fail "setup on Fedora did not print the requirements"
grep -q 'installing' <<<"$out" && fail "setup on Fedora went on to install: $out"

out=$(BILAN_OS_RELEASE=$here/os-release/linuxmint-22 bash "$source_dir/tools/setup.sh" --run 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "setup on Linux Mint exited with $status: $out"
[ "$(grep -c 'has not been tried' <<<"$out")" -eq 1 ] ||
  fail "setup on Linux Mint did not note once that it is untried: $out"
grep -q 'Linux Mint 22 has not been tried (tried: Debian 12, Debian 13 and Debian testing)' <<<"$out" ||
  fail "the note does not name the system and the tried releases: $out"

# Package choice against this machine's archive (cmake is installed here, so
# it is also the archive's candidate even without package lists).
installed=$(mktemp)
offered=$(mktemp)
trap 'rm -f "$installed" "$offered"' EXIT
installed_names >"$installed"
offered_versions cmake bilan-no-such-package c-compiler >"$offered"
grep -q '^cmake [0-9]' "$offered" || fail "the archive does not offer cmake: $(cat "$offered")"
grep -qx 'c-compiler virtual' "$offered" || fail "c-compiler is not seen as a name others provide"
grep -q '^bilan-no-such-package ' "$offered" && fail "a package that does not exist is offered"
check_choice() { # requirement, expected status, expected output (a pattern)
  local got status
  got=$(choose_package "$1" "$offered")
  status=$?
  [ "$status" -eq "$2" ] && grep -qE "$3" <<<"$got" ||
    fail "choose_package '$1' gave '$got' ($status), expected /$3/ ($2)"
}
check_choice "bilan-no-such-package|cmake" 0 '^cmake$'
check_choice "cmake>=3.25" 0 '^cmake$'
check_choice "bilan-no-such-package" 1 'bilan-no-such-package is not in the archive'
check_choice "c-compiler" 0 '^c-compiler$'
check_choice "c-compiler>=1" 1 'c-compiler is only provided by other packages, version 1 or later is needed'
check_choice "cmake>=999" 1 '^cmake .* is offered, 999 or later is needed$'
requirement_satisfied "bilan-no-such-package|cmake" "$installed" ||
  fail "an installed second alternative does not satisfy"
requirement_satisfied "cmake>=999" "$installed" && fail "an installed cmake older than asked satisfies"
requirement_satisfied "bilan-no-such-package" "$installed" && fail "a package that is not installed satisfies"
# A name that an installed package only provides counts as installed.
provided=$(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' g++ | awk -F'|' '$1 ~ /^ii/ {print $2}' |
  tr ',' '\n' | sed 's/ .*//; s/^ *//' | grep . | head -n 1)
if [ -n "$provided" ]; then
  requirement_satisfied "$provided" "$installed" || fail "$provided, provided by g++, is not seen as installed"
else
  fail "g++ provides no name here to check with"
fi

# A requirement may name an architecture; a package of another architecture
# than the one named (or than this machine's, when none is) does not satisfy.
native=$(dpkg --print-architecture)
foreign=$([ "$native" = s390x ] && echo riscv64 || echo s390x)
requirement_satisfied "libc6:$native" "$installed" || fail "libc6:$native is not seen as installed"
requirement_satisfied "libc6:$native>=2" "$installed" || fail "libc6:$native>=2 is not seen as installed"
requirement_satisfied "libc6:$foreign" "$installed" && fail "libc6:$foreign is seen as installed"
for p in $(dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Architecture}\n' 2>/dev/null |
  awk -F'|' -v n="$native" '$1 ~ /^ii/ && $3 != n && $3 != "all" {print $2 ":" $3}' | head -n 3); do
  # A foreign package whose native twin is missing must not count natively.
  dpkg-query -W -f='${db:Status-Abbrev}' "${p%%:*}:$native" 2>/dev/null | grep -q '^ii' && continue
  requirement_satisfied "${p%%:*}" "$installed" && fail "${p%%:*} is seen as installed: only $p is"
  requirement_satisfied "$p" "$installed" || fail "$p is not seen as installed"
done

# The install step: nothing to do means no apt call at all; a requirement the
# archive cannot meet stops it with the requirement's purpose.
out=$(as_root=(false); install_requirements check "this system" "cmake" "the build" 2>&1)
[ $? -eq 0 ] && [ -z "$out" ] || fail "met requirements were not left alone: $out"
# (Its apt calls go through as_root: "true" stands in for them, so the
# package lists stay as they are and nothing can be installed.)
out=$(as_root=(true); install_requirements check "this system" "cmake" "the build" \
  "bilan-no-such-package" "a test of the set-up" 2>&1)
status=$?
[ "$status" -eq 1 ] && grep -qF 'check:   bilan-no-such-package (a test of the set-up): bilan-no-such-package is not in the archive' <<<"$out" ||
  fail "an unavailable requirement gave status $status and: $out"

# The README's list for other distributions is the one the set-up prints.
readme_list=$(awk '/<!-- requirements: tools\/debian-family.sh -->/{p=1; next} /<!-- end of requirements -->/{p=0} p' \
  "$source_dir/README.md" | sed '/^```/d')
[ "$readme_list" = "$(neutral_requirements)" ] ||
  fail "the README's requirements differ from tools/debian-family.sh: $(diff <(echo "$readme_list") <(neutral_requirements))"

[ "$failures" -eq 0 ] && echo "all set-up decisions as expected"
exit $((failures > 0))

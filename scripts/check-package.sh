#!/usr/bin/env bash
# Builds the Debian package and checks it: the files it holds, lintian's
# verdict (no errors, the hardening in place), the desktop entry, the
# programs run from an unpacked copy, and manual pages that name every
# option each program's --help lists.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deb="$("$root/scripts/package.sh" | tail -n 1)"
echo "package: $(basename "$deb")"

fail=0
contents="$(dpkg-deb --contents "$deb")"
for f in ./usr/bin/qr5530-panel ./usr/bin/qr5530ctl ./usr/bin/qr5530-sim \
         ./usr/share/applications/qr5530-panel.desktop \
         ./usr/share/icons/hicolor/scalable/apps/qr5530-panel.svg \
         ./usr/share/man/man1/qr5530-panel.1.gz ./usr/share/man/man1/qr5530ctl.1.gz \
         ./usr/share/man/man1/qr5530-sim.1.gz \
         ./usr/share/doc/qr5530-panel/copyright ./usr/share/doc/qr5530-panel/changelog.gz; do
  grep -q " $f\$" <<<"$contents" || { echo "missing from the package: $f"; fail=1; }
done
for f in qr5530-shot ui_tests core_tests link_tests; do
  grep -q "/$f\$" <<<"$contents" && { echo "should not be in the package: $f"; fail=1; }
done
depends="$(dpkg-deb --field "$deb" Depends)"
grep -q 'libqt6' <<<"$depends" || { echo "Depends names no Qt library: $depends"; fail=1; }
# The remote page's WebSocket and QR code libraries, found by shlibdeps.
for lib in libqt6websockets6 libqrencode4; do
  grep -q "$lib" <<<"$depends" || { echo "Depends does not name $lib: $depends"; fail=1; }
done

# Errors fail the check; so does any hardening lintian finds missing.
lint="$(lintian --display-info --fail-on error "$deb" 2>&1)" || { echo "$lint"; echo "lintian found errors"; fail=1; }
if grep -E 'hardening-no-(relro|bindnow|fortify-functions|pie)' <<<"$lint"; then
  echo "the programs lack hardening"; fail=1
fi

desktop-file-validate "$root/data/qr5530-panel.desktop" || fail=1

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch"
"$scratch/usr/bin/qr5530ctl" --help >/dev/null || { echo "qr5530ctl --help failed from the unpacked package"; fail=1; }

# Every option a program's --help lists appears in its manual page.
for prog in qr5530-panel qr5530ctl qr5530-sim; do
  page="$(zcat "$scratch/usr/share/man/man1/$prog.1.gz" | sed 's/\\-/-/g; s/\\f[BIRP]//g')"
  help="$(QT_QPA_PLATFORM=offscreen "$scratch/usr/bin/$prog" --help 2>/dev/null)"
  for opt in $(grep -oE -- '--[a-z][a-z0-9-]+' <<<"$help" | sort -u); do
    [ "$opt" = "--help-all" ] && continue
    grep -qF -- "$opt" <<<"$page" || { echo "$prog: $opt is in --help but not in the manual page"; fail=1; }
  done
done

[ "$fail" -eq 0 ] && echo "package checks passed"
exit "$fail"

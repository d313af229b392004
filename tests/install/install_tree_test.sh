#!/usr/bin/env bash
# `cmake --install` to a throwaway prefix: every part where it belongs, the programs answering
# from there without a display, the program's run path leading to its private library, and a C
# program built against the installed header and pkg-config file ringing up an item on the
# simulated register.
#
#   install_tree_test.sh <build folder> <version>
set -euo pipefail

build=$(realpath "$1")
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -dumpmachine)
private="lib/$arch/tillview"
app=org.tillview.Tillview

expected=(
  bin/tillview bin/ecrsim
  "$private/libregilink.so.1" "$private/libregilink.so"
  include/regilink/regilink.h "lib/$arch/pkgconfig/regilink.pc"
  "share/applications/$app.desktop" "share/metainfo/$app.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app.svg"
  share/man/man1/tillview.1.gz share/man/man1/ecrsim.1.gz share/man/it/man1/tillview.1.gz
  share/tillview/translations/tillview_it.qm
  share/doc/tillview/copyright share/doc/tillview/changelog.gz
  share/doc/tillview/examples/send_and_receive.c
  share/doc/tillview/examples/errors_and_hangups.c
  share/doc/tillview/examples/sleep_until_it_sends.c
)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x$size/apps/$app.png")
done
for file in "${expected[@]}"; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 256; do
  file "$prefix/share/icons/hicolor/${size}x$size/apps/$app.png" | grep -q "$size x $size" ||
    fail "the ${size}x$size icon is not $size pixels square"
done
[ ! -x "$prefix/$private/libregilink.so.1" ] || fail "the library is executable"

runpath=$(readelf -d "$prefix/bin/tillview" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = "\$ORIGIN/../$private" ] || fail "tillview's run path is '$runpath'"

# No display and no library path: what the installed program finds is its own.
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u LD_LIBRARY_PATH "$prefix/bin/tillview" --version)
[ "$said" = "tillview $version
register-interface library: $prefix/$private/libregilink.so.1" ] ||
  fail "tillview --version says: $said"
usage=$("$prefix/bin/ecrsim" --help)
[[ $usage == "usage: ecrsim "* ]] || fail "ecrsim --help says: $usage"
# The program's words in the desktop's language, from the catalogue installed beside it.
usage=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=it_IT.UTF-8 "$prefix/bin/tillview" --help)
[[ $usage == "Uso: tillview "* ]] || fail "tillview --help in Italian says: $usage"

# The manual pages: every option of --help documented, in English and in Italian, the two option
# lists alike, and groff with nothing to say.
options_of() { zcat "$1" | sed -n '/^\.TP$/{n;s/^\.BI\? \\-\\-\([a-z\\-]*\).*/\1/p}' | tr -d '\\'; }
for manual in man/man1/tillview.1.gz man/it/man1/tillview.1.gz; do
  documented=$(options_of "$prefix/share/$manual")
  for option in $("$prefix/bin/tillview" --help | sed -n 's/^  --\([a-z-]*\).*/\1/p'); do
    grep -qx -- "$option" <<<"$documented" || fail "$manual does not document --$option"
  done
done
[ "$(options_of "$prefix/share/man/it/man1/tillview.1.gz")" = \
  "$(options_of "$prefix/share/man/man1/tillview.1.gz")" ] ||
  fail "the Italian manual's options are not the English one's"
for page in man1/tillview man1/ecrsim it/man1/tillview; do
  complaints=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$complaints" ] || fail "$page.1: $complaints"
done

# A program of the user's own, against the installed library.
export PKG_CONFIG_PATH="$prefix/lib/$arch/pkgconfig"
work="$prefix/example"
mkdir "$work"
# A library built with the sanitizers (make test-sanitize) wants their run-time in the program.
sanitizers=()
if readelf -d "$prefix/$private/libregilink.so.1" | grep -q "libasan"; then
  sanitizers=("-fsanitize=address,undefined")
fi
# shellcheck disable=SC2046 # pkg-config's words are separate arguments
cc -std=c99 -Wall -Werror "${sanitizers[@]}" \
  "$prefix/share/doc/tillview/examples/send_and_receive.c" \
  $(pkg-config --cflags --libs regilink) -o "$work/send_and_receive"
printed=$(cd "$work" && env -u LD_LIBRARY_PATH REGILINK_COM2=sim ./send_and_receive COM2 1500P 1)
echo "$printed" | grep -q "^bDEPT 1 .*1\.500$" || fail "the example rang up nothing: $printed"
linked=$(ldd "$work/send_and_receive")
grep -q "$prefix/$private/libregilink.so.1" <<<"$linked" ||
  fail "the example does not use the installed library: $linked"

echo "PASS: installed in $prefix, the programs run and the example rings up an item"

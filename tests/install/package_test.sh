#!/usr/bin/env bash
# The Debian package, as `make package` makes it:
#
#   package_test.sh build <build folder> <package folder>   makes tillview_<version>_amd64.deb
#   package_test.sh lintian <package folder>                lintian finds no error in it
#   package_test.sh unpacked <package folder> <version>     unpacked into a throwaway root, its
#                                                           programs answer from there
set -euo pipefail

fail() { echo "FAIL: $*"; exit 1; }
the_package() {
  local packages=("$1"/tillview_*_amd64.deb)
  [ -f "${packages[0]}" ] || fail "no package in $1"
  echo "${packages[0]}"
}

case $1 in
  build)
    rm -rf "$3"
    (cd "$2" && cpack -G DEB -B "$3") || fail "cpack"
    the_package "$3"
    ;;
  lintian)
    package=$(the_package "$2")
    # Root is how the tests run here; lintian only warns about it.
    lintian --fail-on error --display-info "$package" 2>&1 | { grep -v "^running with root" || true; }
    echo "PASS: lintian finds no error in $package"
    ;;
  unpacked)
    package=$(the_package "$2")
    version=$3
    [ "$(basename "$package")" = "tillview_${version}_amd64.deb" ] || fail "named $package"
    depends=$(dpkg-deb -f "$package" Depends)
    for needed in fonts-dseg fonts-liberation2 qt6-wayland qt6-translations-l10n libqt6gui6 \
                  libqt6widgets6 libc6; do
      [[ $depends == *"$needed"* ]] || fail "it does not depend on $needed: $depends"
    done
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$package" "$root"
    said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u LD_LIBRARY_PATH "$root/usr/bin/tillview" --version)
    arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    [ "$said" = "tillview $version
register-interface library: $root/usr/lib/$arch/tillview/libregilink.so.1" ] ||
      fail "tillview --version says: $said"
    usage=$("$root/usr/bin/ecrsim" --help)
    [[ $usage == "usage: ecrsim "* ]] || fail "ecrsim --help says: $usage"
    usage=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=it_IT.UTF-8 "$root/usr/bin/tillview" --help)
    [[ $usage == "Uso: tillview "* ]] || fail "tillview --help in Italian says: $usage"
    echo "PASS: unpacked into $root, tillview --version (and --help in Italian) and ecrsim --help" \
      "answer from there"
    ;;
  *)
    fail "usage: $0 build|lintian|unpacked ..."
    ;;
esac

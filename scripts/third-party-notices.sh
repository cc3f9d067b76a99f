#!/usr/bin/env bash
# Writes THIRD-PARTY-NOTICES.txt: the copyright and licence file of each
# library a build of the game carries or links, as Debian ships it, then the
# full text of every licence in /usr/share/common-licenses those files name
# (a Windows player has no such folder). Nothing of it is kept in the
# repository: package-windows.sh and the Linux install make it at build time.
#   third-party-notices.sh OUT "WHAT=COPYRIGHT-FILE"... "WHAT=lib:SONAME"...
# A lib: entry (lib:libglut.so) stands for the copyright file of the Debian
# package that installed the shared library the linker finds by that name.
set -euo pipefail
OUT="$1"; shift
resolved=()
for pair in "$@"; do
  what="${pair%%=*}"; file="${pair#*=}"
  if [ "${file#lib:}" != "$file" ]; then
    # The library the linker finds by that name, followed to the real file.
    real="$(readlink -f "$(gcc -print-file-name="${file#lib:}")")"
    # By its name alone: with a merged /usr the package may list it under /lib.
    package="$(dpkg-query -S "*/$(basename "$real")" 2> /dev/null | grep ': /' | head -1 | cut -d: -f1)"
    [ -n "$package" ] || { echo "third-party-notices: no package has ${file#lib:} ($real)" >&2; exit 1; }
    file="/usr/share/doc/$package/copyright"
  fi
  resolved+=("$what=$file")
done
set -- "${resolved[@]}"
{
  echo "Vilarota: notices of the third-party software it includes or uses"
  echo "================================================================="
  echo
  echo "Each part below is the copyright file of one Debian package, naming its"
  echo "authors and licence; the licences named there by path follow at the end."
  for pair in "$@"; do
    what="${pair%%=*}"; file="${pair#*=}"
    [ -f "$file" ] || { echo "third-party-notices: no copyright file $file for $what" >&2; exit 1; }
    echo
    echo "-----------------------------------------------------------------"
    echo "$what"
    echo "-----------------------------------------------------------------"
    echo
    cat "$file"
  done
  for licence in $(for pair in "$@"; do grep -o '/usr/share/common-licenses/[A-Za-z0-9.+_-]*' "${pair#*=}" || true; done |
                   sed 's/[.]$//' | sort -u); do
    [ -f "$licence" ] || continue
    echo
    echo "-----------------------------------------------------------------"
    echo "$licence"
    echo "-----------------------------------------------------------------"
    echo
    cat "$licence"
  done
} > "$OUT.tmp"
mv "$OUT.tmp" "$OUT"

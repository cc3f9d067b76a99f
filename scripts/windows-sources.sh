#!/usr/bin/env bash
# Fetches Debian source packages for the Windows build into a folder, through
# an apt configuration of its own in a temporary folder: the deb-src lines are
# derived from this machine's own apt sources, so the packages come from the
# same archive and release as everything else installed here.
#   windows-sources.sh DEST PACKAGE...
# Each package is unpacked once into DEST/PACKAGE; later runs reuse it.
set -euo pipefail
DEST="$1"; shift
mkdir -p "$DEST"
wanted=()
for p in "$@"; do [ -d "$DEST/$p" ] || wanted+=("$p"); done
[ ${#wanted[@]} -eq 0 ] && exit 0

APT="$(mktemp -d)"
trap 'rm -rf "$APT"' EXIT
mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
: > "$APT/sources.list"
# One-line sources: every "deb" line again as "deb-src".
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$APT/sources.list"
done
# deb822 sources: every stanza again with the deb-src type.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" > "$APT/sources.list.d/$(basename "$f")"
done
OPTS=(-o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=$APT/sources.list.d"
      -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -o "APT::Sandbox::User=root")
apt-get "${OPTS[@]}" update -qq
read -r -a suites <<< "$(cat "$APT/sources.list" "$APT"/sources.list.d/* 2>/dev/null |
  sed -n -e 's/^Suites:[[:space:]]*//p' -e 's/^deb-src[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?[^[:space:]]\+[[:space:]]\+\([^[:space:]]\+\).*/\2/p' | tr '\n' ' ')"
cd "$DEST"
for p in "${wanted[@]}"; do
  work="$(mktemp -d "$DEST/.fetch.XXXXXX")"
  # The newest source first; when a mirror lacks it (a security update it
  # never copied), the one of each release named in the sources.
  fetched=false
  for which in "$p" $(printf "$p/%s " "${suites[@]}"); do
    if (cd "$work" && apt-get "${OPTS[@]}" source -qq "$which" > /dev/null 2>&1); then fetched=true; break; fi
    rm -rf "${work:?}"/*
  done
  $fetched || { echo "package-windows: could not fetch the source of $p" >&2; exit 1; }
  # The unpacked tree is the one folder apt-get source left.
  mv "$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)" "$DEST/$p"
  rm -rf "$work"
done

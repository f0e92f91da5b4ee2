#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing tavix need, when missing: the
# packages of scripts/packages.txt, but those marked "base" (already on every Debian machine).
# One query for all of them, so that a start with everything in place costs little.
#   scripts/deps.sh          installs what is missing (through sudo unless run as root)
#   scripts/deps.sh --list   prints the packages it installs, one a line, and installs nothing
# It needs nothing but bash, dpkg, apt and, unless run as root, sudo.
set -euo pipefail
table="$(dirname "$0")/packages.txt"

packages=()
while read -r kind name package mark; do
  [[ -z "$kind" || "$kind" == \#* || "$mark" == base ]] && continue
  [[ " ${packages[*]} " == *" $package "* ]] || packages+=("$package")
done < "$table"

if [[ "${1:-}" == --list ]]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

installed=$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ $'\n'"$installed" == *$'\n'"$p ii"* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

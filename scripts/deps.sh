#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing tavix need, when missing.
# One query for all of them, so that a start with everything in place costs little.
#   scripts/deps.sh          installs what is missing (through sudo unless run as root)
#   scripts/deps.sh --list   prints the packages it installs, one a line, and installs nothing
# The packages are those of scripts/packages.txt, the project's one package list.
# It needs nothing but bash, dpkg, apt and, unless run as root, sudo.
set -euo pipefail

# The packages of scripts/packages.txt (its third column), but those marked "base", each once.
packages=()
declare -A listed=()
while read -r kind name package mark _; do
  [[ -z $kind || $kind == \#* || -z ${package:-} || ${mark:-} == base ]] && continue
  [[ -n ${listed[$package]:-} ]] && continue
  listed[$package]=1
  packages+=("$package")
done < "$(dirname "$0")/packages.txt"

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

#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing tavix need, when missing.
# One query for all of them, so that a start with everything in place costs little.
#   scripts/deps.sh          installs what is missing (through sudo unless run as root)
#   scripts/deps.sh --list   prints the packages it installs, one a line, and installs nothing
# It needs nothing but bash, dpkg, apt and, unless run as root, sudo.
set -euo pipefail

# The packages of scripts/packages.txt but those marked "base"; scripts/check-packages fails
# naming any package that table maps a name to and this list leaves out.
packages=(
  build-essential clang cmake ninja-build pkg-config python3
  libc6-dev libclang-rt-14-dev libssl-dev zlib1g-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libavcodec-dev libavutil-dev libmp3lame-dev
  libcurl4-openssl-dev libcpp-httplib-dev libplist-dev libsecret-1-dev libminizip-dev libsqlite3-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
)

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

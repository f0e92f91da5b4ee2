#!/usr/bin/env bash
# scripts/check-packages on a scratch copy of the project: the copy as it is passes; each change
# below, made alone to a fresh copy of one file, makes it fail naming what is not installed, or
# (what is no gap) leaves it passing.
#   CheckPackagesTest.sh SOURCE_FOLDER
set -euo pipefail
source_folder=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tar -C "$source_folder" --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . | tar -C "$scratch" -xf -
failures=0

check() { bash "$scratch/scripts/check-packages" "$scratch" 2>&1; }

# Runs the check after `change` (a function) has altered one file, expects it to fail with each
# of the texts given, then puts the file back.
expect_failure() {
  local title=$1 file=$2 change=$3
  shift 3
  cp -p "$scratch/$file" "$scratch/$file.orig" 2>/dev/null || : > "$scratch/$file.orig"
  "$change" "$scratch/$file"
  local output status=0
  output=$(check) || status=$?
  if [[ $status -eq 0 ]]; then
    echo "FAIL: $title: the check passed"
    failures=$((failures + 1))
  else
    for text in "$@"; do
      if [[ $output != *"$text"* ]]; then
        echo "FAIL: $title: the check did not say: $text"
        echo "$output"
        failures=$((failures + 1))
      fi
    done
  fi
  if [[ -s "$scratch/$file.orig" ]]; then mv "$scratch/$file.orig" "$scratch/$file"; else rm -f "$scratch/$file" "$scratch/$file.orig"; fi
}

# Runs the check after `change` has altered one file, expects it to pass, then puts the file back.
expect_pass() {
  local title=$1 file=$2 change=$3
  cp -p "$scratch/$file" "$scratch/$file.orig"
  "$change" "$scratch/$file"
  local output
  if ! output=$(check); then
    echo "FAIL: $title: the check failed:"
    echo "$output"
    failures=$((failures + 1))
  fi
  mv "$scratch/$file.orig" "$scratch/$file"
}

without_lame() { sed -i '/libmp3lame-dev/d' "$1"; }
# A deps.sh with a list of its own, which leaves the test framework out.
deps_without_gtest() {
  local list
  list=$(bash "$1" --list | grep -v -x libgtest-dev | tr '\n' ' ')
  printf '#!/usr/bin/env bash\n[[ "${1:-}" == --list ]] && printf "%%s\\n" %s\n' "$list" > "$1"
}
unknown_library() { printf 'find_library(TURBO_LIBRARY NAMES turbojpeg jpeg-turbo REQUIRED)\n' >> "$1"; }
unknown_module() { printf 'pkg_check_modules(GLIB REQUIRED\n  IMPORTED_TARGET glib-2.0>=2.70)\n' >> "$1"; }
unknown_program() { printf 'find_program(TIDY clang-tidy REQUIRED)\n' >> "$1"; }
unknown_target() { printf 'target_link_libraries(tavix PRIVATE Boost::filesystem)\n' >> "$1"; }
script_runs() { printf 'cores=$(getconf _NPROCESSORS_ONLN)\nif [ -n "$cores" ]; then sudo -E xz -9 "$cores" | gzip -d; fi\n' >> "$1"; }
script_runs_through_xargs() { printf 'find . -name "*.log" -print0 | xargs -0 -n 1 rm -f\nls | xargs -I {} -P 2 xz {}\n' >> "$1"; }
script_calls_xargs() { printf 'find . -name "*.log" -print0 | xargs -0 -n 1 rm -f\n' >> "$1"; }
script_uses_optional() { printf 'if command -v valgrind >/dev/null; then valgrind --version; fi\n' >> "$1"; }
script_uses_unlooked() { printf 'valgrind --version\n' >> "$1"; }
test_starts() { printf 'void f() { std::system("xvfb-run true"); pid_t p; posix_spawnp(&p, "convert", nullptr, nullptr, nullptr, nullptr); }\n' >> "$1"; }
new_script() { printf '#!/usr/bin/env ruby\nputs 1\n' > "$1"; chmod +x "$1"; }

output=$(check) || { echo "FAIL: the unchanged copy does not pass:"; echo "$output"; exit 1; }

expect_failure "a package left out of the table" scripts/packages.txt without_lame \
  'asks for library "mp3lame"' 'asks for header "lame/lame.h"'
expect_failure "a package deps.sh does not install" scripts/deps.sh deps_without_gtest \
  'asks for cmake-package "GTest" (package libgtest-dev), which scripts/deps.sh does not install'
expect_failure "a find_library the table does not know" tools/artgen/CMakeLists.txt unknown_library \
  'tools/artgen/CMakeLists.txt asks for library "turbojpeg"' 'asks for library "jpeg-turbo"'
expect_failure "a pkg-config module over two lines, with a version" CMakeLists.txt unknown_module \
  'asks for pkg-config "glib-2.0"'
expect_failure "a find_program" tests/CMakeLists.txt unknown_program 'asks for program "clang-tidy"'
expect_failure "an imported target" app/CMakeLists.txt unknown_target 'asks for cmake-target "Boost::filesystem"'
expect_failure "commands a script runs" scripts/run script_runs \
  'asks for program "getconf"' 'asks for program "xz"' 'asks for program "gzip"'
expect_failure "a program xargs runs" scripts/run script_runs_through_xargs 'scripts/run asks for program "xz"'
expect_pass "a script that calls xargs to run a program of the base system" scripts/run script_calls_xargs
expect_failure "a program a script runs without looking for it" scripts/test script_uses_unlooked \
  'scripts/test asks for program "valgrind"'
expect_pass "an optional program a script runs only once command -v found it" scripts/test script_uses_optional
expect_failure "programs a test starts" tests/app/AppHostTest.cpp test_starts \
  'asks for program "xvfb-run"' 'asks for program "convert"'
expect_failure "a new script's interpreter" tools/make_sprites new_script 'asks for program "ruby"'

[[ $failures -eq 0 ]] || exit 1
echo "CheckPackagesTest: passed"

#!/usr/bin/env bash
# The formatter and clang-tidy as reviewers of a change: clang-format
# (.clang-format) on the lines of C++ files that differ from a base commit,
# and clang-tidy (.clang-tidy) on the changed sources, its findings kept to
# the changed lines. Exits non-zero on a line that is not formatted or on any
# finding, and prints what to change.
#
#   scripts/check-style.sh [--base REV] [--build DIR]
#
# The base is, in this order: --base or STYLE_BASE; the point where this
# branch left main (origin/main, else main); on main itself the commit main
# stood at before its last landing (its reflog); in a fresh clone (CI), the
# second parent of a merge that landed, else the commit before HEAD.
# Uncommitted changes count too.
# clang-tidy reads the compile commands of the native build (build/native by
# default; `cmake --preset native` writes them).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${JOBS:-4}
base=${STYLE_BASE:-}
build=build/native
while [ $# -gt 0 ]; do
  case "$1" in
    --base) base=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "check-style.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

format=$(command -v clang-format-14 || command -v clang-format) || { echo "check-style.sh: clang-format missing" >&2; exit 2; }
tidy=$(command -v clang-tidy-14 || command -v clang-tidy) || { echo "check-style.sh: clang-tidy missing" >&2; exit 2; }

commit() { git rev-parse -q --verify "$1^{commit}" 2>/dev/null; }

default_base() {
  local head ref fork previous
  head=$(git rev-parse HEAD)
  # A branch: what it adds to main.
  for ref in origin/main main; do
    commit "$ref" >/dev/null || continue
    fork=$(git merge-base HEAD "$ref")
    if [ "$fork" != "$head" ]; then
      echo "$fork"
      return
    fi
  done
  # Main itself: where it stood before its last landing.
  previous=$(commit "main@{1}")
  if [ -n "$previous" ] && [ "$previous" != "$head" ] && git merge-base --is-ancestor "$previous" HEAD; then
    echo "$previous"
    return
  fi
  # A fresh clone has no reflog: a landing that merged main has the main it
  # landed on as its second parent; otherwise the last commit alone.
  commit "HEAD^2" || commit "HEAD~1"
}

[ -n "$base" ] || base=$(default_base)
if [ -z "$base" ] || ! commit "$base" >/dev/null; then
  echo "style: no base commit to compare with; nothing checked"
  exit 0
fi

# "path first last" for every changed range of a C++ file that still exists.
ranges=$(git diff -U0 -M --no-color --diff-filter=AMR "$base" -- '*.cpp' '*.h' | awk '
  /^\+\+\+ / { file = substr($2, 3); next }
  /^@@ / {
    split($3, added, ",")
    first = substr(added[1], 2)
    count = (2 in added) ? added[2] : 1
    if (count > 0) print file, first, first + count - 1
  }')
if [ -z "$ranges" ]; then
  echo "style: no C++ lines changed since $(git rev-parse --short "$base")"
  exit 0
fi
files=$(awk '{ print $1 }' <<<"$ranges" | sort -u)
echo "style: $(wc -l <<<"$files") changed C++ files since $(git rev-parse --short "$base")"

status=0

# Formatting: each file formatted on its changed lines only must stay as it is.
unformatted=0
for file in $files; do
  lines=$(awk -v f="$file" '$1 == f { printf " --lines=%d:%d", $2, $3 }' <<<"$ranges")
  # shellcheck disable=SC2086
  if ! "$format" --style=file $lines "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" -; then
    unformatted=$((unformatted + 1))
  fi
done
if [ "$unformatted" -gt 0 ]; then
  echo "style: $unformatted files not formatted as .clang-format says (the diffs above; clang-format --lines fixes them)"
  status=1
else
  echo "style: formatting passed"
fi

# clang-tidy on each changed source the native build compiles (a changed
# header through the source of the same name), findings on changed lines only.
if [ ! -f "$build/compile_commands.json" ]; then
  echo "style: $build/compile_commands.json missing (configure with cmake --preset native)" >&2
  exit 1
fi
# The build's compile commands as clang-tidy needs them: the test programs
# compile as unity files, which stand for the sources they include, and
# GCC's precompiled header is nothing clang can read (each source includes
# what it uses itself).
commands=$(mktemp -d)
trap 'rm -rf "$commands"' EXIT
python3 -c 'import json, re, sys
out = []
for entry in json.load(open(sys.argv[1])):
    command = re.sub(r" -include \S*cmake_pch\.hxx| -Winvalid-pch", "", entry["command"])
    if re.search(r"/Unity/unity_[^/]*$", entry["file"]):
        for line in open(entry["file"]):
            included = re.match(r"#include \"(.*)\"", line)
            if included:
                out.append(dict(directory=entry["directory"], file=included.group(1),
                                command=command.replace(entry["file"], included.group(1))))
    else:
        out.append(dict(entry, command=command))
json.dump(out, open(sys.argv[2], "w"), indent=1)' "$build/compile_commands.json" "$commands/compile_commands.json"
compiled=$(python3 -c 'import json, os, sys
root = os.path.realpath(sys.argv[2])
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root + os.sep):
        print(os.path.relpath(path, root))' "$commands/compile_commands.json" "$root" | sort -u)
sources=$(for file in $files; do
  case "$file" in
    *.cpp) echo "$file" ;;
    *.h) [ -f "${file%.h}.cpp" ] && echo "${file%.h}.cpp" ;;
  esac
done | sort -u | comm -12 - <(echo "$compiled"))
filter=$(awk '
  { key = $1; r = "[" $2 "," $3 "]"; spans[key] = (key in spans) ? spans[key] "," r : r }
  END {
    out = ""
    for (key in spans) out = out (out == "" ? "" : ",") "{\"name\":\"" key "\",\"lines\":[" spans[key] "]}"
    print "[" out "]"
  }' <<<"$ranges")
if [ -z "$sources" ]; then
  echo "style: clang-tidy has no changed source of the native build to read"
else
  tidied=$(mktemp)
  # shellcheck disable=SC2016
  if xargs -P "$jobs" -n 1 sh -c '"$0" -p "$1" --quiet --line-filter="$2" --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-error "$3" 2>/dev/null' \
      "$tidy" "$commands" "$filter" <<<"$sources" >"$tidied"; then
    echo "style: clang-tidy passed ($(wc -l <<<"$sources") sources)"
  else
    cat "$tidied"
    echo "style: clang-tidy findings (above)"
    status=1
  fi
  rm -f "$tidied"
fi
exit "$status"

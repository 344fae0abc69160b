#!/usr/bin/env bash
# Checks a built plug-in's tables: it exports exactly LoadEffect, UnLoadEffect
# and QVZENTDefProps (undecorated), and the Windows DLL imports only DLLs that
# every Windows installation has.
# Usage: check-library-tables.sh pe|elf LIBRARY
set -euo pipefail
kind=$1
library=$2
expected_exports="LoadEffect QVZENTDefProps UnLoadEffect"
system_dlls="kernel32.dll user32.dll gdi32.dll gdiplus.dll comdlg32.dll shell32.dll ole32.dll msvcrt.dll advapi32.dll"
failed=0

if [ "$kind" = pe ]; then
  dump=$(i686-w64-mingw32-objdump -p "$library")
  exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/{t=1;next} t&&/^[[:space:]]*\[/{print $NF;next} t&&NF==0{t=0}' <<<"$dump" | sort | tr '\n' ' ' | sed 's/ $//')
  imports=$(awk '/DLL Name:/{print tolower($3)}' <<<"$dump" | sort -u)
  for dll in $imports; do
    if ! grep -qw -- "$dll" <<<"$system_dlls"; then
      echo "imports a non-system DLL: $dll"
      failed=1
    fi
  done
  echo "imports: $(tr '\n' ' ' <<<"$imports")"
else
  exports=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TW]$/ {print $3}' | sort | tr '\n' ' ' | sed 's/ $//')
fi

echo "exports: $exports"
if [ "$exports" != "$expected_exports" ]; then
  echo "expected exports: $expected_exports"
  failed=1
fi
exit "$failed"

# Sourced by the scripts that run cross-built programs: one 32-bit prefix
# inside the build folder, no Mono/Gecko prompts, no debug chatter.
velmora_root=${velmora_root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEARCH=win32
export WINEPREFIX=${WINEPREFIX:-$velmora_root/build/win32/wineprefix}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINEDEBUG=${WINEDEBUG:--all}

#!/usr/bin/env bash
# Checks that every #include "folder/file.h" in the program's sources runs
# downward along the layers (docs/ARCHITECTURE.md): platform and res at the
# bottom, then the domain (net, denylist, filter), the feature windows
# (denylist/ui, windows), view, frame, app. A folder includes its own files,
# and those of the folders listed for it below; anything else is reported
# with its file and line, and the check fails. Only the rendering layer
# (platform/web) includes Qt WebEngine's headers.
#
#   scripts/check-layers.sh [SOURCE_DIR]   (default: src/ of this project)
set -uo pipefail
src=${1:-"$(dirname "$0")/../src"}
cd "$src" || exit 2

# What each folder may include besides itself.
declare -A allowed=(
  [platform]=""
  [platform/web]="platform"
  [platform/ui]="platform"
  [res]=""
  [net]="platform"
  [denylist]="net platform"
  [filter]="denylist net platform platform/web"
  [denylist/ui]="denylist filter net platform platform/ui platform/web res"
  [windows]="denylist filter net platform platform/ui platform/web res"
  [view]="denylist/ui windows denylist filter net platform platform/ui platform/web res"
  [frame]="view denylist/ui windows denylist filter net platform platform/ui platform/web res"
  [app]="frame view denylist/ui windows denylist filter net platform platform/ui platform/web res"
  [.]="app frame view denylist/ui windows denylist filter net platform platform/ui platform/web res"
)

status=0
while IFS= read -r -d '' file; do
  folder=$(dirname "${file#./}")
  if [ -z "${allowed[$folder]+set}" ]; then
    echo "$file: folder '$folder' has no place in the layers"
    status=1
    continue
  fi
  while IFS=: read -r line target; do
    [[ $target == */* ]] || continue # a file of the same folder, by its own name
    into=$(dirname "$target")
    [ "$into" = "$folder" ] && continue
    [[ " ${allowed[$folder]} " == *" $into "* ]] && continue
    echo "$file:$line: includes \"$target\": $folder may not include $into"
    status=1
  done < <(grep -n -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "$file" | sed 's/:.*"\(.*\)"$/:\1/')
  if [ "$folder" != platform/web ]; then
    while IFS=: read -r line header; do
      echo "$file:$line: includes <$header>: only platform/web touches Qt WebEngine"
      status=1
    done < <(grep -n -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q\(tWebEngine\|WebEngine\)[^>]*>' "$file" | sed 's/:.*<\(.*\)>$/:\1/')
  fi
done < <(find . \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
[ $status -eq 0 ] && echo "layers: every include runs downward"
exit $status

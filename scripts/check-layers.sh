#!/usr/bin/env bash
# Checks that every #include "folder/file.h" in the program's sources runs
# downward along the layers (docs/ARCHITECTURE.md): platform and res at the
# bottom, then the domain (net, denylist, filter), the feature windows
# (denylist/ui, side_windows), view, frame, app. A folder includes its own files,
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
  [side_windows]="denylist filter net platform platform/ui platform/web res"
  [view]="denylist/ui side_windows denylist filter net platform platform/ui platform/web res"
  [frame]="view denylist/ui side_windows denylist filter net platform platform/ui platform/web res"
  [app]="frame view denylist/ui side_windows denylist filter net platform platform/ui platform/web res"
  [.]="app frame view denylist/ui side_windows denylist filter net platform platform/ui platform/web res"
)

# The folder of a file as find names it ("./view/x.cpp" -> "view"), by
# parameter expansion: the check runs on every file and include, and a
# process per line would make it slow.
folder_of() {
  local path=${1#./}
  [[ $path == */* ]] && REPLY=${path%/*} || REPLY=.
}

status=0
mapfile -d '' files < <(find . \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
[ ${#files[@]} -gt 0 ] || { echo "layers: no sources in $src"; exit 2; }
for file in "${files[@]}"; do
  folder_of "$file"
  if [ -z "${allowed[$REPLY]+set}" ]; then
    echo "$file: folder '$REPLY' has no place in the layers"
    status=1
  fi
done
while IFS=: read -r file line target; do
  [[ $target == */* ]] || continue # a file of the same folder, by its own name
  folder_of "$file"
  folder=$REPLY
  [ -n "${allowed[$folder]+set}" ] || continue # reported above
  into=${target%/*}
  [ "$into" = "$folder" ] && continue
  [[ " ${allowed[$folder]} " == *" $into "* ]] && continue
  echo "$file:$line: includes \"$target\": $folder may not include $into"
  status=1
done < <(grep -n -H -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "${files[@]}" |
         sed 's/^\([^:]*:[0-9]*\):.*"\(.*\)"$/\1:\2/')
while IFS=: read -r file line header; do
  folder_of "$file"
  [ "$REPLY" = platform/web ] && continue
  echo "$file:$line: includes <$header>: only platform/web touches Qt WebEngine"
  status=1
done < <(grep -n -H -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q\(tWebEngine\|WebEngine\)[^>]*>' "${files[@]}" |
         sed 's/^\([^:]*:[0-9]*\):.*<\(.*\)>$/\1:\2/')
[ $status -eq 0 ] && echo "layers: every include runs downward"
exit $status

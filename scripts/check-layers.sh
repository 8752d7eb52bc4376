#!/usr/bin/env bash
# Checks that every #include "folder/file.h" in the program's sources runs
# downward along the layers (docs/ARCHITECTURE.md): platform and res at the
# bottom, then the domain (net, denylist, filter), the feature windows
# (denylist/ui, side_windows), view, frame, app. A folder includes its own files,
# and those of the folders listed for it below; anything else is reported
# with its file and line, and the check fails. Only the rendering layer
# (platform/web) includes Qt WebEngine's headers. The table below and the
# libraries' links in the folders' CMakeLists.txt must agree: what a folder
# may include is exactly the folders its library reaches through its links.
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
  [denylist/ui]="denylist net platform platform/ui"
  [side_windows]="platform platform/ui platform/web"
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
# The links: each folder's library (add_library/add_executable in its
# CMakeLists.txt) and the kestrova_* libraries it links, followed to the end.
declare -A lib_folder=() lib_links=()
while IFS= read -r cm; do
  folder_of "$cm"
  dir=$REPLY
  # One statement per line, comments dropped, so a call over several lines reads as one.
  while read -r verb name rest; do
    case $verb in
    add_library|add_executable) lib_folder[$name]=$dir ;;
    target_link_libraries) lib_links[$name]+=" $(grep -o 'kestrova_[a-z_]*' <<<"$rest" | tr '\n' ' ')" ;;
    esac
  done < <(sed 's/#.*//' "$cm" | tr '\n' ' ' | sed 's/)/)\n/g' |
           sed -n 's/^[[:space:]]*\(add_library\|add_executable\|target_link_libraries\)[[:space:]]*(\([^[:space:])]*\)\(.*\))$/\1 \2 \3/p')
done < <(find . -name CMakeLists.txt | sort)
reach_folders() { # the folders a library reaches, itself left out
  local -A seen=() out=()
  local todo=("$1") lib
  while [ ${#todo[@]} -gt 0 ]; do
    lib=${todo[0]}; todo=("${todo[@]:1}")
    [ -n "${seen[$lib]+set}" ] && continue
    seen[$lib]=1
    [ -n "${lib_folder[$lib]+set}" ] && out[${lib_folder[$lib]}]=1
    todo+=(${lib_links[$lib]-})
  done
  unset "out[${lib_folder[$1]}]"
  REPLY=$(printf '%s\n' "${!out[@]}" | sort | tr '\n' ' ')
}
declare -A folder_reach=()
for lib in "${!lib_folder[@]}"; do
  reach_folders "$lib"
  dir=${lib_folder[$lib]}
  folder_reach[$dir]=$(printf '%s\n' ${folder_reach[$dir]-} $REPLY | sed '/^$/d' | sort -u | tr '\n' ' ')
done
for folder in $(printf '%s\n' "${!allowed[@]}" | sort); do
  want=$(printf '%s\n' ${allowed[$folder]} | sed '/^$/d' | sort | tr '\n' ' ')
  have=${folder_reach[$folder]-}
  if [ "$want" != "$have" ]; then
    echo "$folder: may include [${want% }] but its library links [${have% }]"
    status=1
  fi
done
[ $status -eq 0 ] && echo "layers: every include runs downward, as the links do"
exit $status

#!/usr/bin/env bash
# The layer check: the program's own sources pass; an include that runs upward,
# one between the two feature folders, or Qt WebEngine outside the rendering
# layer fails naming its file and line; a library that links more or less
# than its folder may include fails naming the folder.
#   layer_check_test.sh SOURCE_DIR CASE
set -uo pipefail
src=$1 case=$2
check="$src/scripts/check-layers.sh"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

case $case in
this-source)
  "$check" "$src/src" || { echo "FAIL: the program's sources did not pass"; exit 1; } ;;
upward|sideways|engine)
  cp -r "$src/src" "$work/src"
  if [ "$case" = upward ]; then file=net/url_parts.cpp inc=frame/main_frame.h
  elif [ "$case" = sideways ]; then file=side_windows/recom_windows.cpp inc=denylist/ui/deny_list_host.h
  else file=frame/main_frame.cpp inc=QWebEngineView; fi
  line=$(($(wc -l <"$work/src/$file") + 1))
  if [ "$case" = engine ]; then echo "#include <$inc>" >>"$work/src/$file"
  else echo "#include \"$inc\"" >>"$work/src/$file"; fi
  out=$("$check" "$work/src" 2>&1); rc=$?
  echo "$out"
  [ $rc -ne 0 ] || { echo "FAIL: the check passed"; exit 1; }
  grep -qE "^\./$file:$line: includes [<\"]$inc[>\"]" <<<"$out" || { echo "FAIL: the include is not named"; exit 1; }
  [ "$(wc -l <<<"$out")" -eq 1 ] || { echo "FAIL: more than the one include reported"; exit 1; } ;;
link-upward|link-missing)
  cp -r "$src/src" "$work/src"
  if [ "$case" = link-upward ]; then
    folder=side_windows
    echo 'target_link_libraries(kestrova_side_windows PUBLIC kestrova_denylist_ui)' >>"$work/src/side_windows/CMakeLists.txt"
  else
    folder=view
    sed -i 's/kestrova_side_windows //' "$work/src/view/CMakeLists.txt"
  fi
  out=$("$check" "$work/src" 2>&1); rc=$?
  echo "$out"
  [ $rc -ne 0 ] || { echo "FAIL: the check passed"; exit 1; }
  grep -q "^$folder: may include \[.*\] but its library links \[.*\]$" <<<"$out" || { echo "FAIL: the folder is not named"; exit 1; }
  [ "$(wc -l <<<"$out")" -eq 1 ] || { echo "FAIL: more than the one folder reported"; exit 1; } ;;
*) echo "unknown case $case"; exit 2 ;;
esac
echo PASS

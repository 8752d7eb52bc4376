#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/:
# pages of a running demo forum (each cut to its first 12 KB, so the seeds
# stay small) with the choice bytes each target reads first, and small
# examples of the files and URLs the program reads.
#   scripts/fuzz-seeds.sh [build-dir]   (needs build-dir/forum/tolva-forum)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
OUT=fuzz/corpus
PORT=18919
"$BUILD_DIR/forum/tolva-forum" --port "$PORT" >/dev/null &
FORUM=$!
trap 'kill $FORUM 2>/dev/null || true' EXIT
for _ in $(seq 50); do curl -s -o /dev/null "http://tolva.localhost:$PORT/" && break; sleep 0.1; done

page() { curl -s --max-time 10 "http://$1:$PORT$2" | head -c 12288 || true; }
# seed TARGET NAME PREFIX-PRINTF-FORMAT < content
seed() { mkdir -p "$OUT/$1"; { printf "$3"; cat; } > "$OUT/$1/$2"; }

BBS=bbs.tolva.localhost
page $BBS "/gaia/do/debate/list?bbsId=D003" > /tmp/seed-list.$$
page $BBS "/gaia/do/debate/read?bbsId=D003&articleId=100300" > /tmp/seed-read.$$
page $BBS "/gaia/do/debate/commentList?bbsId=D003&articleId=100281" > /tmp/seed-comments.$$
page $BBS "/gaia/do/debate/agreeBasedBestArticleContent?bbsId=D003" > /tmp/seed-best.$$
CODE=$(grep -o 'list?key=[A-Za-z0-9]*' /tmp/seed-list.$$ | head -1 | cut -d= -f2)
page tolva.localhost "/profile/list?key=$CODE&group_id=1" > /tmp/seed-profile.$$
for a in 100297 100290 100288; do page $BBS "/gaia/do/debate/read?bbsId=D003&articleId=$a" > /tmp/seed-block-$a.$$; done

seed list_rewrite_fuzz list '\001' < /tmp/seed-list.$$
seed list_rewrite_fuzz list-white '\005' < /tmp/seed-list.$$
# The filters read the page as the engine serialises it, tag names in upper case.
upper() { sed -e 's#<\([a-zA-Z]\+\)#<\U\1#g' -e 's#</\([a-zA-Z]\+\)#</\U\1#g' "$1"; }
for p in list read comments best profile; do
  seed page_scans_fuzz "$p" '\001' < /tmp/seed-$p.$$
  upper /tmp/seed-$p.$$ | seed page_scans_fuzz "$p-serialised" '\002'
  seed visible_text_fuzz "$p" '' < /tmp/seed-$p.$$
done
seed fetch_scans_fuzz best '\062' < /tmp/seed-best.$$
seed fetch_scans_fuzz read '\062' < /tmp/seed-read.$$
for a in 100297 100290 100288; do seed deny_block_fuzz "article-$a" '\030' < /tmp/seed-block-$a.$$; done
printf 'x' | seed deny_block_fuzz plain 'KestrovaDenyListStart\r\nabc123\r\n\r\nnot a code!\r\nDEF456<br>KestrovaDenyListEnd'
rm -f /tmp/seed-*.$$

for url in "http://tolva.localhost:18470/gaia/do/debate/list?bbsId=D003" "https://user:pw@bbs.tolva.localhost/x#f" \
           "ftp://[::1]:21/file" "tolva.localhost" "http://h:99999/" "http://@:/"; do
  printf '%s' "$url" | seed url_parts_fuzz "$(printf '%s' "$url" | md5sum | cut -c1-8)" ''
done

printf '[Settings]\r\nFilter=1\r\nWhite = 0 \r\n; note\r\n[Hosts]\r\nForum=tolva.localhost\r\n' \
  | seed ini_reader_fuzz crlf '\012Settings\001Filter\001'
printf '\377\376[\000S\000e\000t\000t\000i\000n\000g\000s\000]\000\n\000a\000=\000b\000\n\000' \
  | seed ini_reader_fuzz utf16 '\005Settings\001a\001'
printf '[Hosts]\nForum=\352\260\200\352\260\200\n[hosts]\nforum=x\nno line' | seed ini_reader_fuzz lf '\000hosts\001FORUM\001'

# version 2, two records: code LF, name LF, int64 time (UTF-16LE)
printf '\002\000\000\000\002\000\000\000a\000b\000\n\000\000\254\n\000\001\000\000\000\000\000\000\000c\000\n\000\n\000\000\000\000\000\000\000\000\000' \
  | seed profile_file_fuzz two ''
printf '\001\000\000\000\377\377\377\177a\000' | seed profile_file_fuzz short ''

# method byte, Host header, path, cookies, parameter count, then name/value pairs
req() { printf '%b' "$2" | seed forum_request_fuzz "$1" ''; }
req list '\000bbs.tolva.localhost:18470\001/gaia/do/debate/list\001\001\002bbsId\001D003\001pageNo\0012\001'
req read '\000bbs.tolva.localhost\001/gaia/do/debate/read\001s=1\001\002bbsId\001D003\001articleId\001100300\001'
req login '\002tolva.localhost\001/login\001\001\002id\001reader\001pw\001secret\001'
req fault '\000tolva.localhost\001/__fault/cut/gaia/do/debate/list\001\001\001bbsId\001D003\001'
req profile '\001TOLVA.localhost:8\001/profile/list\001\001\002key\001abc\001group_id\0011\001'
req archive '\000bbs.tolva.localhost\001/gaia/do/debate/list\001\001\003bbsId\001D009\001pageSize\001120\001pageNo\0017\001'
req asset '\000portal.localhost\001/css/tolva.css\001\001\001v\0013\001'
req member '\000tolva.localhost\001/gaia/do/debate/memberState\001TOLVASESSION=0123456789abcdef0123456789abcdef\001\000'
req seen '\000live.localhost\001/__seen\001\001\001path\001/img/logo.png\001'
echo "seeds written to $OUT"

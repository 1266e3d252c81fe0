#!/usr/bin/env bash
# The benchmark: our search beside GNU grep and ripgrep on demo directories, warm page cache.
# Installs what it needs, builds Release in build-bench, caches the demo files there, runs one
# hyperfine pass over every command and prints the table (bench/README.md shows the latest).
# `bash scripts/bench.sh similar` runs only the similar rows, with the text tools beside them.
# `bash scripts/bench.sh window` runs only the window's stage: its event loop, its stop and its
# memory while it searches the 2 GiB file, then the hand-over below. `bash scripts/bench.sh handover`
# runs only the hand-over: a second start's query to the first line painted in the running
# window, on the demo directory. `bash scripts/bench.sh shift` runs only what telling
# the shift costs a whole run of velmorin-find.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-20}
bash scripts/deps.sh cmake g++ make libbenchmark-dev hyperfine ripgrep grep time python3 tre-agrep ugrep

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORIN_BENCH=ON -DVELMORIN_WINDOW=OFF \
  -DVELMORIN_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target velmorin-find velmorin-pack velmorin-encode \
  velmorin-decode velmorin-read-limit velmorin-search-threads search_benchmark velmorin-alternate velmorin-many-words \
  >/dev/null

find=$PWD/$build/tools/velmorin-find
encode=$PWD/$build/bench/velmorin-encode
decode=$PWD/$build/bench/velmorin-decode
limit=$PWD/$build/bench/velmorin-read-limit
threads=$PWD/$build/bench/velmorin-search-threads
# The threads the search takes here on the 256 MiB and 2 GiB files: one per core it may run
# on but one, up to its cap of 8 (the thread rule in directory/base/options.h).
nthreads=$(( $(nproc) - 1 < 8 ? $(nproc) - 1 : 8 ))
data=$PWD/$build/bench-data
mkdir -p "$data"
# About 45.9 bytes an entry: these counts give 64, 128 and 256 MiB.
declare -A entries=([64]=1462000 [128]=2924000 [256]=5848000 [2048]=46784000)
sizes="64 128 256 2048"
[ "${1:-}" = similar ] && sizes=256
[ "${1:-}" = window ] && sizes=2048
[ "${1:-}" = shift ] && sizes=256
[ "${1:-}" = handover ] && sizes=
for mb in $sizes; do
  [ -f "$data/demo-$mb.tel" ] || "$build/tools/velmorin-pack" --demo "${entries[$mb]}" "$data/demo-$mb.tel"
done
# The program's own demo directory: 100,000 entries.
demo=$data/demo-100k.tel
[ -f "$demo" ] || "$build/tools/velmorin-pack" --demo 100000 "$demo"

# One repeated letter, 8 MiB of it in records near the bound, and a long word of that letter
# with one other byte: every position passes a filter of a few of the word's bytes, so only a
# linear-time search is fast.
letters=$data/letters-8.tel
[ -f "$letters" ] || {
  python3 -c 'import sys; sys.stdout.write(("A" * 1048000 + "\n") * 8)' >"$data/letters.txt"
  "$build/tools/velmorin-pack" "$data/letters.txt" "$letters"
}
python3 -c 'import sys; sys.stdout.write("AB" + "A" * 100000)' >"$data/long-word"

# Query label, then its words as typed.
queries=(
  "rare|НОРБОЕВ"
  "common|ТИНЧЛИК"
  "rare+common|НОРБОЕВ ТИНЧЛИК"
  "common+rare|ТИНЧЛИК НОРБОЕВ"
  "none|ПАХТАКОР"
  "one letter|А"
)

pat=$data/patterns
mkdir -p "$pat"
file=$data/demo-256.tel
names=() commands=()
add() { names+=("$1"); commands+=("$2"); }
# Paths go into the command strings in single quotes (which sh reads as bash does), so a
# checkout path with a blank or a quote works.
q() { local s=${1//\'/\'\\\'\'}; printf "'%s'" "$s"; }

# Similar entries: queries that find nothing as typed, so velmorin-find -s searches again with
# the readings; each beside the exact search of the same query, and on the 100,000-entry demo.
similar=(
  "similar: Latin|Toshyorov"
  "similar: Е for Ё|тошеров"
  "similar: У for Ў|йул"
  "similar: Latin layout|yjh,jtd"
  "similar: number|8985049"
  "similar: pasted number|+998 71 898 50 49"
  # A typo: found only by the typo pass, after the exact and the reading passes found nothing.
  "typo: letter missing|ОВЧИНИКОВА"
  "typo: letter missing, common pieces|БАХТХНОВ"
  "typo: letter doubled|ГУЛНОРРА"
  "typo: neighbours swapped|ДИЛШДО"
  "typo: Latin, swapped|Dilshdo"
  "typo: Latin, letter missing|Toshyrov"
  "typo: Latin, no reading found|Orolov"
)
add_similar() {
  for query in "${similar[@]}"; do
    label=${query%%|*} typed=${query#*|}
    add "$label|velmorin-find|256" "$(q "$find") --file $(q "$file") --count $(q "$typed")"
    add "$label|velmorin-find -s|256" "$(q "$find") --file $(q "$file") -s --count $(q "$typed")"
    add "$label|velmorin-find -s|demo-100k" "$(q "$find") --file $(q "$demo") -s --count $(q "$typed")"
  done
}

# A query of many words (distinct, made up, Latin: many readings each, in no entry): its cost
# must stay that of its lead, whatever the number of words. Beside it the exact search of the
# same words.
many=$PWD/$build/bench/velmorin-many-words
add_many_words() {
  local n
  for n in 10 1000 10000 100000; do
    [ -f "$pat/many-$n" ] || "$many" "$n" >"$pat/many-$n"
    add "many words: $n|velmorin-find|demo-100k" "$(q "$find") --file $(q "$demo") --count \$(cat $(q "$pat/many-$n"))"
    add "many words: $n|velmorin-find -s|demo-100k" "$(q "$find") --file $(q "$demo") -s --count \$(cat $(q "$pat/many-$n"))"
  done
}

# The typo rows' text tools ($1: ugrep or tre-agrep) on the same directory decoded to text in
# Windows-1251: one byte a letter, so in the C locale one edit is one letter. They search the
# word as typed, none of its readings.
text=$data/demo-256.cp1251.txt
add_text_tools() {
  [ -f "$text" ] || "$decode" "$file" >"$text"
  local tool
  [ "$1" = ugrep ] && tool="LC_ALL=C ugrep -a -U -Z1 -c" || tool="LC_ALL=C tre-agrep -1 -c"
  for query in "${similar[@]}"; do
    label=${query%%|*} typed=${query#*|}
    [[ $label == typo:* ]] || continue
    printf '%s' "$typed" | iconv -f UTF-8 -t WINDOWS-1251 >"$pat/$label"
    add "$label|$1|256" "$tool \"\$(cat $(q "$pat/$label"))\" $(q "$text")"
  done
}

# Peak RSS of each command listed (of the larger process for a pipe), one run each, into $rss.
rss=$data/rss.txt
measure_rss() {
  : >"$rss"
  for i in "${!commands[@]}"; do
    /usr/bin/time -q -f '%M' -o "$rss.one" sh -c "${commands[$i]}" >/dev/null 2>&1 || true
    printf '%s\t%s\n' "$i" "$(tail -1 "$rss.one")" >>"$rss"
  done
}

# Times the listed commands in one hyperfine run: $data/TAG.json, their names in
# $data/TAG-names.txt. --output=pipe: GNU grep stops at the first match when its output is
# /dev/null. -i: a query that finds nothing exits 1, as grep and ripgrep do. $2: runs, if not $runs.
timed() {
  hyperfine -w "${3:-3}" -r "${2:-$runs}" -i --output=pipe --style=none --export-json "$data/$1.json" "${commands[@]}" \
    >/dev/null 2>"$data/$1.log" || { cat "$data/$1.log" >&2; exit 1; }
  printf '%s\n' "${names[@]}" >"$data/$1-names.txt"
}

# A file not made (the similar rows alone make only two) has no row: any size does.
size() { stat -c %s "$1" 2>/dev/null || echo 1; }
table() {
  python3 bench/table.py "$data/$1.json" "$data/$1-names.txt" "$rss" "$(size "$file")" \
    "$(size "$data/demo-64.tel")" "$(size "$data/demo-128.tel")" "letters=$(size "$letters")" \
    "2048=$(size "$big")" "demo=$(size "$demo")" "demo-100k=$(size "$demo")"
}

big=$data/demo-2048.tel
# What telling the shift costs: the same search with the shift given beside it, one run of each
# in turn, so that the machine's drift falls on both alike.
if [ "${1:-}" = shift ]; then
  for f in "$demo" "$data/demo-256.tel"; do
    "$build/bench/velmorin-alternate" "${SHIFT_ROUNDS:-800}" "$find" --file "$f" --count НОРБОЕВ -- \
      "$find" --file "$f" --count --shift 5 НОРБОЕВ
  done
  exit 0
fi
# The window under Qt's offscreen platform, on four cores as a desktop may have, its thread
# sharing them with the search's: the longest wait of its event loop through a whole search,
# from Escape or a new key to the old search's thread end, and its peak memory (VmHWM). The
# rare word ends within about 100 ms, so it is stopped 20 ms in.
# The hand-over: velmorin-tel --query started beside a running window (the bench's own, on the
# demo directory), to the first line of its answer painted there; offscreen, and under a
# virtual X server when there is one, where the second start connects to the display as well.
handover() {
  cmake --build "$wbuild" -j"$(nproc)" --target velmorin-handover-bench velmorin-tel >/dev/null
  local hbench=$PWD/$wbuild/bench/velmorin-handover-bench program=$PWD/$wbuild/window/velmorin-tel
  QT_QPA_PLATFORM=offscreen taskset -c 0-3 "$hbench" --rounds "${HANDOVER_ROUNDS:-30}" "$program" "$demo" НОРБОЕВ \
    2> >(grep -v 'does not support' >&2)
  if command -v Xvfb >/dev/null; then
    exec 4<> <(:)
    Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    local xvfb=$! number
    read -r -t 10 number <&4
    DISPLAY=":$number" QT_QPA_PLATFORM=xcb taskset -c 0-3 "$hbench" --rounds "${HANDOVER_ROUNDS:-30}" "$program" \
      "$demo" НОРБОЕВ || true
    kill "$xvfb"
  fi
}
wbuild=build-bench-window
if [ "${1:-}" = window ] || [ "${1:-}" = handover ]; then
  cmake -S . -B "$wbuild" -DCMAKE_BUILD_TYPE=Release -DVELMORIN_BENCH=ON -DVELMORIN_TESTS=OFF >/dev/null
fi
if [ "${1:-}" = handover ]; then
  handover
  exit 0
fi
if [ "${1:-}" = window ]; then
  cmake --build "$wbuild" -j"$(nproc)" --target velmorin-window-bench >/dev/null
  wbench=$PWD/$wbuild/bench/velmorin-window-bench
  for run in "300|1" "20|НОРБОЕВ"; do
    QT_QPA_PLATFORM=offscreen taskset -c 0-3 "$wbench" --rounds "${WINDOW_ROUNDS:-7}" --stop-after "${run%%|*}" \
      "$big" "${run#*|}"
  done
  handover
  exit 0
fi
# The similar rows alone: ours, ugrep in the same run; tre-agrep, seconds a run, in a short one.
if [ "${1:-}" = similar ]; then
  add_similar
  add_many_words
  add_text_tools ugrep
  measure_rss
  timed similar
  table similar
  names=() commands=()
  add_text_tools tre-agrep
  measure_rss
  timed similar-tre 3 1
  echo
  table similar-tre
  exit 0
fi

add "limit|read 1 MiB|256" "$(q "$limit") $(q "$file")"
add "limit|read 1 MiB, $nthreads threads|256" "$(q "$limit") --threads $nthreads $(q "$file")"
for query in "${queries[@]}"; do
  label=${query%%|*} words=${query#*|}
  read -r -a w <<<"$words"
  for i in "${!w[@]}"; do
    "$encode" --raw "${w[$i]}" >"$pat/$label.$i"
    printf '%s' "$("$encode" --regex "${w[$i]}")" >"$pat/$label.$i.re"
  done
  p0=$(q "$pat/$label.0") p1=$(q "$pat/$label.1") r0=$(q "$pat/$label.0.re") r1=$(q "$pat/$label.1.re")
  add "$label|velmorin-find|256" "$(q "$find") --file $(q "$file") --count $words"
  add "$label|auto|256" "$(q "$threads") $(q "$file") $words"
  add "$label|sequential|256" "$(q "$threads") --sequential $(q "$file") $words"
  if [ ${#w[@]} -eq 1 ]; then
    add "$label|grep|256" "LC_ALL=C grep -a -z -F -c -f $p0 $(q "$file")"
    add "$label|rg|256" "rg -a --null-data -c \"\$(cat $r0)\" $(q "$file")"
    add "$label|rg --no-mmap|256" "rg -a --null-data --no-mmap -c \"\$(cat $r0)\" $(q "$file")"
  else
    add "$label|grep|256" "LC_ALL=C grep -a -z -F -f $p0 $(q "$file") | LC_ALL=C grep -a -z -F -c -f $p1"
    add "$label|rg|256" "rg -a --null-data \"\$(cat $r0)\" $(q "$file") | rg -a --null-data -c \"\$(cat $r1)\""
    add "$label|rg --no-mmap|256" "rg -a --null-data --no-mmap \"\$(cat $r0)\" $(q "$file") | rg -a --null-data --no-mmap -c \"\$(cat $r1)\""
  fi
  for mb in 64 128; do
    add "$label|velmorin-find|$mb" "$(q "$find") --file $(q "$data/demo-$mb.tel") --count $words"
  done
  add "$label|auto|64" "$(q "$threads") $(q "$data/demo-64.tel") $words"
  add "$label|sequential|64" "$(q "$threads") --sequential $(q "$data/demo-64.tel") $words"
  add "$label|velmorin-find|demo" "$(q "$find") --file $(q "$demo") --count $words"
  add "$label|auto|demo" "$(q "$threads") $(q "$demo") $words"
  add "$label|sequential|demo" "$(q "$threads") --sequential $(q "$demo") $words"
done
add "limit|read 1 MiB|2048" "$(q "$limit") $(q "$big")"
add "limit|read 1 MiB, $nthreads threads|2048" "$(q "$limit") --threads $nthreads $(q "$big")"
add "rare|velmorin-find|2048" "$(q "$find") --file $(q "$big") --count НОРБОЕВ"
add "rare|auto|2048" "$(q "$threads") $(q "$big") НОРБОЕВ"
add "rare|sequential|2048" "$(q "$threads") --sequential $(q "$big") НОРБОЕВ"
for mb in 64 128; do add "limit|read 1 MiB|$mb" "$(q "$limit") $(q "$data/demo-$mb.tel")"; done
add "long word, one letter|velmorin-find|letters" "$(q "$find") --file $(q "$letters") --count \"\$(cat $(q "$data/long-word"))\""

add_similar
add_text_tools ugrep
measure_rss

timed hyperfine
table hyperfine

# Pinned to two cores: the search scans on two threads there from 256 MiB (workers and the
# calling thread share the two), beside the sequential scan; and with two threads forced.
names=() commands=()
for query in "${queries[@]}"; do
  label=${query%%|*} words=${query#*|}
  add "$label|auto|256" "taskset -c 0,1 $(q "$threads") $(q "$file") $words"
  add "$label|sequential|256" "taskset -c 0,1 $(q "$threads") --sequential $(q "$file") $words"
  add "$label|2 threads|256" "taskset -c 0,1 $(q "$threads") --threads 2 $(q "$file") $words"
done
add "limit|read 1 MiB, 2 threads|256" "taskset -c 0,1 $(q "$limit") --threads 2 $(q "$file")"
add "limit|read 1 MiB|256" "taskset -c 0,1 $(q "$limit") $(q "$file")"
timed pinned
echo
echo "Pinned to two cores (taskset -c 0,1):"
echo
python3 bench/table.py --pairs "$data/pinned.json" "$data/pinned-names.txt"

# velmorin-find pinned to 2, 4 and 8 cores over the plain pread of the same file on as many
# threads as cores, pinned alike: the 64 MiB and 2 GiB files, the rare word and no match, and
# on 4 cores the one letter counted and printed.
names=() commands=()
for cores in 2 4 8; do
  pin="taskset -c 0-$((cores - 1))"
  for mb in 64 2048; do
    f=$data/demo-$mb.tel
    add "rare|$cores|$mb" "$pin $(q "$find") --file $(q "$f") --count НОРБОЕВ"
    add "none|$cores|$mb" "$pin $(q "$find") --file $(q "$f") --count ПАХТАКОР"
    # Every line printed (to /dev/null, not through hyperfine's pipe): the hand-over's row.
    [ "$cores$mb" = 42048 ] && add "one letter, --count|$cores|$mb" "$pin $(q "$find") --file $(q "$f") --count А"
    [ "$cores$mb" = 42048 ] && add "one letter, printed|$cores|$mb" "$pin $(q "$find") --file $(q "$f") А >/dev/null"
    add "limit|$cores|$mb" "$pin $(q "$limit") --threads $cores $(q "$f")"
  done
done
timed over-limit
echo
echo "Pinned to 2, 4 and 8 cores, over the plain pread on as many threads (median ms):"
echo
python3 bench/table.py --over-limit "$data/over-limit.json" "$data/over-limit-names.txt"

# Scaling by thread count: the rare word and the one letter at 256 MiB, and the read limit.
names=() commands=()
for n in 1 2 4 6 8 12; do
  add "rare|$n|256" "$(q "$threads") --threads $n $(q "$file") НОРБОЕВ"
  add "one letter|$n|256" "$(q "$threads") --threads $n $(q "$file") А"
  add "limit|$n|256" "$(q "$limit") --threads $n $(q "$file")"
done
timed scaling
echo
echo "Scaling by thread count at 256 MiB (median ms):"
echo
python3 bench/table.py --scaling "$data/scaling.json" "$data/scaling-names.txt"
echo
echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, $(uname -r); load average $(cut -d' ' -f1-3 /proc/loadavg)"

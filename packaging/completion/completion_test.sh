#!/usr/bin/env bash
# The bash completion of each program: it parses, it offers the options its --help names, and
# a few command lines complete to what they should, in a folder of a few files.
# usage: completion_test.sh COMPLETION_DIR PROGRAM...
set -uo pipefail
dir=$(cd "$1" && pwd) || exit 1
shift
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done
set -- "${programs[@]}"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir sub
touch a.tel b.TEL list.txt sub/c.tel

for program in "$@"; do
  name=$(basename "$program")
  file=$dir/$name
  bash -n "$file" || { fail "$name: bash -n"; continue; }
  # shellcheck source=/dev/null
  . "$file"
  function=$(complete -p "$name" 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
  [ -n "$function" ] || { fail "$name: no completion function"; continue; }
  # Every option the program's --help names is offered for "--", and none else.
  want=$("$program" --help | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u | tr '\n' ' ')
  COMP_WORDS=("$name" --) COMP_CWORD=1
  "$function"
  got=$(printf '%s\n' "${COMPREPLY[@]}" | grep -v '^--$' | sort -u | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "$name --: offers '$got', its --help names '$want'"
done

# check PROGRAM WORD... :: EXPECTED...: the completion of the last word, sorted.
check() {
  local name=$1 words=() expected=()
  shift
  while [ "$1" != :: ]; do words+=("$1"); shift; done
  shift
  expected=("$@")
  COMP_WORDS=("$name" "${words[@]}") COMP_CWORD=${#words[@]}
  "_${name//-/_}"
  local got want
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  want=$(printf '%s\n' "${expected[@]}" | sort | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "$name ${words[*]}: completes to '$got', not '$want'"
}

for program in "$@"; do
  case $(basename "$program") in
  velmorin-find)
    check velmorin-find --fi :: --file
    check velmorin-find -c :: -c
    check velmorin-find --file '' :: a.tel b.TEL sub
    check velmorin-find --fi s :: sub
    check velmorin-find --file sub/ :: sub/c.tel
    check velmorin-find --file = '' :: a.tel b.TEL sub  # "--file=" parted at "="
    check velmorin-find --file = a :: a.tel
    check velmorin-find --file=a :: --file=a.tel        # "--file=a" as one word
    check velmorin-find --shift '' ::
    check velmorin-find -s '' ::                       # a WORD: nothing to offer
    check velmorin-find -- - ::                        # a WORD after "--"
    ;;
  velmorin-pack)
    check velmorin-pack '' :: a.tel b.TEL list.txt sub  # INPUT
    check velmorin-pack l :: list.txt
    check velmorin-pack list.txt '' :: a.tel b.TEL sub  # OUTPUT
    check velmorin-pack - '' :: a.tel b.TEL sub
    check velmorin-pack --check '' :: a.tel b.TEL sub
    check velmorin-pack --demo '' ::
    check velmorin-pack --de 5 '' :: a.tel b.TEL sub
    check velmorin-pack --shift 7 l :: list.txt
    check velmorin-pack --c :: --check --cp1251
    check velmorin-pack -- --x '' :: a.tel b.TEL sub
    ;;
  velmorin-tel)
    check velmorin-tel -- :: --help --query --version
    check velmorin-tel -st :: -style
    check velmorin-tel -style '' ::
    check velmorin-tel --query '' ::
    check velmorin-tel '' :: a.tel b.TEL sub
    check velmorin-tel s :: sub
    ;;
  esac
done

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "completion: all checks passed"

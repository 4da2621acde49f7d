#!/usr/bin/env bash
# scripts/prove-utente.sh over a tree below folders of root's that its user
# cannot search, made in a scratch folder: each is opened for the run and put
# back as it was, once it is over or once the run stops; and a folder of the
# user's own group (root:nogroup at 0700, for nobody), which opening to
# others does not make searchable, stops the run with that reason; a
# $TMPDIR closed to the user is reached as the tree is; two runs at once
# under one closed folder leave it open until the last ends. As root only (exit
# 77, skipped, otherwise).
set -euo pipefail

sorgente="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)"
utente=nobody
if [ "$(id -u)" -ne 0 ] || ! id "$utente" >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
  echo "as root only, with the user $utente and setpriv" >&2
  exit 77
fi
gruppo="$(id -g "$utente")"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
fallito=0
sbaglia() {
  echo "FAIL: $*" >&2
  fallito=1
}

# A tree at `$1`/albero as prove-utente.sh needs it: the script in its
# scripts/ folder, a build with no test in it, and one test the run as root skipped.
albero() {
  local t="$1/albero"
  mkdir -p "$t/scripts" "$t/build/Testing"
  cp "$sorgente/scripts/prove-utente.sh" "$t/scripts/"
  : >"$t/CMakeLists.txt"
  : >"$t/build/CTestTestfile.cmake"
  printf '%s\n' '<testcase name="Finta.Saltata" status="run">' \
    '<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>' '</testcase>' >"$t/build/Testing/esiti.xml"
  echo "$t"
}

# The modes of the folders `$@`, one line.
modi() { stat -c '%a %U:%G' -- "$@" | tr '\n' ' '; }

# Folders of root's at 0700 above the tree, one of them above both the
# build and the source tree: each opened for the run, then put back at 0700.
sopra="$scratch/sopra"
mkdir -m 700 "$sopra" "$sopra/chiusa"
t="$(albero "$sopra/chiusa")"
chmod 700 "$t"
prima="$(modi "$sopra" "$sopra/chiusa" "$t")"
if ! uscita="$("$t/scripts/prove-utente.sh" "$t/build" "$t/build/Testing/esiti.xml" 2>&1)"; then
  sbaglia "the run over folders of root's at 0700 failed: $uscita"
fi
[ "$(modi "$sopra" "$sopra/chiusa" "$t")" = "$prima" ] ||
  sbaglia "not put back as they were: $prima -> $(modi "$sopra" "$sopra/chiusa" "$t")"

# A folder of root's and of the user's own group at 0700: opened to others,
# the user still cannot search it. The run stops saying so, and every folder
# is put back.
sotto="$scratch/gruppo"
mkdir -m 700 "$sotto" "$sotto/nogroup"
chown "root:$gruppo" "$sotto/nogroup"
t="$(albero "$sotto/nogroup")"
prima="$(modi "$sotto" "$sotto/nogroup")"
stato=0
uscita="$("$t/scripts/prove-utente.sh" "$t/build" "$t/build/Testing/esiti.xml" 2>&1)" || stato=$?
[ "$stato" -eq 1 ] || sbaglia "exit $stato, not 1, at a folder of $utente's group: $uscita"
atteso="prove-utente: $utente still cannot search $sotto/nogroup once it is open to others (o+x): its group"
[[ "$uscita" == *"$atteso"* ]] || sbaglia "the reason not said: $uscita"
[ "$(modi "$sotto" "$sotto/nogroup")" = "$prima" ] ||
  sbaglia "not put back as they were: $prima -> $(modi "$sotto" "$sotto/nogroup")"

# A $TMPDIR below a folder of root's at 0700, the tree open to all: the
# scratch folder made there is reached through it, opened for the run and
# put back at 0700, its scratch folder gone.
aperto="$scratch/aperto"
mkdir -m 755 "$aperto"
t="$(albero "$aperto")"
chmod -R a+rX "$aperto"
mkdir -m 700 "$scratch/temporanei" "$scratch/temporanei/tmp"
prima="$(modi "$scratch/temporanei" "$scratch/temporanei/tmp")"
if ! uscita="$(TMPDIR="$scratch/temporanei/tmp" "$t/scripts/prove-utente.sh" "$t/build" \
  "$t/build/Testing/esiti.xml" 2>&1)"; then
  sbaglia "the run with TMPDIR below a folder of root's at 0700 failed: $uscita"
fi
[ "$(modi "$scratch/temporanei" "$scratch/temporanei/tmp")" = "$prima" ] ||
  sbaglia "TMPDIR's folders not put back: $prima -> $(modi "$scratch/temporanei" "$scratch/temporanei/tmp")"
[ -z "$(ls -A "$scratch/temporanei/tmp")" ] || sbaglia "a scratch folder left in TMPDIR"

# Two runs at once, two trees under one folder of root's at 0700: B opens
# it first, A joins while B runs, B ends first; A's test, which reads its
# tree once B is over, still reaches it, and A, the last to end, puts the
# folder back.
comune="$scratch/comune"
mkdir -m 700 "$comune" "$comune/a" "$comune/b"
ta="$(albero "$comune/a")"
tb="$(albero "$comune/b")"
segnali="$scratch/segnali"
mkdir -m 777 "$segnali"
# A test that says it started (`$1`), waits for `$2` (a minute at most), then reads the tree `$3`.
attende() {
  printf 'add_test(Finta.Saltata "/bin/sh" "-c" "touch %s/%s; i=0; while [ ! -e %s/%s ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done; test -e %s/%s && test -r %s/build/CTestTestfile.cmake")\n' \
    "$segnali" "$1" "$segnali" "$2" "$segnali" "$2" "$3" >"$3/build/CTestTestfile.cmake"
}
attende b-partito a-partito "$tb"
attende a-partito b-finito "$ta"
# Waits for the signal `$1` while the run of process `$2` is on (a minute at most).
aspetta() {
  local i=0
  while [ ! -e "$segnali/$1" ] && [ $i -lt 600 ] && kill -0 "$2" 2>/dev/null; do
    sleep 0.1
    i=$((i + 1))
  done
  [ -e "$segnali/$1" ]
}
prima="$(modi "$comune" "$comune/a" "$comune/b")"
"$tb/scripts/prove-utente.sh" "$tb/build" "$tb/build/Testing/esiti.xml" >"$scratch/b.log" 2>&1 &
secondo=$!
aspetta b-partito "$secondo" || sbaglia "B's test never started: $(cat "$scratch/b.log")"
"$ta/scripts/prove-utente.sh" "$ta/build" "$ta/build/Testing/esiti.xml" >"$scratch/a.log" 2>&1 &
primo=$!
wait "$secondo" || sbaglia "B failed: $(cat "$scratch/b.log")"
touch "$segnali/b-finito"
wait "$primo" || sbaglia "A failed once B had ended: $(cat "$scratch/a.log")"
[ "$(modi "$comune" "$comune/a" "$comune/b")" = "$prima" ] ||
  sbaglia "not put back by the last run: $prima -> $(modi "$comune" "$comune/a" "$comune/b")"

[ "$fallito" -eq 0 ] && echo "prove-utente: folders of root's opened once and put back; a group's folder said"
exit "$fallito"

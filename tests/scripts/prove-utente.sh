#!/usr/bin/env bash
# scripts/prove-utente.sh over a tree below folders of root's that its user
# cannot search, made in a scratch folder: each is opened for the run and put
# back as it was, once it is over or once the run stops; and a folder of the
# user's own group (root:nogroup at 0700, for nobody), which opening to
# others does not make searchable, stops the run with that reason; a
# $TMPDIR closed to the user is reached as the tree is. As root only (exit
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

[ "$fallito" -eq 0 ] && echo "prove-utente: folders of root's opened once and put back; a group's folder said"
exit "$fallito"

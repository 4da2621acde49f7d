#!/usr/bin/env bash
# Run by ./test.sh (and scripts/sanitizzatori.sh) as root, after the tests:
# those CTest reports as skipped run again as an ordinary user, so that none
# is left out for being root. The tests that need a process bound by file
# modes make one as root only through a user namespace, which a machine (a
# container, say) may not give; any user's process is bound by them already.
#   scripts/prove-utente.sh BUILD_DIR RESULTS.xml
# RESULTS.xml: the JUnit results of the run (ctest --output-junit). The user
# is BRELVOX_UTENTE_PROVE (default nobody), through setpriv. It works in a
# scratch folder of its own in $TMPDIR (its CTest folder, HOME, TMPDIR); a
# folder above the build or source tree or that scratch folder that it cannot
# search is made searchable for the run and put back as it was, if root owns
# it and only root can write the folders above it; otherwise the run stops
# naming it. Runs at once that share such a folder (two trees under one
# closed folder) each count in a record of it, under a lock, in a folder of
# root's alone ($BRELVOX_PROVE_STATO, by default /run/brelvox-prove-utente):
# the last to end puts it back. CTest's lines go to prove-utente.log beside
# RESULTS.xml. Exit status: CTest's.
set -euo pipefail

# Physical paths: the folders opened below are those of the tree itself, no link on the way.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)"
build="$(cd "$1" && pwd -P)"
esiti="$2"
utente="${BRELVOX_UTENTE_PROVE:-nobody}"

# The tests of a JUnit file that GoogleTest skipped (GTEST_SKIP), by name.
saltati() {
  awk '/<testcase / { nome = ""; if (match($0, /name="[^"]*"/)) nome = substr($0, RSTART + 6, RLENGTH - 7) }
       /<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/ { if (nome != "") print nome; nome = "" }' "$1" |
    sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&amp;/\&/g'
}

mapfile -t nomi < <(saltati "$esiti")
[ ${#nomi[@]} -gt 0 ] || exit 0

# Looked up only when a test needs the user: a machine without it is no
# failure while nothing skipped.
if ! gruppo="$(id -g "$utente" 2>/dev/null)"; then
  echo "prove-utente: no user $utente to run ${#nomi[@]} tests skipped as root (BRELVOX_UTENTE_PROVE names another)" >&2
  exit 1
fi
come_utente=(setpriv --reuid="$utente" --regid="$gruppo" --clear-groups)

# The records of the folders opened, shared by the runs at once: root's
# alone, never through a link.
registri="${BRELVOX_PROVE_STATO:-/run/brelvox-prove-utente}"
[ -d "$(dirname "$registri")" ] || registri="/tmp/brelvox-prove-utente"
mkdir -p -m 700 -- "$registri"
if [ -L "$registri" ] || [ "$(stat -c '%u %a' -- "$registri")" != "0 700" ]; then
  echo "prove-utente: $registri is not a folder of root's alone (0700); remove it or set BRELVOX_PROVE_STATO" >&2
  exit 1
fi
exec {blocco}>>"$registri/blocco"

lavoro="$(mktemp -d)"
aperte=()  # "device:inode path" of each folder this run counts in, in the order it was met
# A folder's record: its first mode and path, then the process of each run counting in it.
record() { echo "$registri/aperta-${1/:/-}"; }
ripristina() {
  set +e  # every folder put back, whichever fails
  local i modo id d rec vivi pid
  flock "$blocco"
  # The deepest first: the reverse of the order they were opened in.
  for ((i = ${#aperte[@]} - 1; i >= 0; i--)); do
    read -r id d <<<"${aperte[i]}"
    rec="$(record "$id")"
    [ -f "$rec" ] || continue
    # The runs still counting: this one and those that ended without a word (killed) leave.
    vivi=()
    while read -r pid; do
      [ "$pid" != "$$" ] && kill -0 "$pid" 2>/dev/null && vivi+=("$pid")
    done < <(tail -n +2 -- "$rec")
    if [ ${#vivi[@]} -gt 0 ]; then
      { head -n 1 -- "$rec"; printf '%s\n' "${vivi[@]}"; } >"$rec.nuovo" && mv -- "$rec.nuovo" "$rec"
      continue
    fi
    read -r modo _ <"$rec"
    if [ "$(stat -c '%d:%i' -- "$d" 2>/dev/null)" = "$id" ] && [ ! -L "$d" ]; then
      chmod "$modo" -- "$d" || echo "prove-utente: could not put back the mode $modo of $d" >&2
    else
      echo "prove-utente: $d is no longer the folder opened; its mode $modo not put back" >&2
    fi
    rm -f -- "$rec"
  done
  flock -u "$blocco"
  rm -rf "$lavoro"
}
trap ripristina EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Every folder from / down to `$1` searchable by the user. Only a folder that
# no one but root can rename or replace is opened: root's own, on a path of
# folders that only root can write (or root's sticky ones, as /tmp); any
# other is named and the run stops, nothing changed there.
rendi_raggiungibile() {
  local d="" parte sicuro=1 proprietario modo id gia voce
  local -a parti
  IFS=/ read -r -a parti <<<"${1#/}"
  for parte in "${parti[@]}"; do
    d="$d/$parte"
    read -r proprietario modo <<<"$(stat -c '%u %a' -- "$d")"
    id="$(stat -c '%d:%i' -- "$d")"
    # Met again by a later walk (a folder above both trees): counted once.
    gia=0
    for voce in "${aperte[@]}"; do
      [ "$voce" = "$id $d" ] && gia=1
    done
    # Opened by another run still at work: this one counts in too, so that
    # the folder is put back only when the last of them ends.
    if [ "$gia" -eq 0 ] && [ -f "$(record "$id")" ]; then
      echo "$$" >>"$(record "$id")"
      aperte+=("$id $d")
      gia=1
    fi
    if ! "${come_utente[@]}" test -x "$d"; then
      if [ "$sicuro" -ne 1 ] || [ "$proprietario" -ne 0 ] || [ -L "$d" ]; then
        echo "prove-utente: $utente cannot search $d, which this script opens only when root owns it and every" \
          "folder above it (put the tree elsewhere, or open it by hand)" >&2
        exit 1
      fi
      # Recorded once, with the mode it had before any run opened it.
      if [ "$gia" -eq 0 ]; then
        printf '%s %s\n%s\n' "$modo" "$d" "$$" >"$(record "$id")"
        aperte+=("$id $d")
      fi
      chmod o+x -- "$d"
      # Others' bits do not reach a user of the folder's own group (nobody of
      # nogroup, say): the group's bits apply to him, and the run stops here.
      if ! "${come_utente[@]}" test -x "$d"; then
        local perche="an access list or a security module keeps $utente out"
        if [ "$(stat -c '%g' -- "$d")" = "$gruppo" ]; then
          perche="its group $(stat -c '%G' -- "$d") is $utente's own, whose bits apply to $utente rather than others'"
        fi
        echo "prove-utente: $utente still cannot search $d once it is open to others (o+x): $perche" \
          "(put the tree elsewhere, or open it by hand)" >&2
        exit 1
      fi
    fi
    # Below a folder that another user owns, or that others may write without the sticky bit, nothing is opened.
    if [ "$proprietario" -ne 0 ] || { [ $((8#$modo & 8#022)) -ne 0 ] && [ $((8#$modo & 8#1000)) -eq 0 ]; }; then
      sicuro=0
    fi
  done
}
flock "$blocco"
rendi_raggiungibile "$build"
rendi_raggiungibile "$ROOT"
# The scratch folder is the user's once made, but the folders above it
# ($TMPDIR's) may be closed to him as the tree's may.
rendi_raggiungibile "$(dirname "$lavoro")"
flock -u "$blocco"
if ! "${come_utente[@]}" test -r "$build/CTestTestfile.cmake" -a -r "$ROOT/CMakeLists.txt"; then
  echo "prove-utente: $utente cannot read $build or $ROOT (a umask that keeps others out?)" >&2
  exit 1
fi

# CTest writes into its test folder: the user's own, whose CTestTestfile.cmake
# files lead to the build's tests.
(cd "$build" && find . -name CTestTestfile.cmake) | while IFS= read -r f; do
  mkdir -p "$lavoro/prove/$(dirname "$f")"
  cp "$build/$f" "$lavoro/prove/$f"
done
mkdir -p "$lavoro/casa" "$lavoro/tmp" "$lavoro/run"
chmod 700 "$lavoro/run"
chown -R "$utente:$gruppo" "$lavoro"

# Their names as one regular expression, each matched whole.
regex=""
for nome in "${nomi[@]}"; do
  regex="$regex${regex:+|}$(printf '%s' "$nome" | sed 's/[][\\.^$*+?(){}|/]/\\&/g')"
done

echo "Skipped as root, run again as $utente: ${#nomi[@]}"
# CTest's own lines go to a log beside the results (shown when it fails):
# the suite's closing lines stay those of the whole run, not of this one.
registro="$(dirname "$esiti")/prove-utente.log"
stato=0
"${come_utente[@]}" env HOME="$lavoro/casa" TMPDIR="$lavoro/tmp" XDG_RUNTIME_DIR="$lavoro/run" \
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$lavoro/prove" --output-on-failure -j "$(nproc)" \
  -R "^($regex)\$" --output-junit "$lavoro/esiti.xml" >"$registro" 2>&1 || stato=$?
if [ "$stato" -ne 0 ]; then
  cat -- "$registro" >&2
fi
# What skips for this user too skips for a reason of its own (it says which).
# Kept beside the first run's results, for the count that closes ./test.sh.
cp -- "$lavoro/esiti.xml" "$(dirname "$esiti")/esiti-utente.xml" 2>/dev/null || true
mapfile -t ancora < <(saltati "$lavoro/esiti.xml" 2>/dev/null || true)
for nome in "${ancora[@]}"; do echo "Skipped as $utente too: $nome"; done
exit $stato

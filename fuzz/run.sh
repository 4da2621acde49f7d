#!/usr/bin/env bash
# Builds the fuzz targets (the engine's, the typed numbers' and the stored
# values') and runs each of them for SECONDI
# seconds, all at once (at most one per processor):
#   fuzz/run.sh SECONDI
# Needs clang and its libFuzzer runtime (Debian: clang, libclang-rt-14-dev),
# the engine's Dragonbox and fast_float headers (libdragonbox-dev,
# libfast-float-dev) and SQLite's (libsqlite3-dev), installed here when missing. The corpora grow in fuzz/out/corpus/<target>
# (seeded from examples/ and fuzz/seeds/), findings land in fuzz/out/artifacts
# and each target's log in fuzz/out/log. Exit status 1 when any target found
# something. The reader target fuzz_lettura takes inputs up to 1 MiB (the
# others 8 KiB) and starts also from long-line inputs made here. FUZZ_BUILD_DIR and FUZZ_OUT_DIR move the build and out folders.
set -euo pipefail

secondi="${1:-}"
if ! [[ "$secondi" =~ ^[0-9]+$ ]] || [ "$secondi" -eq 0 ]; then
  echo "uso: fuzz/run.sh SECONDI" >&2
  exit 2
fi

FUZZ="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(dirname "$FUZZ")"
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz-lf}"
OUT="${FUZZ_OUT_DIR:-$FUZZ/out}"

installa_mancanti() {
  local mancanti=() pkg
  for pkg in clang libclang-rt-14-dev cmake make libdragonbox-dev libfast-float-dev libsqlite3-dev; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || mancanti+=("$pkg")
  done
  [ ${#mancanti[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${mancanti[@]}" </dev/null
}

installa_mancanti
cmake -S "$FUZZ" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

mkdir -p "$OUT/artifacts" "$OUT/log" "$OUT/semi_lunghi"

# Long-line seeds of the reader target: an example with a comment line of
# 512 KiB after its header, and a data line of 128 K fields.
{
  head -n 1 "$ROOT/examples/daskel/portale.inp"
  awk 'BEGIN { printf "\047"; for (i = 0; i < 65536; i++) printf "xxxxxxxx"; print "" }'
  tail -n +2 "$ROOT/examples/daskel/portale.inp"
} >"$OUT/semi_lunghi/portale_commento_lungo"
{
  printf 'PLOVET,Riga lunga\n'
  awk 'BEGIN { for (i = 0; i < 131072; i++) printf "1.5E3,"; print "" }'
} >"$OUT/semi_lunghi/riga_lunga"

# Seeds of each target: the examples (whole runs and reader), the hand-made
# variants of fuzz/seeds.
semi() {
  case "$1" in
    fuzz_numformat) echo "$FUZZ/seeds/numformat" ;;
    fuzz_numero_digitato) echo "$FUZZ/seeds/numero_digitato" ;;
    fuzz_valori_letti) echo "$FUZZ/seeds/valori_letti" ;;
    fuzz_lettore_dati) echo "$FUZZ/seeds/lettore_dati $ROOT/examples/daskel $ROOT/examples/plovet $ROOT/examples/zolmir" ;;
    fuzz_lettura) echo "$FUZZ/seeds/lettura $OUT/semi_lunghi $ROOT/examples/daskel $ROOT/examples/plovet $ROOT/examples/zolmir" ;;
    *) echo "$FUZZ/seeds/esecuzione $ROOT/examples/daskel $ROOT/examples/plovet $ROOT/examples/zolmir" ;;
  esac
}

bersagli=()
for eseguibile in "$BUILD"/fuzz_*; do
  [ -x "$eseguibile" ] && bersagli+=("$(basename "$eseguibile")")
done

esegui() {
  local nome="$1" cartelle=() c
  for c in $(semi "$nome"); do [ -d "$c" ] && cartelle+=("$c"); done
  mkdir -p "$OUT/corpus/$nome"
  local dizionario=()
  case "$nome" in
    fuzz_numformat | fuzz_numero_digitato | fuzz_valori_letti) ;;
    *) dizionario=(-dict="$FUZZ/motore.dict") ;;
  esac
  local lunghezza=8192
  [ "$nome" = fuzz_lettura ] && lunghezza=1048576
  "$BUILD/$nome" "$OUT/corpus/$nome" "${cartelle[@]}" "${dizionario[@]}" \
    -max_total_time="$secondi" -timeout=5 -rss_limit_mb=2048 -max_len="$lunghezza" \
    -artifact_prefix="$OUT/artifacts/$nome-" -print_final_stats=1 \
    >"$OUT/log/$nome.log" 2>&1 && echo 0 >"$OUT/log/$nome.rc" || echo 1 >"$OUT/log/$nome.rc"
}

paralleli="$(nproc)"
for nome in "${bersagli[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$paralleli" ]; do wait -n || true; done
  echo "fuzz: $nome per $secondi s"
  rm -f "$OUT/log/$nome.rc"
  esegui "$nome" &
done
wait
esito=0
for nome in "${bersagli[@]}"; do
  grep -h -E '^stat::number_of_executed_units' "$OUT/log/$nome.log" | sed "s/^/$nome: /" || true
  if [ "$(cat "$OUT/log/$nome.rc" 2>/dev/null)" != 0 ]; then
    echo "fuzz: $nome ha trovato un errore: vedi $OUT/log/$nome.log" >&2
    esito=1
  fi
done
exit $esito

#!/bin/sh
# Runs a Qt test program on a virtual screen under openbox, the window manager
# whose frames the placement tests measure: the windows are then framed, moved
# and stacked by a real window manager, as on a user's desktop.
#   sotto-openbox.sh WIDTHxHEIGHT SCALE command [args...]
# SCALE 2 is a screen whose desktop scales its programs by 2, as desktops set
# Qt's scale on such screens. The command's exit status is returned.
set -eu
dimensione=$1
scala=$2
shift 2

lavoro=$(mktemp -d)
xvfb=
openbox=
fine() {
  ferma || true
  rm -rf "$lavoro"
}
trap fine EXIT INT TERM

# The server picks a free display itself and writes its number: tests run side by side. A server
# that does not answer, or an openbox that ends before it manages (a display number another test's
# server was just giving up), is started again.
ferma() {
  [ -n "$openbox" ] && kill "$openbox" 2>/dev/null && wait "$openbox" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  openbox=
  xvfb=
}
avvia() {
  rm -f "$lavoro/display"
  Xvfb -displayfd 3 -screen 0 "${dimensione}x24" -nolisten tcp 3>"$lavoro/display" 2>"$lavoro/xvfb.log" &
  xvfb=$!
  attesa=0
  while [ ! -s "$lavoro/display" ]; do
    kill -0 "$xvfb" 2>/dev/null || return 1
    attesa=$((attesa + 1)); [ "$attesa" -lt 300 ] || return 1
    sleep 0.1
  done
  DISPLAY=":$(head -n1 "$lavoro/display")"
  export DISPLAY
  HOME="$lavoro" openbox --sm-disable >"$lavoro/openbox.log" 2>&1 &
  openbox=$!
  # Managing once it names its check window on the root.
  attesa=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$openbox" 2>/dev/null || return 1
    attesa=$((attesa + 1)); [ "$attesa" -lt 300 ] || return 1
    sleep 0.1
  done
}
for tentativo in 1 2 3; do
  avvia && break
  ferma
  if [ "$tentativo" -eq 3 ]; then
    cat "$lavoro/xvfb.log" "$lavoro/openbox.log" >&2
    echo "Xvfb o openbox non rispondono" >&2
    exit 1
  fi
done

set +e
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scala" "$@"
stato=$?
exit "$stato"

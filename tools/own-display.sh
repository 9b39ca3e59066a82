#!/usr/bin/env bash
# Runs one test program on an X server of its own, so that no other test's window covers its
# windows while it reads the screen back or simulates input.
#
# The server picks a free display number itself (-displayfd) and says which, so that several of
# these can start at once: choosing the number first and starting the server after, as xvfb-run -a
# does, lets two of them choose the same one. -noreset: the server must not start over when a
# program closes its last connection before opening the next (see tools/test.sh).
set -u
dir=$(mktemp -d -t quadrel-display.XXXXXX) || exit 1
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 143' TERM INT

# The server reads every cookie of its file whatever display it names; clients look theirs up by
# display number, which is known only once the server runs.
cookie=$(mcookie)
export XAUTHORITY=$dir/auth
: >"$XAUTHORITY"
xauth -q add :0 . "$cookie" || exit 1
mkfifo "$dir/number" || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp -auth "$XAUTHORITY" \
  3>"$dir/number" 2>"$dir/server.log" &
server=$!
read -r number <"$dir/number"
if [ -z "${number:-}" ]; then
  echo "own-display: the X server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
xauth -q add ":$number" . "$cookie" || exit 1
DISPLAY=:$number "$@"

#!/usr/bin/env bash
# Runs one test program on an X server of its own, so that no other test's window covers its
# windows while it reads the screen back or simulates input.
# -noreset: a program that closes its first connection before opening the next must not meet
# the server starting over (see tools/test.sh).
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"

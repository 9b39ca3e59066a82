#!/usr/bin/env bash
# Runs one test program on an X server of its own, so that no other test's window covers its
# windows while it reads the screen back or simulates input.
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"

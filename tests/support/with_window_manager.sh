#!/bin/sh
# Runs a command on the X server of $DISPLAY with openbox managing its
# windows, so that they are framed as on a desktop; openbox goes when the
# command ends. Used under xvfb-run by the tests that need a frame.
if ! command -v openbox >/dev/null 2>&1; then
    echo "openbox is not installed (scripts/setup.sh installs it with the test packages)" >&2
    exit 1
fi
ready_dir=$(mktemp -d) || exit 1
openbox --sm-disable --startup "touch $ready_dir/ready" >/dev/null 2>&1 &
wm=$!
# openbox runs its start-up command once it manages the screen.
tries=0
while [ ! -e "$ready_dir/ready" ] && [ "$tries" -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
rm -rf "$ready_dir"
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"

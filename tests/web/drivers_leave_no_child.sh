#!/bin/sh
# Whatever ends a test run (a timeout's kill, say), its helpers end with it: the private X
# server and window manager of tools/with-display, the test program, and the site's server the
# page tests start. Here with-display is killed outright while they run.
#   tests/web/drivers_leave_no_child.sh <site folder>
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
site=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The test program: a site server started as the page tests start theirs, its process and
# its own written down, then waiting to be ended.
cat >"$work/program.py" <<'PROGRAM'
import os, sys, time
sys.path.insert(0, sys.argv[1])
from web_engines import Server
server = Server(sys.argv[2])
with open(sys.argv[3] + ".part", "w") as pids:
    pids.write("%d %d\n" % (os.getpid(), server.started.process.pid))
os.rename(sys.argv[3] + ".part", sys.argv[3])
time.sleep(3600)
PROGRAM
env -u DISPLAY "$here/tools/with-display" /usr/bin/python3 "$work/program.py" \
  "$here/tests/web" "$site" "$work/pids" &
driver=$!
# Minutes at most for a busy machine to start them all.
for _ in $(seq 2400); do
  [ -e "$work/pids" ] && break
  sleep 0.1
done
[ -e "$work/pids" ] || { echo "FAIL: the test program did not start"; kill -9 $driver; exit 1; }
helpers="$(cat "$work/pids") $(pgrep -P $driver | tr '\n' ' ')"
kill -9 $driver
left=""
for _ in $(seq 2400); do
  left=""
  for pid in $helpers; do
    if kill -0 "$pid" 2>/dev/null && [ "$(ps -o stat= -p "$pid")" != Z ]; then
      left="$left $pid ($(ps -o comm= -p "$pid"))"
    fi
  done
  [ -z "$left" ] && break
  sleep 0.1
done
if [ -n "$left" ]; then
  echo "FAIL: still running after their driver was killed:$left"
  for pid in $helpers; do kill -9 "$pid" 2>/dev/null || true; done
  exit 1
fi
echo "no helper outlived its driver ($(echo $helpers | wc -w) checked)"

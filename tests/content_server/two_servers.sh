#!/usr/bin/env bash
# Starts two content servers on one folder, then checks each printed flags that work the moment they
# appear, on ports of their own, with certificates that the second start leaves alone; a busy --port
# fails cleanly, and a stopped server takes its folder with it.
set -uo pipefail
root="$1"
work="$(mktemp -d)"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start() {  # start NAME [ARGS...]: runs a server with its output in $work/NAME.out
    local name="$1"
    shift
    "$root/scripts/content-server" --dir "$work/shared" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pids+=($!)
    eval "pid_$name=$!"
}

# The flags line: "--content-server URL --policy-server URL --ca-file PATH ..."
flags_of() {
    local name="$1"
    for _ in $(seq 1800); do
        if grep -q -- '--content-server' "$work/$name.out" 2>/dev/null; then
            grep -- '--content-server' "$work/$name.out"
            return 0
        fi
        sleep 0.1
    done
    cat "$work/$name.err" >&2
    return 1
}
word_after() { tr ' ' '\n' | grep -A1 -x -- "$1" | tail -1; }

fetch() {  # fetch BASE CAFILE: the terms page through the server's own certificate
    curl -sf --max-time 5 --cacert "$2" "$1/terms" >/dev/null
}

# Both start at once (making the sample tree is the slow part).
start a
start b
line_a="$(flags_of a)" || fail "the first server printed no flags"
# Printed only once listening: fetching right away works.
base_a="$(echo "$line_a" | word_after --content-server)"
ca_a="$(echo "$line_a" | word_after --ca-file)"
fetch "$base_a" "$ca_a" || fail "the first server did not answer when it printed $base_a"
[ "$(grep -c -- '--content-server' "$work/a.out")" -eq 1 ] || fail "the flags were printed more than once"
sum_a="$(sha256sum "$ca_a")"

line_b="$(flags_of b)" || fail "the second server printed no flags"
base_b="$(echo "$line_b" | word_after --content-server)"
ca_b="$(echo "$line_b" | word_after --ca-file)"
[ "$base_a" != "$base_b" ] || fail "both servers at $base_a"
[ "$ca_a" != "$ca_b" ] || fail "both servers share the certificate $ca_a"
fetch "$base_b" "$ca_b" || fail "the second server did not answer"
fetch "$base_a" "$ca_a" || fail "the first server stopped answering once the second started"
[ "$(sha256sum "$ca_a")" = "$sum_a" ] || fail "the second start rewrote the first one's certificate"

# A given --port that is taken: a clear failure, and the running server is untouched.
port_a="${base_a##*:}"
start c --port "$port_a"
wait "$pid_c" && fail "a server started on the busy port $port_a"
grep -q "not free" "$work/c.err" || fail "no word on the busy port: $(cat "$work/c.err")"
grep -q -- '--content-server' "$work/c.out" && fail "flags printed for a server that never listened"
fetch "$base_a" "$ca_a" || fail "the first server stopped answering after the busy-port attempt"

# Stopping a server removes its own folder and leaves the other's.
run_a="$(dirname "$(dirname "$ca_a")")"
kill -TERM "$pid_a"
wait "$pid_a" 2>/dev/null
[ ! -e "$run_a" ] || fail "the stopped server left $run_a behind"
[ -e "$ca_b" ] || fail "stopping one server removed the other's certificate"
fetch "$base_b" "$ca_b" || fail "the second server stopped with the first"
echo "ok"

#!/usr/bin/env bash
# Runs one browser test file with node's test runner. Without the node packages (scripts/deps installs
# them) or, for tests of the game, without a built site (scripts/web-build), it reports a skip, unless
# BW_WEB_REQUIRED=1 (scripts/test), where either is a failure.
#   run.sh TEST.js [SITE_DIR]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
test_file="$1"
site="${2:-}"
missing() {
    if [ "${BW_WEB_REQUIRED:-0}" = 1 ]; then
        echo "FAIL: $1" >&2
        exit 1
    fi
    echo "skipped: $1"
    exit 77
}
[ -f "$here/node_modules/puppeteer-core/package.json" ] || missing "no node packages in $here/node_modules (run scripts/deps)"
if [ -n "$site" ]; then
    [ -f "$site/index.html" ] || missing "no web build in $site (run scripts/web-build --out $site)"
    export BW_WEB_SITE="$site"
fi
cd "$here" && exec node --test "$test_file"

#!/usr/bin/env bash
# Runs the browser tests of the web build: Playwright's core (npm, web/package-lock.json) drives
# Debian's chromium headless in an emulated phone. Builds build/web first unless TF_WEB_NO_BUILD=1.
# Then prints the start-up times on three emulated phones. TF_LIGHTHOUSE=1 also runs the Lighthouse
# audit (npm's lighthouse, with its mobile emulation; about a minute) and prints its scores.
# Screenshots go to build/web-test/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
# npm comes with some builds of nodejs; Debian ships it apart.
if ! command -v npm >/dev/null; then
  sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm
fi
[ "${TF_WEB_NO_BUILD:-0}" = 1 ] || scripts/web.sh
# Playwright's core and Lighthouse: neither downloads a browser.
(cd web && { [ -d node_modules/playwright-core ] && [ -d node_modules/lighthouse ] || npm ci --no-audit --no-fund --silent; })
cd web
node --test --test-reporter=spec tests/
node startup.mjs ../build/web
[ "${TF_LIGHTHOUSE:-0}" = 1 ] && node lighthouse.mjs ../build/web
exit 0

#!/usr/bin/env bash
# The TypeScript of the interface, the backend and the tests, checked as one project. The checker
# keeps one core busy, so it runs beside the native and fuzz suites.
# beside: 20-unit
set -euo pipefail
npx tsc -p tsconfig.json --noEmit

#!/usr/bin/env bash
# The TypeScript of the interface, the backend and the tests, checked as one project.
set -euo pipefail
npx tsc -p tsconfig.json --noEmit

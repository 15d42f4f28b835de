#!/usr/bin/env bash
# Interface unit tests (Vitest, fake-indexeddb).
set -euo pipefail
npm run --silent test:unit

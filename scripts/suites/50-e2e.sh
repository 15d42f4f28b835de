#!/usr/bin/env bash
# Real Chromium and the real desktop program under Xvfb.
set -euo pipefail
npm run --silent test:e2e

#!/usr/bin/env bash
# Local backend: a throwaway PostgreSQL cluster and the gateway, exercised with the real client library.
set -euo pipefail
npm run --silent test:backend

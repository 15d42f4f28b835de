# Tellimoro: `make run` builds and starts the desktop program, `make test` runs every test suite.
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
APP := $(BUILD)/src/main/tellimoro

.PHONY: setup web native run test test-native test-unit test-backend test-e2e bench-start backend backend-stop clean bench-backend

setup:
	@scripts/setup.sh

# `make run` builds the interface for the backend it starts: on TELLIMORO_BACKEND_PORT (54321
# unless set), unless VITE_SUPABASE_URL names that same backend; one naming another is refused
# before anything is built (scripts/run-address.sh says why).
ifneq ($(filter run,$(MAKECMDGOALS)),)
RUN_SUPABASE_URL := $(shell scripts/run-address.sh "$(TELLIMORO_BACKEND_PORT)" "$(VITE_SUPABASE_URL)")
ifeq ($(RUN_SUPABASE_URL),)
$(error make run stops: see the lines above)
endif
WEB_ENV := VITE_SUPABASE_URL=$(RUN_SUPABASE_URL)
endif

web: setup
	$(WEB_ENV) npm run --silent build:web

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD)

native: web $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The publishable key the interface has built in unless built with VITE_SUPABASE_PUBLISHABLE_KEY
# (web/data/remote/config.ts): the local backend is started with it unless given another, so
# that an interface built here and the backend started here agree.
LOCAL_PUBLISHABLE_KEY := sb_publishable_tellimoro_local_development_001
START_BACKEND = TELLIMORO_PUBLISHABLE_KEY=$${TELLIMORO_PUBLISHABLE_KEY:-$(LOCAL_PUBLISHABLE_KEY)} npx tsx backend/cli.ts start

run: native
	@$(START_BACKEND)
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "There is no display here. The local backend is running; start the program under a virtual one:"; \
	  echo "  xvfb-run -a $(APP)"; \
	  echo "(make backend-stop stops the backend.)"; \
	  exit 0; \
	fi; \
	$(APP)

test: native
	@scripts/test-all.sh

test-native: native
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-unit: setup
	npm run --silent test:unit

test-e2e: native
	npm run --silent test:e2e

bench-start: native
	@scripts/bench-start.sh

clean:
	rm -rf $(BUILD) native-www

# The record writer against bare IndexedDB puts, in Chromium (RUNS=500 by default).
bench-writer: setup
	@npx tsx scripts/bench-writer.ts

# Approving a stocktake of 5,000 counted products beside bare IndexedDB puts, in Chromium.
bench-stocktake: setup
	@npx tsx scripts/bench-stocktake.ts

# Installing a 10 MB bundle of 2,000 files beside `unzip` of the same archive.
.PHONY: bench-install
bench-install: native
	@$(BUILD)/src/ota/install_bench

# Importing 20,000 rows in Chromium: reading beside splitting the lines, writing beside bare puts with their outbox rows (ROWS=, RUNS=, WRITES=).
.PHONY: bench-import
bench-import: setup
	@npx tsx scripts/bench-import.ts

# Exporting 100,000 sale lines in Chromium: XLSX beside CSV of the same rows, CSV beside a plain join (LINES=, RUNS=).
.PHONY: bench-export
bench-export: setup
	@npx tsx scripts/bench-export.ts

bench-receipts: setup
	node scripts/bench-receipts.mjs

backend: setup
	@$(START_BACKEND)

backend-stop:
	@npx tsx backend/cli.ts stop

bench-backend: setup
	@npx tsx scripts/bench-backend.ts

# The console's overview over 10,000 businesses and 1,000,000 usage reports, beside the plain aggregate queries (RUNS=).
.PHONY: bench-admin-overview
bench-admin-overview: setup
	@npx tsx scripts/bench-admin-overview.ts

bench-serve: native
	@$(BUILD)/src/ota/bench/serve_bench

# customerBalances over a large shop beside a single summing pass (RUNS=15 by default).
.PHONY: bench-balances
bench-balances: setup
	@node --expose-gc --import tsx scripts/bench-balances.ts

# A help search keystroke in Chromium over the library, and over ten copies of it (ROUNDS=).
.PHONY: bench-help
bench-help: setup
	@npx tsx scripts/bench-help-search.ts

# A shop's first sync (20,000 products, 50,000 sales, 60,000 payments, 100,000 movements) into an
# empty database in Chromium, beside fetching the same pages without storing them (SCALE=1).
.PHONY: bench-sync
bench-sync: setup
	@npx tsx scripts/bench-sync.ts

# The pull's pages of a 40,000-row table with stale statistics and once analysed: each page
# beside the first, and the pull beside the same requests sent raw (SIZES=, ROUNDS=).
.PHONY: bench-pull
bench-pull: setup
	@npx tsx scripts/bench-pull.ts

# The stock list's product search over 20,000 products in Chromium, beside the raw indexed lookup,
# and the first keystroke after a fresh load of the list (PRODUCTS=50000 for a large catalogue).
.PHONY: bench-products
bench-products: web
	@npx tsx scripts/bench-products.ts

# The till with 20,000 products: wedge scan to line shown and F9 to saved moment, beside the
# database lookup and write alone (TRIES=50 by default), on the built interface.
.PHONY: bench-sale
bench-sale: web
	@npx tsx scripts/bench-sale.ts

# The till's cold start on a busy year's shop in the desktop program's WebKitGTK view, beside
# bare getAll reads of the products and sales stores there (RUNS=3 starts by default).
.PHONY: bench-desktop-till
bench-desktop-till: web native
	@npx tsx scripts/bench-desktop-till.ts

# The same first sync as bench-sync inside the desktop program's WebKitGTK view, beside fetching
# the pages alone and bare IndexedDB puts there, and again with the screens' live data open.
.PHONY: bench-desktop-sync
bench-desktop-sync: native
	@npx tsx scripts/bench-desktop-sync.ts

# The desk's search (Ctrl+K) over 5,000 customers, 20,000 products and 100,000 sales in Chromium,
# keystroke to results drawn, beside the indexed lookups of the same queries.
.PHONY: bench-search
bench-search: setup
	@npx tsx scripts/bench-search.ts

# The customer list's search (keystroke to rows drawn) and a customer's page (tap to balance drawn)
# over 5,000 customers, 100,000 sales and 150,000 payments in Chromium, beside the indexed lookups.
.PHONY: bench-customers
bench-customers: setup
	@npx tsx scripts/bench-customers.ts

# The phone's sales list over a busy year (100,000 sales, 150,000 payments) in Chromium, on the
# built interface: a search keystroke or filter change to the updated list, beside the indexed
# lookup of the same step.
.PHONY: bench-sales-list
bench-sales-list: web
	@npx tsx scripts/bench-sales-list.ts

# Raw bytes of the scripts the first page (the language screen) loads, from the built interface.
.PHONY: bench-first-page
bench-first-page: web
	@npx tsx scripts/bench-first-page.ts

# First contentful paint of the landing page cold, beside a static page of the same text.
.PHONY: bench-landing
bench-landing: web
	@npx tsx scripts/bench-landing.ts

# The Reports page on a busy year's shop in Chromium, at a quarter of the history and at the
# whole: a fresh load to today's figures beside a bare read of the sales, with the figures kept on
# the device and without them, and a change of period (SCALES=, ROUNDS=).
.PHONY: bench-reports
bench-reports: web
	@npx tsx scripts/bench-reports.ts

# The Today screen on a busy year's shop in Chromium: navigation to its figures drawn, and a new
# sale to the figures updated (medians beside their targets).
.PHONY: bench-today
bench-today: web
	@npx tsx scripts/bench-today.ts

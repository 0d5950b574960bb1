#!/bin/sh
# Renames QtTest's names of the waits to ours (support/Waits.h) in every test, then takes away
# the header that kept the old names working meanwhile, and this script: run it once, from
# anywhere in the repository, and commit what it changed.
set -eu
cd "$(git rev-parse --show-toplevel)"
git grep -lE '\bQTRY_(VERIFY2?|COMPARE)' -- tests | grep -vxE 'tests/support/(OldWaitNames\.h|rename-waits\.sh)' |
  xargs -r sed -i -E \
    -e 's/\bQTRY_(VERIFY2?|COMPARE)_WITH_TIMEOUT\b/ZOV_TRY_\1_WITH_LIMIT/g' \
    -e 's/\bQTRY_(VERIFY2?|COMPARE)\b/ZOV_TRY_\1/g'
git rm -q tests/support/OldWaitNames.h
# The include and the two comment lines above it.
sed -i -e '/^\/\/ Until every test uses the names above/,/^#include "support\/OldWaitNames.h"$/d' tests/support/Waits.h
# Drop the blank line the block leaves at the end.
sed -i -e '${/^$/d}' tests/support/Waits.h
git rm -q tests/support/rename-waits.sh
if git grep -nE '\bQTRY_' -- tests; then
  echo "rename-waits: QtTest's names are still used above" >&2
  exit 1
fi

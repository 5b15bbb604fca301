#!/usr/bin/env bash
# The core include check (the core, the test doubles, the table checker) on a small tree that
# breaks each of its rules once, beside includes it must let through: it reports exactly the
# breaks, and fails.
# Usage: tests/core_includes_test.sh <check-core-includes.sh>
# shellcheck source=support/include_check_case.sh
source "$(dirname "${BASH_SOURCE[0]}")/support/include_check_case.sh"
check=$1
mkdir -p "$tree/lookup" "$tree/checker" "$tree/testing"
cat >"$tree/lookup/model.cpp" <<'SOURCE'
#include "lookup/big5.h"
#include <string>
#include "checker/syllables.h"
#include <unicode/ucnv.h>
SOURCE
cat >"$tree/lookup/big5_icu.cpp" <<'SOURCE'
#include <unicode/ucnv.h>
#include "framework/errors.h"
SOURCE
cat >"$tree/testing/memory_view.cpp" <<'SOURCE'
#include "testing/memory_widget.h"
#include "lookup/widget_view.h"
#include "checker/table_check.h"
SOURCE
cat >"$tree/lookup/scan.cpp" <<'SOURCE'
#include "testing/memory_view.h"
SOURCE
cat >"$tree/checker/rules.cpp" <<'SOURCE'
#include "checker/syllables.h"
#include "lookup/table_file.h"
#include <vector>
  #  include <unistd.h>
SOURCE
cat >"$tree/checker/console_win32.cpp" <<'SOURCE'
#include "checker/console.h"
#include <windows.h>
#include "framework/win32/win32.h"
SOURCE
expected="checker/console_win32.cpp:3: includes the window layer: framework/win32/win32.h
checker/rules.cpp:4: includes a system header outside the back ends: unistd.h
lookup/big5_icu.cpp:2: includes the window layer: framework/errors.h
lookup/model.cpp:3: the core includes the table checker: checker/syllables.h
lookup/model.cpp:4: includes a system header outside the back ends: unicode/ucnv.h
lookup/scan.cpp:1: the core includes a test double: testing/memory_view.h
testing/memory_view.cpp:3: the core includes the table checker: checker/table_check.h"
expect_report "$check" "$expected"

#!/usr/bin/env bash
# The layer include check on a small tree that breaks each of its rules once, beside includes it
# must let through: it reports exactly the breaks, and fails.
# Usage: tests/layer_includes_test.sh <check-layer-includes.sh>
# shellcheck source=support/include_check_case.sh
source "$(dirname "${BASH_SOURCE[0]}")/support/include_check_case.sh"
check=$1
mkdir -p "$tree/framework/qt" "$tree/framework/win32" "$tree/app"
cat >"$tree/framework/shared.h" <<'SOURCE'
#include "framework/controls.h"
#include "lookup/table_view.h"
#include <string>
#include <QString>
#include "framework/win32/win32.h"
SOURCE
cat >"$tree/framework/shared.cpp" <<'SOURCE'
#include "framework/shared.h"
  #  include <windows.h>
SOURCE
cat >"$tree/framework/qt/a.cpp" <<'SOURCE'
#include "framework/qt/a.h"
#include "framework/shared.h"
#include <QWidget>
#include "framework/win32/controls.h"
SOURCE
cat >"$tree/framework/win32/b.h" <<'SOURCE'
#include "framework/win32/win32.h"
#include <windows.h>
#include "framework/qt/text.h"
SOURCE
cat >"$tree/app/Unit1.cpp" <<'SOURCE'
#include "app/Unit1.h"
#include "lookup/lookup_scan.h"
#include "testing/memory_view.h"
#include "checker/syllables.h"
SOURCE
expected="framework/shared.cpp:2: the shared window layer includes a platform header: windows.h
framework/shared.h:4: the shared window layer includes a platform header: QString
framework/shared.h:5: the shared window layer includes a platform header: framework/win32/win32.h
framework/qt/a.cpp:4: framework/qt includes framework/win32: framework/win32/controls.h
framework/win32/b.h:3: framework/win32 includes framework/qt: framework/qt/text.h
app/Unit1.cpp:3: the program includes a test double: testing/memory_view.h
app/Unit1.cpp:4: the window includes the table checker: checker/syllables.h"
expect_report "$check" "$expected"

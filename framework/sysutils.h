// The error classes under the framework's names: the core defines them (lookup/errors.h), the
// window layer catches and shows them.
#pragma once

#include "lookup/errors.h"

namespace framework {

using Exception = lookup::Exception;
using EFOpenError = lookup::EFOpenError;
using EOutOfResources = lookup::EOutOfResources;

} // namespace framework

// SPDX-License-Identifier: MIT
// Two modules that include each other.
#pragma once
#include "field/b.h"

// SPDX-License-Identifier: MIT
// An arrow up: a room includes a room above it.
#include "app/menu.h"

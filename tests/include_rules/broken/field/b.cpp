// SPDX-License-Identifier: MIT
#include "field/a.h"

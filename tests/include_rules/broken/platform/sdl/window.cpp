// SPDX-License-Identifier: MIT
// An arrow sideways: a backend includes another backend.
#include "platform/headless/script.h"

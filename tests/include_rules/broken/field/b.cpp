#include "field/a.h"

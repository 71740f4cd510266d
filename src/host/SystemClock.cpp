#include "host/SystemClock.h"

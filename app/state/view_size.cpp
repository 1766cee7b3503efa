/*
 * Holds the drawable's shared size, zero until the window stores it.
 */
#include "app/state/view_size.h"

float viewWidth = 0;
float viewHeight = 0;

/*
 * Holds the shared window sizes, zero until a window sets them.
 */
#include "ground/state/view_size.h"

int windowWidth = 0;
int windowHeight = 0;
float viewWidth = 0;
float viewHeight = 0;

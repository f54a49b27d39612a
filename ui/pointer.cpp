#include "ui/pointer.h"

int PointerState = 1;

void ResetPointerState() { PointerState = 1; }

/*
 * Hands the process to RunProgram and returns its exit status.
 */
#include "app/driver.h"

int main() { return RunProgram(); }

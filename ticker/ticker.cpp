#include "ticker/ticker.h"

char ScrollText[ScrollTextCapacity + 1];
int ScrollTextLength = 0;

void SetScrollText(const char* text) {
    ScrollTextLength = 0;
    ScrollText[0] = '\0';
    AppendScrollText(text);
}

void AppendScrollText(const char* text) {
    while (*text != '\0' && ScrollTextLength < ScrollTextCapacity) ScrollText[ScrollTextLength++] = *text++;
    ScrollText[ScrollTextLength] = '\0';
}

void ResetTickerState() { SetScrollText(""); }

// The page's side of the web platform, written in JavaScript (web_library.js), and what the platform's
// own files share.
#pragma once

extern "C" {

// Readies the canvas for a picture of width x height and the page's rules (sound and full screen on a
// gesture, no context menu): 2 where WebGL 2 scales the picture (WebPlaceScaler, WebShowBand), 1 where the
// canvas takes it scaled (WebShowRect), 0 where the page cannot show it.
int WebOpenPage(int width, int height);
// Makes the canvas pixelsWide x pixelsHigh, cleared where that is a new size, and places it at x, y, width,
// height in CSS pixels of the page.
void WebPlaceCanvas(int pixelsWide, int pixelsHigh, double x, double y, double width, double height);
// Puts the rectangle at x, y, width x height of rgba, the canvas's picture in bytes R, G, B, A, onto it.
void WebShowRect(const void* rgba, int x, int y, int width, int height);
// For WebGL: the output's size and the scaling's weights of its columns and rows, each table taps + 1 rows
// of one 16-bit word an output pixel: its first source pixel, then its weights in 256ths, 0 after its last.
void WebPlaceScaler(const void* columns, int columnTaps, const void* rows, int rowTaps, int width, int height);
// For WebGL: picture rows top..bottom, columns left..right of rgba (the whole picture in the canvas's order)
// changed, and the output rows and columns they reach.
void WebShowBand(const void* rgba, int top, int bottom, int left, int right, int outTop, int outBottom, int outLeft,
                 int outRight);
// Returns at the page's next animation frame, yielding to the browser meanwhile (never while the tab is
// hidden).
void WebWaitForFrame();
// Sends the worklet's mixer the tune to play (where it lies in memory) and its gain, or null to stop.
void WebSendTune(const void* module, unsigned size, double gain);
// The channels' levels the worklet's mixer last sent, as note and volume pairs into pairs; how many.
int WebHeardLevels(int* pairs, int most);
// The place in the page's address: page and line (-1 where it names none); 0 where it names no page.
int WebKeptPlace(int* page, int* line);
// Writes the place into the address, without a new entry in the history; often, but not more often than
// the browser allows.
void WebKeepPlace(int page, int line);

}  // extern "C"

namespace web {

// The timer stands still while the page is hidden, as the program does.
void SetClockRunning(bool running);
// Whether the program has yielded for the page's next frame since it last asked: a Present does, and a
// short Sleep after it need not yield again (each yield is a task of the page's).
bool TakeFrameYield();

}  // namespace web

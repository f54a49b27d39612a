// The page's side of the web platform, written in JavaScript (web_library.js), and what the platform's
// own files share.
#pragma once

extern "C" {

// Readies the canvas at width x height and the page's rules (sound and full screen on a gesture, no
// context menu); 0 where the page cannot show the picture.
int WebOpenPage(int width, int height);
// Places the canvas at x, y, width, height in CSS pixels of the page.
void WebPlaceCanvas(double x, double y, double width, double height);
// Puts rows first .. first + count - 1 of the 800 x 600 RGBA picture at rgba onto the canvas.
void WebShowRows(const void* rgba, int first, int count);
// Returns at the page's next animation frame, yielding to the browser meanwhile (never while the tab is
// hidden).
void WebWaitForFrame();

}  // extern "C"

namespace web {

// The timer stands still while the page is hidden, as the program does.
void SetClockRunning(bool running);

}  // namespace web

// The reader's place in the page's address (#page=5&line=120), so that a reload, the way Back and a link
// open the issue there.
#include "platform/place.h"
#include "platform/web/web_page.h"

namespace {

platform::Place Kept{0, 0};

}  // namespace

namespace platform {

bool KeptPlace(Place& place) { return WebKeptPlace(&place.page, &place.line) != 0; }

void KeepPlace(const Place& place) {
    if (place.page == Kept.page && place.line == Kept.line) return;
    Kept = place;
    WebKeepPlace(place.page, place.line);
}

}  // namespace platform

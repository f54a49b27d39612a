// The reader's place in the issue, kept where a platform can keep it (the web page's address), so that the
// program opens there again: after a reload, on the way Back, from a link.
#pragma once

namespace platform {

struct Place {
    int page;  // 1..PageCount
    int line;  // the first line the page view shows (TopLine), or -1 for where loading the page puts it
};

// The place kept from an earlier visit, where the platform keeps one; unchecked, as the address gave it.
bool KeptPlace(Place& place);
// Where the reader is now, once a frame of the main loop; a platform keeps it when it changes.
void KeepPlace(const Place& place);

}  // namespace platform

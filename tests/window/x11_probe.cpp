// x11_probe pixels X Y [X Y ...]: prints each root-window pixel as RRGGBB, one a line.
// x11_probe close TITLE: sends the window manager's close request to every window of that title.
// x11_probe bmp FILE X Y [X Y ...]: prints pixels of an 800 x 600 24-bit BMP file the same way.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

int PrintScreenPixels(Display* display, int count, char** coordinates) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return 1;
    for (int i = 0; i + 1 < count; i += 2) {
        const unsigned long pixel = XGetPixel(image, std::atoi(coordinates[i]), std::atoi(coordinates[i + 1]));
        std::printf("%06lX\n", pixel & 0xFFFFFFul);
    }
    XDestroyImage(image);
    return 0;
}

void CloseWindows(Display* display, Window window, const char* title, Atom protocols, Atom deleteWindow, int& sent) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        if (std::strcmp(name, title) == 0) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(deleteWindow);
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, window, False, NoEventMask, &event);
            ++sent;
        }
        XFree(name);
    }
    Window rootReturn;
    Window parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &rootReturn, &parent, &children, &count) == 0) return;
    for (unsigned i = 0; i < count; ++i) CloseWindows(display, children[i], title, protocols, deleteWindow, sent);
    if (children != nullptr) XFree(children);
}

int PrintBmpPixels(const char* path, int count, char** coordinates) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (file.size() < 54 + 1440000) return 1;
    for (int i = 0; i + 1 < count; i += 2) {
        const long x = std::atol(coordinates[i]);
        const long y = std::atol(coordinates[i + 1]);
        const std::size_t at = static_cast<std::size_t>(54 + 3 * ((599 - y) * 800 + x));
        std::printf("%02X%02X%02X\n", file[at + 2], file[at + 1], file[at]);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "bmp") == 0) return PrintBmpPixels(argv[2], argc - 3, argv + 3);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    int status = 2;
    if (argc >= 2 && std::strcmp(argv[1], "pixels") == 0) status = PrintScreenPixels(display, argc - 2, argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
        int sent = 0;
        CloseWindows(display, DefaultRootWindow(display), argv[2], XInternAtom(display, "WM_PROTOCOLS", False),
                     XInternAtom(display, "WM_DELETE_WINDOW", False), sent);
        XFlush(display);
        status = sent > 0 ? 0 : 1;
    }
    XCloseDisplay(display);
    return status;
}

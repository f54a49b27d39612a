// x11_probe pixels X Y [X Y ...]: prints each root-window pixel as RRGGBB, one a line.
// x11_probe close TITLE: sends the window manager's close request to every window of that title.
// x11_probe bmp FILE X Y [X Y ...]: prints pixels of an 800 x 600 24-bit BMP file the same way.
// x11_probe region X Y W H: prints a hash of the root window's pixels in the rectangle.
// x11_probe png FILE X Y W H: prints the same hash of an RGB PNG file's pixels there.
// x11_probe shot FILE: writes the whole root window to an RGB PNG file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Reads pixels from the X root window, a PNG or a BMP and prints them as text or as a hash, saves
// the screen, or asks windows to close. main picks the function by the first argument; the BMP and
// PNG readers run without a display, while the other commands share one connection that main opens
// and closes. RegionHash gets the same 0xRRGGBB words from the screen and from a PNG, so the two
// printed hashes can be compared directly. The printing and saving functions return the exit
// status, 0 for success and 1 for failure; main gives 2 when no command fits.
int PrintScreenPixels(Display* display, int count, char** coordinates) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return 1;
    // Coordinates come in pairs, so a last X without a Y is left out.
    for (int i = 0; i + 1 < count; i += 2) {
        const unsigned long pixel = XGetPixel(image, std::atoi(coordinates[i]), std::atoi(coordinates[i + 1]));
        std::printf("%06lX\n", pixel & 0xFFFFFFul);
    }
    XDestroyImage(image);
    return 0;
}

// Walks the window tree depth first, so that client windows a window manager has placed inside its
// own frames are found as well. The count is passed by reference to add up the requests over the
// whole recursion; main turns a total of 0 into failure.
void CloseWindows(Display* display, Window window, const char* title, Atom protocols, Atom deleteWindow, int& sent) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        if (std::strcmp(name, title) == 0) {
            XEvent event{};
            // The window manager protocol wants WM_PROTOCOLS as the message type, 32-bit data,
            // WM_DELETE_WINDOW first and a time second. It is a request: the program that owns the
            // window decides how to answer.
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

// FNV-1a over the rectangle's 0xRRGGBB words, row by row.
struct RegionHash {
    std::uint64_t value = 1469598103934665603ull;
    void Add(std::uint32_t pixel) {
        // The low byte goes in first: 0x102030 is fed as 30, 20, 10 in hex. Width and height are
        // not part of the hash, so compare only rectangles of the same shape.
        for (int shift = 0; shift < 24; shift += 8) {
            value ^= (pixel >> shift) & 0xFF;
            value *= 1099511628211ull;
        }
    }
};

// The rectangle must lie within the root window, or the X server answers XGetImage with an error.
// XGetPixel counts from the corner of the fetched image, hence loops that start at 0 and not at x
// and y.
int PrintScreenRegion(Display* display, int x, int y, int w, int h) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (image == nullptr) return 1;
    RegionHash hash;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            hash.Add(static_cast<std::uint32_t>(XGetPixel(image, column, row) & 0xFFFFFFul));
    XDestroyImage(image);
    std::printf("%016llx\n", static_cast<unsigned long long>(hash.value));
    return 0;
}

int PrintPngRegion(const char* path, int x, int y, int w, int h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) return 1;
    // Set between the two read calls: the first fills in the file's own format, and both
    // PNG_IMAGE_SIZE and the second go by the one chosen here.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return 1;
    RegionHash hash;
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) {
            const unsigned char* rgb =
                &pixels[(static_cast<std::size_t>(row) * image.width + static_cast<std::size_t>(column)) * 3];
            hash.Add(static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 | rgb[2]);
        }
    std::printf("%016llx\n", static_cast<unsigned long long>(hash.value));
    return 0;
}

int WriteScreenShot(Display* display, const char* path) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, root, &attributes) == 0) return 1;
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return 1;
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(attributes.width) * static_cast<std::size_t>(attributes.height) * 3);
    for (int row = 0; row < attributes.height; ++row)
        for (int column = 0; column < attributes.width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            // Each cast keeps the lowest eight bits, so shifts of 16, 8 and 0 pick red, green and
            // blue out of a 0xRRGGBB pixel.
            rgb.push_back(static_cast<unsigned char>(pixel >> 16));
            rgb.push_back(static_cast<unsigned char>(pixel >> 8));
            rgb.push_back(static_cast<unsigned char>(pixel));
        }
    XDestroyImage(image);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(attributes.width);
    png.height = static_cast<png_uint_32>(attributes.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path, 0, rgb.data(), 0, nullptr) != 0 ? 0 : 1;
}

int PrintBmpPixels(const char* path, int count, char** coordinates) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // 54 header bytes and 800 * 600 * 3 = 1440000 bytes of pixels; a row of 2400 bytes is a
    // multiple of 4 and needs no padding.
    if (file.size() < 54 + 1440000) return 1;
    for (int i = 0; i + 1 < count; i += 2) {
        const long x = std::atol(coordinates[i]);
        const long y = std::atol(coordinates[i + 1]);
        // Rows are stored bottom first: y 599 starts at byte 54 and y 0 at 54 + 3 * 479200 =
        // 1437654. X must be 0 to 799 and Y 0 to 599. The three bytes are blue, green, red, hence
        // the reversed printing.
        const std::size_t at = static_cast<std::size_t>(54 + 3 * ((599 - y) * 800 + x));
        std::printf("%02X%02X%02X\n", file[at + 2], file[at + 1], file[at]);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "bmp") == 0) return PrintBmpPixels(argv[2], argc - 3, argv + 3);
    if (argc == 7 && std::strcmp(argv[1], "png") == 0)
        return PrintPngRegion(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    int status = 2;
    if (argc >= 2 && std::strcmp(argv[1], "pixels") == 0) status = PrintScreenPixels(display, argc - 2, argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "shot") == 0) status = WriteScreenShot(display, argv[2]);
    if (argc == 6 && std::strcmp(argv[1], "region") == 0)
        status =
            PrintScreenRegion(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
        int sent = 0;
        CloseWindows(display, DefaultRootWindow(display), argv[2], XInternAtom(display, "WM_PROTOCOLS", False),
                     XInternAtom(display, "WM_DELETE_WINDOW", False), sent);
        // XSendEvent may leave the requests in Xlib's output buffer, so they are pushed out to the
        // server here.
        XFlush(display);
        status = sent > 0 ? 0 : 1;
    }
    XCloseDisplay(display);
    return status;
}

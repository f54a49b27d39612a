// scale_check rules SHOT.png: the rules of a "rulesK" picture, along the screenshot's middle row, each
// add up to the same brightness within 5 %; prints the count and the spread.
// scale_check mix SHOT.png: no pixel of a "columns" or "rows" picture mixes all three primaries, so none
// takes more than two neighbouring picture pixels along the stripes' axis.
// scale_check copy SHOT.png: the screenshot is the "checks" picture enlarged exactly twice, filling it.
// Exit status 0 when the check holds.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "scale_patterns.h"

namespace {

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
    }
};

bool Read(const char* path, Shot& shot) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) return false;
    image.format = PNG_FORMAT_RGB;
    shot.rgb.resize(PNG_IMAGE_SIZE(image));
    shot.width = static_cast<int>(image.width);
    shot.height = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr) != 0;
}

int Rules(const Shot& shot) {
    std::vector<long> sums;
    const int y = shot.height / 2;
    long sum = 0;
    for (int x = 0; x < shot.width; ++x) {
        const int red = shot.At(x, y)[0];
        if (red != 0) {
            sum += red;
        } else if (sum != 0) {
            sums.push_back(sum);
            sum = 0;
        }
    }
    if (sum != 0) sums.push_back(sum);
    if (sums.size() != 200) {
        std::printf("%zu rules along row %d, not 200\n", sums.size(), y);
        return 1;
    }
    const auto [low, high] = std::minmax_element(sums.begin(), sums.end());
    std::printf("200 rules, brightness %ld to %ld\n", *low, *high);
    return *high * 100 <= *low * 105 ? 0 : 1;
}

int Mix(const Shot& shot) {
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const unsigned char* p = shot.At(x, y);
            if (p[0] != 0 && p[1] != 0 && p[2] != 0) {
                std::printf("the pixel at %d,%d mixes three stripes: %d %d %d\n", x, y, p[0], p[1], p[2]);
                return 1;
            }
        }
    return 0;
}

int Copy(const Shot& shot) {
    if (shot.width != 1600 || shot.height != 1200) return 1;
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x) {
            const std::uint32_t want = CheckPixel(x / 2, y / 2);
            const unsigned char* p = shot.At(x, y);
            if (p[0] != (want >> 16 & 0xFF) || p[1] != (want >> 8 & 0xFF) || p[2] != (want & 0xFF)) {
                std::printf("the pixel at %d,%d is not picture pixel %d,%d\n", x, y, x / 2, y / 2);
                return 1;
            }
        }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Shot shot;
    if (argc != 3 || !Read(argv[2], shot)) return 2;
    if (std::strcmp(argv[1], "rules") == 0) return Rules(shot);
    if (std::strcmp(argv[1], "mix") == 0) return Mix(shot);
    if (std::strcmp(argv[1], "copy") == 0) return Copy(shot);
    return 2;
}

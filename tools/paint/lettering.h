// Lettering: the magazine's own font as crisp masks, paint's pixel capitals for the smallest keys and
// strips, and labels placed in boxes.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

// Coverage in [0, 1] over a small grid; overlapping ink keeps the stronger coverage instead of summing.
class Mask {
public:
    Mask(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    double At(int x, int y) const;
    void Raise(int x, int y, double v);
    // Bounds of the ink; an empty mask gives an inverted box.
    Box Ink() const;
    // Each pixel a factor x factor block.
    Mask Scaled(int factor) const;
    // A Gaussian blur into a mask grown by pad on every side.
    Mask Blurred(int pad, double sigma) const;

private:
    int width_;
    int height_;
    std::vector<double> cover_;
};

// The program's 9 x 12 font strip, as fontc wrote it.
class GlyphStrip {
public:
    // False unless bytes is a strip of 12 x 2048 palette indices 0..7.
    bool Load(const std::string& bytes);
    // Whether a pixel of the cell of code is ink: a level of the ramp's upper half. Codes below 32 have none.
    bool Ink(unsigned char code, int column, int row) const;

private:
    std::string strip_;
};

// Code page 437 text set in the font at the given advance, one pixel of mask for each of the font's.
Mask SetText(const GlyphStrip& font, const std::string& text, int advance);

// Whether paint's pixel capitals have the character: A to Z, 0 to 9, space and ! ? - . : / and the
// middle dot 250.
bool SmallCapsHave(char c);
// Capitals 7 pixels high, tracking pixels apart; upper-cases ASCII letters, and needs every character
// to be one SmallCapsHave knows.
Mask SetSmallCaps(const std::string& text, int tracking);
// The first character SetSmallCaps cannot show, or 0 when there is none.
char FirstWithoutSmallCap(const std::string& text);

// A mask ready to print, and where its top-left corner lands.
struct Label {
    Mask mask;
    int x;
    int y;
};

// Centres the ink across b; down b too unless top, a fixed row for the mask's top, is given.
Label Place(Mask mask, Box b, int top = -1);
// The ink's bounds on the picture.
Box Footprint(const Label& label);
// Every pixel of the label's ink in one colour.
void Print(Canvas& cv, const Label& label, Rgb ink);

#pragma once

#include <optional>

namespace qr {

// Geometry of a fader panel in twips (1/1440 inch, 15 per pixel at 96 dpi),
// y downwards. The mapping between pointer height, knob position and level
// works in these units; the widgets scale twips to device pixels.
struct FaderGeometry {
    static constexpr double kTwipsPerPixel = 15.0;
    static constexpr int kMaxLevel = 86;

    int faders = 8;
    int firstKnobLeft = 720;  // knob Left of fader 0
    int pitch = 1080;         // from one knob column to the next
    int masterGap = 0;        // extra space before fader 8 (the master)
    int knobWidth = 540;
    int knobHeight = 270;
    int grabTop = 540;        // Line1.Y1 / Lineout.Y1: a press below it grabs a fader
    int trackTop = 810;       // Lin.Y1 / LOut.Y1
    int trackBottom = 4410;   // Lin.Y2 / LOut.Y2
    int labelTop = 4680;      // top of the value labels
    int labelHeight = 300;
    int labelWidth = 960;
    int muteTop = 5070;
    int muteHeight = 390;
    int muteWidth = 840;
    int height = 5640;

    int knobLeft(int f) const { return firstKnobLeft + f * pitch + (f >= 8 ? masterGap : 0); }
    int width() const { return knobLeft(faders - 1) + knobWidth + firstKnobLeft; }
    // Centre abscissa of fader f's column.
    double centreX(int f) const { return knobLeft(f) + knobWidth / 2.0; }

    // The first fader whose knob column holds x (Left < x < Left + Width).
    std::optional<int> columnAt(double x) const;
    // Whether a press at y may grab a fader: between Line1.Y1 and the labels.
    bool inGrabArea(double y) const { return y > grabTop && y < labelTop; }

    // The knob position 0..100 (100 at the top) for a pointer at y, and the
    // knob centre that goes with it (y clamped to the track).
    struct Placement {
        double centre;
        int position;
    };
    Placement placeAt(double y) const;

    // Ordinate of level k: Y1 + (100 - (100/86)k)(Y2 - Y1)/100.
    double levelY(int k) const;
    // Top edge of a knob centred at y.
    double knobTop(double centre) const { return centre - knobHeight / 2.0; }

    static FaderGeometry inputs();
    static FaderGeometry outputs(); // eight outputs and the master
};

// Level 0..86 of a knob position 0..100: floor(p * 86 / 100).
int levelFromPosition(int position);

} // namespace qr

#pragma once

class QLabel;

// Labels whose text must stay whole in a fixed frame (prices, names, tags) shrink their font
// until the text fits, as the phone's labels that adjust their font size do.
class LabelFitting
{
public:
    // Sets the label's font to pixelSize, or the largest smaller size (down to a readable
    // minimum) at which its text fits its contents rectangle: in width and height, over as
    // many lines as it wraps to when word wrap is on, on one line otherwise.
    static void shrinkToFit(QLabel *label, int pixelSize);

    static constexpr int minimumPixelSize = 6;
};

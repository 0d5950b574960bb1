#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>

// The phone-sized window the screens lay themselves out in, in points (device-independent pixels).
// 375 x 667 unless ZOV_SCREEN_SIZE ("WxH") or a test says otherwise.
class Screen
{
public:
    static QRect mainBounds();
    static int width() { return mainBounds().width(); }
    static int height() { return mainBounds().height(); }
    static void setMainSize(const QSize &size);
    // The size a ZOV_SCREEN_SIZE text names ("390x844", spaces allowed around the parts), or an
    // invalid size when it names none or one outside 240x320 .. 2000x3000.
    static QSize sizeFromText(const QByteArray &text);

    // Height of the status area plus the navigation bar, and of the tab bar.
    static constexpr int navigationBarHeight = 64;
    static constexpr int tabBarHeight = 49;
};

// Animations of transitions can be switched off (ZOV_NO_ANIMATIONS=1, or a test).
class Animations
{
public:
    static bool enabled();
    static void setEnabled(bool on);
};

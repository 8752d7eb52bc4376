// Where a saved window placement comes back when the screens changed.
#include <gtest/gtest.h>

#include "frame/window_placement.h"

using kestrova::PlaceOnScreens;

namespace {

// A saved window rectangle, the screens present now, and where the window should land.
struct PlaceCase {
    const char *name;
    QRect saved;
    QList<QRect> screens;
    QRect expected;
};

void PrintTo(const PlaceCase &c, std::ostream *os) { *os << c.name; }

class PlaceOnScreensTest : public ::testing::TestWithParam<PlaceCase> {};

// In every case the expected rectangle lies wholly inside one of the given screens.
TEST_P(PlaceOnScreensTest, LandsWhollyOnAScreen)
{
    const PlaceCase &c = GetParam();
    EXPECT_EQ(PlaceOnScreens(c.saved, c.screens), c.expected);
}

// Two screens side by side: the right one starts at x 1280 and is taller.
const QRect kLeft(0, 0, 1280, 1000);
const QRect kRight(1280, 0, 1920, 1050);

// If only the left screen remains, a window at x 1500 with width 900 is pulled back to x 380,
// which is 1280 minus 900, keeping its size and y. A window spanning both screens lands on the
// right one at x 1280. A window too big for the screen is cut to the screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceOnScreensTest,
    ::testing::Values(
        PlaceCase{"on_screen_stays", QRect(100, 50, 800, 600), {kLeft}, QRect(100, 50, 800, 600)},
        PlaceCase{"second_screen_gone", QRect(1500, 100, 900, 700), {kLeft}, QRect(380, 100, 900, 700)},
        PlaceCase{"second_screen_kept", QRect(1500, 100, 900, 700), {kLeft, kRight}, QRect(1500, 100, 900, 700)},
        PlaceCase{"mostly_on_the_right", QRect(1000, 100, 900, 700), {kLeft, kRight}, QRect(1280, 100, 900, 700)},
        PlaceCase{"larger_than_the_screen", QRect(-50, -40, 3000, 2000), {kLeft}, QRect(0, 0, 1280, 1000)},
        PlaceCase{"far_above_and_left", QRect(-5000, -5000, 400, 300), {kLeft, kRight}, QRect(0, 0, 400, 300)}),
    [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

} // namespace

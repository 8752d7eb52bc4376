// The frame's mouse rules as plain functions: the 30-pixel gesture threshold,
// the extra buttons' message values and the context menu that waits for the
// right button's release.
#include <gtest/gtest.h>

#include "frame/mouse_gesture.h"

using namespace kestrova;

namespace {

// One right-button drag: where the button went down, where it came up, and the history step
// RightDragStep should give for that pair.
struct DragCase {
    const char *name;
    QPoint start;
    QPoint end;
    HistoryStep expected;
};

// Googletest prints a failing parameter through PrintTo. Printing only the case name keeps the
// failure message readable instead of a dump of the struct's bytes.
void PrintTo(const DragCase &c, std::ostream *os)
{
    *os << c.name;
}

class RightDragTest : public ::testing::TestWithParam<DragCase> {};

// Only the horizontal distance counts. Vertical movement, however large, neither triggers nor
// cancels a step, as the FarBelow, FarAbove and VerticalOnly cases show.
TEST_P(RightDragTest, HorizontalDistanceDecides)
{
    const DragCase c = GetParam();
    EXPECT_EQ(RightDragStep(c.start, c.end), c.expected);
}

// The cases sit on both sides of the threshold. A move of exactly 30 pixels stays, and 31
// navigates: 500 to 469 is 31 left, so Back, and 500 to 531 is 31 right, so Forward. Negative
// coordinates work the same way: -40 to -75 is 35 left. The name lambda turns each case name into
// the test name, so names must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, RightDragTest,
    ::testing::Values(DragCase{"Left30Stays", {500, 300}, {470, 300}, HistoryStep::None},
                      DragCase{"Left31GoesBack", {500, 300}, {469, 300}, HistoryStep::Back},
                      DragCase{"Right30Stays", {500, 300}, {530, 300}, HistoryStep::None},
                      DragCase{"Right31GoesForward", {500, 300}, {531, 300}, HistoryStep::Forward},
                      DragCase{"PlainClickStays", {500, 300}, {500, 300}, HistoryStep::None},
                      DragCase{"FarBelowStillForward", {500, 300}, {540, 900}, HistoryStep::Forward},
                      DragCase{"FarAboveStillBack", {500, 300}, {420, -200}, HistoryStep::Back},
                      DragCase{"VerticalOnlyStays", {500, 300}, {500, 1000}, HistoryStep::None},
                      DragCase{"LeftOfTheScreenOrigin", {-40, 0}, {-75, 0}, HistoryStep::Back}),
    [](const ::testing::TestParamInfo<DragCase> &info) { return std::string(info.param.name); });

// One extra-button press: the button, the buttons already held, the keyboard modifiers, the
// message value ExtraButtonWParam must build, and the step that value should give.
struct ExtraCase {
    const char *name;
    Qt::MouseButton button;
    Qt::MouseButtons held;
    Qt::KeyboardModifiers modifiers;
    int wParam;
    HistoryStep expected;
};

void PrintTo(const ExtraCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExtraButtonTest : public ::testing::TestWithParam<ExtraCase> {};

// The step is computed from the packed value alone, so the test checks the value first and then
// feeds that same value to ExtraButtonStep.
TEST_P(ExtraButtonTest, OnlyTheBareButtonMoves)
{
    const ExtraCase c = GetParam();
    const int wParam = ExtraButtonWParam(c.button, c.held, c.modifiers);
    EXPECT_EQ(wParam, c.wParam);
    EXPECT_EQ(ExtraButtonStep(wParam), c.expected);
}

// The expected values carry the button in the high part (0x10000 for the first button, 0x20000 for
// the second) and one added bit per held key or button. Any added bit turns the step into None. A
// button that is not an extra button packs to 0.
INSTANTIATE_TEST_SUITE_P(
    KeysAndButtons, ExtraButtonTest,
    ::testing::Values(ExtraCase{"FirstGoesBack", Qt::XButton1, Qt::NoButton, Qt::NoModifier, 0x10000, HistoryStep::Back},
                      ExtraCase{"SecondGoesForward", Qt::XButton2, Qt::NoButton, Qt::NoModifier, 0x20000, HistoryStep::Forward},
                      ExtraCase{"CtrlHeld", Qt::XButton1, Qt::NoButton, Qt::ControlModifier, 0x10008, HistoryStep::None},
                      ExtraCase{"ShiftHeld", Qt::XButton2, Qt::NoButton, Qt::ShiftModifier, 0x20004, HistoryStep::None},
                      ExtraCase{"LeftButtonHeld", Qt::XButton1, Qt::LeftButton, Qt::NoModifier, 0x10001, HistoryStep::None},
                      ExtraCase{"RightButtonHeld", Qt::XButton2, Qt::RightButton, Qt::NoModifier, 0x20002, HistoryStep::None},
                      ExtraCase{"OtherExtraButtonHeld", Qt::XButton1, Qt::XButton2, Qt::NoModifier, 0x10040, HistoryStep::None},
                      ExtraCase{"AltHeld", Qt::XButton1, Qt::NoButton, Qt::AltModifier, 0x10100, HistoryStep::None},
                      ExtraCase{"NotAnExtraButton", Qt::MiddleButton, Qt::NoButton, Qt::NoModifier, 0, HistoryStep::None}),
    [](const ::testing::TestParamInfo<ExtraCase> &info) { return std::string(info.param.name); });

// A menu requested while the right button is down is held back. Release(false) hands it back to
// the caller to run, and the gate keeps nothing for the next press.
TEST(ContextMenuGateTest, MenuAskedDuringThePressWaitsForTheRelease)
{
    ContextMenuGate gate;
    int shown = 0;
    gate.Press();
    EXPECT_EQ(gate.Request([&] { ++shown; }), ContextMenuGate::Decision::Deferred);
    EXPECT_EQ(shown, 0);
    // The returned function is empty when no menu was deferred. That is why the second Release
    // below tests false.
    std::function<void()> menu = gate.Release(false);
    ASSERT_TRUE(menu);
    menu();
    EXPECT_EQ(shown, 1);
    // Nothing is left waiting for the next click.
    gate.Press();
    EXPECT_FALSE(gate.Release(false));
}

// A release that navigated discards the deferred menu, and its callback never runs.
TEST(ContextMenuGateTest, ReleaseThatNavigatesDropsTheMenu)
{
    ContextMenuGate gate;
    int shown = 0;
    gate.Press();
    gate.Request([&] { ++shown; });
    EXPECT_FALSE(gate.Release(true));
    EXPECT_EQ(shown, 0);
}

// The navigating release came before any request. The gate therefore drops exactly one later
// request, the page's own menu, and lets the next one through.
TEST(ContextMenuGateTest, LateMenuOfANavigatingPressIsDroppedOnce)
{
    ContextMenuGate gate;
    gate.Press();
    EXPECT_FALSE(gate.Release(true));
    // The page's menu arrives after the release that went back: dropped.
    EXPECT_EQ(gate.Request([] {}), ContextMenuGate::Decision::Dropped);
    // A later menu (the keyboard's) shows as usual.
    EXPECT_EQ(gate.Request([] {}), ContextMenuGate::Decision::ShowNow);
}

// With no press pending, a request shows at once. A press whose release found nothing deferred
// leaves no state behind, so a later request is not held.
TEST(ContextMenuGateTest, MenuWithoutAPressShowsAtOnce)
{
    ContextMenuGate gate;
    EXPECT_EQ(gate.Request([] {}), ContextMenuGate::Decision::ShowNow);
    gate.Press();
    EXPECT_FALSE(gate.Release(false)); // a click whose menu came later
    EXPECT_EQ(gate.Request([] {}), ContextMenuGate::Decision::ShowNow);
}

} // namespace

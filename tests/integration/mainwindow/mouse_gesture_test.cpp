// The frame's mouse rules as plain functions: the 30-pixel gesture threshold,
// the extra buttons' message values and the context menu that waits for the
// right button's release.
#include <gtest/gtest.h>

#include "frame/mouse_gesture.h"

using namespace kestrova;

namespace {

struct DragCase {
    QPoint start;
    QPoint end;
    HistoryStep expected;
};

class RightDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(RightDragTest, HorizontalDistanceDecides)
{
    const DragCase c = GetParam();
    EXPECT_EQ(RightDragStep(c.start, c.end), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, RightDragTest,
    ::testing::Values(DragCase{{500, 300}, {470, 300}, HistoryStep::None},    // exactly 30 left
                      DragCase{{500, 300}, {469, 300}, HistoryStep::Back},    // 31 left
                      DragCase{{500, 300}, {530, 300}, HistoryStep::None},    // exactly 30 right
                      DragCase{{500, 300}, {531, 300}, HistoryStep::Forward}, // 31 right
                      DragCase{{500, 300}, {500, 300}, HistoryStep::None},    // a plain click
                      DragCase{{500, 300}, {540, 900}, HistoryStep::Forward}, // far below still goes forward
                      DragCase{{500, 300}, {420, -200}, HistoryStep::Back},   // far above still goes back
                      DragCase{{500, 300}, {500, 1000}, HistoryStep::None},   // vertical only
                      DragCase{{-40, 0}, {-75, 0}, HistoryStep::Back}));      // screens left of the origin

struct ExtraCase {
    Qt::MouseButton button;
    Qt::MouseButtons held;
    Qt::KeyboardModifiers modifiers;
    int wParam;
    HistoryStep expected;
};

class ExtraButtonTest : public ::testing::TestWithParam<ExtraCase> {};

TEST_P(ExtraButtonTest, OnlyTheBareButtonMoves)
{
    const ExtraCase c = GetParam();
    const int wParam = ExtraButtonWParam(c.button, c.held, c.modifiers);
    EXPECT_EQ(wParam, c.wParam);
    EXPECT_EQ(ExtraButtonStep(wParam), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndButtons, ExtraButtonTest,
    ::testing::Values(ExtraCase{Qt::XButton1, Qt::NoButton, Qt::NoModifier, 0x10000, HistoryStep::Back},
                      ExtraCase{Qt::XButton2, Qt::NoButton, Qt::NoModifier, 0x20000, HistoryStep::Forward},
                      ExtraCase{Qt::XButton1, Qt::NoButton, Qt::ControlModifier, 0x10008, HistoryStep::None},
                      ExtraCase{Qt::XButton2, Qt::NoButton, Qt::ShiftModifier, 0x20004, HistoryStep::None},
                      ExtraCase{Qt::XButton1, Qt::LeftButton, Qt::NoModifier, 0x10001, HistoryStep::None},
                      ExtraCase{Qt::XButton2, Qt::RightButton, Qt::NoModifier, 0x20002, HistoryStep::None},
                      ExtraCase{Qt::XButton1, Qt::XButton2, Qt::NoModifier, 0x10040, HistoryStep::None},
                      ExtraCase{Qt::XButton1, Qt::NoButton, Qt::AltModifier, 0x10100, HistoryStep::None},
                      ExtraCase{Qt::MiddleButton, Qt::NoButton, Qt::NoModifier, 0, HistoryStep::None}));

TEST(ContextMenuGateTest, MenuAskedDuringThePressWaitsForTheRelease)
{
    ContextMenuGate gate;
    int shown = 0;
    gate.Press();
    EXPECT_EQ(gate.Request([&] { ++shown; }), ContextMenuGate::Decision::Deferred);
    EXPECT_EQ(shown, 0);
    std::function<void()> menu = gate.Release(false);
    ASSERT_TRUE(menu);
    menu();
    EXPECT_EQ(shown, 1);
    // Nothing is left waiting for the next click.
    gate.Press();
    EXPECT_FALSE(gate.Release(false));
}

TEST(ContextMenuGateTest, ReleaseThatNavigatesDropsTheMenu)
{
    ContextMenuGate gate;
    int shown = 0;
    gate.Press();
    gate.Request([&] { ++shown; });
    EXPECT_FALSE(gate.Release(true));
    EXPECT_EQ(shown, 0);
}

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

TEST(ContextMenuGateTest, MenuWithoutAPressShowsAtOnce)
{
    ContextMenuGate gate;
    EXPECT_EQ(gate.Request([] {}), ContextMenuGate::Decision::ShowNow);
    gate.Press();
    EXPECT_FALSE(gate.Release(false)); // a click whose menu came later
    EXPECT_EQ(gate.Request([] {}), ContextMenuGate::Decision::ShowNow);
}

} // namespace

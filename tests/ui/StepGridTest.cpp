/*
 * Tests the step grid's column and lane geometry, its mouse editing and its painting, with the
 * grid reading and writing a local array of 16 steps through its callbacks. The fixture counts
 * writeStep calls and onEditFinished calls, so tests can check that a gesture writes only when a
 * value changes and reports the end of an edit once. Gestures are direct mouseDown, mouseDrag and
 * mouseUp calls with events built at chosen pixels. Painting tests sample pixel colours at
 * positions worked out from the same geometry.
 */
#include "ui/StepGrid.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using vexolot::dsp::Step;
using vexolot::ui::StepGrid;

namespace
{
constexpr int gridWidth = 1052;
constexpr int gridHeight = 136;
// Columns start after a 48 px left margin; (1052 - 48) / 16 = 62.75 is cut to 62, leaving a few
// pixels at the right that belong to no column.
constexpr int column = (gridWidth - 48) / 16; // 62 px

/** x at the middle of a step column. */
int columnCentre (int index) { return 48 + index * column + column / 2; }

/** A grid the size the editor gives it, backed by a plain array of steps, that counts writes and
    finished gestures. */
class StepGridTest : public testing::Test
{
protected:
    StepGridTest()
    {
        grid.setSize (gridWidth, gridHeight);
        // steps.at throws on a bad index, so a grid asking for one fails the test instead of
        // reading past the array.
        grid.readStep = [this] (int index)
        { return steps.at (static_cast<size_t> (index)); };
        grid.writeStep = [this] (int index, const Step& step)
        {
            steps.at (static_cast<size_t> (index)) = step;
            ++writes;
        };
        grid.onEditFinished = [this]
        { ++finished; };
    }

    // For drags the mouse-down position is set to downAt, so the grid can measure movement from
    // the press; for clicks it equals the position.
    juce::MouseEvent event (int x, int y, int clicks = 1, juce::Point<int> downAt = {}, bool dragged = false)
    {
        const auto position = juce::Point<int> (x, y).toFloat();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &grid, &grid, juce::Time::getCurrentTime(),
                                 dragged ? downAt.toFloat() : position, juce::Time::getCurrentTime(), clicks, dragged);
    }

    void click (int x, int y, int clicks = 1)
    {
        grid.mouseDown (event (x, y, clicks));
        grid.mouseUp (event (x, y, clicks));
    }

    // The release goes at the last path point, or at the press point when the path is empty.
    void drag (juce::Point<int> from, std::initializer_list<juce::Point<int>> path)
    {
        grid.mouseDown (event (from.x, from.y));
        for (auto p : path)
            grid.mouseDrag (event (p.x, p.y, 1, from, true));
        const auto end = path.size() > 0 ? *(path.end() - 1) : from;
        grid.mouseUp (event (end.x, end.y, 1, from, true));
    }

    juce::Image render()
    {
        juce::Image image (juce::Image::ARGB, gridWidth, gridHeight, true);
        juce::Graphics g (image);
        grid.paintEntireComponent (g, false);
        return image;
    }

    StepGrid grid;
    std::array<Step, 16> steps{};
    int writes = 0;
    int finished = 0;
};

TEST_F (StepGridTest, ColumnsAndLanesFollowTheGeometry)
{
    // The grid's own column width must match 62.
    EXPECT_EQ (grid.columnWidth(), column);

    // x below 48, or from 48 + 16 × 62 = 1040 on, hits no step; each step spans 62 px.
    const std::pair<int, int> columns[] = {
        { 0, -1 },
        { 47, -1 },
        { 48, 0 },
        { 48 + column - 1, 0 },
        { 48 + column, 1 },
        { 48 + 16 * column - 1, 15 },
        { 48 + 16 * column, -1 },
        { gridWidth - 1, -1 }
    };
    for (auto [x, expected] : columns)
        EXPECT_EQ (grid.stepAt (x), expected) << "x = " << x;

    // Lanes by y: pitch 0 to 57, then accent, slide and gate at 26 px each, gate ending at 135.
    const std::pair<int, StepGrid::Lane> lanes[] = {
        { 0, StepGrid::Lane::pitch },
        { 57, StepGrid::Lane::pitch },
        { 58, StepGrid::Lane::accent },
        { 83, StepGrid::Lane::accent },
        { 84, StepGrid::Lane::slide },
        { 109, StepGrid::Lane::slide },
        { 110, StepGrid::Lane::gate },
        { 135, StepGrid::Lane::gate }
    };
    for (auto [y, expected] : lanes)
        EXPECT_EQ (StepGrid::laneAt (y), expected) << "y = " << y;

    StepGrid tooNarrow;
    // (60 - 48) / 16 = 0, so every x reports no step.
    tooNarrow.setSize (60, gridHeight); // columns under 1 px
    EXPECT_EQ (tooNarrow.stepAt (50), -1);
}

TEST_F (StepGridTest, PitchDragMovesOneDegreePerEightPixelsTowardZero)
{
    struct Case
    {
        int startDegree, dy, expectedDegree;
        bool notifies;
    };
    // dy is the pointer's movement: negative is up.
    const Case cases[] = {
        { 3, -7, 3, false },
        { 3, -8, 4, true },
        { 3, 7, 3, false },
        { 3, 8, 2, true },
        { 3, -23, 5, true },
        { 12, -40, 13, true }, // MINOR (7 notes) stops at two octaves minus one
        { 1, 30, 0, true },    // and never below degree 0
        { 13, -8, 13, false }, // already at the top: nothing written
    };

    for (const auto& c : cases)
    {
        steps[5] = {};
        steps[5].degree = c.startDegree;
        steps[5].octave = -1;
        steps[5].accent = true;
        writes = finished = 0;

        drag ({ columnCentre (5), 30 }, { { columnCentre (5), 30 + c.dy } });

        EXPECT_EQ (steps[5].degree, c.expectedDegree) << "from " << c.startDegree << " by " << c.dy;
        EXPECT_EQ (steps[5].octave, -1);
        EXPECT_TRUE (steps[5].accent);
        // A drag that changes nothing neither writes nor notifies; one that does notifies exactly
        // once, and the octave and accent are left alone.
        EXPECT_EQ (finished, c.notifies ? 1 : 0) << "from " << c.startDegree << " by " << c.dy;
    }
}

TEST_F (StepGridTest, PitchDragIsMeasuredFromItsStartAndStaysOnItsStep)
{
    steps[2].degree = 2;
    // Up 16 px (two degrees), back down to 9 px (one degree), across into another column.
    drag ({ columnCentre (2), 40 }, { { columnCentre (2), 24 }, { columnCentre (2), 31 }, { columnCentre (9), 31 } });

    EXPECT_EQ (steps[2].degree, 3);
    EXPECT_EQ (steps[9].degree, 0);
    // Two writes, degree 4 then 3; the move into column 9 writes nothing and step 9 stays at 0.
    EXPECT_EQ (writes, 2);
    EXPECT_EQ (finished, 1);
}

TEST_F (StepGridTest, PitchDragCapDependsOnTheScale)
{
    // The cap is twice the notes per octave minus one: 5 gives 9 and 12 gives 23; 0 is raised to
    // 1, so its cap is 1 like that of 1.
    const std::pair<int, int> caps[] = { { 5, 9 }, { 12, 23 }, { 1, 1 }, { 0, 1 } };
    for (auto [notes, cap] : caps)
    {
        grid.setNotesPerOctave (notes);
        steps[0] = {};
        // 320 px upward asks for 40 degrees, past every cap.
        drag ({ columnCentre (0), 50 }, { { columnCentre (0), 50 - 8 * 40 } });
        EXPECT_EQ (steps[0].degree, cap) << notes << " notes per octave";
    }
    EXPECT_EQ (grid.getNotesPerOctave(), 1);
}

TEST_F (StepGridTest, LaneClicksToggleTheSwitchesAndCycleTheGate)
{
    // Each lane click toggles once and notifies once, so two accent clicks and one slide click
    // make 3 writes and 3 finishes.
    click (columnCentre (3), 70); // ACC
    EXPECT_TRUE (steps[3].accent);
    click (columnCentre (3), 70);
    EXPECT_FALSE (steps[3].accent);

    click (columnCentre (3), 95); // SLD
    EXPECT_TRUE (steps[3].slide);
    EXPECT_EQ (writes, 3);
    EXPECT_EQ (finished, 3);

    // GATE: note -> tie -> rest -> note; 3 (plays as a note) -> note.
    const std::pair<int, int> gates[] = { { 0, 2 }, { 2, 1 }, { 1, 0 }, { 3, 0 } };
    for (auto [from, to] : gates)
    {
        steps[7].gate = from;
        click (columnCentre (7), 120);
        EXPECT_EQ (steps[7].gate, to) << "from " << from;
    }

    // Steps beyond the length can still be edited.
    grid.setLength (4);
    click (columnCentre (12), 70);
    EXPECT_TRUE (steps[12].accent);
}

TEST_F (StepGridTest, ClicksOutsideTheColumnsDoNothingInEitherView)
{
    // Presses outside every column, in all four lanes and both views, must neither write nor
    // notify, even when dragged into column 4.
    for (auto view : { 0, 1 })
    {
        grid.setView (view);
        for (auto x : { 0, 20, 47, 48 + 16 * column, gridWidth - 1 })
        {
            for (auto y : { 10, 70, 95, 120 })
            {
                click (x, y);
                drag ({ x, y }, { { columnCentre (4), y - 40 } });
            }
        }
    }
    EXPECT_EQ (writes, 0);
    EXPECT_EQ (finished, 0);
}

TEST_F (StepGridTest, ModViewClickSetsTheCutoffFromTheHeight)
{
    grid.setView (1);
    // H/2 = 68 is 0; six pixels from the top is +100, six from the bottom -100.
    const std::pair<int, int> cases[] = { { 68, 0 }, { 6, 100 }, { 0, 100 }, { 130, -100 }, { 135, -100 }, { 37, 50 }, { 99, -50 } };
    for (auto [y, expected] : cases)
    {
        steps[1].cutoffMod = 33;
        click (columnCentre (1), y);
        EXPECT_EQ (steps[1].cutoffMod, expected) << "y = " << y;
    }

    // A click that lands on the stored value writes nothing and does not notify.
    writes = finished = 0;
    steps[1].cutoffMod = 0;
    click (columnCentre (1), 68);
    EXPECT_EQ (writes, 0);
    EXPECT_EQ (finished, 0);
}

TEST_F (StepGridTest, ModViewDoubleClickResetsEvenAnUnchangedStep)
{
    grid.setView (1);
    steps[6].cutoffMod = -70;
    // A double-click resets to 0 and the test expects it to write and notify each time, including
    // the second one on a step already at 0, giving two writes.
    click (columnCentre (6), 20, 2);
    EXPECT_EQ (steps[6].cutoffMod, 0);
    EXPECT_EQ (finished, 1);

    click (columnCentre (6), 20, 2);
    EXPECT_EQ (writes, 2);
    EXPECT_EQ (finished, 2);
}

TEST_F (StepGridTest, ModViewDragDrawsAcrossColumns)
{
    grid.setView (1);
    // Each column crossed gets the value of its own y; x 1050 is right of column 15, which ends at
    // 1039, so it writes nothing.
    drag ({ columnCentre (0), 68 }, { { columnCentre (1), 37 }, { columnCentre (2), 6 }, { columnCentre (3), 99 }, { gridWidth - 2, 6 } });

    EXPECT_EQ (steps[0].cutoffMod, 0);
    EXPECT_EQ (steps[1].cutoffMod, 50);
    EXPECT_EQ (steps[2].cutoffMod, 100);
    EXPECT_EQ (steps[3].cutoffMod, -50);
    EXPECT_EQ (steps[15].cutoffMod, 0); // right of column 15 draws nothing
    // The whole drag reports one finished edit.
    EXPECT_EQ (finished, 1);
}

TEST_F (StepGridTest, SettersClampAndNormalise)
{
    // Length is clamped to 1 to 16 and notes per octave to at least 1.
    grid.setLength (0);
    EXPECT_EQ (grid.getLength(), 1);
    grid.setLength (40);
    EXPECT_EQ (grid.getLength(), 16);
    grid.setNotesPerOctave (-3);
    EXPECT_EQ (grid.getNotesPerOctave(), 1);
}

//==================================================================================================
// What the user sees: sampled pixels of the rendered grid.

bool near (juce::Colour a, juce::Colour b, int tolerance = 24)
{
    // Compares red, green and blue only; alpha is ignored.
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

const juce::Colour blue{ 0xff378add }, amber{ 0xffe8a020 }, lime{ 0xffc5f636 }, laneOff{ 0xff1b2229 }, cell{ 0xff0b1015 };

/** Topmost y in the middle of a column where the pitch bar's colour shows, or -1. */
int barTop (const juce::Image& image, int index, juce::Colour colour)
{
    // Scans x 8 px into the column over rows 0 to 57, the pitch lane.
    const auto x = 48 + index * column + 8;
    for (int y = 0; y < 58; ++y)
        if (near (image.getPixelAt (x, y), colour, 10))
            return y;
    return -1;
}

TEST_F (StepGridTest, NoteViewDrawsPitchBarsAndLanes)
{
    steps[0].degree = 0;
    steps[1].degree = 3;
    steps[2].degree = 6;
    steps[3].degree = 11; // above an octave: full height
    steps[4].degree = 2;
    steps[4].accent = true;
    steps[5].gate = 1; // rest
    steps[6].gate = 2; // tie
    steps[6].slide = true;

    const auto image = render();
    // Bars end at y = 58: degree 0 is 6 px high, notesPerOctave - 1 and above 42 px.
    EXPECT_EQ (barTop (image, 0, blue), 52);
    EXPECT_EQ (barTop (image, 1, blue), 52 - 18);
    EXPECT_EQ (barTop (image, 2, blue), 16);
    EXPECT_EQ (barTop (image, 3, blue), 16);
    // The accented step's bar is in the accent colour, with degree 2 topping at 52 - 12 = 40.
    EXPECT_EQ (barTop (image, 4, amber), 52 - 12);

    // A rest has no bar and a dark gate lane; a tie lights its gate lane in dark green.
    EXPECT_EQ (barTop (image, 5, blue), -1);
    EXPECT_TRUE (near (image.getPixelAt (columnCentre (5), 114), laneOff, 6));
    // The tie is sampled 6 px into column 6.
    EXPECT_TRUE (near (image.getPixelAt (48 + 6 * column + 6, 114), juce::Colour (0xff6f8a1f), 10));
    EXPECT_TRUE (near (image.getPixelAt (columnCentre (0), 114), lime, 10));
    EXPECT_TRUE (near (image.getPixelAt (columnCentre (4), 64), amber, 10));
    // A slide over a tie shows the accent colour at 75% alpha over the off lane colour.
    EXPECT_TRUE (near (image.getPixelAt (columnCentre (6), 90), laneOff.overlaidWith (amber.withAlpha (0.75f)), 10));
    EXPECT_TRUE (near (image.getPixelAt (columnCentre (0), 64), laneOff, 6));
}

TEST_F (StepGridTest, StepsBeyondTheLengthAreDimmedAndNeverLit)
{
    for (auto& s : steps)
        s.accent = true;
    grid.setLength (8);
    // The playing step is 10, past the length of 8; column 8 must still show no accent colour.
    grid.setPlayingStep (10);

    const auto image = render();
    EXPECT_NE (barTop (image, 7, amber), -1);
    // Column 7, inside the length, has an accent bar and a lit lane; column 8, past it, has
    // neither, even at a loose tolerance of 60.
    EXPECT_EQ (barTop (image, 8, amber), -1);
    EXPECT_TRUE (near (image.getPixelAt (columnCentre (7), 64), amber, 10));
    EXPECT_FALSE (near (image.getPixelAt (columnCentre (8), 64), amber, 60));
}

TEST_F (StepGridTest, PlayingStepIsTinted)
{
    const auto before = render().getPixelAt (columnCentre (3), 64);
    grid.setPlayingStep (3);
    const auto after = render().getPixelAt (columnCentre (3), 64);
    // Tinting raises the red channel of the playing column, while two other columns stay equal.
    EXPECT_GT (after.getRed(), before.getRed());
    EXPECT_EQ (render().getPixelAt (columnCentre (4), 64), render().getPixelAt (columnCentre (5), 64));
}

TEST_F (StepGridTest, ModViewDrawsBipolarBars)
{
    grid.setView (1);
    steps[0].cutoffMod = 100;
    steps[1].cutoffMod = -50;

    const auto image = render();
    const auto x0 = columnCentre (0);
    const auto x1 = columnCentre (1);
    // +100 fills from 6 px below the top down to the centre line at 68, and nothing below 68.
    EXPECT_TRUE (near (image.getPixelAt (x0, 20), amber, 10));             // +100 reaches 6 px from the top
    EXPECT_TRUE (near (image.getPixelAt (48 + 5, 7), amber, 10));          // (beside its value text)
    EXPECT_TRUE (near (image.getPixelAt (x0, 66), amber, 10));             // down to the centre line
    EXPECT_FALSE (near (image.getPixelAt (x0, 72), amber, 60));            // not below it
    // -50 fills from the centre down to 68 + 31 = 99; y 103 is past its end.
    EXPECT_TRUE (near (image.getPixelAt (x1, 95), amber, 10));             // -50 reaches 68 + 31 = 99
    EXPECT_FALSE (near (image.getPixelAt (x1, 103), amber, 60));           // and no further
    // A zero step shows only the cell background.
    EXPECT_TRUE (near (image.getPixelAt (columnCentre (2), 40), cell, 6)); // 0 draws no bar
}
} // namespace

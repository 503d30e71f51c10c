/*
 * Draws and edits a row of sequencer steps in two views: NOTE, with a pitch bar and accent, slide
 * and gate lanes per column, and MOD, with a bipolar cutoff bar per column. The steps are not held
 * here; read and write go through the readStep and writeStep callbacks, and each write marks the
 * gesture as edited and repaints. Mouse down picks the column and lane, mouse drag adjusts pitch
 * or cutoff, and mouse up calls onEditFinished once if anything was written during that gesture.
 * setView, setPlayingStep and setLength repaint only when the value changes.
 */
#include "StepGrid.h"

#include "OrvaneTheme.h"

namespace vexolot::ui
{
namespace
{
    constexpr juce::uint32 gridBackground = 0xff05080b;
    constexpr juce::uint32 cellColour = 0xff0b1015;
    constexpr juce::uint32 laneCellColour = 0xff1b2229;
    constexpr juce::uint32 lineColour = 0xff2a3440;
    constexpr juce::uint32 highlightText = 0xffe8e8e8;
    constexpr juce::uint32 tieColour = 0xff6f8a1f;

    // NOTE-view rows: the pitch cell, then three 24 px switch lanes.
    constexpr int pitchCellHeight = 58;
    // Each lane starts 2 px below the one above, leaving a gap that laneAt assigns to the upper
    // lane.
    constexpr int accentLaneY = 60;
    constexpr int slideLaneY = 86;
    constexpr int gateLaneY = 112;
    constexpr int laneHeight = 24;
    constexpr int maxPitchBar = 36;

    bool isRest (const dsp::Step& step) noexcept { return step.gate == dsp::gateRest; }

    // The degree followed by a signed octave, e.g. degree 3 at octave 1 gives "3+1", at octave -1
    // gives "3-1", at octave 0 just "3".
    juce::String pitchText (const dsp::Step& step)
    {
        auto text = juce::String (step.degree);
        if (step.octave > 0)
            text << "+" << step.octave;
        else if (step.octave < 0)
            text << step.octave;
        return text;
    }

    // Positive values get a leading "+"; zero and negatives print as they are.
    juce::String signedText (int value)
    {
        return value >= 1 ? "+" + juce::String (value) : juce::String (value);
    }

    // Gate lane clicks cycle note -> tie -> rest -> note; 3 plays as a note and goes to note.
    int nextGate (int gate) noexcept
    {
        switch (gate)
        {
            case dsp::gateNote:
                return dsp::gateTie;
            case dsp::gateTie:
                return dsp::gateRest;
            default:
                return dsp::gateNote;
        }
    }
} // namespace

StepGrid::StepGrid()
{
    setOpaque (false);
}

void StepGrid::setView (int newView)
{
    if (newView != view)
    {
        view = newView;
        repaint();
    }
}

void StepGrid::setPlayingStep (int index)
{
    if (index != playingStep)
    {
        playingStep = index;
        repaint();
    }
}

void StepGrid::setLength (int newLength)
{
    // Clamped to 1..numSteps, so at least one column always stays active.
    newLength = juce::jlimit (1, numSteps, newLength);
    if (newLength != length)
    {
        length = newLength;
        repaint();
    }
}

void StepGrid::setNotesPerOctave (int notes)
{
    // Anything below 2 becomes 1; this changes only pitch-bar scaling and the drag range and does
    // not repaint.
    notesPerOctave = notes < 2 ? 1 : notes;
}

int StepGrid::columnWidth() const noexcept
{
    // The columns split the width to the right of the label margin evenly; leftover pixels on the
    // right belong to no step.
    return (getWidth() - labelMargin) / numSteps;
}

int StepGrid::stepAt (int x) const noexcept
{
    const auto b = columnWidth();
    // Returns -1 left of the labels' edge and when the grid is too narrow for 1 px columns.
    if (x < labelMargin || b < 1)
        return -1;
    const auto index = (x - labelMargin) / b;
    // Pixels in the leftover strip past the last column give an index of numSteps or more and are
    // rejected.
    return index < numSteps ? index : -1;
}

StepGrid::Lane StepGrid::laneAt (int y) noexcept
{
    // The bounds are the last pixel of each band: 0-57 pitch, 58-83 accent, 84-109 slide, 110 and
    // below gate.
    if (y <= 57)
        return Lane::pitch;
    if (y <= 83)
        return Lane::accent;
    if (y <= 109)
        return Lane::slide;
    return Lane::gate;
}

dsp::Step StepGrid::read (int index) const
{
    // Without a callback every step reads as a default Step.
    return readStep ? readStep (index) : dsp::Step{};
}

void StepGrid::write (int index, const dsp::Step& step)
{
    // Flags the current gesture so mouseUp reports it; the repaint happens even when no writer is
    // set.
    edited = true;
    if (writeStep)
        writeStep (index, step);
    repaint();
}

//==================================================================================================
void StepGrid::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (gridBackground));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    g.setFont (OrvaneTheme::monoFont (12.0f));

    // View 1 is MOD; any other value draws NOTE.
    if (view == 1)
        paintModView (g);
    else
        paintNoteView (g);
}

void StepGrid::paintNoteView (juce::Graphics& g)
{
    const auto h = getHeight();
    const auto b = columnWidth();

    g.setColour (juce::Colour (OrvaneTheme::stone));
    g.drawText ("STEP", 0, 0, 42, pitchCellHeight, juce::Justification::centredRight, false);
    g.drawText ("ACC", 0, accentLaneY, 42, laneHeight, juce::Justification::centredRight, false);
    g.drawText ("SLD", 0, slideLaneY, 42, laneHeight, juce::Justification::centredRight, false);
    g.drawText ("GATE", 0, gateLaneY, 42, laneHeight, juce::Justification::centredRight, false);

    for (int i = 0; i < numSteps; ++i)
    {
        const auto step = read (i);
        const auto active = i < length;
        const auto cellX = 49 + i * b;
        const auto cellW = b - 2;

        g.setColour (juce::Colour (cellColour));
        g.fillRoundedRectangle (juce::Rectangle<int> (cellX, 0, cellW, pitchCellHeight).toFloat(), 3.0f);

        if (active && !isRest (step))
        {
            // Scales the degree against one octave: with 7 notes the span is 6, so degree 3 gives
            // n = 18, a bar from y 34 to 58; degrees in the upper octave clamp to the full 36 px.
            const auto span = static_cast<float> (juce::jmax (notesPerOctave - 1, 1));
            const auto n = juce::roundToInt (juce::jlimit (0.0f, 1.0f, static_cast<float> (step.degree) / span) * maxPitchBar);
            g.setColour (step.accent ? juce::Colour (OrvaneTheme::amber) : juce::Colour (OrvaneTheme::accentBlue));
            g.fillRoundedRectangle (juce::Rectangle<int> (cellX + 4, 52 - n, juce::jmax (b - 10, 0), n + 6).toFloat(), 2.0f);

            g.setColour (i == playingStep ? juce::Colour (highlightText) : juce::Colour (OrvaneTheme::stone));
            g.drawText (pitchText (step), cellX, 0, cellW, 14, juce::Justification::centred, false);
        }

        // The dim lane background is drawn for every column; the lit colour only for active steps
        // with the flag set.
        const auto drawLane = [&] (int laneY, bool on, juce::Colour colour)
        {
            const auto cell = juce::Rectangle<int> (cellX, laneY, cellW, laneHeight).toFloat();
            g.setColour (juce::Colour (laneCellColour));
            g.fillRoundedRectangle (cell, 2.0f);
            if (active && on)
            {
                g.setColour (colour);
                g.fillRoundedRectangle (cell, 2.0f);
            }
        };

        const auto tie = step.gate == dsp::gateTie;
        drawLane (accentLaneY, step.accent, juce::Colour (OrvaneTheme::amber));
        drawLane (slideLaneY, step.slide, juce::Colour (OrvaneTheme::amber).withAlpha (0.75f));
        // The gate lane is lit for notes and ties alike; ties use their own colour and the TIE
        // label below.
        drawLane (gateLaneY, !isRest (step), tie ? juce::Colour (tieColour) : juce::Colour (OrvaneTheme::lime));

        if (active && tie)
        {
            g.setColour (juce::Colour (OrvaneTheme::panelDeep));
            g.drawText ("TIE", cellX, gateLaneY, cellW, laneHeight, juce::Justification::centred, false);
        }

        const auto column = juce::Rectangle<int> (labelMargin + i * b, 0, b, h);
        if (i == playingStep && active)
        {
            g.setColour (juce::Colour (OrvaneTheme::amber).withAlpha (0.08f));
            g.fillRect (column);
        }

        // Divider lines split the steps into groups of four.
        if (i == 4 || i == 8 || i == 12)
        {
            g.setColour (juce::Colour (lineColour));
            g.fillRect (column.getX(), 0, 1, h);
        }

        // Columns past the length are drawn like the others, then dimmed by a 70 % background
        // overlay.
        if (!active)
        {
            g.setColour (juce::Colour (gridBackground).withAlpha (0.7f));
            g.fillRect (column);
        }
    }
}

void StepGrid::paintModView (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto b = columnWidth();
    const auto centreY = static_cast<float> (h) * 0.5f;
    // The 6 px margin top and bottom keeps full-scale bars inside the grid; setCutoffFromY uses
    // the same span so clicks and bars line up.
    const auto halfSpan = static_cast<float> (h - 12) * 0.5f;

    g.setColour (juce::Colour (OrvaneTheme::stone));
    g.drawText ("CUTOFF", 0, 0, 42, h, juce::Justification::centredRight, false);
    g.setColour (juce::Colour (lineColour));
    g.drawLine (static_cast<float> (labelMargin), centreY, static_cast<float> (w), centreY, 1.0f);

    for (int i = 0; i < numSteps; ++i)
    {
        const auto c = read (i).cutoffMod;
        const auto active = i < length;
        const auto cellX = 49 + i * b;
        const auto cellW = b - 2;
        const auto cell = juce::Rectangle<int> (cellX, 0, cellW, h).toFloat();
        const auto column = juce::Rectangle<int> (labelMargin + i * b, 0, b, h);

        g.setColour (juce::Colour (cellColour));
        g.fillRoundedRectangle (cell, 3.0f);

        if (i == playingStep && active)
        {
            g.setColour (juce::Colour (OrvaneTheme::amber).withAlpha (0.08f));
            g.fillRect (cell);
        }

        if (i == 4 || i == 8 || i == 12)
        {
            g.setColour (juce::Colour (lineColour));
            g.fillRect (column.getX(), 0, 1, h);
        }

        if (!active)
        {
            g.setColour (juce::Colour (gridBackground).withAlpha (0.7f));
            g.fillRect (column);
            // Inactive columns skip the value bar and label.
            continue;
        }

        if (c == 0)
            continue;

        // With a 112 px grid, centreY is 56 and halfSpan 50, so cutoff 50 draws from y 31 down to
        // the centre line and -50 from the centre down to y 81.
        const auto valueY = centreY - halfSpan * static_cast<float> (c) / 100.0f;
        const auto top = juce::jmin (centreY, valueY);
        const auto bottom = juce::jmax (centreY, valueY);
        g.setColour (juce::Colour (OrvaneTheme::amber));
        g.fillRoundedRectangle (static_cast<float> (labelMargin + i * b + 4), top,
                                static_cast<float> (b - 8), juce::jmax (bottom - top, 2.0f), 2.0f);

        // Positive values are labelled above the bar, negative ones below, held inside the grid's
        // edges.
        const auto textY = c > 0 ? juce::jmax (juce::roundToInt (top) - 14, 2)
                                 : juce::jmin (juce::roundToInt (bottom) + 2, h - 16);
        g.setColour (juce::Colour (highlightText));
        g.drawText (signedText (c), cellX, textY, cellW, 14, juce::Justification::centred, false);
    }
}

//==================================================================================================
void StepGrid::mouseDown (const juce::MouseEvent& e)
{
    // Reset first so a click outside the columns cannot continue an earlier drag or report an
    // earlier edit.
    dragStep = -1;
    edited = false;

    const auto index = stepAt (e.x);
    if (index < 0)
        return;

    auto step = read (index);

    if (view == 1)
    {
        // A double click in MOD view sets the step's cutoff back to 0 and starts no drag.
        if (e.getNumberOfClicks() >= 2)
        {
            step.cutoffMod = 0;
            write (index, step);
            return;
        }

        dragStep = index;
        setCutoffFromY (index, e.y);
        return;
    }

    switch (laneAt (e.y))
    {
        case Lane::pitch:
            // The pitch lane only records the drag start here; the degree changes in mouseDrag.
            dragStep = index;
            dragStartDegree = step.degree;
            dragStartY = e.y;
            return;
        case Lane::accent:
            step.accent = !step.accent;
            break;
        case Lane::slide:
            step.slide = !step.slide;
            break;
        case Lane::gate:
            // The other lanes toggle or cycle on the click itself and write immediately.
            step.gate = nextGate (step.gate);
            break;
    }

    write (index, step);
}

void StepGrid::mouseDrag (const juce::MouseEvent& e)
{
    // dragStep is set only by a press on the pitch lane or in MOD view, so drags from switch lanes
    // are ignored.
    if (dragStep < 0)
        return;

    if (view == 1)
    {
        // A drag across the columns draws the cutoff curve under the pointer.
        const auto index = stepAt (e.x);
        if (index >= 0)
            setCutoffFromY (index, e.y);
        return;
    }

    // Integer division truncates toward zero, so a degree needs a full 8 px in either direction.
    auto degree = (dragStartY - e.y) / pixelsPerDegree + dragStartDegree;
    // Allows two octaves of degrees: 7 notes per octave gives 0..13, while 1 note gives 0..1.
    const auto highest = notesPerOctave <= 1 ? 1 : 2 * notesPerOctave - 1;
    // E.g. from degree 2, a drag 20 px upward gives 20 / 8 = 2 and degree 4; a drag far down stops
    // at 0.
    degree = degree < 0 ? 0 : juce::jmin (degree, highest);

    auto step = read (dragStep);
    // Writes only on a real change, so small movements do not spam the writer.
    if (degree != step.degree)
    {
        step.degree = degree;
        write (dragStep, step);
    }
}

void StepGrid::mouseUp (const juce::MouseEvent&)
{
    dragStep = -1;
    // onEditFinished fires at most once per gesture, after all its writes.
    if (edited)
    {
        edited = false;
        if (onEditFinished)
            onEditFinished();
    }
}

void StepGrid::setCutoffFromY (int index, int y)
{
    const auto h = static_cast<double> (getHeight());
    const auto halfSpan = (h - 12.0) * 0.5;
    // A grid 12 px tall or less has no span to map onto, so the click is ignored.
    if (halfSpan <= 0.0)
        return;

    // Inverse of the bar drawing: with a 112 px grid a click at y 31 gives (56 - 31) / 50 * 100 =
    // 50; points beyond the margins clamp to -100..100.
    const auto c = juce::jlimit (-100, 100, juce::roundToInt ((h * 0.5 - y) / halfSpan * 100.0));
    auto step = read (index);
    if (c == step.cutoffMod)
        return;

    step.cutoffMod = c;
    write (index, step);
}
} // namespace vexolot::ui

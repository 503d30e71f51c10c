#pragma once

#include "sequencer/Step.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vexolot::ui
{
/** The sixteen pattern steps, shown and edited in a NOTE view (pitch bar and accent, slide and gate
    lanes) or a MOD view (one bipolar cutoff bar per step). Holds no pattern of its own: steps are
    read and written through the callbacks its owner installs. */
class StepGrid : public juce::Component
{
public:
    /** Number of steps shown. */
    static constexpr int numSteps = 16;
    /** Width of the label margin left of the first column. */
    static constexpr int labelMargin = 48;
    /** Pixels of vertical drag per scale degree in the pitch row. */
    static constexpr int pixelsPerDegree = 8;

    /** Rows of the NOTE view. */
    enum class Lane
    {
        pitch,
        accent,
        slide,
        gate
    };

    StepGrid();

    /** Stores a step (the owner also persists the pattern). */
    std::function<void (int index, const dsp::Step& step)> writeStep;
    /** Called once after a mouse gesture that changed at least one step. */
    std::function<void()> onEditFinished;
    /** Fetches a step. */
    std::function<dsp::Step (int index)> readStep;

    /** 0 shows the NOTE view, 1 the MOD (cutoff) view. */
    void setView (int newView);
    /** The view shown: 0 NOTE, 1 MOD. */
    int getView() const noexcept { return view; }

    /** The step being played, -1 for none. */
    void setPlayingStep (int index);
    /** The step being played, -1 for none. */
    int getPlayingStep() const noexcept { return playingStep; }

    /** The pattern length, clamped to 1..16; later steps are dimmed. */
    void setLength (int newLength);
    /** The pattern length. */
    int getLength() const noexcept { return length; }

    /** Notes per octave of the current scale (below 2 is stored as 1); scales the pitch bars and
        caps pitch drags at two octaves. */
    void setNotesPerOctave (int notes);
    /** Notes per octave of the current scale. */
    int getNotesPerOctave() const noexcept { return notesPerOctave; }

    /** Width of one step column for the current width. */
    int columnWidth() const noexcept;
    /** The step column under an x position, or -1 outside the sixteen columns. */
    int stepAt (int x) const noexcept;
    /** The NOTE-view row under a y position. */
    static Lane laneAt (int y) noexcept;

    /** @internal */
    void paint (juce::Graphics& g) override;
    /** @internal */
    void mouseDown (const juce::MouseEvent& e) override;
    /** @internal */
    void mouseDrag (const juce::MouseEvent& e) override;
    /** @internal */
    void mouseUp (const juce::MouseEvent& e) override;

private:
    dsp::Step read (int index) const;
    void write (int index, const dsp::Step& step);
    void setCutoffFromY (int index, int y);
    void paintNoteView (juce::Graphics& g);
    void paintModView (juce::Graphics& g);

    int view = 0;
    int length = numSteps;
    int playingStep = -1;
    int notesPerOctave = 7;
    int dragStep = -1;
    int dragStartDegree = 0;
    int dragStartY = 0;
    bool edited = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepGrid)
};
} // namespace vexolot::ui

#pragma once

#include "OrvaneTheme.h"
#include "ValueFormatters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** Where every control of the editor sits on its fixed 1100 x 864 canvas, and what it shows.
    The editor places its controls from these tables and the background paints their labels. */
namespace vexolot::ui::layout
{
/** The canvas size in the editor's own coordinates. */
inline constexpr int canvasWidth = 1100;
inline constexpr int canvasHeight = 864;

/** Every knob is this square; its label box is 16 px high, 2 px under the knob. */
inline constexpr int knobSize = 80;
inline constexpr int knobLabelGap = 2;
inline constexpr int knobLabelHeight = 16;

/** A rotary knob on a float parameter. */
struct KnobSpec
{
    const char* parameterId;
    const char* label;
    int x, y;
    juce::uint32 colour;
    juce::String (*formatter) (double);

    /** The knob's bounds. */
    juce::Rectangle<int> bounds() const { return { x, y, knobSize, knobSize }; }
    /** The label box under the knob. */
    juce::Rectangle<int> labelBounds() const { return { x, y + knobSize + knobLabelGap, knobSize, knobLabelHeight }; }
};

inline constexpr auto blue = OrvaneTheme::accentBlue;
inline constexpr auto amber = OrvaneTheme::amber;
inline constexpr auto lime = OrvaneTheme::lime;

/** The 33 knobs, section by section. */
inline const std::array<KnobSpec, 33> knobs{ {
    { "OSC_A_TUNE", "A TUNE", 24, 126, blue, format::signedInteger },
    { "OSC_A_LEVEL", "A LEVEL", 137, 126, blue, format::percent },
    { "SUB_LEVEL", "SUB", 250, 126, blue, format::percent },
    { "OSC_B_TUNE", "B TUNE", 24, 230, blue, format::signedInteger },
    { "OSC_B_LEVEL", "B LEVEL", 137, 230, blue, format::percent },
    { "OSC_B_DETUNE", "B DETUNE", 250, 230, blue, format::signedInteger },
    { "FLT_CUTOFF", "CUTOFF", 362, 126, blue, format::frequency },
    { "FLT_RESO", "RESO", 454, 126, blue, format::percent },
    { "FLT_DRIVE", "DRIVE", 362, 230, blue, format::percent },
    { "FLT_ENV_MOD", "ENV MOD", 454, 230, blue, format::percent },
    { "ACID_DECAY", "DECAY", 638, 126, amber, format::time },
    { "ACID_ACCENT", "ACCENT", 754, 126, amber, format::percent },
    { "SLIDE_TIME", "SLIDE", 638, 230, amber, format::time },
    { "VEL_TO_CUT", "VEL>CUT", 754, 230, amber, format::percent },
    { "MASTER_TONE", "TONE", 866, 126, blue, format::signedPercent },
    { "MASTER_VOLUME", "VOLUME", 958, 126, blue, format::decibels },
    { "MASTER_PAN", "PAN", 866, 230, blue, format::signedPercent },
    { "AMP_ATTACK", "ATTACK", 24, 422, blue, format::time },
    { "AMP_DECAY", "DECAY", 136, 422, blue, format::time },
    { "AMP_SUSTAIN", "SUSTAIN", 248, 422, blue, format::percent },
    { "AMP_RELEASE", "RELEASE", 360, 422, blue, format::time },
    { "LFO_RATE", "RATE", 472, 422, blue, format::lfoRate },
    { "LFO_DELAY", "DELAY", 571, 422, blue, format::time },
    { "LFO_TO_CUT", "> CUTOFF", 669, 422, blue, format::percent },
    { "LFO_TO_PITCH", "> PITCH", 768, 422, blue, format::percent },
    { "DIST_AMOUNT", "AMOUNT", 880, 422, lime, format::percent },
    { "DIST_MIX", "MIX", 996, 422, lime, format::percent },
    { "SEQ_LENGTH", "LENGTH", 24, 600, amber, format::integer },
    { "SEQ_SWING", "SWING", 116, 600, amber, format::percent },
    { "SEQ_DENSITY", "DENSITY", 208, 600, amber, format::percent },
    { "SEQ_ACCENT_AMT", "ACCENT", 300, 600, amber, format::percent },
    { "SEQ_SLIDE_AMT", "SLIDE", 392, 600, amber, format::percent },
    { "SEQ_CUT_DEPTH", "CUT DEPTH", 484, 600, amber, format::percent },
} };

/** A row of select buttons standing for a choice parameter; button i sits at
    (x + i * dx, y + i * dy, width, height) and is named namePrefix + i. */
struct ChoiceRowSpec
{
    const char* parameterId;
    const char* namePrefix;
    std::array<const char*, 5> labels;
    int count;
    int x, y, width, height, dx, dy;
    juce::uint32 accent;

    /** Bounds of button i. */
    juce::Rectangle<int> buttonBounds (int i) const { return { x + i * dx, y + i * dy, width, height }; }
};

// "±1" and "±2" in UTF-8 (split so that the hex escape ends before the digit).
inline constexpr const char* plusMinusOne = "\xc2\xb1"
                                            "1";
inline constexpr const char* plusMinusTwo = "\xc2\xb1"
                                            "2";

/** The ten choice rows. */
inline const std::array<ChoiceRowSpec, 10> choiceRows{ {
    { "OSC_A_WAVE", "btnOscAWave", { "SAW", "SQR", "PLS", "TRI" }, 4, 38, 340, 31, 30, 34, 0, blue },
    { "OSC_B_WAVE", "btnOscBWave", { "SAW", "SQR", "PLS", "TRI" }, 4, 197, 340, 31, 30, 34, 0, blue },
    { "FLT_KEY_TRACK", "btnKeyTrack", { "OFF", "50%", "100%" }, 3, 546, 146, 60, 28, 0, 32, blue },
    { "FLT_TYPE", "btnFltType", { "LP24", "LP12", "BP", "HP" }, 4, 362, 340, 58, 30, 62, 0, blue },
    { "SLIDE_MODE", "btnSlideMode", { "LEGATO", "ALWAYS" }, 2, 638, 340, 96, 30, 100, 0, amber },
    { "LFO_WAVE", "btnLfoWave", { "SIN", "TRI", "SAW", "SQR" }, 4, 472, 528, 56, 26, 60, 0, blue },
    { "DIST_TYPE", "btnDistType", { "OFF", "OD", "HARD", "FUZZ" }, 4, 880, 528, 46, 26, 50, 0, lime },
    { "SEQ_KEY_MODE", "btnSeqKeyMode", { "ROOT", "KEY" }, 2, 936, 638, 68, 26, 72, 0, amber },
    { "SEQ_RATE", "btnSeqRate", { "1/8", "1/8T", "1/16", "1/16T", "1/32" }, 5, 634, 672, 52, 26, 56, 0, amber },
    { "SEQ_RANGE", "btnSeqRange", { "0", plusMinusOne, plusMinusTwo }, 3, 954, 672, 38, 26, 42, 0, amber },
} };

/** An LED button on a switch parameter. */
struct SwitchSpec
{
    const char* parameterId;
    const char* name;
    const char* label;
    juce::Rectangle<int> bounds;
    juce::uint32 ledColour;
};

/** The three switches. */
inline const std::array<SwitchSpec, 3> switches{ {
    { "MASTER_BYPASS", "btnBypass", "BYPASS", { 866, 340, 210, 30 }, lime },
    { "LFO_SYNC", "btnLfoSync", "SYNC", { 720, 528, 128, 26 }, blue },
    { "SEQ_ON", "btnSeqOn", "SEQ ON", { 590, 604, 110, 26 }, amber },
} };

/** Header and sequencer controls. */
inline const juce::Rectangle<int> presetBarBounds{ 288, 8, 800, 28 };
inline const juce::Rectangle<int> infoBarBounds{ 12, 48, 688, 32 };
inline const juce::Rectangle<int> morphAButtonBounds{ 760, 50, 52, 28 };
inline const juce::Rectangle<int> morphSliderBounds{ 818, 50, 150, 28 };
inline const juce::Rectangle<int> morphReadoutBounds{ 972, 50, 52, 28 };
inline const juce::Rectangle<int> morphBButtonBounds{ 1032, 50, 56, 28 };
inline const juce::Rectangle<int> vuMeterBounds{ 1048, 126, 28, 202 };
inline const juce::Rectangle<int> randomButtonBounds{ 708, 604, 110, 26 };
inline const juce::Rectangle<int> noteViewButtonBounds{ 870, 604, 100, 26 };
inline const juce::Rectangle<int> modViewButtonBounds{ 976, 604, 100, 26 };
inline const juce::Rectangle<int> scaleBoxBounds{ 640, 638, 160, 26 };
inline const juce::Rectangle<int> keyBoxBounds{ 844, 638, 84, 26 };
inline const juce::Rectangle<int> stepGridBounds{ 24, 704, 1052, 136 };
} // namespace vexolot::ui::layout

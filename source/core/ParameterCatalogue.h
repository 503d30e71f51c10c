#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>
#include <unordered_map>

namespace vexolot
{
/** Every parameter, in creation order: the index a host sees. */
enum class Param
{
    oscAWave, oscATune, oscALevel, oscBWave, oscBTune, oscBDetune, oscBLevel, subLevel,
    fltCutoff, fltReso, fltDrive, fltEnvMod, fltType, fltKeyTrack,
    acidDecay, acidAccent, velToCut, slideTime, slideMode,
    ampAttack, ampDecay, ampSustain, ampRelease,
    lfoWave, lfoRate, lfoSync, lfoDelay, lfoToCut, lfoToPitch,
    distType, distAmount, distMix,
    masterTone, masterVolume, masterPan, masterBypass,
    morph,
    seqOn, seqScale, seqRate, seqLength, seqSwing, seqDensity, seqAccentAmt, seqSlideAmt, seqRange,
    seqKey, seqKeyMode, seqCutDepth,
    count
};

inline constexpr int numParameters = static_cast<int> (Param::count);

/** One row of the parameter catalogue. */
struct ParameterSpec
{
    enum class Kind
    {
        floating,
        choice,
        boolean
    };

    const char* id;
    const char* name;
    Kind kind;
    float start = 0.0f;       // float: range start
    float end = 1.0f;         // float: range end
    float defaultValue = 0.0f; // raw value; the index for choices
    float centre = 0.0f;      // float: value at mid-travel; at or below start means linear
    float interval = 0.0f;    // float: 0 = continuous
    const char* suffix = "";  // float: unit used by the value text
    const char* const* labels = nullptr; // choice labels
    int numLabels = 0;

    /** True when the range has a centre value (a skew). */
    constexpr bool isSkewed() const noexcept { return centre > start; }
};

/** The catalogue, in creation order. */
const std::array<ParameterSpec, numParameters>& parameterCatalogue();

/** The catalogue row of a parameter. */
const ParameterSpec& specOf (Param p);

/** The ID string of a parameter. */
inline const char* idOf (Param p) { return specOf (p).id; }

/** The normalisable range of a float parameter (skew and interval included). */
juce::NormalisableRange<float> rangeOf (const ParameterSpec& row);

/** Builds the 49 parameters, in catalogue order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** ID -> default raw value for all parameters; built once, read-only afterwards. */
const std::unordered_map<juce::String, float>& defaultValueTable();

/** The default raw value of an ID, or nothing for an ID outside the catalogue. */
std::optional<float> defaultValueOf (const juce::String& id);

/** The text shown for a float parameter's raw value. */
juce::String valueToText (const ParameterSpec& row, float value);

/** The raw value (inside the range) for text typed into a float parameter. */
float textToValue (const ParameterSpec& row, const juce::String& text);
} // namespace vexolot

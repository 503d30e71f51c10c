/*
 * Holds the table of plug-in parameters, one row each with id, name, kind, range, default, skew
 * centre, step, unit suffix and labels. From that table it derives the JUCE parameter layout,
 * range objects, a lookup of defaults by id, and the text conversion that float parameters use for
 * display and typing. specOf finds a row by the numeric value of a Param, so rows are found by
 * position in the table. valueToText and textToValue choose a format by id first (volume, tone,
 * pan) and then by unit suffix. The layout's text lambdas refer directly to rows of this table.
 */
#include "ParameterCatalogue.h"

#include <cmath>
#include <cstdio>

namespace vexolot
{
namespace
{
    using Kind = ParameterSpec::Kind;

    constexpr const char* waveLabels[] = { "SAW", "SQR", "PLS", "TRI" };
    constexpr const char* filterTypeLabels[] = { "LP24", "LP12", "BP", "HP" };
    constexpr const char* keyTrackLabels[] = { "OFF", "50%", "100%" };
    constexpr const char* slideModeLabels[] = { "LEGATO", "ALWAYS" };
    constexpr const char* lfoWaveLabels[] = { "SIN", "TRI", "SAW", "SQR" };
    constexpr const char* distTypeLabels[] = { "OFF", "OD", "HARD", "FUZZ" };
    constexpr const char* scaleLabels[] = { "MINOR", "MAJOR", "DORIAN", "PHRYGIAN", "MIXOLYDIAN", "HARM MINOR",
                                            "MEL MINOR", "PHRYG DOM", "PENT MIN", "PENT MAJ", "BLUES", "CHROMATIC" };
    constexpr const char* rateLabels[] = { "1/8", "1/8T", "1/16", "1/16T", "1/32" };
    constexpr const char* rangeLabels[] = { "0", "+-1", "+-2" };
    constexpr const char* keyLabels[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    constexpr const char* keyModeLabels[] = { "ROOT", "KEY" };

    // N is deduced from the label array. waveLabels, for example, gives N = 4, a range of 0 to 3,
    // and a default that is an index.
    template <size_t N>
    constexpr ParameterSpec choice (const char* id, const char* name, const char* const (&labels)[N], int defaultIndex)
    {
        return { id, name, Kind::choice, 0.0f, float (N - 1), float (defaultIndex), 0.0f, 1.0f, "", labels, int (N) };
    }

    // Toggles always start off, with a default of 0.
    constexpr ParameterSpec toggle (const char* id, const char* name)
    {
        return { id, name, Kind::boolean, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, "" };
    }

    constexpr float linear = -1.0e9f; // no centre: skew 1

    // An interval of 0 means continuous. Tune and sequence length pass 1 so they move in whole
    // steps.
    constexpr ParameterSpec number (const char* id, const char* name, float start, float end, float def,
                                    const char* suffix, float centre, float interval = 0.0f)
    {
        return { id, name, Kind::floating, start, end, def, centre, interval, suffix };
    }


    // Where a centre is given, setSkewForCentre places it at the middle of the normalised range:
    // Filter Cutoff puts 800 Hz at 0.5 of its 20 Hz to 20 kHz travel.
    const std::array<ParameterSpec, numParameters> catalogue { {
        choice ("OSC_A_WAVE", "Osc A Wave", waveLabels, 0),
        number ("OSC_A_TUNE", "Osc A Tune", -24.0f, 24.0f, 0.0f, "st", linear, 1.0f),
        number ("OSC_A_LEVEL", "Osc A Level", 0.0f, 1.0f, 0.8f, "%", linear),
        choice ("OSC_B_WAVE", "Osc B Wave", waveLabels, 1),
        number ("OSC_B_TUNE", "Osc B Tune", -24.0f, 24.0f, 0.0f, "st", linear, 1.0f),
        number ("OSC_B_DETUNE", "Osc B Detune", -50.0f, 50.0f, 7.0f, "cent", linear),
        number ("OSC_B_LEVEL", "Osc B Level", 0.0f, 1.0f, 0.35f, "%", linear),
        number ("SUB_LEVEL", "Sub Level", 0.0f, 1.0f, 0.25f, "%", linear),
        number ("FLT_CUTOFF", "Filter Cutoff", 20.0f, 20000.0f, 800.0f, "Hz", 800.0f),
        number ("FLT_RESO", "Filter Resonance", 0.0f, 1.0f, 0.55f, "%", linear),
        number ("FLT_DRIVE", "Filter Drive", 0.0f, 1.0f, 0.25f, "%", linear),
        number ("FLT_ENV_MOD", "Filter Env Mod", 0.0f, 1.0f, 0.6f, "%", linear),
        choice ("FLT_TYPE", "Filter Type", filterTypeLabels, 0),
        choice ("FLT_KEY_TRACK", "Filter Key Track", keyTrackLabels, 1),
        number ("ACID_DECAY", "Acid Decay", 30.0f, 3000.0f, 250.0f, "ms", 300.0f),
        number ("ACID_ACCENT", "Acid Accent", 0.0f, 1.0f, 0.6f, "%", linear),
        number ("VEL_TO_CUT", "Vel to Cutoff", 0.0f, 1.0f, 0.2f, "%", linear),
        number ("SLIDE_TIME", "Slide Time", 5.0f, 500.0f, 60.0f, "ms", 50.0f),
        choice ("SLIDE_MODE", "Slide Mode", slideModeLabels, 0),
        number ("AMP_ATTACK", "Amp Attack", 1.0f, 500.0f, 2.0f, "ms", 20.0f),
        number ("AMP_DECAY", "Amp Decay", 5.0f, 2000.0f, 400.0f, "ms", 100.0f),
        number ("AMP_SUSTAIN", "Amp Sustain", 0.0f, 1.0f, 0.0f, "%", linear),
        number ("AMP_RELEASE", "Amp Release", 5.0f, 2000.0f, 100.0f, "ms", 100.0f),
        choice ("LFO_WAVE", "LFO Wave", lfoWaveLabels, 0),
        number ("LFO_RATE", "LFO Rate", 0.05f, 20.0f, 4.0f, "Hz", 1.0f),
        toggle ("LFO_SYNC", "LFO Sync"),
        number ("LFO_DELAY", "LFO Delay", 0.0f, 2000.0f, 0.0f, "ms", 300.0f),
        number ("LFO_TO_CUT", "LFO to Cutoff", 0.0f, 1.0f, 0.0f, "%", linear),
        number ("LFO_TO_PITCH", "LFO to Pitch", 0.0f, 1.0f, 0.0f, "%", linear),
        choice ("DIST_TYPE", "Distortion Type", distTypeLabels, 0),
        number ("DIST_AMOUNT", "Distortion Amount", 0.0f, 1.0f, 0.35f, "%", linear),
        number ("DIST_MIX", "Distortion Mix", 0.0f, 1.0f, 1.0f, "%", linear),
        number ("MASTER_TONE", "Master Tone", -1.0f, 1.0f, 0.0f, "", linear),
        number ("MASTER_VOLUME", "Master Volume", -60.0f, 12.0f, -2.5f, "dB", 0.0f),
        number ("MASTER_PAN", "Master Pan", -1.0f, 1.0f, 0.0f, "", linear),
        toggle ("MASTER_BYPASS", "Master Bypass"),
        number ("MORPH", "Morph", 0.0f, 1.0f, 0.0f, "%", linear),
        toggle ("SEQ_ON", "Seq On"),
        choice ("SEQ_SCALE", "Seq Scale", scaleLabels, 0),
        choice ("SEQ_RATE", "Seq Rate", rateLabels, 2),
        number ("SEQ_LENGTH", "Seq Length", 1.0f, 16.0f, 16.0f, "", linear, 1.0f),
        number ("SEQ_SWING", "Seq Swing", 0.0f, 1.0f, 0.0f, "%", linear),
        number ("SEQ_DENSITY", "Seq Density", 0.0f, 1.0f, 0.75f, "%", linear),
        number ("SEQ_ACCENT_AMT", "Seq Accent Amt", 0.0f, 1.0f, 0.3f, "%", linear),
        number ("SEQ_SLIDE_AMT", "Seq Slide Amt", 0.0f, 1.0f, 0.25f, "%", linear),
        choice ("SEQ_RANGE", "Seq Range", rangeLabels, 1),
        choice ("SEQ_KEY", "Seq Key", keyLabels, 0),
        choice ("SEQ_KEY_MODE", "Seq Key Mode", keyModeLabels, 0),
        number ("SEQ_CUT_DEPTH", "Seq Cutoff Depth", 0.0f, 1.0f, 0.0f, "%", linear),
    } };

    juce::String fixed (double value, int decimals)
    {
        char buffer[64];
        // Rounds to the given number of decimal places: fixed (0.8, 2) gives "0.80".
        std::snprintf (buffer, sizeof (buffer), "%.*f", decimals, value);
        return buffer;
    }

    // Nearest integer, halves to even.
    long long nearest (double x) { return static_cast<long long> (std::nearbyint (x)); }

    juce::String signedInteger (long long n, const char* unit)
    {
        // A plus sign is added only from 1 upward, so 0 gives "0 st" and -3 gives "-3 st", with
        // the minus coming from the number itself.
        return (n >= 1 ? "+" : "") + juce::String (n) + unit;
    }

    // Reads the leading number and ignores any text after it: "250 ms" gives 250.
    double leadingNumber (const juce::String& text) { return text.getDoubleValue(); }

    bool isId (const ParameterSpec& row, const char* id) { return std::strcmp (row.id, id) == 0; }
    bool hasSuffix (const ParameterSpec& row, const char* suffix) { return std::strcmp (row.suffix, suffix) == 0; }
} // namespace

const std::array<ParameterSpec, numParameters>& parameterCatalogue() { return catalogue; }

const ParameterSpec& specOf (Param p) { return catalogue[static_cast<size_t> (p)]; }

juce::NormalisableRange<float> rangeOf (const ParameterSpec& row)
{
    // Skew is applied only to float rows; choice and boolean rows stay linear.
    juce::NormalisableRange<float> range { row.start, row.end, row.interval };
    if (row.kind == Kind::floating && row.isSkewed())
        range.setSkewForCentre (row.centre);
    return range;
}

juce::String valueToText (const ParameterSpec& row, float rawValue)
{
    // Snapped first so the text shows a value the parameter can actually hold: a tune of 2.6 snaps
    // to 3 and shows "+3 st".
    const double v = rangeOf (row).snapToLegalValue (rawValue);

    if (isId (row, "MASTER_VOLUME"))
        return v <= -60.0 ? juce::String ("-inf dB") : fixed (v, 1) + " dB";

    if (isId (row, "MASTER_TONE"))
    {
        // Tone runs from -1 to 1, shown as a tilt of ±6 dB. Tilts under 0.05 in size show as "0.0
        // dB" without a sign.
        const double tilt = v * 6.0;
        if (std::abs (tilt) < 0.05)
            return "0.0 dB";
        return (tilt > 0.0 ? "+" : "") + fixed (tilt, 1) + " dB";
    }

    if (isId (row, "MASTER_PAN"))
    {
        // Pan runs from -1 to 1, shown from L100 to R100: -0.25 gives "L25".
        const auto n = nearest (v * 100.0);
        if (n == 0)
            return "C";
        return n < 0 ? "L" + juce::String (-n) : "R" + juce::String (n);
    }

    // 800 gives "800 Hz", 1250 gives "1.25 kHz", 4 gives "4.00 Hz" and 0.05 gives "0.050 Hz".
    if (hasSuffix (row, "Hz"))
    {
        if (v >= 1000.0)
            return fixed (v / 1000.0, 2) + " kHz";
        if (v < 1.0)
            return fixed (v, 3) + " Hz";
        if (v < 10.0)
            return fixed (v, 2) + " Hz";
        if (v < 100.0)
            return fixed (v, 1) + " Hz";
        return juce::String (nearest (v)) + " Hz";
    }

    // 250 gives "250 ms", 2 gives "2.00 ms" and 1500 gives "1.50 s".
    if (hasSuffix (row, "ms"))
    {
        if (v >= 1000.0)
            return fixed (v * 0.001, 2) + " s";
        if (v < 10.0)
            return fixed (v, 2) + " ms";
        if (v < 100.0)
            return fixed (v, 1) + " ms";
        return juce::String (nearest (v)) + " ms";
    }

    if (hasSuffix (row, "%"))
        return juce::String (nearest (v * 100.0)) + " %";

    if (hasSuffix (row, "st"))
        return signedInteger (nearest (v), " st");

    if (hasSuffix (row, "cent"))
        return signedInteger (nearest (v), " cent");

    // Any other suffix falls back to two decimals, with the suffix added only when it is not
    // empty: Seq Length 16 shows as "16.00".
    const auto text = fixed (v, 2);
    return row.suffix[0] != 0 ? text + " " + row.suffix : text;
}

// Reads the leading number, interprets it by id or unit, falls back to the default when the result
// is not finite, then snaps it into range.
float textToValue (const ParameterSpec& row, const juce::String& typed)
{
    const auto text = typed.trim();
    const auto number = leadingNumber (text);
    double value = number;

    if (isId (row, "MASTER_VOLUME"))
    {
        // Any text containing "inf", such as "-inf dB", gives the floor of -60.
        if (text.containsIgnoreCase ("inf"))
            value = -60.0;
        else
            value = number <= -60.0 ? -60.0 : std::min (number, 12.0);
    }
    else if (isId (row, "MASTER_TONE"))
    {
        // Turns a typed tilt in dB back into -1 to 1: "+3 dB" gives 0.5.
        value = juce::jlimit (-1.0, 1.0, number / 6.0);
    }
    else if (isId (row, "MASTER_PAN"))
    {
        // The number after the first character, limited to 0 to 100: "L25" gives 0.25, stored as
        // -0.25. Text containing a C is taken as centre before L or R is checked. A bare number is
        // treated as a raw value from -1 to 1.
        const auto afterFirst = juce::jlimit (0.0, 100.0, leadingNumber (text.substring (1))) / 100.0;
        if (text.containsIgnoreCase ("C"))
            value = 0.0;
        else if (text.startsWithIgnoreCase ("L"))
            value = -afterFirst;
        else if (text.startsWithIgnoreCase ("R"))
            value = afterFirst;
        else
            value = juce::jlimit (-1.0, 1.0, number);
    }
    else if (hasSuffix (row, "%"))
    {
        // A typed percent is divided by 100: "55" gives 0.55.
        value = number / 100.0;
    }
    else if (hasSuffix (row, "Hz"))
    {
        // "1.5 kHz" gives 1500; without kHz the number is read as Hz.
        value = text.containsIgnoreCase ("kHz") ? number * 1000.0 : number;
    }
    else if (hasSuffix (row, "ms"))
    {
        // "ms" is tested before "s" because "ms" also contains an "s". "1.5 s" gives 1500, and a
        // bare number is read as milliseconds.
        if (text.containsIgnoreCase ("ms"))
            value = number;
        else if (text.containsIgnoreCase ("s"))
            value = number * 1000.0;
    }

    if (! std::isfinite (value))
        value = row.defaultValue;

    // Snapping also clamps the value into the range, so out-of-range text ends up at an end of it.
    return rangeOf (row).snapToLegalValue (static_cast<float> (value));
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& row : catalogue)
    {
        // Each parameter id is given version hint 1.
        const juce::ParameterID id { row.id, 1 };

        switch (row.kind)
        {
            case Kind::choice:
            {
                juce::StringArray labels;
                for (int i = 0; i < row.numLabels; ++i)
                    labels.add (row.labels[i]);
                layout.add (std::make_unique<juce::AudioParameterChoice> (id, row.name, labels, int (row.defaultValue)));
                break;
            }
            case Kind::boolean:
                // The float default is read as on when it is above 0.5.
                layout.add (std::make_unique<juce::AudioParameterBool> (id, row.name, row.defaultValue > 0.5f));
                break;
            case Kind::floating:
            {
                // The lambdas capture the row by reference. The row is an entry of a
                // namespace-scope table with static storage, so it outlives the loop and the
                // layout.
                const auto attributes = juce::AudioParameterFloatAttributes()
                                            .withStringFromValueFunction ([&row] (float v, int) { return valueToText (row, v); })
                                            .withValueFromStringFunction ([&row] (const juce::String& t) { return textToValue (row, t); });
                layout.add (std::make_unique<juce::AudioParameterFloat> (id, row.name, rangeOf (row), row.defaultValue, attributes));
                break;
            }
        }
    }

    return layout;
}

const std::unordered_map<juce::String, float>& defaultValueTable()
{
    // Built on the first call only. If two rows shared an id, emplace would keep the first one.
    static const auto table = []
    {
        std::unordered_map<juce::String, float> t;
        for (const auto& row : catalogue)
            t.emplace (row.id, row.defaultValue);
        return t;
    }();
    return table;
}

std::optional<float> defaultValueOf (const juce::String& id)
{
    const auto& table = defaultValueTable();
    if (const auto it = table.find (id); it != table.end())
        return it->second;
    // An unknown id gives no value rather than a guessed default.
    return std::nullopt;
}
} // namespace vexolot

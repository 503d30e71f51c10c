/*
 * Prepares a plug-in instance for a render from command-line choices, and prints its presets and
 * parameters. readStateFile reads a saved state from disk, and applyState checks its root tag
 * before handing it to the plug-in. Presets are chosen by 1-based number or by name. Raw parameter
 * values are checked against each parameter's range and kind before any of them is set.
 * describePresets and describeParameters build the listings that the error messages here point to,
 * using the same range text and number formatting.
 */
#include "SoundSetup.h"

#include "core/ParameterCatalogue.h"
#include "core/PluginProcessor.h"

#include <cmath>
#include <map>

namespace vexolot::render
{
namespace
{
    juce::String quoted (const juce::File& file) { return "'" + file.getFullPathName() + "'"; }

    // Whole numbers print without a decimal point, so 3.0 gives "3". Others get six decimals with
    // the trailing zeros trimmed: 2.5 becomes "2.500000" and then "2.5". The 1e15 bound keeps the
    // int64 conversion in range.
    juce::String formatNumber (double value)
    {
        if (value == std::floor (value) && std::abs (value) < 1.0e15)
            return juce::String (static_cast<juce::int64> (value));

        return juce::String (value, 6).trimCharactersAtEnd ("0");
    }

    // Choice, bool and int parameters accept only integral raw values in applyAssignments, as does
    // any float parameter whose range steps by 1 or more.
    bool takesWholeNumbers (const juce::RangedAudioParameter& parameter)
    {
        return dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr
               || dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr
               || dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr
               || parameter.getNormalisableRange().interval >= 1.0f;
    }

    // Keyed by ID so that --set can look parameters up by ID. Parameters that are not ranged are
    // left out, and for a repeated ID the later parameter replaces the earlier one.
    std::map<juce::String, juce::RangedAudioParameter*> parametersById (juce::AudioProcessor& processor)
    {
        std::map<juce::String, juce::RangedAudioParameter*> result;
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                result[ranged->getParameterID()] = ranged;

        return result;
    }

    // The unit of a parameter's raw value; none for the 0..1 amounts shown as percentages.
    juce::String unitOf (const juce::String& id)
    {
        for (const auto& row : parameterCatalogue())
            if (id == row.id && juce::String (row.suffix) != "%")
                return row.suffix;

        return {};
    }

    juce::String rangeText (const juce::RangedAudioParameter& parameter)
    {
        const auto& range = parameter.getNormalisableRange();
        return formatNumber (range.start) + " to " + formatNumber (range.end);
    }
} // namespace

juce::Result readStateFile (const juce::File& file, juce::MemoryBlock& result)
{
    if (!file.exists())
        return juce::Result::fail ("cannot find the state file " + quoted (file));

    if (file.isDirectory())
        return juce::Result::fail ("cannot read " + quoted (file) + ": it is a folder, not a state file");

    juce::FileInputStream stream (file);
    if (!stream.openedOk())
        return juce::Result::fail ("cannot read " + quoted (file) + ": " + stream.getStatus().getErrorMessage());

    // Cleared first so that a reused block ends up holding only this file's bytes.
    result.reset();
    stream.readIntoMemoryBlock (result);
    return juce::Result::ok();
}

juce::Result applyState (juce::AudioProcessor& processor, const juce::MemoryBlock& state, const juce::Identifier& stateType,
                         const juce::File& source)
{
    // The plug-in ignores a blob it does not recognise without a word; here that is an error.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    // A blob that is not JUCE binary XML gives a null pointer. One that is, but has another root
    // tag, is refused as well, so only the expected state type reaches setStateInformation.
    if (xml == nullptr || !xml->hasTagName (stateType.toString()))
        return juce::Result::fail (quoted (source) + " is not a VEXOLOT state");

    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    return juce::Result::ok();
}

juce::Result applyPreset (VexolotAudioProcessor& processor, const juce::String& nameOrNumber)
{
    auto& presets = processor.getPresetManager();
    const int count = presets.getNumPresets();
    const auto text = nameOrNumber.trim();

    // Text of digits only is treated as a number. More than nine digits could overflow an int, so
    // such text becomes 0 and is refused like any number outside 1..count; with ten presets, "3"
    // loads index 2.
    if (text.containsOnly ("0123456789"))
    {
        const int number = text.length() <= 9 ? text.getIntValue() : 0;
        if (number < 1 || number > count)
            return juce::Result::fail ("there is no preset number " + text + " (presets are numbered 1 to " + juce::String (count)
                                       + "; see --list-presets)");

        presets.loadPreset (number - 1);
        return juce::Result::ok();
    }

    // Two passes: an exact match anywhere in the list beats a case-insensitive one, so "Bass" is
    // preferred to "BASS" when both exist. Within a pass, the first match in list order wins.
    for (const bool exact : { true, false })
        for (int i = 0; i < count; ++i)
        {
            const auto name = presets.getPresetName (i);
            if (exact ? name == text : name.equalsIgnoreCase (text))
            {
                presets.loadPreset (i);
                return juce::Result::ok();
            }
        }

    return juce::Result::fail ("unknown preset '" + nameOrNumber + "' (see --list-presets)");
}

juce::Result applyAssignments (juce::AudioProcessor& processor, const std::vector<ParameterAssignment>& assignments)
{
    const auto parameters = parametersById (processor);

    // Check everything before changing anything.
    std::vector<std::pair<juce::RangedAudioParameter*, float>> values;

    // Every failure returns before any value has been set, so one bad assignment leaves all
    // parameters as they were.
    for (const auto& assignment : assignments)
    {
        const auto found = parameters.find (assignment.id);
        if (found == parameters.end())
            return juce::Result::fail ("unknown parameter '" + assignment.id + "' (see --list-parameters)");

        auto& parameter = *found->second;
        const auto value = parseNumber (assignment.value);
        if (!value)
            return juce::Result::fail ("--set " + assignment.id + ": '" + assignment.value + "' is not a number");

        const auto& range = parameter.getNormalisableRange();
        if (*value < range.start || *value > range.end)
            return juce::Result::fail ("--set " + assignment.id + "=" + assignment.value + " is outside its range, "
                                       + rangeText (parameter));

        if (takesWholeNumbers (parameter) && *value != std::floor (*value))
            return juce::Result::fail ("--set " + assignment.id + " takes a whole number from " + rangeText (parameter) + ", got "
                                       + assignment.value);

        // The same ID given twice passes both times and is set twice in order, so the last value
        // holds.
        values.emplace_back (&parameter, static_cast<float> (*value));
    }

    // Each raw value is normalised to 0..1 because setValueNotifyingHost takes normalised values
    // and informs listeners as a host edit would.
    for (const auto& [parameter, value] : values)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));

    return juce::Result::ok();
}

void applySeed (VexolotAudioProcessor& processor, int seed)
{
    processor.setSeqSeed (seed);
    processor.generatePattern (seed);
    processor.storePattern();
}

juce::String describePresets (VexolotAudioProcessor& processor)
{
    auto& presets = processor.getPresetManager();
    juce::String text;

    for (int i = 0; i < presets.getNumPresets(); ++i)
        text << juce::String (i + 1).paddedLeft (' ', 3) << "  " << presets.getPresetName (i)
             << (presets.isFactoryPreset (i) ? "" : "  (user)") << "\n";

    return text;
}

juce::String describeParameters (juce::AudioProcessor& processor)
{
    juce::String text;

    for (auto* p : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (parameter == nullptr)
            continue;

        const auto id = parameter->getParameterID();
        // The catalogue's default wins when it has one. Otherwise the parameter's normalised
        // default is converted back to a raw value.
        const auto defaultValue = defaultValueOf (id).value_or (parameter->convertFrom0to1 (parameter->getDefaultValue()));
        text << id.paddedRight (' ', 16) << "  " << rangeText (*parameter);

        // Each index is listed with its label, since --set takes the raw value, which for a choice
        // is the index.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        {
            juce::StringArray labels;
            for (int i = 0; i < choice->choices.size(); ++i)
                labels.add (juce::String (i) + " " + choice->choices[i]);

            text << " (" << labels.joinIntoString (", ") << ")";
        }
        else if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
        {
            text << " (0 off, 1 on)";
        }
        else if (const auto unit = unitOf (id); unit.isNotEmpty())
        {
            text << " " << unit;
        }

        // The name is cut to at most 64 characters.
        text << ", default " << formatNumber (defaultValue) << "  " << parameter->getName (64) << "\n";
    }

    return text;
}
} // namespace vexolot::render

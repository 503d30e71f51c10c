/*
 * Parses the factory presets embedded as binary data into a list of PresetEntry values.
 * parseFactoryBank drops malformed elements and falls back to a single default entry. factoryBank
 * parses once and shares the result.
 */
#include "FactoryBank.h"

#include "VexolotBinaryData.h"
#include "core/ParameterCatalogue.h"

namespace vexolot
{
namespace
{
    PresetEntry entryFrom (const juce::var& element)
    {
        PresetEntry entry;
        // A missing name reads as an empty string, and parseFactoryBank then drops the entry.
        entry.name = element["name"].toString();

        // When params is absent or not an object, the entry keeps an empty value table.
        if (auto* params = element["params"].getDynamicObject())
            for (const auto& property : params->getProperties())
                entry.values[property.name.toString()] = static_cast<float> (property.value);

        return entry;
    }

    PresetEntry defaultEntry()
    {
        return { "01 DEFAULT", defaultValueTable() };
    }
} // namespace

std::vector<PresetEntry> parseFactoryBank (const juce::String& json)
{
    std::vector<PresetEntry> bank;

    const auto parsed = juce::JSON::parse (json);
    // Text that does not parse to an array yields no entries and so reaches the default fallback.
    if (const auto* elements = parsed.getArray())
    {
        for (const auto& element : *elements)
        {
            if (element.getDynamicObject() == nullptr)
                continue;

            auto entry = entryFrom (element);
            // Entries that share a name are all kept, in bank order.
            if (entry.name.isNotEmpty())
                bank.push_back (std::move (entry));
        }
    }

    // The list must never be empty: a broken bank still leaves one usable sound.
    if (bank.empty())
        bank.push_back (defaultEntry());

    return bank;
}

const std::vector<PresetEntry>& factoryBank()
{
    // A function-local static is initialised once on first call, and C++ makes that initialisation
    // thread-safe.
    static const auto bank = parseFactoryBank (juce::String::fromUTF8 (VexolotBinaryData::factory_presets_json,
                                                                       VexolotBinaryData::factory_presets_jsonSize));
    return bank;
}
} // namespace vexolot

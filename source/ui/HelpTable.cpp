/*
 * Turns a JSON help document into a map from control key to one text and wraps it as a
 * HelpProvider for the info bar. The constructor picks a primary and a fallback language code and
 * flattens each top-level member into one string. fromEmbeddedJson feeds it the compiled-in
 * document and the display language, and makeProvider hands the finished table to the lambdas it
 * returns.
 */
#include "HelpTable.h"

#include "VexolotBinaryData.h"

#include <memory>

namespace vexolot::ui
{
HelpLanguage helpLanguageFor (const juce::String& displayLanguage)
{
    const auto tag = displayLanguage.trim().toLowerCase();

    // The separator is required, so a tag such as "jav" gives English.
    if (tag == "ja" || tag.startsWith ("ja-") || tag.startsWith ("ja_"))
        return HelpLanguage::japanese;

    return HelpLanguage::english;
}

HelpLanguage displayHelpLanguage()
{
    static const auto language = helpLanguageFor (juce::SystemStats::getDisplayLanguage());
    return language;
}

HelpTable::HelpTable (const juce::String& json, HelpLanguage language)
{
    const auto* primary = language == HelpLanguage::japanese ? "ja" : "en";
    const auto* fallback = language == HelpLanguage::japanese ? "en" : "ja";

    const auto document = juce::JSON::parse (json);
    auto* object = document.getDynamicObject();

    if (object == nullptr)
        return;

    for (const auto& member : object->getProperties())
    {
        // A member whose value is a plain string is kept as it is; only an object goes through the
        // language lookup, e.g. {"en": "Cutoff"} under Japanese gives "Cutoff".
        auto text = member.value.toString();

        if (member.value.isObject())
        {
            text = member.value[primary].toString();

            if (text.isEmpty())
                text = member.value[fallback].toString();
        }

        texts[member.name.toString()] = text;
    }
}

HelpTable HelpTable::fromEmbeddedJson()
{
    return { juce::String::fromUTF8 (VexolotBinaryData::help_json, VexolotBinaryData::help_jsonSize), displayHelpLanguage() };
}

juce::String HelpTable::helpFor (const juce::String& key) const
{
    const auto found = texts.find (key);
    return found != texts.end() ? found->second : juce::String();
}

juce::String HelpTable::idleText()
{
    return "VEXOLOT - Acid Bass Synthesizer";
}

HelpProvider HelpTable::makeProvider() const
{
    // The shared copy keeps the table alive for as long as any copy of the returned functions
    // exists, independent of this HelpTable's lifetime.
    auto table = std::make_shared<const HelpTable> (*this);
    return { [table] (const juce::String& key)
             { return table->helpFor (key); },
             []
             { return idleText(); } };
}
} // namespace vexolot::ui

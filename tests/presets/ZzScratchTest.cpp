/*
 * Parses one of six short XML strings with a DOCTYPE, entity declarations or entity references,
 * picked by the CASE environment variable, and prints the name attribute XmlDocument returns, or
 * null when parsing fails; nothing is asserted.
 */
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
TEST (ZzScratch, Entities)
{
    const char* cases[] = {
        "<!DOCTYPE VexolotPreset><VexolotPreset name=\"plain\"/>",
        "<!DOCTYPE VexolotPreset [ <!ENTITY e \"x\"> ]><VexolotPreset name=\"a\"/>",
        "<!DOCTYPE VexolotPreset [ <!ENTITY e \"x\"> ]><VexolotPreset name=\"&e;\"/>",
        "<!DOCTYPE VexolotPreset [ <!ENTITY e \"x\"> <!ENTITY f \"&e;&e;\"> ]><VexolotPreset name=\"&f;\"/>",
        "<VexolotPreset name=\"&undefined;\"/>",
        "<VexolotPreset name=\"&amp;&lt;&#65;\"/>",
    };
    // When CASE is unset it reads as 0.
    const int i = juce::SystemStats::getEnvironmentVariable ("CASE", "0").getIntValue();
    auto xml = juce::XmlDocument::parse (juce::String (cases[i]));
    std::cout << "case " << i << ": " << (xml ? xml->getStringAttribute ("name") : juce::String ("null")) << "\n";
}

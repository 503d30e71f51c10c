#include "SettingsFile.h"

#include "UntrustedXml.h"

namespace vexolot::settings
{
namespace
{
    constexpr auto rootTag = "VexolotSettings";
    constexpr auto scaleAttribute = "uiScale";

    // A settings file is a one-line document; anything far larger is not ours.
    constexpr juce::int64 maxFileBytes = 64 * 1024;
    // The file is one element; anything nested is not ours.
    constexpr int maxNesting = 8;
} // namespace

juce::File getSettingsFile()
{
    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    if (appData.getFullPathName().isEmpty())
        return {};
    return appData.getChildFile ("Orvane Audio").getChildFile ("VEXOLOT").getChildFile ("settings.xml");
}

bool isValidUiScale (double scale) noexcept
{
    for (const double allowed : { 0.75, 0.85, 1.0 })
        if (std::abs (scale - allowed) <= 0.01)
            return true;
    return false;
}

float loadUiScale()
{
    const auto file = getSettingsFile();
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || file.getSize() > maxFileBytes)
        return 1.0f;

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return 1.0f;

    // Read through the checks for damaged text: invalid UTF-8 or deep nesting would make JUCE's
    // XML reader run past the end of the text or overflow the stack.
    const auto xml = xml::parseUntrusted (bytes.getData(), bytes.getSize(), maxNesting);
    if (xml == nullptr || ! xml->hasTagName (rootTag))
        return 1.0f;

    const double scale = xml->getDoubleAttribute (scaleAttribute, 1.0);
    return isValidUiScale (scale) ? static_cast<float> (scale) : 1.0f;
}

void saveUiScale (float scale)
{
    const auto file = getSettingsFile();
    // Never replace a folder someone put in the file's place.
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return;

    file.getParentDirectory().createDirectory();
    juce::XmlElement root (rootTag);
    root.setAttribute (scaleAttribute, scale);
    root.writeTo (file);
}
} // namespace vexolot::settings

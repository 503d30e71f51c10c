#include "PresetManager.h"

#include "FactoryBank.h"
#include "core/ParameterCatalogue.h"
#include "core/UntrustedXml.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vexolot
{
namespace
{
    constexpr const char* rootTag = "VexolotPreset";
    constexpr const char* paramTag = "Param";
    constexpr const char* morphId = "MORPH";
    constexpr int maxPresetNesting = 32;

    /** Presets hold the sound only: the morph position and the sequencer stay as they are. */
    bool isSoundParameter (const juce::String& id)
    {
        return id != morphId && !id.startsWith ("SEQ_");
    }

    /** The processor's ranged parameters, in its parameter order. */
    juce::Array<juce::RangedAudioParameter*> rangedParameters (const juce::AudioProcessorValueTreeState& apvts)
    {
        juce::Array<juce::RangedAudioParameter*> result;
        for (auto* p : apvts.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                result.add (ranged);
        return result;
    }

    /** The normalised value a preset gives a parameter: its own value (snapped into the range), or
        the parameter's default when it has none or only a non-finite one. */
    float normalisedValueFor (const juce::RangedAudioParameter& param, const PresetEntry& entry)
    {
        const auto id = param.getParameterID();

        if (const auto found = entry.values.find (id); found != entry.values.end() && std::isfinite (found->second))
            return param.convertTo0to1 (found->second);

        if (const auto defaultValue = defaultValueOf (id))
            return param.convertTo0to1 (*defaultValue);

        return param.getDefaultValue();
    }

    std::optional<PresetEntry> readPresetFile (const juce::File& file)
    {
        if (file.getSize() > PresetManager::maxPresetFileBytes)
            return std::nullopt;

        juce::MemoryBlock bytes;
        if (!file.loadFileAsData (bytes))
            return std::nullopt;

        // Only text JUCE's XML reader can walk safely (valid UTF-8, or UTF-16 it converts itself).
        const auto decoded = xml::decodeText (bytes.getData(), bytes.getSize());
        if (!decoded)
            return std::nullopt;
        const auto& text = *decoded;

        // Preset files never declare entities, and expanding declared ones can stall the parser.
        if (text.containsIgnoreCase ("<!ENTITY"))
            return std::nullopt;

        // Parsed from text rather than from the file, so a document cannot pull in other files;
        // a preset is two levels deep, and a deeply nested file would overflow the reader's stack.
        const auto xml = xml::parseWithinNesting (text, maxPresetNesting);
        if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (rootTag))
            return std::nullopt;

        PresetEntry entry;
        const auto name = xml->getStringAttribute ("name");
        entry.name = name.trim().isNotEmpty() ? name : file.getFileNameWithoutExtension();

        for (const auto* child : xml->getChildIterator())
            if (child->getTagName() == paramTag)
                entry.values[child->getStringAttribute ("id")] = static_cast<float> (child->getDoubleAttribute ("value"));

        return entry;
    }

    bool comesBefore (const juce::File& a, const juce::File& b)
    {
        const auto order = a.getFullPathName().compareIgnoreCase (b.getFullPathName());
        return order != 0 ? order < 0 : a.getFullPathName() < b.getFullPathName();
    }
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state, juce::File folder)
    : apvts (state)
    , userFolder (std::move (folder))
{
    rescan();
}

juce::File PresetManager::defaultUserPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Orvane Audio")
        .getChildFile ("VEXOLOT")
        .getChildFile ("Presets");
}

juce::File PresetManager::getUserFolder() const
{
    if (!userFolder.isDirectory())
        userFolder.createDirectory();

    return userFolder;
}

void PresetManager::rescan()
{
    userPresets.clear();
    userPresetFiles.clear();

    if (!userFolder.isDirectory())
        return;

    auto files = userFolder.findChildFiles (juce::File::findFiles, false, "*.xml");
    std::sort (files.begin(), files.end(), comesBefore);

    for (const auto& file : files)
    {
        if (auto entry = readPresetFile (file))
        {
            userPresets.push_back (std::move (*entry));
            userPresetFiles.push_back (file);
        }
    }
}

void PresetManager::restoreCurrent (int index, const juce::String& name)
{
    rescan();
    const auto count = getNumPresets();

    if (!(index >= 0 && index < count && getPresetName (index) == name))
    {
        auto byName = -1;
        for (int i = 0; i < count && byName < 0; ++i)
            if (getPresetName (i) == name)
                byName = i;

        index = byName >= 0 ? byName : juce::jlimit (0, juce::jmax (count - 1, 0), index);
    }

    currentIndex = index;
    notifyChanged();
}

int PresetManager::getNumPresets() const { return getNumFactoryPresets() + static_cast<int> (userPresets.size()); }

int PresetManager::getNumFactoryPresets() const { return static_cast<int> (factoryBank().size()); }

int PresetManager::getCurrentIndex() const { return currentIndex; }

juce::String PresetManager::getPresetName (int index) const
{
    const auto* entry = entryAt (index);
    return entry != nullptr ? entry->name : juce::String();
}

juce::String PresetManager::getCurrentPresetName() const { return getPresetName (getCurrentIndex()); }

bool PresetManager::isFactoryPreset (int index) const { return index >= 0 && index < getNumFactoryPresets(); }

void PresetManager::previousPreset()
{
    if (const auto count = getNumPresets(); count > 0)
        loadPreset ((currentIndex + count - 1) % count);
}

void PresetManager::nextPreset()
{
    if (const auto count = getNumPresets(); count > 0)
        loadPreset ((currentIndex + 1) % count);
}

void PresetManager::loadPreset (int index)
{
    const auto count = getNumPresets();
    if (count == 0)
        return;

    currentIndex = juce::jlimit (0, count - 1, index);
    const auto& entry = *entryAt (currentIndex);

    for (auto* param : rangedParameters (apvts))
        if (isSoundParameter (param->getParameterID()))
            param->setValueNotifyingHost (normalisedValueFor (*param, entry));

    notifyChanged();
}

bool PresetManager::saveUserPreset (const juce::String& name)
{
    const auto trimmed = name.trim();
    if (trimmed.isEmpty())
        return false;

    getUserFolder();
    const auto file = presetFileFor (trimmed);

    // A directory of that name is never replaced (writing would remove it if it were empty).
    if (file == juce::File() || file.isDirectory())
        return false;

    juce::XmlElement root (rootTag);
    root.setAttribute ("name", trimmed);

    for (const auto* param : rangedParameters (apvts))
    {
        if (param->getParameterID() == morphId)
            continue;

        auto* child = root.createNewChildElement (paramTag);
        child->setAttribute ("id", param->getParameterID());
        child->setAttribute ("value", static_cast<double> (param->convertFrom0to1 (param->getValue())));
    }

    // Written through a temporary file, so a failed write leaves an existing preset intact.
    if (!root.writeTo (file))
        return false;

    rescan();

    for (size_t i = 0; i < userPresets.size(); ++i)
    {
        if (userPresets[i].name == trimmed)
        {
            currentIndex = getNumFactoryPresets() + static_cast<int> (i);
            break;
        }
    }

    notifyChanged();
    return true;
}

bool PresetManager::deleteCurrentPreset()
{
    const auto userIndex = currentIndex - getNumFactoryPresets();
    if (isFactoryPreset (currentIndex) || userIndex < 0 || userIndex >= static_cast<int> (userPresets.size()))
        return false;

    // The file the preset was read from, which need not be named after the preset.
    const auto file = userPresetFiles[static_cast<size_t> (userIndex)];
    if (file.existsAsFile() && file.getParentDirectory() == userFolder && !file.deleteFile())
        return false;

    const auto oldIndex = currentIndex;
    rescan();
    loadPreset (oldIndex);
    return true;
}

juce::String PresetManager::getFileWildcard() const { return "*.xml"; }

const PresetEntry* PresetManager::entryAt (int index) const
{
    const auto& factory = factoryBank();
    const auto numFactory = static_cast<int> (factory.size());

    if (index >= 0 && index < numFactory)
        return &factory[static_cast<size_t> (index)];

    const auto userIndex = index - numFactory;
    if (userIndex >= 0 && userIndex < static_cast<int> (userPresets.size()))
        return &userPresets[static_cast<size_t> (userIndex)];

    return nullptr;
}

juce::File PresetManager::presetFileFor (const juce::String& name) const
{
    // createLegalFileName drops path separators, so the name cannot climb out of the folder; the
    // parent check guards against anything it lets through.
    const auto fileName = juce::File::createLegalFileName (name);
    if (fileName.isEmpty())
        return {};

    const auto file = userFolder.getChildFile (fileName + ".xml");
    return file.getParentDirectory() == userFolder ? file : juce::File();
}

void PresetManager::notifyChanged()
{
    if (onPresetChanged)
        onPresetChanged();
}
} // namespace vexolot

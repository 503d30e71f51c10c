#pragma once

#include "TestProcessor.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

namespace vexolot::test
{
/** A processor with its preset manager, bound to a preset folder of its own that is removed after
    the test, so no test sees another's files or the user's real presets. */
class PresetFixture : public ::testing::Test
{
protected:
    ~PresetFixture() override { root.deleteRecursively(); }

    /** Writes a file directly into the preset folder. */
    juce::File writePresetFile (const juce::String& fileName, const juce::String& text) const
    {
        folder.createDirectory();
        const auto file = folder.getChildFile (fileName);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    /** A preset file with the given name attribute and "id value" pairs. */
    juce::File writePreset (const juce::String& fileName, const juce::String& name,
                            std::initializer_list<std::pair<const char*, const char*>> params = {}) const
    {
        juce::String text = "<?xml version=\"1.0\"?>\n<VexolotPreset name=\"" + name + "\">\n";
        for (const auto& [id, value] : params)
            text << "  <Param id=\"" << id << "\" value=\"" << value << "\"/>\n";
        return writePresetFile (fileName, text + "</VexolotPreset>\n");
    }

    /** The names of the user presets, in list order. */
    juce::StringArray userNames() const
    {
        juce::StringArray names;
        for (int i = presets.getNumFactoryPresets(); i < presets.getNumPresets(); ++i)
            names.add (presets.getPresetName (i));
        return names;
    }

    /** Index of the first preset with this name, or -1. */
    int indexOf (const juce::String& name) const
    {
        for (int i = 0; i < presets.getNumPresets(); ++i)
            if (presets.getPresetName (i) == name)
                return i;
        return -1;
    }

    /** The processor's ranged parameters, in order. */
    juce::Array<juce::RangedAudioParameter*> parameters() const
    {
        juce::Array<juce::RangedAudioParameter*> result;
        for (auto* p : processor.getParameters())
            result.add (dynamic_cast<juce::RangedAudioParameter*> (p));
        return result;
    }

    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("vexolot-presets", {}, false);
    const juce::File folder = root.getChildFile ("Presets");
    TestProcessor processor;
    PresetManager presets{ processor.apvts, folder };
};
} // namespace vexolot::test

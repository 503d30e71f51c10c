#pragma once

#include "PresetEntry.h"
#include "PresetSource.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace vexolot
{
/** The preset store: the factory bank followed by the user's XML presets, loaded into the
    processor's parameters (sound parameters only: never MORPH or the SEQ_ parameters).
    Message thread only. */
class PresetManager final : public orvane::PresetSource
{
public:
    /** Binds to the processor's parameters and scans the user folder; nothing is loaded yet. */
    explicit PresetManager (juce::AudioProcessorValueTreeState& apvts, juce::File userFolder = defaultUserPresetFolder());
    ~PresetManager() override = default;

    /** The per-user folder for presets: user application data / "Orvane Audio" / "VEXOLOT" / "Presets". */
    static juce::File defaultUserPresetFolder();

    /** The folder of the user presets, created (with its parents) when missing. */
    juce::File getUserFolder() const;

    /** Re-reads the user presets from the folder. */
    void rescan();

    /** Selects a preset after a state load without touching any parameter: by index when the name
        still matches, else by name, else the index clamped into the list. */
    void restoreCurrent (int index, const juce::String& name);

    int getNumPresets() const override;
    int getNumFactoryPresets() const override;
    int getCurrentIndex() const override;
    juce::String getPresetName (int index) const override;
    juce::String getCurrentPresetName() const override;
    bool isFactoryPreset (int index) const override;
    void previousPreset() override;
    void nextPreset() override;
    void loadPreset (int index) override;
    bool saveUserPreset (const juce::String& name) override;
    bool deleteCurrentPreset() override;
    juce::String getFileWildcard() const override;

    /** Preset files above this size are skipped unread: a real preset is a few kilobytes. */
    static constexpr juce::int64 maxPresetFileBytes = 1024 * 1024;

private:
    const PresetEntry* entryAt (int index) const;
    juce::File presetFileFor (const juce::String& name) const;
    void notifyChanged();

    juce::AudioProcessorValueTreeState& apvts;
    juce::File userFolder;
    int currentIndex = 0;
    std::vector<PresetEntry> userPresets;
    std::vector<juce::File> userPresetFiles; // the file each user preset was read from, same order

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
} // namespace vexolot

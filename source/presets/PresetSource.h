#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace orvane
{
/** What a preset bar needs from a preset store: one numbered list, factory presets first. */
class PresetSource
{
public:
    virtual ~PresetSource() = default;

    /** Factory plus user presets. */
    virtual int getNumPresets() const = 0;

    /** The factory presets occupy indices 0 .. this - 1. */
    virtual int getNumFactoryPresets() const = 0;

    /** The index of the current preset. */
    virtual int getCurrentIndex() const = 0;

    /** The name of a preset; empty for an index outside the list. */
    virtual juce::String getPresetName (int index) const = 0;

    /** The name of the current preset. */
    virtual juce::String getCurrentPresetName() const = 0;

    /** True for 0 <= index < getNumFactoryPresets(). */
    virtual bool isFactoryPreset (int index) const = 0;

    /** Loads the previous preset, wrapping from the first to the last. */
    virtual void previousPreset() = 0;

    /** Loads the next preset, wrapping from the last to the first. */
    virtual void nextPreset() = 0;

    /** Loads a preset; an index outside the list is clamped into it. */
    virtual void loadPreset (int index) = 0;

    /** Stores the current sound as a user preset; false when nothing was written. */
    virtual bool saveUserPreset (const juce::String& name) = 0;

    /** Deletes the current user preset; false for a factory preset. */
    virtual bool deleteCurrentPreset() = 0;

    /** True while the sound differs from the loaded preset. */
    virtual bool isModified() const { return false; }

    /** True when user presets can be saved and deleted. */
    virtual bool canSaveUserPresets() const { return true; }

    /** True when presets can be exported to and imported from arbitrary files. */
    virtual bool supportsImportExport() const { return false; }

    /** Writes the current preset to a file of the user's choice. */
    virtual bool exportCurrentPreset (const juce::File&) { return false; }

    /** Reads a preset from a file of the user's choice. */
    virtual bool importPreset (const juce::File&) { return false; }

    /** The wildcard of the preset files, for file choosers. */
    virtual juce::String getFileWildcard() const = 0;

    /** Called after the list or the current preset changed; set and cleared by the preset bar. */
    std::function<void()> onPresetChanged;
};
} // namespace orvane

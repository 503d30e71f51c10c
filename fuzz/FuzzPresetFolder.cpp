// The user preset folder scan with the fuzzed bytes as a preset file: loading it must keep every
// parameter in range, and saving it back (under the name the file gives) must write nothing outside
// the preset folder.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    vexolot::fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return -1;

    static VexolotAudioProcessor processor;
    auto& apvts = processor.getValueTreeState();

    const auto root = vexolot::fuzz::sandboxRoot().getChildFile ("run");
    root.deleteRecursively();
    const auto folder = root.getChildFile ("Presets");
    folder.createDirectory();
    if (!folder.getChildFile ("fuzzed.xml").replaceWithData (data, size))
        vexolot::fuzz::fail ("cannot write the fuzzed preset");

    const auto before = vexolot::fuzz::listTree (root);

    vexolot::PresetManager presets (apvts, folder);
    presets.rescan();
    // Saving adds presets; only the ones read from the folder are visited.
    const int numPresets = presets.getNumPresets();
    for (int i = presets.getNumFactoryPresets(); i < numPresets; ++i)
    {
        presets.loadPreset (i);
        vexolot::fuzz::checkParameters (apvts);
        // The name comes from the file: saving under it must stay inside the folder.
        presets.saveUserPreset (presets.getPresetName (i));
        vexolot::fuzz::checkParameters (apvts);
    }

    for (const auto& path : vexolot::fuzz::listTree (root))
        if (before.count (path) == 0 && !juce::File (path).isAChildOf (folder))
            vexolot::fuzz::fail ("file written outside the preset folder: " + path);

    root.deleteRecursively();
    return 0;
}

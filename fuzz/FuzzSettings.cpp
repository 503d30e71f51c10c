// The settings file with fuzzed contents: the scale read back is always a valid one.

#include "FuzzSupport.h"

#include "core/SettingsFile.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    vexolot::fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return -1;

    const auto file = vexolot::settings::getSettingsFile();
    if (file == juce::File() || !file.isAChildOf (vexolot::fuzz::sandboxRoot()))
        vexolot::fuzz::fail ("settings file outside the temporary HOME: " + file.getFullPathName());

    file.getParentDirectory().createDirectory();
    if (!file.replaceWithData (data, size))
        vexolot::fuzz::fail ("cannot write the fuzzed settings file");

    const float scale = vexolot::settings::loadUiScale();
    if (!(scale == 1.0f || vexolot::settings::isValidUiScale (scale)))
        vexolot::fuzz::fail ("invalid scale " + juce::String (scale));

    // Writing the scale back must leave a file that reads as the same scale.
    vexolot::settings::saveUiScale (scale);
    if (std::abs (vexolot::settings::loadUiScale() - scale) > 1.0e-6f)
        vexolot::fuzz::fail ("scale did not survive a save");
    return 0;
}

// setStateInformation with arbitrary bytes: parameters must stay in range and the sound sane.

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

    VexolotAudioProcessor processor;
    processor.setStateInformation (data, static_cast<int> (size));
    processor.handleUpdateNowIfNeeded();
    vexolot::fuzz::checkParameters (processor.getValueTreeState());
    vexolot::fuzz::renderAndCheck (processor);

    // Turning the morph knob blends the loaded snapshots into the parameters.
    if (auto* morph = processor.getValueTreeState().getParameter ("MORPH"))
        for (const float position : { 0.0f, 0.5f, 1.0f })
        {
            morph->setValueNotifyingHost (position);
            processor.getMorphState().handleUpdateNowIfNeeded();
            vexolot::fuzz::checkParameters (processor.getValueTreeState());
        }
    vexolot::fuzz::renderAndCheck (processor, 4);

    // What was accepted must survive a save/load round trip unchanged in kind.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    VexolotAudioProcessor second;
    second.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    vexolot::fuzz::checkParameters (second.getValueTreeState());
    return 0;
}

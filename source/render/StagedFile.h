#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vexolot::render
{
/** A file written under a hidden temporary name beside its target and moved over the target only
    when complete, so an error or an interruption never leaves a partial file behind. */
class StagedFile
{
public:
    /** Stages a file for the target; nothing is created yet. */
    explicit StagedFile (const juce::File& target);

    /** Deletes the temporary file unless it was committed. */
    ~StagedFile();

    /** Creates the temporary file and opens it; a failure names the target and the reason. */
    juce::Result open (std::unique_ptr<juce::FileOutputStream>& stream);

    /** Moves the finished temporary file over the target (the stream must be closed). */
    juce::Result commit();

    /** The file that will be replaced. */
    const juce::File& getTarget() const noexcept { return target; }

private:
    juce::File target;
    juce::TemporaryFile temporary;

    JUCE_DECLARE_NON_COPYABLE (StagedFile)
};

/** Refuses a target that cannot or must not be written: a folder, a file in a missing folder, one
    of the inputs, or an existing file without permission to replace it. */
juce::Result checkOutputTarget (const juce::File& target, const juce::Array<juce::File>& inputs, bool mayReplace);

/** Writes a block of bytes through a staged file. */
juce::Result writeFileAtomically (const juce::File& target, const juce::MemoryBlock& data);
} // namespace vexolot::render

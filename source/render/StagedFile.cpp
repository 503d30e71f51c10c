/*
 * Writes output files through a hidden temporary file beside the target, and moves it over the
 * target only after every byte is written. Targets are also checked before any work starts.
 * StagedFile::open creates the stream, the caller writes to it and closes it, and commit then
 * replaces the target. writeFileAtomically runs that sequence for a block of bytes.
 */
#include "StagedFile.h"

#include <filesystem>

namespace vexolot::render
{
namespace
{
    juce::String quoted (const juce::File& file) { return "'" + file.getFullPathName() + "'"; }

    // Same file by identity (links included), not just by name.
    bool isSameFile (const juce::File& a, const juce::File& b)
    {
        if (a == b)
            return true;

        // With an error_code, std::filesystem::equivalent reports a missing path as an error
        // instead of throwing. A target that does not exist yet is therefore never taken for an
        // input.
        std::error_code error;
        const bool same = std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
        return !error && same;
    }
} // namespace

StagedFile::StagedFile (const juce::File& file)
    : target (file)
    , temporary (file, juce::TemporaryFile::useHiddenFile)
{
}

StagedFile::~StagedFile() = default;

juce::Result StagedFile::open (std::unique_ptr<juce::FileOutputStream>& stream)
{
    stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());

    if (stream->failedToOpen())
    {
        const auto reason = stream->getStatus().getErrorMessage();
        // The stream is dropped and the temporary file deleted before returning, so a failed open
        // leaves nothing on disk.
        stream.reset();
        temporary.deleteTemporaryFile();
        return juce::Result::fail ("cannot write " + quoted (target) + ": " + reason);
    }

    return juce::Result::ok();
}

juce::Result StagedFile::commit()
{
    if (!temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot replace " + quoted (target));

    return juce::Result::ok();
}

juce::Result checkOutputTarget (const juce::File& target, const juce::Array<juce::File>& inputs, bool mayReplace)
{
    if (target.isDirectory())
        return juce::Result::fail ("cannot write " + quoted (target) + ": it is a folder");

    const auto folder = target.getParentDirectory();
    if (!folder.isDirectory())
        return juce::Result::fail ("cannot write " + quoted (target) + ": the folder " + quoted (folder) + " does not exist");

    for (const auto& input : inputs)
        if (input != juce::File() && isSameFile (target, input))
            return juce::Result::fail ("the output " + quoted (target) + " is the same file as the input " + quoted (input));

    if (target.exists() && !mayReplace)
        return juce::Result::fail (quoted (target) + " already exists (add --force to replace it)");

    return juce::Result::ok();
}

juce::Result writeFileAtomically (const juce::File& target, const juce::MemoryBlock& data)
{
    StagedFile staged (target);
    std::unique_ptr<juce::FileOutputStream> stream;

    if (auto r = staged.open (stream); r.failed())
        return r;

    const bool written = stream->write (data.getData(), data.getSize());
    // The stream is flushed and its status checked before it is closed, so an error that only
    // surfaces on flush is caught. Closing the stream before commit lets the temporary file be
    // moved.
    stream->flush();
    const bool ok = written && stream->getStatus().wasOk();
    stream.reset();

    if (!ok)
        return juce::Result::fail ("cannot write " + quoted (target));

    return staged.commit();
}
} // namespace vexolot::render

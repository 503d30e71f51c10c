/*
 * Writes rendered float blocks as a WAV file through a StagedFile. open creates the temporary file
 * and the writer, write appends blocks, and commit finalises the header and moves the file into
 * place. A write error is remembered, so later writes and the commit also fail.
 */
#include "WavWriter.h"

namespace vexolot::render
{
WavWriter::WavWriter (const juce::File& target, double rate, int channels, BitDepth bitDepth)
    : staged (target)
    , sampleRate (rate)
    , numChannels (channels)
    , depth (bitDepth)
{
}

juce::Result WavWriter::open()
{
    std::unique_ptr<juce::FileOutputStream> file;
    if (auto r = staged.open (file); r.failed())
        return r;

    // No metadata: the same render gives the same bytes.
    juce::WavAudioFormat format;
    // On success the writer takes ownership of the stream. On failure it does not, and the
    // unique_ptr deletes the stream on return.
    writer.reset (format.createWriterFor (file.get(), sampleRate, static_cast<unsigned int> (numChannels),
                                          bitsPerSample (depth), {}, 0));
    if (writer == nullptr)
        return juce::Result::fail ("cannot write a " + describe (depth) + " WAV file at " + juce::String (sampleRate, 0) + " Hz");

    stream = file.release(); // the writer owns it now
    return juce::Result::ok();
}

bool WavWriter::write (const float* const* channels, int numSamples)
{
    if (writer == nullptr || writeFailed)
        return false;

    writeFailed = !writer->writeFromFloatArrays (channels, numChannels, numSamples);
    return !writeFailed;
}

juce::Result WavWriter::commit()
{
    const auto failure = juce::Result::fail ("cannot write '" + staged.getTarget().getFullPathName() + "': the disk may be full");

    if (writer == nullptr || writeFailed || !writer->flush())
        return failure;

    // The writer is flushed first, then the stream beneath it, so an error such as a full disk
    // shows in the stream's status before the header is rewritten.
    stream->flush();
    if (stream->getStatus().failed())
        return failure;

    writer.reset(); // rewrites the header with the final length and closes the file
    return staged.commit();
}
} // namespace vexolot::render

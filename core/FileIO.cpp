#include "FileIO.h"

#include <atomic>
#include <cstdio>

namespace
{
    std::atomic<bool> failNextReplace { false };
}

void FileIO::failNextReplaceAfterTemporaryFile() noexcept
{
    failNextReplace = true;
}

juce::MemoryBlock FileIO::readWholeFile (const juce::File& file)
{
    juce::MemoryBlock block;

    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        if (! file.loadFileAsData (block))
            block.reset();

    return block;
}

bool FileIO::replaceFileContent (const juce::File& file, const void* data, size_t size, Sync sync)
{
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return false;

    const bool forceToDisk = sync == Sync::always || file.existsAsFile();

    const auto folder = file.getParentDirectory();

    if (! folder.createDirectory())
        return false;

    const auto temporary = folder.getNonexistentChildFile ("." + file.getFileName(), ".tmp", false);

    {
        // Unbuffered: every write reaches the system at once and reports its failure.
        juce::FileOutputStream out (temporary, 0);

        if (! out.openedOk())
            return false;

        const bool written = size == 0 || out.write (data, size);

        // On disk before the rename (JUCE's flush ends in fsync), so a power loss leaves either the
        // old file or the whole new one, never an empty one.
        if (forceToDisk)
            out.flush();

        if (! written || out.getStatus().failed())
        {
            temporary.deleteFile();
            return false;
        }
    }

    // rename() replaces the target in one step (juce::File::moveFileTo deletes it first).
    if (failNextReplace.exchange (false)
        || std::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        return false;
    }

    return true;
}

bool FileIO::replaceFileContentIfChanged (const juce::File& file, const void* data, size_t size, juce::MemoryBlock& known,
                                          Sync sync)
{
    if (known.getSize() == size && (size == 0 || known.matches (data, size)) && file.existsAsFile())
        return true;

    if (! replaceFileContent (file, data, size, sync))
        return false;

    known.replaceAll (data, size);
    return true;
}

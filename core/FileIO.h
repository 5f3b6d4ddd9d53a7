#pragma once

#include <juce_core/juce_core.h>

// Reading and writing the system's files.
namespace FileIO
{
    // The whole file; empty when the path names nothing, a folder, or cannot be read.
    juce::MemoryBlock readWholeFile (const juce::File& file);

    // Writes the bytes to a temporary file beside the target and renames it over the target, so an
    // interrupted or failed write never leaves the old file damaged or gone. Creates the folder.
    // Returns false when the new content could not be put in place (the old file is then untouched).
    bool replaceFileContent (const juce::File& file, const void* data, size_t size);

    // For tests: make the next replace fail after its temporary file was written (as a failed
    // rename would).
    void failNextReplaceAfterTemporaryFile() noexcept;
}

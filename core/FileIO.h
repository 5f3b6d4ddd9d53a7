#pragma once

#include <juce_core/juce_core.h>

// Reading and writing the system's files.
namespace FileIO
{
    // The whole file; empty when the path names nothing, a folder, or cannot be read.
    juce::MemoryBlock readWholeFile (const juce::File& file);

    // When the new bytes are forced onto the disk before they replace the file. The plug-in's own
    // files (settings, ports, mirror) fall back to defaults or the factory bank when they are
    // missing or cut short, so one that did not exist before costs no disk flush (hosts load a
    // plug-in with no files at every first scan); a file that replaces an older one always does.
    enum class Sync { always, whenReplacing };

    // Writes the bytes to a temporary file beside the target and renames it over the target, so an
    // interrupted or failed write never leaves the old file damaged or gone. Creates the folder.
    // Returns false when the new content could not be put in place (the old file is then untouched).
    bool replaceFileContent (const juce::File& file, const void* data, size_t size, Sync sync = Sync::always);

    // The same, but only when the bytes differ from `known` (what was last read from or written to
    // the file) or the file is gone; `known` then holds what the file holds. Returns true when the
    // file holds the bytes. Closing a plug-in writes its files this way: hosts open and close
    // plug-ins often, and mostly nothing has changed.
    bool replaceFileContentIfChanged (const juce::File& file, const void* data, size_t size, juce::MemoryBlock& known,
                                      Sync sync = Sync::always);

    // For tests: make the next replace fail after its temporary file was written (as a failed
    // rename would).
    void failNextReplaceAfterTemporaryFile() noexcept;
}

// The settings file the plug-ins read when an editor opens, written as an earlier session left it.

#pragma once

#include "core/FileIO.h"
#include "core/MidiCntrState.h"
#include "core/SettingsRecord.h"

#include <gtest/gtest.h>

namespace brevix::hosttest
{
    // The model, and the editor `width` wide at the zoom whose pages are pagesHeight high,
    // keyboard shown.
    inline void storeSettings (bool secondModel, int pagesHeight, int width = 1000)
    {
        SettingsRecord record;
        record.setDefaults();
        record.setByte (211, secondModel ? 1 : 0);
        record.setInt (20, width);
        record.setInt (24, 100 + pagesHeight + 172);
        record.setInt (28, pagesHeight * 1000 / 630);
        record.setInt (36, width);
        record.setInt (40, pagesHeight);
        const auto bytes = record.toMemoryBlock();
        ASSERT_TRUE (FileIO::replaceFileContent (settingsFilePath(), bytes.getData(), bytes.getSize()));
    }
}

#pragma once

#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "core/MidiCntrState.h"
#include "core/SettingsRecord.h"

namespace brevix::test
{
    // Settings byte 211 picks the model when the device model starts.
    inline void chooseModelForNextStart (bool secondModel)
    {
        SettingsRecord record;
        record.setDefaults();
        record.setByte (211, secondModel ? 1 : 0);
        const auto bytes = record.toMemoryBlock();
        ASSERT_TRUE (FileIO::replaceFileContent (settingsFilePath(), bytes.getData(), bytes.getSize()));
    }
}

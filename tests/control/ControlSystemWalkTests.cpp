// A user's whole road through the control deliverable (no clock, no latency): on-line, receive, edit, write, receive a bank, copy
// and paste, save and load a bank file, close and reopen, and the host's project restored into a
// fresh processor.

#include "support/SystemWalk.h"

using namespace brevix::test;

namespace
{
    TEST (ControlSystemWalk, TheWholeRoadAsAUserWalksIt)
    {
        if (! walk::Walk::haveDisplay())
            GTEST_SKIP() << "needs a display for the library window (./test.sh runs the tests under xvfb-run)";

        walk::Walk w;
        w.openEditorOnline();
        w.receiveCurrentProgram();
        w.turnKnob();
        w.writeToSlotFive();
        w.receiveBankOne();
        w.copyAndPaste();
        w.playWithTheHost (false);
        w.saveAndLoadBankFile();
        w.closeAndReopen();
        w.restoreIntoAFreshProcessor();
    }
}

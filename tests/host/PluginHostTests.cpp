// Loads the built plug-ins the way a host does: dlopen, VSTPluginMain, the dispatcher.

#include "HostRig.h"

#include <map>
#include <vector>

using namespace brevix::hosttest;

namespace
{
    class PluginHost : public testing::TestWithParam<Deliverable> {};

    TEST_P (PluginHost, IdentityAsTheHostSeesIt)
    {
        const auto& d = GetParam();
        ASSERT_TRUE (juce::File (d.path).existsAsFile()) << d.path;

        LoadedPlugin plugin (d);
        ASSERT_NE (plugin.instance, nullptr);
        auto* effect = plugin.effect();
        ASSERT_NE (effect, nullptr);

        EXPECT_EQ (effect->uniqueID, d.uniqueId);
        EXPECT_EQ (effect->version, 0x10000);
        EXPECT_EQ (effect->numInputs, 2);
        EXPECT_EQ (effect->numOutputs, 2);
        EXPECT_EQ (effect->numPrograms, 300);
        EXPECT_EQ (effect->numParams, 1258);
        EXPECT_EQ ((int) effect->dispatcher (effect, effGetPlugCategory, 0, 0, nullptr, 0.0f), d.category);

        EXPECT_TRUE ((effect->flags & effFlagsHasEditor) != 0);
        EXPECT_TRUE ((effect->flags & effFlagsCanReplacing) != 0);
        EXPECT_TRUE ((effect->flags & effFlagsProgramChunks) != 0);
        EXPECT_FALSE ((effect->flags & effFlagsCanDoubleReplacing) != 0);
        EXPECT_EQ ((effect->flags & effFlagsIsSynth) != 0, d.isSynth);
        EXPECT_EQ ((effect->flags & effFlagsNoSoundInStop) != 0, ! d.isSynth);

        EXPECT_EQ (plugin.dispatchString (effGetEffectName), d.name);
        EXPECT_EQ (plugin.dispatchString (effGetProductString), d.name);
        EXPECT_EQ (plugin.dispatchString (effGetVendorString), "Glimmerock");
        EXPECT_EQ ((int) effect->dispatcher (effect, effGetVendorVersion, 0, 0, nullptr, 0.0f), 0x10000);

        EXPECT_EQ (plugin.description.isInstrument, d.isSynth);
        EXPECT_EQ (plugin.description.manufacturerName, "Glimmerock");
        EXPECT_TRUE (plugin.instance->acceptsMidi());
        EXPECT_TRUE (plugin.instance->producesMidi());
    }

    TEST_P (PluginHost, ProgramsAndParameters)
    {
        LoadedPlugin plugin (GetParam());
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;

        ASSERT_EQ (instance.getNumPrograms(), 300);

        for (int i = 0; i < 300; ++i)
            (void) instance.getProgramName (i);

        EXPECT_GE (instance.getCurrentProgram(), 0);

        const auto& parameters = instance.getParameters();
        ASSERT_EQ (parameters.size(), 1258);
        EXPECT_EQ (parameters[1007]->getName (64), "VOLUME");     // id 1017
        EXPECT_EQ (parameters[1010]->getName (64), "CC# 10");     // id 1020
        EXPECT_EQ (parameters[1130]->getName (64), "AT# 2");      // id 1140
        EXPECT_EQ (parameters[0]->getName (64), "PROGRAM");
        EXPECT_EQ (parameters[1257]->getName (64), "CHANNELPRESS");
    }

    juce::String parameterString (AEffect* effect, int opcode, int hostIndex)
    {
        char text[256] = {};
        effect->dispatcher (effect, opcode, hostIndex, 0, text, 0.0f);
        return juce::String::fromUTF8 (text);
    }

    struct HostTextCase { int hostIndex; float normalised; const char* name; const char* text; };

    // Names and value texts of program parameters as the host reads them after writing values.
    TEST_P (PluginHost, ProgramParameterTexts)
    {
        LoadedPlugin plugin (GetParam());
        ASSERT_NE (plugin.instance, nullptr);
        auto* effect = plugin.effect();

        const HostTextCase cases[] = {
            { 7,   1.0f,           "VOICE MODE", "Split" },     // id 13
            { 14,  0.0f,           "TRANSPOSE",  "-48" },       // id 20
            { 49,  0.0f,           "PANPOT",     "L64" },       // id 55
            { 49,  1.0f,           "PANPOT",     "R64" },
            { 215, 1.0f,           "TEMPO",      "300 bpm" },   // id 221
            { 22,  9.0f / 138.0f,  "OSC TYPE",   "Dual Saw" },  // id 28
            { 25,  0.0f,           "DETUNE",     "-64" },       // id 31, CTRL 1 of a Dual Saw
        };

        for (const auto& c : cases)
        {
            effect->setParameter (effect, c.hostIndex, c.normalised);
            EXPECT_EQ (parameterString (effect, effGetParamName, c.hostIndex), juce::String (c.name)) << c.hostIndex;
            EXPECT_EQ (parameterString (effect, effGetParamDisplay, c.hostIndex), juce::String (c.text)) << c.hostIndex;
        }
    }

    TEST_P (PluginHost, BankChunkRoundTripsBetweenInstances)
    {
        LoadedPlugin first (GetParam());
        ASSERT_NE (first.instance, nullptr);
        auto* effect = first.effect();

        // Selecting a program loads it (a first selection only records the current one); the
        // current program may be renamed.
        first.instance->setCurrentProgram (7);
        first.instance->setCurrentProgram (7);
        char name[] = "HOST NAMED";
        effect->dispatcher (effect, effSetProgramName, 0, 0, name, 0.0f);
        EXPECT_EQ (first.instance->getProgramName (7), "HOST NAMED");

        const auto bank = getChunk (effect, false);
        ASSERT_EQ (bank.getSize(), 95141u);
        EXPECT_EQ (juce::String::fromUTF8 ((const char*) bank.getData(), 24), "Vrd9BrevixBankVersion100");
        EXPECT_EQ (getChunk (effect, true).getSize(), 344u);

        LoadedPlugin second (GetParam());
        ASSERT_NE (second.instance, nullptr);
        setChunk (second.effect(), false, bank);
        EXPECT_EQ (second.instance->getProgramName (7), "HOST NAMED");
        EXPECT_EQ (second.instance->getCurrentProgram(), 7);
        EXPECT_EQ (getChunk (second.effect(), false), bank);

        // JUCE's own host wraps the same chunk in a bank file; that survives too.
        juce::MemoryBlock wrapped;
        first.instance->getStateInformation (wrapped);
        LoadedPlugin third (GetParam());
        ASSERT_NE (third.instance, nullptr);
        third.instance->setStateInformation (wrapped.getData(), (int) wrapped.getSize());
        EXPECT_EQ (getChunk (third.effect(), false), bank);
    }

    // The process's threads by id, with their names.
    std::map<juce::String, juce::String> threads()
    {
        std::map<juce::String, juce::String> found;

        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            found[task.getFileName()] = task.getChildFile ("comm").loadFileAsString().trim();

        return found;
    }

    int threadsNamed (const juce::String& name)
    {
        int count = 0;

        for (const auto& [id, threadName] : threads())
            if (threadName == name)
                ++count;

        return count;
    }

    // How often a thread has gone to sleep: JUCE's plug-in message thread sleeps once per round of
    // its loop, in which it handles what was posted to it.
    long sleepsOf (const juce::String& threadId)
    {
        const auto status = juce::File ("/proc/self/task").getChildFile (threadId).getChildFile ("status").loadFileAsString();
        return status.fromFirstOccurrenceOf ("voluntary_ctxt_switches:", false, false).trim()
                     .upToFirstOccurrenceOf ("\n", false, false).getLargeIntValue();
    }

    // A host that scans, inserts, asks and restores without opening the window pays for no thread
    // of the plug-in's beyond JUCE's own message thread: in particular no timer thread, which every
    // instance would start and stop.
    TEST_P (PluginHost, WithoutItsWindowThePluginStartsNoTimerThread)
    {
        struct HostTimer final : juce::Timer { void timerCallback() override {} } hostTimer;
        hostTimer.startTimer (1000);
        ASSERT_TRUE (pumpUntil ([] { return threadsNamed ("JUCE Timer") == 1; }));
        const auto beforeLoading = threads();

        {
            LoadedPlugin plugin (GetParam());
            ASSERT_NE (plugin.instance, nullptr);
            auto& instance = *plugin.instance;

            // Loading starts JUCE's message thread of the plug-in (whose name is too long for the
            // system to take: it keeps the program's).
            const auto loaded = threads();
            std::vector<juce::String> startedByLoading;

            for (const auto& [id, name] : loaded)
                if (beforeLoading.count (id) == 0)
                    startedByLoading.push_back (id + " " + name);

            ASSERT_EQ (startedByLoading.size(), 1u) << "threads started by loading: "
                                                    << juce::StringArray (startedByLoading.data(), (int) startedByLoading.size()).joinIntoString (", ");
            const auto messageThread = startedByLoading.front().upToFirstOccurrenceOf (" ", false, false);

            for (int i = 0; i < instance.getNumPrograms(); ++i)
                (void) instance.getProgramName (i);

            instance.setCurrentProgram (3);
            instance.setCurrentProgram (4);
            juce::MemoryBlock state;
            instance.getStateInformation (state);
            instance.setStateInformation (state.getData(), (int) state.getSize());

            // The message thread sleeps in each round of its loop that finds nothing to handle:
            // after many such rounds, whatever the calls above posted to it has been handled, and a
            // thread started from there has had time to name itself.
            const auto sleeps = sleepsOf (messageThread);
            EXPECT_TRUE (pumpUntil ([&] { return sleepsOf (messageThread) > sleeps + 50; }, 10000 * slowness))
                << "the plug-in's message thread does not go round its loop";

            EXPECT_EQ (threadsNamed ("JUCE Timer"), 1);

            // Nor any other thread, named yet or not.
            for (const auto& [id, name] : threads())
                EXPECT_TRUE (loaded.count (id) != 0) << "the plug-in started a thread: " << name;
        }

        EXPECT_EQ (threadsNamed ("JUCE Timer"), 1);
    }

    // A DAW reloading a project selects the program (effSetProgram) and then hands over the bank
    // chunk, whose one program byte holds 299 as 43: the edited and renamed sound stays on 299.
    TEST_P (PluginHost, AProgramAbove255SelectedBeforeTheChunkStays)
    {
        LoadedPlugin first (GetParam());
        ASSERT_NE (first.instance, nullptr);
        auto* effect = first.effect();
        effect->dispatcher (effect, effSetProgram, 0, 299, nullptr, 0.0f);
        ASSERT_EQ (effect->dispatcher (effect, effGetProgram, 0, 0, nullptr, 0.0f), 299);

        // The sound edited and renamed since: it matches no preset any more.
        auto program = getChunk (effect, true);
        ASSERT_EQ (program.getSize(), 344u);
        program.copyFrom ("MY OWN SOUND", 28, 12);
        setChunk (effect, true, program);

        const auto bank = getChunk (effect, false);
        ASSERT_EQ (bank.getSize(), 95141u);
        ASSERT_EQ ((juce::uint8) bank[95140], 43);

        LoadedPlugin second (GetParam());
        ASSERT_NE (second.instance, nullptr);
        auto* reloaded = second.effect();
        reloaded->dispatcher (reloaded, effSetProgram, 0, 299, nullptr, 0.0f);
        setChunk (reloaded, false, bank);

        EXPECT_EQ (reloaded->dispatcher (reloaded, effGetProgram, 0, 0, nullptr, 0.0f), 299);
        EXPECT_EQ (getChunk (reloaded, false), bank);
        EXPECT_EQ (getChunk (reloaded, true), program);
    }

    // The other way round: an instance sitting on 260 is handed a state saved on 4 whose edit
    // buffer is preset 4 as it is (undo, an A/B slot, a host preset): it is back on 4.
    TEST_P (PluginHost, AStateOfAPresetBelow256ComesBackOnItFromAProgramAbove)
    {
        LoadedPlugin first (GetParam());
        ASSERT_NE (first.instance, nullptr);
        auto* effect = first.effect();
        effect->dispatcher (effect, effSetProgram, 0, 4, nullptr, 0.0f);
        ASSERT_EQ (effect->dispatcher (effect, effGetProgram, 0, 0, nullptr, 0.0f), 4);

        const auto bank = getChunk (effect, false);
        ASSERT_EQ (bank.getSize(), 95141u);
        ASSERT_EQ ((juce::uint8) bank[95140], 4);
        const auto* bytes = static_cast<const char*> (bank.getData());
        ASSERT_EQ (std::memcmp (bytes + 24 + 94800, bytes + 24 + 4 * 316, 316), 0) << "the edit buffer is preset 4";
        ASSERT_NE (std::memcmp (bytes + 24 + 94800, bytes + 24 + 260 * 316, 316), 0);

        LoadedPlugin second (GetParam());
        ASSERT_NE (second.instance, nullptr);
        auto* restored = second.effect();
        restored->dispatcher (restored, effSetProgram, 0, 260, nullptr, 0.0f);
        ASSERT_EQ (restored->dispatcher (restored, effGetProgram, 0, 0, nullptr, 0.0f), 260);
        setChunk (restored, false, bank);

        EXPECT_EQ (restored->dispatcher (restored, effGetProgram, 0, 0, nullptr, 0.0f), 4);
        EXPECT_EQ (getChunk (restored, false), bank);
    }

    INSTANTIATE_TEST_SUITE_P (BothDeliverables, PluginHost, testing::ValuesIn (deliverables),
                              deliverableName);
}

#include "support/TestSupport.h"

namespace
{
    // Both deliverables are open; a third instance saves its choices (channel 5, clock on) into the
    // shared settings file. Neither open instance changed a setting, so closing them leaves that.
    TEST (PluginHostSettings, ClosingBothDeliverablesKeepsAnotherInstancesSave)
    {
        LoadedPlugin instrument (deliverables[0]);
        LoadedPlugin control (deliverables[1]);
        ASSERT_NE (instrument.instance, nullptr);
        ASSERT_NE (control.instance, nullptr);

        const auto file = brevix::test::testSettingsFolder().getChildFile ("Zorvalin_plugst.dat");
        juce::MemoryBlock saved;
        ASSERT_TRUE (file.loadFileAsData (saved));
        ASSERT_EQ (saved.getSize(), 400u);

        saved[6] = 5;
        saved[7] = 1;
        ASSERT_TRUE (file.replaceWithData (saved.getData(), saved.getSize()));

        instrument.instance.reset();
        control.instance.reset();

        juce::MemoryBlock after;
        ASSERT_TRUE (file.loadFileAsData (after));
        EXPECT_EQ (after, saved);
    }
}

#include "support/AllocationCounter.h"

namespace
{
    class PluginHostRoads : public testing::TestWithParam<Deliverable> {};

    // Automation written by the host reads back as the plug-in's own value.
    TEST_P (PluginHostRoads, AutomationRoundTripsThroughGetParameter)
    {
        LoadedPlugin plugin (GetParam());
        ASSERT_NE (plugin.instance, nullptr);
        auto* effect = plugin.effect();

        struct Case { int hostIndex; float written; float read; };
        const Case cases[] = {
            { 14, 0.5f, 0.5f },                  // TRANSPOSE 0
            { 7, 0.75f, 1.0f },                  // VOICE MODE: 1.5 rounds to 2
            { 41, 100.0f / 127.0f, 100.0f / 127.0f },   // CUTOFF 100
            { 1007, 64.0f / 127.0f, 64.0f / 127.0f },   // CC# 7
            { 1256, 1.0f, 1.0f },                // PITCHBEND
        };

        for (const auto& c : cases)
        {
            effect->setParameter (effect, c.hostIndex, c.written);
            EXPECT_FLOAT_EQ (effect->getParameter (effect, c.hostIndex), c.read) << c.hostIndex;
        }
    }

    // Choosing a program from the host's list loads the preset; nothing goes out as MIDI.
    TEST_P (PluginHostRoads, HostProgramChangeLoadsThePresetSilently)
    {
        LoadedPlugin plugin (GetParam());
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;
        instance.prepareToPlay (44100.0, 256);

        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        instance.processBlock (audio, midi);

        // A first selection of another program than the current one loads it at once.
        auto* effect = plugin.effect();
        effect->dispatcher (effect, effSetProgram, 0, 3, nullptr, 0.0f);
        effect->dispatcher (effect, effSetProgram, 0, 3, nullptr, 0.0f);
        EXPECT_EQ (instance.getCurrentProgram(), 3);

        // The edit buffer (the program chunk) now holds preset 3 as the bank chunk stores it.
        const auto bank = getChunk (plugin.effect(), false);
        const auto program = getChunk (plugin.effect(), true);
        ASSERT_EQ (bank.getSize(), 95141u);
        ASSERT_EQ (program.getSize(), 344u);
        EXPECT_EQ (0, std::memcmp (static_cast<const char*> (program.getData()) + 28,
                                   static_cast<const char*> (bank.getData()) + 24 + 3 * 316, 316));

        midi.clear();
        instance.processBlock (audio, midi);
        EXPECT_TRUE (midi.isEmpty());
        instance.releaseResources();
    }

    TEST_P (PluginHostRoads, ABlockWithoutMidiAllocatesNothing)
    {
        LoadedPlugin plugin (GetParam());
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;
        instance.prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);

        for (int i = 0; i < 4; ++i)
            instance.processBlock (audio, midi);

        long allocations = 0;

        {
            brevix::test::AllocationCounter counter;

            for (int i = 0; i < 100; ++i)
                instance.processBlock (audio, midi);

            allocations = counter.count();
        }

        EXPECT_EQ (allocations, 0);

        // The counter does see the plug-in's own allocations (a name is a new string).
        {
            brevix::test::AllocationCounter counter;
            juce::String name = instance.getProgramName (5) + instance.getParameters()[0]->getName (64);
            EXPECT_GT (counter.count(), 0);
        }

        instance.releaseResources();
    }

    INSTANTIATE_TEST_SUITE_P (BothDeliverables, PluginHostRoads, testing::ValuesIn (deliverables),
                              deliverableName);
}

#include <atomic>
#include <thread>


namespace
{
    class PluginHostEditor : public testing::TestWithParam<Deliverable> {};

    // A host thread that writes parameters until it is told to stop (or the test ends early).
    struct AutomationThread
    {
        explicit AutomationThread (AEffect* effect)
            : thread ([this, effect]
              {
                  for (int i = 0; ! stop; ++i)
                  {
                      effect->setParameter (effect, 1 + i % 230, (float) (i % 97) / 96.0f);
                      ++written;
                      std::this_thread::sleep_for (std::chrono::milliseconds (1));
                  }
              })
        {
        }

        ~AutomationThread()     { finish(); }

        void finish()
        {
            stop = true;

            if (thread.joinable())
                thread.join();
        }

        std::atomic<bool> stop { false };
        std::atomic<int> written { 0 };
        std::thread thread;
    };

    // On the test display (1920 x 1200, no panels) a fresh settings record gives the fallback
    // 1000 x 1117, which the plug-in's first zoom step, still while the editor is built, turns into
    // top bar, pages and keyboard: 1000 x 902. The host only ever sees the second size.
    TEST_P (PluginHostEditor, OpensAtTheFallbackSizeAndSurvivesTwentyCyclesWhileAutomated)
    {
        LoadedPlugin plugin (GetParam());
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;
        ASSERT_TRUE (instance.hasEditor());

        auto* effect = plugin.effect();
        AutomationThread automation (effect);

        for (int cycle = 0; cycle < 20; ++cycle)
        {
            SCOPED_TRACE (cycle);
            SizeHistory history;
            auto editor = showEditor (instance, history);
            ASSERT_NE (editor, nullptr);

            // The shell follows the main component's first zoom step, and the host follows the shell.
            ASSERT_TRUE (pumpUntil ([&] { return editor->getWidth() == 1000 && editor->getHeight() == 902; }, 10000 * slowness))
                << editor->getWidth() << " x " << editor->getHeight();

            // The host's frame never had another size: the width is the fallback width for this
            // display, the height the one the editor opens at.
            for (const auto& size : history.sizes)
            {
                EXPECT_EQ (size.getWidth(), 1000);
                EXPECT_EQ (size.getHeight(), 902);
            }

            pumpUntil ([] { return false; }, 20 + 10 * (cycle % 3));
            editor->removeComponentListener (&history);
            instance.editorBeingDeleted (editor.get());
            editor.reset();
            pumpUntil ([] { return false; }, 5);
        }

        automation.finish();
        EXPECT_GT (automation.written.load(), 0);

        // The host still talks to a working plug-in.
        effect->setParameter (effect, 41, 100.0f / 127.0f);
        EXPECT_FLOAT_EQ (effect->getParameter (effect, 41), 100.0f / 127.0f);
    }

    // Where the editor at zoom 1.0 (1000 x 902, at (20, 200) on the screen, its grip below the
    // library window's place) puts what is clicked.
    constexpr int editorLeft = 20, editorTop = 200;
    constexpr int banksX = 70, keysX = 489, barButtonY = 10;
    constexpr int gripX = 500, gripY = 740;
    constexpr int zoomGripX = 994, zoomGripY = 723;
    constexpr int firstGridRowX = 170, firstGridRowY = 232, gridRowHeight = 34;

    // Opens the editor, works its buttons and keys as a user would (BANKS, a grid row, F5, F7,
    // Escape, KEYS, a zoom step by the grip), closes it, and carries the state into a fresh
    // instance. No crash; the host's MIDI output holds only what the grid row selected.
    TEST_P (PluginHostEditor, DrivenByMouseAndKeysThenRestoredSilently)
    {
        XUser user;

        if (! user.ready())
            GTEST_SKIP() << "needs an X display with the test extension";

        LoadedPlugin plugin (GetParam());
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;
        instance.prepareToPlay (44100.0, 256);
        EXPECT_TRUE (hostMidiOut (instance).empty()) << "nothing while the host scans and prepares";

        const auto portFile = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                  .getChildFile (".config/BrevixPrefs/zqplports.dat");

        {
            SizeHistory history;
            auto editor = showEditor (instance, history);
            ASSERT_NE (editor, nullptr);
            ASSERT_TRUE (pumpUntil ([&] { return editor->getWidth() == 1000 && editor->getHeight() == 902; }, 10000 * slowness))
                << editor->getWidth() << " x " << editor->getHeight();
            editor->setTopLeftPosition (editorLeft, editorTop);
            hostIdle::runThrough();
            ASSERT_EQ (editor->getScreenPosition(), juce::Point<int> (editorLeft, editorTop));

            // The grip takes the keys; BANKS shows the bank view; a row selects its program.
            user.click (editorLeft + gripX, editorTop + gripY);
            user.click (editorLeft + banksX, editorTop + barButtonY);
            std::vector<std::vector<juce::uint8>> selected;

            // The view is shown on the plug-in's own thread: a click that came too early is tried again.
            for (int attempt = 0; attempt < 3 && selected.size() < 3; ++attempt)
            {
                user.click (editorLeft + firstGridRowX, editorTop + firstGridRowY + 2 * gridRowHeight + 10);

                pumpUntil ([&]
                {
                    for (auto& m : hostMidiOut (instance, 1))
                        selected.push_back (m);

                    return selected.size() >= 3;
                }, 3000 * slowness);
            }

            ASSERT_GE (selected.size(), 3u) << "the row's program reaches the host";
            EXPECT_EQ (selected[0][0] & 0xF0, 0xB0);
            EXPECT_EQ (selected[2][0] & 0xF0, 0xC0);

            // BANKS again puts the view away. F5 opens the library window (centred on the screen,
            // clear of the grip); a click gives the grip the keys back; F7 opens the MIDI setup
            // window and Escape closes it, writing the port file.
            user.click (editorLeft + banksX, editorTop + barButtonY);
            portFile.deleteFile();
            user.click (editorLeft + gripX, editorTop + gripY);
            user.key (0xffc2);      // F5
            user.click (editorLeft + gripX, editorTop + gripY);
            user.key (0xffc4);      // F7
            user.key (0xff1b);      // Escape
            EXPECT_TRUE (pumpUntil ([&] { return portFile.existsAsFile(); }, 10000 * slowness)) << "Escape closed the MIDI setup window";

            // KEYS folds the keyboard strip: the host's window follows.
            user.click (editorLeft + keysX, editorTop + barButtonY);
            EXPECT_TRUE (pumpUntil ([&] { return editor->getHeight() == 902 - 172 + 20; }, 10000 * slowness)) << editor->getHeight();
            user.click (editorLeft + keysX, editorTop + barButtonY);
            EXPECT_TRUE (pumpUntil ([&] { return editor->getHeight() == 902; }, 10000 * slowness)) << editor->getHeight();

            // A zoom step: the pages' size grip (right of the percentage) dragged up makes the editor smaller.
            user.drag (editorLeft + zoomGripX, editorTop + zoomGripY, editorLeft + zoomGripX, editorTop + zoomGripY - 120);
            EXPECT_TRUE (pumpUntil ([&] { return editor->getHeight() < 902; }, 10000 * slowness)) << editor->getHeight();

            editor->removeComponentListener (&history);
            instance.editorBeingDeleted (editor.get());
            editor.reset();
            pumpUntil ([] { return false; }, 20);
        }

        // The host saves, and restores into a fresh instance: nothing goes out.
        const auto bank = getChunk (plugin.effect(), false);
        ASSERT_EQ (bank.getSize(), 95141u);
        EXPECT_EQ (instance.getCurrentProgram(), 0) << "a grid row is not a host program change";

        LoadedPlugin restored (GetParam());
        ASSERT_NE (restored.instance, nullptr);
        setChunk (restored.effect(), false, bank);
        restored.instance->prepareToPlay (44100.0, 256);
        EXPECT_TRUE (hostMidiOut (*restored.instance).empty());
        EXPECT_EQ (getChunk (restored.effect(), false), bank);

        instance.releaseResources();
        restored.instance->releaseResources();
    }

    INSTANTIATE_TEST_SUITE_P (BothDeliverables, PluginHostEditor, testing::ValuesIn (deliverables),
                              deliverableName);
}

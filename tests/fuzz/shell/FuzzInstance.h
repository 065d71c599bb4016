// The fuzz targets that read into a whole instance share one: the shell with the demo
// module loaded and prepared to play, made on first use in a home folder of the process's
// own, so that a run neither reads nor changes the user's settings, presets and logs.
#pragma once

#include "core/PSCore.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "editor/GuiManager.h"
#include "support/TemporaryHome.h"
#include "support/WaitUntil.h"
#include <csignal>
#include <cstdlib>

// The fuzz targets keep no log of their own; the shell's log goes to the private home.
namespace FuzzInstance
{
    // The instance and JUCE stay until the process ends: tearing them down from a static
    // destructor would run after JUCE's own statics are gone.
    inline PspluginAudioProcessor& Processor()
    {
        static PspluginAudioProcessor* const processor = []
        {
            static const auto home = UseTemporaryHome ("zentha-fuzz");
            if (home == juce::File())
                __builtin_trap();
            std::atexit ([] { home.deleteRecursively(); });
            std::signal (SIGPIPE, SIG_IGN);
            juce::initialiseJuce_GUI();
            auto* made = static_cast<PspluginAudioProcessor*> (createPluginFilter());
            // Without the module there would be no panel to reach.
            if (made == nullptr || made->GetCore()->Module == nullptr)
                __builtin_trap();
            made->prepareToPlay (48000.0, 256);
            return made;
        }();
        return *processor;
    }

    inline PSCore& Core() { return *Processor().GetCore(); }

    // What an input started (deferred loads, change messages) runs to its end before the
    // next input, so that nothing piles up over a long run.
    inline void Settle() { DeliverPostedMessages(); }
}

// What a project load costs: a host opening 16 instances of the VST3 bundle in one process,
// one after the other, each made, prepared and shown in its editor, through JUCE's own
// VST3 hosting as a host would. The first instance against the median of the others,
// stage by stage: the later ones share the bundle, the resources and the preset database.
#include "DesktopSettingsManager.h"
#include "tests/support/TemporaryHome.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    // Distinct colours that tell a drawn panel from an empty window.
    constexpr size_t paintedColours = 32;
    constexpr int paintLimitMs = 20000;

    double Since (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    double Median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }

    // A grab of the window as the X server shows it, the windows embedded in it included,
    // through shared memory: a plain XGetImage sends the whole window down the socket each
    // time (2.4 MB), and the benchmark's own looking then cost as much as the plug-in's paint.
    class WindowGrab
    {
    public:
        WindowGrab (Display* d, int width, int height) : display (d)
        {
            const int screen = DefaultScreen (display);
            image = XShmCreateImage (display, DefaultVisual (display, screen), (unsigned int) DefaultDepth (display, screen),
                                     ZPixmap, nullptr, &segment, (unsigned int) width, (unsigned int) height);
            if (image == nullptr)
                return;
            segment.shmid = shmget (IPC_PRIVATE, (size_t) (image->bytes_per_line * image->height), IPC_CREAT | 0600);
            if (segment.shmid < 0)
                return;
            segment.shmaddr = image->data = static_cast<char*> (shmat (segment.shmid, nullptr, 0));
            segment.readOnly = False;
            attached = segment.shmaddr != reinterpret_cast<char*> (-1) && XShmAttach (display, &segment);
            XSync (display, False);
            // Gone once both sides have let go of it, even if the benchmark is killed.
            shmctl (segment.shmid, IPC_RMID, nullptr);
        }

        ~WindowGrab()
        {
            if (attached)
                XShmDetach (display, &segment);
            if (segment.shmaddr != nullptr && segment.shmaddr != reinterpret_cast<char*> (-1))
                shmdt (segment.shmaddr);
            if (image != nullptr)
            {
                image->data = nullptr;
                XDestroyImage (image);
            }
        }

        bool IsUsable() const { return attached; }

        // Whether a grid of points of the window shows at least `wanted` colours.
        bool ShowsColours (Window window, size_t wanted)
        {
            if (! XShmGetImage (display, window, image, 0, 0, AllPlanes))
                return false;
            std::vector<unsigned long> colours;
            for (int y = 0; y < image->height; y += 7)
                for (int x = 0; x < image->width; x += 7)
                {
                    const auto pixel = XGetPixel (image, x, y);
                    if (std::find (colours.begin(), colours.end(), pixel) == colours.end())
                    {
                        colours.push_back (pixel);
                        if (colours.size() >= wanted)
                            return true;
                    }
                }
            return false;
        }

    private:
        Display* display;
        XShmSegmentInfo segment {};
        XImage* image = nullptr;
        bool attached = false;
    };

    // Runs the message loop until the editor's window shows the plug-in's drawing.
    bool WaitForFirstPaint (Display* display, juce::Component& editor)
    {
        const auto start = Clock::now();
        std::unique_ptr<WindowGrab> grab;
        while (Since (start) < paintLimitMs)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            auto* peer = editor.getPeer();
            if (peer == nullptr || editor.getWidth() <= 10 || editor.getHeight() <= 10)
                continue;
            if (grab == nullptr)
            {
                grab = std::make_unique<WindowGrab> (display, editor.getWidth(), editor.getHeight());
                if (! grab->IsUsable())
                {
                    std::fprintf (stderr, "The X server gave no shared memory to look at the window through\n");
                    return false;
                }
            }
            XSync (display, False);
            if (grab->ShowsColours ((Window) peer->getNativeHandle(), paintedColours))
                return true;
        }
        return false;
    }

    struct Times
    {
        double load = 0.0, prepare = 0.0, editor = 0.0, paint = 0.0;
        double Total() const { return load + prepare + editor + paint; }
    };

    int XErrorsIgnored (Display*, XErrorEvent*) { return 0; }
}

int main (int argc, char** argv)
{
    int count = 16;
    bool desktopSettings = true;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--instances") == 0 && i + 1 < argc)
            count = juce::jmax (2, std::atoi (argv[i + 1]));
        else if (std::strcmp (argv[i], "--no-desktop-settings") == 0)
            desktopSettings = false;
    }

    const auto home = UseTemporaryHome ("zentha-instance-bench");
    if (home == juce::File())
        return 1;

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "no display: run it under xvfb-run -a\n");
        return 1;
    }
    XSetErrorHandler (XErrorsIgnored);
    // A musician's desktop session publishes its theme, as Xvfb alone does not.
    std::unique_ptr<DesktopSettingsManager> settingsManager;
    if (desktopSettings)
    {
        settingsManager = std::make_unique<DesktopSettingsManager> (display, "Adwaita");
        std::printf ("Desktop settings: %s\n", settingsManager->OwnsSettings() ? "published by the benchmark, as a desktop session does"
                                                                                : "published by the session's own manager");
    }
    else
    {
        std::printf ("Desktop settings: none (JUCE asks gsettings for the theme)\n");
    }

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        // A host's desktop is up before it opens a plug-in's window. Starting it (JUCE asks
        // the desktop settings for the dark mode in a child process) is the host's cost, not
        // the first editor's.
        juce::Desktop::getInstance();
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> descriptions;
        // Zentha.vst3/Contents/x86_64-linux/Zentha.so: the bundle is three folders up.
        const auto bundle = juce::File (ZENTHA_VST3_BINARY_PATH).getParentDirectory().getParentDirectory().getParentDirectory();
        format.findAllTypesForFile (descriptions, bundle.getFullPathName());
        if (descriptions.size() != 1)
        {
            std::fprintf (stderr, "The bundle %s gave %d descriptions\n", bundle.getFullPathName().toRawUTF8(), descriptions.size());
            return 1;
        }

        std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
        std::vector<std::unique_ptr<juce::AudioProcessorEditor>> editors;
        std::vector<Times> times;

        for (int i = 0; i < count && result == 0; ++i)
        {
            Times t;
            auto start = Clock::now();
            juce::String error;
            auto instance = format.createInstanceFromDescription (*descriptions[0], rate, blockSize, error);
            t.load = Since (start);
            if (instance == nullptr)
            {
                std::fprintf (stderr, "Instance %d was not made: %s\n", i + 1, error.toRawUTF8());
                result = 1;
                break;
            }

            start = Clock::now();
            instance->prepareToPlay (rate, blockSize);
            t.prepare = Since (start);

            start = Clock::now();
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
            if (editor == nullptr)
            {
                std::fprintf (stderr, "Instance %d gave no editor\n", i + 1);
                result = 1;
                break;
            }
            editor->setTopLeftPosition (20 + 10 * i, 20 + 10 * i);
            editor->addToDesktop (0);
            editor->setVisible (true);
            t.editor = Since (start);

            start = Clock::now();
            if (! WaitForFirstPaint (display, *editor))
            {
                std::fprintf (stderr, "Instance %d showed no drawing within %d ms\n", i + 1, paintLimitMs);
                result = 1;
            }
            t.paint = Since (start);

            times.push_back (t);
            instances.push_back (std::move (instance));
            editors.push_back (std::move (editor));
        }

        if (result == 0)
        {
            std::vector<double> load, prepare, editor, paint, total;
            for (size_t i = 1; i < times.size(); ++i)
            {
                load.push_back (times[i].load);
                prepare.push_back (times[i].prepare);
                editor.push_back (times[i].editor);
                paint.push_back (times[i].paint);
                total.push_back (times[i].Total());
            }

            std::printf ("Zentha: %d instances of the VST3 bundle, each made, prepared and shown (ms)\n\n", count);
            std::printf ("| stage | first | median of the other %d | other / first |\n|---|---|---|---|\n", count - 1);
            const auto row = [] (const char* stage, double first, double rest)
            {
                std::printf ("| %s | %.1f | %.1f | %.2f |\n", stage, first, rest, first > 0.0 ? rest / first : 0.0);
            };
            row ("module load (instance made: bundle, settings, module, panel)", times[0].load, Median (load));
            row ("prepared", times[0].prepare, Median (prepare));
            row ("panel built (editor made and attached)", times[0].editor, Median (editor));
            row ("first paint", times[0].paint, Median (paint));
            row ("whole instance", times[0].Total(), Median (total));
            std::printf ("\nEach instance, in order:");
            for (const auto& t : times)
                std::printf (" %.0f", t.Total());
            std::printf ("\n");
        }

        // Editors go before their instances.
        editors.clear();
        instances.clear();
    }

    settingsManager.reset();
    XCloseDisplay (display);
    home.deleteRecursively();
    return result;
}

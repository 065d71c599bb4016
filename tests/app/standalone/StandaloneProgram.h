// Runs the built standalone program as a user would, in a home of its own on the test
// run's display, and drives its window through the X server: find it by its title, read
// and change its place and size, and close it as a window manager's close button would;
// give it mouse and key input as a user does.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "support/ScopedEnvironment.h"
#include "support/WaitUntil.h"
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include "ZenthaTestPaths.h"

class StandaloneProgram
{
public:
    // A fresh home, data folders and runtime folder for the program while this exists.
    StandaloneProgram()
        : home (MakeHome()),
          homeVariable ("HOME", home.getFullPathName()),
          config ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName()),
          data ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName()),
          cache ("XDG_CACHE_HOME", home.getChildFile (".cache").getFullPathName()),
          runtime ("XDG_RUNTIME_DIR", home.getChildFile ("run").getFullPathName())
    {
        display = XOpenDisplay (nullptr);
        // JUCE looks these up only if they exist when it starts; a window manager would
        // have made them, the test display has none.
        if (display != nullptr)
        {
            XInternAtom (display, "WM_PROTOCOLS", False);
            XInternAtom (display, "WM_DELETE_WINDOW", False);
            XSync (display, False);
        }
    }

    ~StandaloneProgram()
    {
        for (auto& process : processes)
            if (process->isRunning())
                process->kill();
        if (display != nullptr)
            XCloseDisplay (display);
        home.deleteRecursively();
    }

    bool HasDisplay() const { return display != nullptr; }
    juce::Rectangle<int> Screen() const
    {
        return { DisplayWidth (display, DefaultScreen (display)), DisplayHeight (display, DefaultScreen (display)) };
    }

    juce::ChildProcess& Launch (juce::StringArray arguments = {}, int streams = 0)
    {
        arguments.insert (0, ZENTHA_STANDALONE_PATH);
        processes.push_back (std::make_unique<juce::ChildProcess>());
        processes.back()->start (arguments, streams);
        return *processes.back();
    }

    static bool Ends (juce::ChildProcess& process) { return process.waitForProcessToFinish (60000); }

    juce::File SettingsFile() const { return ProductFolder().getChildFile ("Settings/Zentha.settings"); }
    juce::File ProductFolder() const { return home.getChildFile (".config/TavrenAudio/Zentha"); }

    // Every log the program wrote, oldest first.
    juce::String Log() const
    {
        auto logs = ProductFolder().getChildFile ("Logs").findChildFiles (juce::File::findFiles, false, "*.txt");
        logs.sort();
        juce::String text;
        for (const auto& file : logs)
            text << file.loadFileAsString();
        return text;
    }

    bool LogShows (const juce::String& text) { return WaitUntil ([&] { return Log().contains (text); }, 60000); }

    // The setting's stored text (an XML value as its element), if the file holds the key.
    std::optional<juce::String> Stored (const juce::String& key) const
    {
        if (const auto root = juce::parseXMLIfTagMatches (SettingsFile(), "PROPERTIES"))
            for (const auto* entry : root->getChildWithTagNameIterator ("VALUE"))
                if (entry->getStringAttribute ("name") == key)
                    return entry->getFirstChildElement() != nullptr
                               ? entry->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                               : entry->getStringAttribute ("val");
        return std::nullopt;
    }

    // A settings file holding these values (an XML value given as its element's text).
    void StoreSettings (const std::vector<std::pair<juce::String, juce::String>>& values) const
    {
        juce::XmlElement root ("PROPERTIES");
        for (const auto& [name, value] : values)
        {
            auto* entry = root.createNewChildElement ("VALUE");
            entry->setAttribute ("name", name);
            if (auto xml = value.startsWith ("<") ? juce::parseXML (value) : nullptr)
                entry->addChildElement (xml.release());
            else
                entry->setAttribute ("val", value);
        }
        SettingsFile().getParentDirectory().createDirectory();
        root.writeTo (SettingsFile());
    }

    // The top-level windows with this title of the programs this test started: other tests
    // may show the same program on the same display at the same time.
    std::vector<Window> WindowsTitled (const juce::String& title) const
    {
        std::vector<Window> found;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (display == nullptr || XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return found;
        for (unsigned int i = 0; i < count; ++i)
        {
            // JUCE sets the title as UTF-8, which XFetchName does not return.
            XTextProperty name {};
            if (XGetWMName (display, children[i], &name) != 0 && name.value != nullptr)
            {
                XWindowAttributes attributes {};
                XGetWindowAttributes (display, children[i], &attributes);
                const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (name.value), (int) name.nitems);
                if (text == title && attributes.map_state == IsViewable && StartedHere (children[i]))
                    found.push_back (children[i]);
                XFree (name.value);
            }
        }
        if (children != nullptr)
            XFree (children);
        return found;
    }

    // A pop-up (a menu, a tooltip) of a program this test started, once one shows: such
    // windows bypass the window manager and have no title; 0 if none came.
    Window WaitForPopup() const
    {
        Window popup = 0;
        WaitUntil ([&]
        {
            Nudge();
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (display == nullptr || XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
                return false;
            for (unsigned int i = 0; i < count && popup == 0; ++i)
            {
                XWindowAttributes attributes {};
                if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.override_redirect
                    && attributes.map_state == IsViewable && StartedHere (children[i]))
                    popup = children[i];
            }
            if (children != nullptr)
                XFree (children);
            return popup != 0;
        }, 20000);
        return popup;
    }

    Window WaitForWindow (const juce::String& title = "Zentha 1.0.8")
    {
        Window window = 0;
        WaitUntil ([&] { const auto all = WindowsTitled (title); window = all.empty() ? 0 : all.front(); return window != 0; }, 60000);
        return window;
    }

    juce::Rectangle<int> Bounds (Window window) const
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, window, &attributes);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
        return { x, y, attributes.width, attributes.height };
    }

    void Move (Window window, int x, int y) const
    {
        XMoveWindow (display, window, x, y);
        XSync (display, False);
    }

    // What a window manager's maximise does to the window: it covers the screen, and JUCE
    // is not told that the window is maximised.
    void CoverScreen (Window window) const
    {
        const auto screen = Screen();
        XMoveResizeWindow (display, window, 0, 0, (unsigned int) screen.getWidth(), (unsigned int) screen.getHeight());
        XSync (display, False);
    }

    // What the window shows now, read back from the X server; empty when it cannot be read.
    juce::Image Capture (Window window) const
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
            return {};
        XImage* shot = XGetImage (display, window, 0, 0, (unsigned int) attributes.width, (unsigned int) attributes.height,
                                  AllPlanes, ZPixmap);
        if (shot == nullptr)
            return {};
        juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
            {
                const auto pixel = XGetPixel (shot, x, y);
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((pixel & shot->red_mask) >> 16),
                                                      (juce::uint8) ((pixel & shot->green_mask) >> 8),
                                                      (juce::uint8) (pixel & shot->blue_mask)));
            }
        XDestroyImage (shot);
        return image;
    }

    // The request a window manager sends when the user clicks the close button.
    void Close (Window window) const
    {
        SendWindowManagerProtocol (window, "WM_DELETE_WINDOW");
    }

    // Input through the X server's test extension reaches the program as a user's does:
    // the window under the pointer gets the mouse, the focused window the keys.
    bool HasTestInput() const
    {
        int event = 0, error = 0, major = 0, minor = 0;
        if (display == nullptr || XTestQueryExtension (display, &event, &error, &major, &minor) == False)
            return false;
        // Made known before a program starts, as a window manager would have: JUCE looks it
        // up only if it exists, and WaitForInputHandled needs it.
        XInternAtom (display, "WM_TAKE_FOCUS", False);
        XSync (display, False);
        return true;
    }

    void MovePointer (juce::Point<int> onScreen) const
    {
        XTestFakeMotionEvent (display, -1, onScreen.x, onScreen.y, CurrentTime);
        XSync (display, False);
    }

    // Moves the pointer a pixel to the right and back, where it is. JUCE handles the events
    // it finds waiting on its connection, but not those its X library has already read in
    // meanwhile; on a quiet display they would wait until something else comes. These
    // moves make it look. A drag up or down stays where it is.
    void Nudge() const
    {
        Window root = 0, child = 0;
        int x = 0, y = 0, inX = 0, inY = 0;
        unsigned int buttons = 0;
        XQueryPointer (display, DefaultRootWindow (display), &root, &child, &x, &y, &inX, &inY, &buttons);
        XTestFakeMotionEvent (display, -1, x + 1, y, CurrentTime);
        XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
        XSync (display, False);
    }

    // Waits until the program has handled all input sent before: the focus moves to a window
    // of ours inside the program's window and a window manager's "take focus" request is
    // sent, both reaching the program behind that input, and the focus coming back to its
    // window shows it has got that far. The program counts a window inside its own as
    // focused, so input it has not yet handled still finds it focused when it comes to it:
    // taking the focus away altogether made JUCE hand keys still waiting to the bare window,
    // which drops them. Other programs on the display may take the focus at any time, so
    // the focus coming back is watched for rather than looked up.
    bool WaitForInputHandled (Window window) const
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return false;
        const Window inner = XCreateWindow (display, window, 0, 0, 1, 1, 0, 0, InputOnly,
                                            nullptr /* the parent's visual */, 0, nullptr);
        XMapWindow (display, inner);
        XSelectInput (display, window, FocusChangeMask);
        XSetInputFocus (display, inner, RevertToParent, CurrentTime);
        // Focus events so far, those the move above caused included, are not the answer.
        XSync (display, False);
        XEvent event {};
        while (XCheckTypedWindowEvent (display, window, FocusIn, &event) != False) {}

        SendWindowManagerProtocol (window, "WM_TAKE_FOCUS");
        bool focused = false;
        WaitUntil ([&]
        {
            XEvent focusIn {};
            focused = focused || XCheckTypedWindowEvent (display, window, FocusIn, &focusIn) != False;
            if (! focused)
                Nudge();
            return focused;
        }, 30000);
        XDestroyWindow (display, inner);
        XSync (display, False);
        return focused;
    }

    // Drags with the left button in the window, from the point by the distance in even
    // steps. The button is let go only once the program has handled the moves: it may read
    // the buttons' state from the server while handling a move, and a release already there
    // would turn the rest of the drag into plain moves.
    bool Drag (Window window, juce::Point<int> from, juce::Point<int> by, int steps = 10) const
    {
        MovePointer (from);
        XTestFakeButtonEvent (display, Button1, True, CurrentTime);
        for (int step = 1; step <= steps; ++step)
            XTestFakeMotionEvent (display, -1, from.x + by.x * step / steps, from.y + by.y * step / steps, CurrentTime);
        XSync (display, False);
        const bool handled = WaitForInputHandled (window);
        XTestFakeButtonEvent (display, Button1, False, CurrentTime);
        XSync (display, False);
        return handled;
    }

    // Picks the item of an open menu: the pointer highlights it, the return key chooses it.
    // The menu's items are of one height and fill the pop-up (as a combo box's list does).
    // (A click on the highlighted item, press and release as Click sends them, left the menu
    // open.)
    bool PickMenuItem (Window popup, int index, int count) const
    {
        const auto menu = Bounds (popup);
        const juce::Point<int> item { menu.getCentreX(), menu.getY() + menu.getHeight() * (2 * index + 1) / (2 * juce::jmax (1, count)) };
        const auto painted = [] (const juce::Image& shot)
        {
            for (int y = 0; y < shot.getHeight(); ++y)
                for (int x = 0; x < shot.getWidth(); ++x)
                    if (shot.getPixelAt (x, y) != juce::Colours::black)
                        return true;
            return false;
        };
        juce::Image before;
        if (! WaitUntil ([&] { Nudge(); before = Capture (popup); return before.isValid() && painted (before); }, 20000))
            return false;
        MovePointer (item);
        const bool highlighted = WaitUntil ([&]
        {
            Nudge();
            const auto now = Capture (popup);
            if (! now.isValid() || now.getBounds() != before.getBounds())
                return false;
            for (int x = 0; x < now.getWidth(); ++x)
                if (now.getPixelAt (x, item.y - menu.getY()) != before.getPixelAt (x, item.y - menu.getY()))
                    return true;
            return false;
        }, 20000);
        if (! highlighted)
            return false;
        SendKey (XK_Return, true);
        SendKey (XK_Return, false);
        return true;
    }

    // Clicks the left button at the point in the window.
    bool Click (Window window, juce::Point<int> onScreen) const
    {
        return Drag (window, onScreen, {}, 0);
    }

    // A key goes down or up in whichever window has the focus, and stays so until told.
    void SendKey (KeySym key, bool down) const
    {
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, key), down ? True : False, CurrentTime);
        XSync (display, False);
    }

    // Presses the key (e.g. XK_s) in the window while the modifier keys (e.g. XK_Control_L)
    // are held; all are let go once the program has handled the press, for the same reason.
    // False when the keys may have gone to another window.
    bool PressKey (Window window, KeySym key, std::initializer_list<KeySym> modifiers = {}) const
    {
        // The keys go to the focused window.
        if (! WaitForInputHandled (window))
            return false;
        for (const auto modifier : modifiers)
            XTestFakeKeyEvent (display, XKeysymToKeycode (display, modifier), True, CurrentTime);
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, key), True, CurrentTime);
        XSync (display, False);
        // Had another program taken the focus first, the keys went there.
        Window focus = 0;
        int revertTo = 0;
        XGetInputFocus (display, &focus, &revertTo);
        const bool handled = WaitForInputHandled (window) && focus == window;
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, key), False, CurrentTime);
        for (auto modifier = std::rbegin (modifiers); modifier != std::rend (modifiers); ++modifier)
            XTestFakeKeyEvent (display, XKeysymToKeycode (display, *modifier), False, CurrentTime);
        XSync (display, False);
        return handled;
    }

    const juce::File home;

private:
    // A "WM_PROTOCOLS" message, as a window manager sends it to a window.
    void SendWindowManagerProtocol (Window window, const char* protocol) const
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) XInternAtom (display, protocol, False);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent (display, window, False, NoEventMask, &event);
        XSync (display, False);
    }

    // Whether the window's process (as the window names it) is a child of this one.
    bool StartedHere (Window window) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* value = nullptr;
        const auto pidAtom = XInternAtom (display, "_NET_WM_PID", False);
        if (XGetWindowProperty (display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining, &value) != Success
            || value == nullptr)
            return false;
        const auto pid = (int) *reinterpret_cast<unsigned long*> (value);
        XFree (value);

        // The parent is the fourth field of /proc/<pid>/stat, after the name in parentheses.
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        const auto parent = stat.fromLastOccurrenceOf (")", false, false).trim().fromFirstOccurrenceOf (" ", false, false).getIntValue();
        return count == 1 && parent == (int) ::getpid();
    }

    static juce::File MakeHome()
    {
        auto folder = juce::File::createTempFile ("standalone-home");
        folder.getChildFile ("run").createDirectory();
        ::chmod (folder.getChildFile ("run").getFullPathName().toRawUTF8(), 0700);
        return folder;
    }

    ScopedEnvironment homeVariable, config, data, cache, runtime;
    Display* display = nullptr;
    std::vector<std::unique_ptr<juce::ChildProcess>> processes;
};

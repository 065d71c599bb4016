// Shows stock JUCE components in the program's look (a window of buttons, toggles, tabs, a
// list with its scroll bar and an open combo box menu, an alert window and a tooltip) on the
// X display and saves a picture of the whole screen as PNG. Meant for a virtual display:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/tools/ZenthaLookScreenshot build/screenshots/look.png
#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/lookandfeel/PSLookAndFeel.h"
#include "controls/resources/SvgDrawableCache.h"
#include "core/ProcessWide.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <iostream>

namespace
{
    // Without a window manager some X requests fail; JUCE tolerates that only inside a
    // JUCEApplication.
    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

    // Forty rows at 24 pixels each make 960 pixels, more than the 520-pixel window can show, which
    // is what brings up the list's scroll bar.
    class PresetList : public juce::ListBoxModel
    {
    public:
        int getNumRows() override { return 40; }

        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override
        {
            // An unselected row paints no background, so the list's own shows behind its text.
            if (selected)
                g.fillAll (juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::PopupMenu::highlightedBackgroundColourId));
            g.setColour (juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ListBox::textColourId));
            g.setFont (15.0f);
            // The names repeat and the number counts the rounds, so that each row reads
            // differently: row 10 takes names[10 % 8], "Bright Lead", and 10 / 8 + 1, giving
            // "Bright Lead 2".
            g.drawText (names[row % names.size()] + " " + juce::String (row / names.size() + 1),
                        8, 0, width - 16, height, juce::Justification::centredLeft);
        }

    private:
        const juce::StringArray names { "Glass Pad", "Warm Bass", "Bright Lead", "Soft Keys", "Noise Sweep",
                                        "Bell Choir", "Low Drone", "Pluck" };
    };

    // The content of the main window. The controls are plain members that the component adds as
    // children, so they live exactly as long as it does. Their states are fixed in the constructor
    // and chosen so that on, off and disabled looks appear side by side.
    class Showcase : public juce::Component
    {
    public:
        // States are set with dontSendNotification, so building the window triggers no change
        // callbacks.
        Showcase()
        {
            title.setText ("Sound settings", juce::dontSendNotification);
            title.setFont (juce::Font (20.0f, juce::Font::bold));
            addAndMakeVisible (title);

            load.setButtonText ("Load preset");
            load.setTooltip ("Opens a preset from disk");
            bypass.setButtonText ("Bypass");
            bypass.setClickingTogglesState (true);
            bypass.setToggleState (true, juce::dontSendNotification);
            disabled.setButtonText ("Unavailable");
            disabled.setEnabled (false);
            for (auto* b : { &load, &bypass, &disabled })
                addAndMakeVisible (b);

            const char* const shapes[] = { "Sine", "Saw", "Square" };
            // The shared group id makes the three exclusive, so just one may start switched on:
            // "Saw", at index 1. "Square" is disabled below and shows the off and disabled look
            // together.
            for (int i = 0; i < 3; ++i)
            {
                auto& radio = radios[i];
                radio.setButtonText (shapes[i]);
                radio.setRadioGroupId (1);
                radio.setToggleState (i == 1, juce::dontSendNotification);
                addAndMakeVisible (radio);
            }
            radios[2].setEnabled (false);

            // These two carry a "style" property to tell them from the ordinary toggles. They have
            // no text of their own; the separate labels name them. One is switched on and the
            // other stays off, so both states are in the picture.
            for (auto* s : { &glide, &legato })
            {
                s->getProperties().set ("style", "custom_checkbox_slider");
                addAndMakeVisible (s);
            }
            glide.setToggleState (true, juce::dontSendNotification);
            glideLabel.setText ("Glide", juce::dontSendNotification);
            legatoLabel.setText ("Legato", juce::dontSendNotification);
            addAndMakeVisible (glideLabel);
            addAndMakeVisible (legatoLabel);

            tips.setButtonText ("Show tooltips");
            tips.setToggleState (true, juce::dontSendNotification);
            addAndMakeVisible (tips);

            waveLabel.setText ("Waveform", juce::dontSendNotification);
            addAndMakeVisible (waveLabel);
            // Item ids count up from 1, because JUCE keeps 0 for "nothing selected". Id 3 below is
            // therefore the third item, "Sawtooth (band-limited)".
            wave.addItemList ({ "Sine", "Triangle", "Sawtooth (band-limited)", "Square", "Noise" }, 1);
            wave.setSelectedId (3, juce::dontSendNotification);
            addAndMakeVisible (wave);

            nameLabel.setText ("Preset name", juce::dontSendNotification);
            addAndMakeVisible (nameLabel);
            name.setText ("Evening Pad");
            addAndMakeVisible (name);

            addAndMakeVisible (progress);

            // The list keeps a bare pointer to its model. The model is declared before the list,
            // so it is destroyed after it.
            list.setModel (&presets);
            list.setRowHeight (24);
            list.selectRow (2);
            // The last argument says whether the tabs delete the page. The list is a member and
            // must stay out of their ownership, or it would be destroyed twice; the two blank
            // pages are created here and handed over.
            tabs.addTab ("Presets", juce::Colour (0xff282828), &list, false);
            tabs.addTab ("Mapping", juce::Colour (0xff282828), new juce::Component(), true);
            tabs.addTab ("MPE", juce::Colour (0xff282828), new juce::Component(), true);
            tabs.setTabBarDepth (30);
            addAndMakeVisible (tabs);
        }

        // Runs when the window gives its content a size. The left column sits at fixed positions,
        // and just the tabs follow the size.
        void resized() override
        {
            title.setBounds (20, 16, 300, 28);
            load.setBounds (20, 56, 120, 30);
            bypass.setBounds (150, 56, 90, 30);
            disabled.setBounds (250, 56, 110, 30);
            for (int i = 0; i < 3; ++i)
                radios[i].setBounds (20 + i * 100, 100, 95, 26);
            glide.setBounds (24, 144, 31, 17);
            glideLabel.setBounds (60, 139, 80, 26);
            legato.setBounds (154, 144, 31, 17);
            legatoLabel.setBounds (190, 139, 80, 26);
            tips.setBounds (20, 176, 200, 26);
            waveLabel.setBounds (16, 214, 120, 24);
            // The box ends at y 269 and the next label starts at 376, which leaves an empty
            // stretch beneath it for the opened menu.
            wave.setBounds (20, 240, 260, 29);
            nameLabel.setBounds (16, 376, 120, 24);
            name.setBounds (20, 402, 260, 26);
            progress.setBounds (20, 442, 260, 20);
            // Starting at 400 with a width of getWidth() - 420 leaves a 20-pixel margin on the
            // right.
            tabs.setBounds (400, 16, getWidth() - 420, getHeight() - 32);
        }

        juce::Label title, glideLabel, legatoLabel, waveLabel, nameLabel;
        juce::TextButton load, bypass, disabled;
        juce::ToggleButton radios[3], glide, legato, tips;
        juce::ComboBox wave;
        juce::TextEditor name;
        // The progress bar holds a reference to this value, so it has to be declared before the
        // bar and outlive it.
        double progressValue = 0.62;
        juce::ProgressBar progress { progressValue };
        PresetList presets;
        juce::ListBox list;
        juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    };

    // Runs the message loop for about the given time, in slices of 20 ms. Painting, timers and X
    // events are handled just while the loop runs, so each change to the windows needs a call
    // before it can be seen on the screen.
    void Pump (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    // The whole X screen as the display server holds it.
    juce::Image GrabScreen()
    {
        // A second connection of its own, to the display named by the DISPLAY variable. If it
        // cannot be opened, the null image tells the caller so.
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return {};
        const auto root = DefaultRootWindow (display);
        XWindowAttributes attributes;
        XGetWindowAttributes (display, root, &attributes);
        auto* ximage = XGetImage (display, root, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap);
        juce::Image image;
        if (ximage != nullptr)
        {
            // The new image is not cleared, since the loops write each of its pixels.
            image = juce::Image (juce::Image::RGB, attributes.width, attributes.height, false);
            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                {
                    // The shifts expect eight bits per channel with red on top, the usual layout
                    // of a 24-bit screen: 0x3366cc gives red 0x33, green 0x66 and blue 0xcc.
                    const auto pixel = XGetPixel (ximage, x, y);
                    image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((pixel & ximage->red_mask) >> 16),
                                                          (juce::uint8) ((pixel & ximage->green_mask) >> 8),
                                                          (juce::uint8) (pixel & ximage->blue_mask)));
                }
            // Frees the pixel data along with the structure.
            XDestroyImage (ximage);
        }
        XCloseDisplay (display);
        return image;
    }
}

// Returns 0 once the picture is written, 1 when grabbing or writing fails and 2 for a wrong
// command line.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: ZenthaLookScreenshot OUTPUT.png\n";
        return 2;
    }
    // A relative path is taken from the working directory; getChildFile keeps an absolute one as
    // it is.
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1])));

    // Xlib's default handler ends the process on an error. The handler is shared by the whole
    // process, so it also covers the connection GrabScreen opens, where a failed XGetImage then
    // comes back as null.
    XSetErrorHandler (ignoreXErrors);
    juce::ScopedJuceInitialiser_GUI juce;
    // The cache's user is added before the look and feel is fetched and released after it is
    // deleted, so the count covers its whole life.
    ProcessWide<SvgDrawableCache>::AddUser();
    auto* lookAndFeel = &PSLookAndFeel::GetInstance();
    int result = 1;
    {
        // The windows live in this inner block so that they are gone before the look and feel is
        // deleted below.
        juce::TooltipWindow tooltip;
        // The last argument keeps the constructor from putting the window on the desktop, which
        // happens further down once the title bar, content and bounds are set.
        juce::DocumentWindow window ("Zentha", lookAndFeel->findColour (juce::ResizableWindow::backgroundColourId),
                                     juce::DocumentWindow::allButtons, false);
        window.setUsingNativeTitleBar (false);
        // The window now owns the showcase and deletes it. Passing false keeps the window from
        // taking its size from the content; setBounds gives it instead.
        window.setContentOwned (new Showcase(), false);
        window.setBounds (20, 20, 860, 520);
        window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setVisible (true);
        auto& showcase = *dynamic_cast<Showcase*> (window.getContentComponent());

        // The alert is shown as an ordinary window and not run modally, so the code goes on while
        // it stays open.
        juce::AlertWindow alert ("Save preset", "Save the current sound as a new preset in the user folder?",
                                 juce::MessageBoxIconType::QuestionIcon);
        alert.addTextEditor ("name", "Evening Pad 2", "Name:");
        alert.addButton ("Save", 1);
        alert.addButton ("Cancel", 0);
        alert.addToDesktop (0);
        alert.setVisible (true);
        // Just the position is set, as the alert works out its own size from its text and buttons.
        // The main window covers 20 to 880 across, so this lands over the tabs and leaves the left
        // column in view.
        alert.setTopLeftPosition (470, 390);
        Pump (300);

        // The menu opens asynchronously and is on the screen only after the loop has run.
        showcase.wave.showPopup();
        Pump (400);

        // The mouse highlights an item of the open menu; a tip shown by hand stays while the
        // mouse rests on a component.
        const auto wave = showcase.wave.getScreenBounds();
        juce::Desktop::setMousePosition ({ wave.getX() + 60, wave.getBottom() + 70 });
        Pump (400);
        tooltip.displayTip (showcase.load.getScreenBounds().getCentre(), showcase.load.getTooltip());
        Pump (400);

        // Only the part of the screen the windows cover, with a margin.
        juce::Rectangle<int> covered;
        // The desktop's components are the top-level windows, which takes in the alert, the open
        // menu and the tip as well as the main window. The first visible one starts the rectangle
        // and the others widen it.
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i); c != nullptr && c->isVisible())
                covered = covered.isEmpty() ? c->getScreenBounds() : covered.getUnion (c->getScreenBounds());
        auto screen = GrabScreen();
        // The margin is cut off at the edge of the screen: a window at (20, 20) grows to (0, 0)
        // and no further. Component coordinates serve as pixel positions here, which holds at a
        // display scale of 1.
        if (screen.isValid() && ! covered.isEmpty())
            screen = screen.getClippedImage (covered.expanded (20).getIntersection (screen.getBounds()));
        output.getParentDirectory().createDirectory();
        // FileOutputStream continues at the end of an existing file, so an old picture has to go
        // first or the new one would be appended to it.
        output.deleteFile();
        juce::FileOutputStream out (output);
        if (screen.isValid() && out.openedOk() && juce::PNGImageFormat().writeImageToStream (screen, out))
        {
            std::cout << output.getFullPathName() << "\n";
            result = 0;
        }
        else
        {
            std::cerr << "could not grab the screen into " << output.getFullPathName() << "\n";
        }

        // The menu belongs to the combo box and finishes closing through the message loop, so it
        // gets a moment to do that while the box still exists.
        juce::PopupMenu::dismissAllActiveMenus();
        Pump (50);
    }
    delete lookAndFeel;
    ProcessWide<SvgDrawableCache>::ReleaseUser();
    return result;
}

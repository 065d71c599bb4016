/*
 * Runs a piano panel that is played with the mouse or the computer keyboard and is shown in a
 * dialog over the editor. keyPressed claims the keys, while keyStateChanged does the work: it
 * offers the change to the piano first, then compares the panel's own keys with their remembered
 * states and hands differences to ActOnPanelKey. Octave and step together decide which notes the
 * letter keys play. Pitch bend and modulation leave as MIDI messages through the keyboard's
 * listener. suspendKeys silences typing while the preset list or a modal dialog is open.
 */
#include "midi/keyboard/MTK.h"
#include <ZenthaArt.h>
#include "core/PSCore.h"
#include "core/logging/Log.h"
#include "core/processor/PSMidiMessageListener.h"
#include "core/text/PlatformKeyNames.h"
#include "editor/GuiManager.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeDialogManager.h"
#include "presets/PresetManager.h"

namespace
{
    constexpr int mtkSideWidth = 150;
    constexpr int mtkSideHeight = 115;
    constexpr int mtkCapWidth = 19;
    constexpr int mtkCapHeight = 85;
    // Modulation for the digit keys, indexed by digit. The last step is 1.0 rather than 0.99 so
    // that 9 reaches the full controller value: 5 gives 0.55, sent as 69, and 9 gives 127.
    constexpr float mtkModSteps[10] { 0.0f, 0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f, 0.88f, 1.0f };
    // Physical key positions by scan code: the upper letter row and the home row.
    constexpr int mtkUpperRowFirst = 16;
    constexpr int mtkHomeRowFirst = 30;
    constexpr int mtkWhiteKeysPlayed = 10;

    // An SVG of the program's artwork drawn at a size.
    juce::Image MtkPicture (const char* data, int size, int width, int height)
    {
        // The image starts out transparent and stays so when the data cannot be read, so callers
        // get an image of the requested size either way.
        juce::Image image (juce::Image::ARGB, width, height, true);
        if (auto drawable = juce::Drawable::createFromImageData (data, (size_t) size))
        {
            juce::Graphics g (image);
            drawable->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
        }
        return image;
    }

    bool MtkIsBlackOffset (int k)
    {
        // Offsets count semitones from a C and may exceed an octave: 15 becomes 3, a black key.
        const int n = k % 12;
        return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
    }
}

//==============================================================================
MTK::MTK (PSCore& owner)
    : core (owner)
{
    setExplicitFocusOrder (10000);
    setWantsKeyboardFocus (true);

    sidePanel.FillColour = juce::Colour (0xff282828);
    divider.FillColour = juce::Colours::black;
    collapsedStrip.FillColour = juce::Colour (0xff282828);
    keyboardFrame.FillColour = juce::Colours::black;

    addAndMakeVisible (sidePanel);
    sidePanel.setBounds (0, 0, mtkSideWidth, mtkSideHeight);
    addAndMakeVisible (divider);
    sideImage.setImage (MtkPicture (ZenthaArt::side_svg, ZenthaArt::side_svgSize, 134, 115));
    sideImage.setBounds (17, 0, 134, 115);
    sidePanel.addAndMakeVisible (sideImage);
    addChildComponent (collapsedStrip);
    collapsedStrip.setBounds (0, 0, 18, mtkSideHeight);
    MakeButton (expandButton, "tabButtonExpand", collapsedStrip, ZenthaArt::expand_svg, ZenthaArt::expand_svgSize, 0.4f)
        .setBounds (3, 10, 15, 84);
    MakeButton (collapseButton, "tabButtonClose", sidePanel, ZenthaArt::collapse_svg, ZenthaArt::collapse_svgSize, 0.4f)
        .setBounds (3, 10, 15, 84);

    addAndMakeVisible (keyboardFrame);
    keyboardFrame.setBounds (163, 10, 375, 86);
    const auto cap = MtkPicture (ZenthaArt::endcap_svg, ZenthaArt::endcap_svgSize, mtkCapWidth, mtkCapHeight);
    leftCap.setImage (cap);
    rightCap.setImage (cap);
    leftCap.setBounds (0, 0, mtkCapWidth, mtkCapHeight);
    rightCap.setBounds (keyboardFrame.getWidth() - mtkCapWidth, 0, mtkCapWidth, mtkCapHeight);
    keyboardFrame.addAndMakeVisible (leftCap);
    keyboardFrame.addAndMakeVisible (rightCap);
    // The caps themselves let clicks through, but their child buttons still receive them.
    leftCap.setInterceptsMouseClicks (false, true);
    rightCap.setInterceptsMouseClicks (false, true);

    MakeButton (octaveDown, "Octave Down", leftCap, ZenthaArt::octave_down_svg, ZenthaArt::octave_down_svgSize, 0.5f)
        .setBounds (1, 1, 17, 36);
    MakeButton (stepDown, "Step Down", leftCap, ZenthaArt::step_down_svg, ZenthaArt::step_down_svgSize, 0.5f)
        .setBounds (1, mtkCapHeight - 37, 17, 36);
    MakeButton (octaveUp, "Octave Up", rightCap, ZenthaArt::octave_up_svg, ZenthaArt::octave_up_svgSize, 0.5f)
        .setBounds (1, 1, 17, 36);
    MakeButton (stepUp, "Step Up", rightCap, ZenthaArt::step_up_svg, ZenthaArt::step_up_svgSize, 0.5f)
        .setBounds (1, mtkCapHeight - 37, 17, 36);
    octaveDown.setTooltip ("Octave Down [Z]");
    stepDown.setTooltip ("Step Down [C]");
    octaveUp.setTooltip ("Octave Up [X]");
    stepUp.setTooltip ("Step Up [V]");

    panelFont = juce::Font (juce::Typeface::createSystemTypefaceFor (ZenthaArt::DejaVuSansCondensed_ttf,
                                                                      (size_t) ZenthaArt::DejaVuSansCondensed_ttfSize))
                    .withHeight (20.0f);

    keyboard = std::make_unique<PSKeyboard> (&core, 0);
    // The panel keeps the keyboard focus and forwards key events to the piano itself; if the piano
    // took the focus, the panel's own keys would no longer arrive here first.
    keyboard->GetKeys().setWantsKeyboardFocus (false);
    keyboard->SetColors (0xffffffff, 0xff000000, 0xff000000, 0xff808080, 0xff896aa8, 0xffb6963f, 0xffa188b9,
                         0xff030303, 0xfffedc19, 0xff000000);
    keyboard->GetKeys().SetKeyFont (panelFont.boldened().withHeight (15.0f));
    keyboard->GetKeys().SetShowKeyPressLabels (true);
    keyboard->GetKeys().SetWheelTarget (this);
    keyboard->GetKeys().SetKeyWidth ((float) KeyWidth);
    keyboard->GetKeys().SetBlackNoteLengthProportion (0.64f);
    keyboard->GetKeys().SetBlackNoteWidthProportion (0.833f);
    keyboard->GetKeys().SetScrollButtonsVisible (false);
    keyboard->GetKeys().SetAvailableRange (0, 127);
    keyboard->SetDefaultKeyPresses();

    frame = std::make_unique<SpecialMTKFrame> (*keyboard, panelFont);
    keyView.setScrollBarsShown (false, false);
    // The view does not own the frame, so the destructor has to detach it before deleting it.
    keyView.setViewedComponent (frame.get(), false);
    keyView.setBounds (mtkCapWidth, 0, 337, mtkCapHeight);
    keyboardFrame.addAndMakeVisible (keyView);
    scrollBar.setLookAndFeel (&scrollbarLook);
    scrollBar.addListener (this);
    addAndMakeVisible (scrollBar);

    for (auto* slider : { &velocitySlider, &bendSlider, &modSlider })
    {
        sideImage.addAndMakeVisible (*slider);
        slider->addListener (this);
    }
    velocitySlider.setRange (1.0, 127.0, 1.0);
    velocitySlider.setBounds (10, 12, 114, 16);
    bendSlider.setRange (-1.0, 1.0);
    bendSlider.setBounds (10, 47, 52, 16);
    modSlider.setRange (0.0, 1.0);
    modSlider.setBounds (72, 47, 52, 16);

    const struct { juce::Label* label; juce::Rectangle<int> bounds; } labels[] {
        { &velocityLabel, { 15, 29, 60, 35 } }, { &velocityAmountLabel, { 68, 29, 50, 30 } },
        { &bendLabel, { 7, 63, 60, 48 } }, { &modLabel, { 69, 63, 60, 55 } },
    };
    for (const auto& l : labels)
    {
        l.label->setJustificationType (juce::Justification::topLeft);
        l.label->setColour (juce::Label::textColourId, juce::Colours::black);
        l.label->setFont (juce::Font (12.0f, l.label == &velocityAmountLabel ? juce::Font::bold : juce::Font::plain));
        l.label->setBounds (l.bounds);
        // Labels overlap other controls in the side picture, so they must not catch clicks.
        l.label->setInterceptsMouseClicks (false, false);
        sideImage.addAndMakeVisible (*l.label);
    }

    MakeButton (sustainButton, "sustainButton", sideImage, ZenthaArt::sustain_off_svg, ZenthaArt::sustain_off_svgSize, 0.0f)
        .setBounds (9, 86, 47, 17);
    sustainButton.setTooltip ("[Tab] Sustain or [Shift]+[Tab] Lock Sustain");
    MakeButton (resetButton, "resetButton", sideImage, ZenthaArt::reset_svg, ZenthaArt::reset_svgSize, 0.0f)
        .setBounds (79, 86, 47, 17);
    sustainButton.setButtonText ("SUSTAIN");
    resetButton.setButtonText ("RESET");
    // The bend and modulation labels start at y 63 and reach down past y 86, where these buttons
    // begin; the buttons are brought forward to be drawn over them.
    sustainButton.toFront (false);
    resetButton.toFront (false);

    // The piano needs its final width before setSize, because that calls resized, which reads the
    // frame's width and the scroll position.
    LayoutKeyboard();
    setSize (518, mtkSideHeight);

    const char panelKeyCharacters[] { '-', '+', '_', '=' };
    for (const char c : panelKeyCharacters)
        panelKeys.add (juce::KeyPress (c, 0, (juce::juce_wchar) c));
    panelKeys.add (juce::KeyPress (juce::KeyPress::numberPadSubtract, 0, '-'));
    panelKeys.add (juce::KeyPress (juce::KeyPress::numberPadAdd, 0, '+'));
    for (char c = '0'; c <= '9'; ++c)
        panelKeys.add (juce::KeyPress (c, 0, 0));
    for (const char c : { 'z', 'x', 'c', 'v' })
        panelKeys.add (juce::KeyPress (c, 0, 0));
    panelKeys.add (juce::KeyPress (juce::KeyPress::tabKey, 0, 0));
    panelKeys.add (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
    // panelKeyStates is indexed like this list, so NumPanelKeys must match it: 4 characters, 2
    // number pad keys, 10 digits, 4 letters and Tab with and without Shift make 22. A key added
    // above needs the constant raised too.
    jassert (panelKeys.size() == NumPanelKeys);

    Reset();
    ShiftOctave (0);
}

MTK::~MTK()
{
    // Hide comes before stopTimer because releasing a held bend key starts the timer again for the
    // glide back to the centre.
    Hide();
    stopTimer();
    if (dialog != nullptr)
        dialog->removeComponentListener (this);
    scrollBar.setLookAndFeel (nullptr);
    // Teardown runs from the outside in: the view lets go of the frame, then the frame goes, which
    // was built on the keyboard, and then the keyboard itself.
    keyView.setViewedComponent (nullptr, false);
    frame.reset();
    keyboard.reset();
    dialog.reset();
}

juce::ImageButton& MTK::MakeButton (juce::ImageButton& button, const juce::String& name, juce::Component& parent,
                                    const char* svg, int svgSize, float alphaThreshold)
{
    button.setName (name);
    // Rendered once at a fixed size and stretched to whatever bounds the caller sets. Hover and
    // press reuse the picture at lower opacity. With a threshold above 0, the more transparent
    // pixels do not take clicks; with 0 the whole rectangle does.
    const auto picture = MtkPicture (svg, svgSize, 94, 170);
    button.setImages (false, true, false, picture, 1.0f, {}, picture, 0.85f, {}, picture, 0.7f, {}, alphaThreshold);
    button.addListener (this);
    parent.addAndMakeVisible (button);
    return button;
}

juce::Button* MTK::FindButton (const juce::String& name)
{
    for (auto* b : { &sustainButton, &resetButton, &octaveDown, &octaveUp, &stepDown, &stepUp, &expandButton, &collapseButton })
        if (b->getName() == name)
            return b;
    return nullptr;
}

juce::juce_wchar MTK::KeyCharacter (int scanCode)
{
    // The name depends on the scan code's key, and only its first character is used. Callers read
    // 0 as a position without a key.
    const auto name = KeyNameFromScanCode (scanCode);
    return name.isEmpty() ? 0 : juce::CharacterFunctions::toLowerCase (name[0]);
}

//==============================================================================
bool MTK::DialogOnShow() const
{
    // A closed dialog leaves its editor but keeps its visible flag.
    return dialog != nullptr && dialog->getParentComponent() != nullptr;
}

bool MTK::IsShowing() const
{
    // While suspended, a dialog taken down for the preset list still counts as showing. Show then
    // returns early, and Hide can still cancel the return.
    return dialog != nullptr && (DialogOnShow() || suspendKeys);
}

void MTK::StartListening()
{
    if (auto* gui = core.Gui.get())
    {
        // Removing before adding keeps one registration however often this is called.
        gui->removeActionListener (this);
        gui->addActionListener (this);
        gui->removeKeyListener (this);
        gui->addKeyListener (this);
        if (auto* presets = gui->FindPresetManager())
        {
            presets->removeActionListener (this);
            presets->addActionListener (this);
        }
    }
}

void MTK::StopListening()
{
    if (auto* gui = core.Gui.get())
    {
        gui->removeActionListener (this);
        gui->removeKeyListener (this);
        if (auto* presets = gui->FindPresetManager())
            presets->removeActionListener (this);
    }
}

void MTK::ShowDialog()
{
    if (core.Gui == nullptr)
        return;
    // Without remembered bounds the dialog picks its own first place; afterwards it returns to
    // where it was last seen.
    if (rememberedBounds.getWidth() < 1 || rememberedBounds.getHeight() < 1)
        dialog->Show (core.Gui.get(), this, "QWERTY Keyboard", "MTK");
    else
        dialog->ShowAt (core.Gui.get(), this, "QWERTY Keyboard", rememberedBounds, "MTK");

    // Stay reachable: at least 40 px of the dialog inside the editor.
    const auto area = core.Gui->getLocalBounds();
    // A dialog 500 wide in an editor 1000 wide may start anywhere from x -460 to 960. The top is
    // held at 0 or below, so the dialog's upper edge cannot slip above the editor. Bounds
    // remembered from a larger editor are pulled back in here.
    auto bounds = dialog->getBounds();
    bounds.setX (juce::jmax (40 - bounds.getWidth(), juce::jmin (bounds.getX(), area.getWidth() - 40)));
    bounds.setY (juce::jmax (0, juce::jmin (bounds.getY(), area.getHeight() - 40)));
    dialog->setTopLeftPosition (bounds.getPosition());
}

void MTK::Show()
{
    if (IsShowing())
        return;
    LogText ("Showing MTK");
    if (dialog == nullptr)
    {
        dialog = std::make_unique<SafeDialog> (false, true, true);
        dialog->listener = this;
        dialog->addComponentListener (this);
    }
    StartListening();
    ShowDialog();
    // The panel takes the keyboard focus, so that keys play at once.
    grabKeyboardFocus();
    if (! shownOnce)
    {
        // Only the first opening scrolls to the playing keys; later ones keep the scroll position
        // that was left.
        shownOnce = true;
        ScrollToKeys();
    }
}

void MTK::Hide()
{
    // Hidden for the preset list or a modal dialog still counts as showing: turned off then,
    // the panel must not come back when the list closes.
    if (! IsShowing())
        return;
    LogText ("Hiding MTK");
    // Held keys are let go while the panel is still set up to handle them, since their release
    // would not be heard after closing.
    ReleasePanelKeys();
    dialog->Close();
    StopListening();
    // No longer listening, the panel would never hear the message that clears this.
    suspendKeys = false;
}

void MTK::SetExpanded (bool expanded)
{
    if (sidePanel.isVisible() == expanded)
        return;
    // Both flags must be set before resized, which reads the strip's visibility to place the
    // divider and the piano.
    sidePanel.setVisible (expanded);
    collapsedStrip.setVisible (! expanded);
    resized();
}

void MTK::SetMidiListener (PSMidiMessageListener* listener)
{
    // While there is no listener, SetModWheel and SendPitchBend return without sending anything or
    // moving their sliders.
    keyboard->SetMidiListener (listener);
}

//==============================================================================
void MTK::LayoutKeyboard()
{
    keyboard->GetKeys().SetAvailableRange (0, 127);
    // The 128 notes are 10.666667 octaves of seven white keys, which makes the piano about 74.67
    // times KeyWidth wide. The scroll bar's limits use the same pixels, so its range start can
    // serve directly as the view position.
    const int width = (int) ((float) KeyWidth * 7.0f * 10.666667f);
    keyboard->setBounds (0, SpecialMTKFrame::LabelStripHeight, width, mtkCapHeight - SpecialMTKFrame::LabelStripHeight);
    frame->setSize (width, mtkCapHeight);
    scrollBar.setRangeLimits (0.0, (double) width);
    scrollBar.setCurrentRange (keyView.getViewPositionX(), keyView.getViewWidth());
}

void MTK::resized()
{
    const bool collapsed = collapsedStrip.isVisible();
    const int dividerX = collapsed ? 18 : mtkSideWidth;
    const int frameX = collapsed ? 18 : 163;
    divider.setBounds (dividerX, 0, 1, mtkSideHeight);
    keyboardFrame.setBounds (frameX, keyboardFrame.getY(), juce::jmax (40, getWidth() - frameX - 10), keyboardFrame.getHeight());
    rightCap.setTopLeftPosition (keyboardFrame.getWidth() - mtkCapWidth, rightCap.getY());

    const int contentWidth = frame->getWidth();
    const int oldVisible = keyView.getViewWidth();
    // The relative scroll position survives a resize: with content 1000 wide, a view of 300 at x
    // 350 is halfway, so a view of 400 moves to x 300. Content no wider than the view gives 0 and
    // avoids dividing by zero.
    const double proportion = contentWidth > oldVisible ? (double) keyView.getViewPositionX() / (contentWidth - oldVisible) : 0.0;
    keyView.setSize (keyboardFrame.getWidth() - 2 * mtkCapWidth, keyView.getHeight());
    keyView.setViewPosition (juce::jmax (0, (int) ((contentWidth - keyView.getViewWidth()) * proportion)), 0);

    scrollBar.setBounds (mtkCapWidth + frameX, keyboardFrame.getBottom() + 2, keyboardFrame.getWidth() - 2 * mtkCapWidth, 10);
    scrollBar.setCurrentRange (keyView.getViewPositionX(), keyView.getViewWidth());
}

void MTK::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff4d4e4e));
}

void MTK::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const int step = wheel.deltaY < 0 ? KeyWidth : -KeyWidth;
    const int x = juce::jlimit (0, juce::jmax (0, frame->getWidth() - keyView.getViewWidth()), keyView.getViewPositionX() + step);
    keyView.setViewPosition (x, 0);
    scrollBar.setCurrentRange (x, keyView.getViewWidth());
}

void MTK::scrollBarMoved (juce::ScrollBar*, double newRangeStart)
{
    keyView.setViewPosition ((int) newRangeStart, 0);
}

//==============================================================================
juce::Rectangle<int> MTK::GetMinimumSize() const { return { 0, 0, 400, sideImage.getHeight() }; }
// Same height as the minimum, which leaves only the width to vary, from 400 to 1530.
juce::Rectangle<int> MTK::GetMaximumSize() const { return { 0, 0, 1530, sideImage.getHeight() }; }

void MTK::OnContentResized (const juce::Rectangle<int>& newBounds)
{
    if (newBounds != getBounds())
        setSize (newBounds.getWidth(), newBounds.getHeight());
}

bool MTK::OnCloseButton (juce::String)
{
    StopListening();
    ReleasePanelKeys();
    SetSustain (false);
    // RememberBounds does nothing once the dialog has left its parent, so it has to run before the
    // closing goes ahead.
    RememberBounds();
    return true;
}

void MTK::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == dialog.get())
        RememberBounds();
}

void MTK::RememberBounds()
{
    if (dialog == nullptr || core.Gui == nullptr || ! DialogOnShow())
        return;
    // The stored size leaves out the dialog's border: a dialog 528 wide around a panel of 518 has
    // a border of 5, so 518 is kept and the height loses 5. Shrinking around the centre shifts the
    // corner, which is why the dialog's own position is put back afterwards.
    const int border = dialog->getWidth() > getWidth() ? (dialog->getWidth() - getWidth()) / 2 : 0;
    auto bounds = dialog->getBounds().withSizeKeepingCentre (dialog->getWidth() - 2 * border, dialog->getHeight() - border);
    bounds.setPosition (dialog->getPosition());
    rememberedBounds = core.Gui->getLocalArea (dialog->getParentComponent(), bounds);
}

void MTK::actionListenerCallback (const juce::String& message)
{
    auto* registry = SafeDialogManager::GetInstance();
    if (message == "Showing_Modal_Dialog" || message == "Closing Modal Dialog")
    {
        // The count decides, not the message: when one of two modal dialogs closes, the keys stay
        // suspended.
        suspendKeys = registry != nullptr && registry->GetNumModalDialogs() > 0;
        if (suspendKeys)
            ReleasePanelKeys();
    }
    else if (message == "preset-drop-showing")
    {
        // Set before the dialog is closed, so that IsShowing stays true throughout and the panel
        // can return when the list hides.
        suspendKeys = true;
        ReleasePanelKeys();
        if (dialog != nullptr && DialogOnShow())
            dialog->Close();
    }
    else if (message == "preset-drop-hiding")
    {
        suspendKeys = false;
        if (dialog != nullptr && ! DialogOnShow())
        {
            ShowDialog();
            grabKeyboardFocus();
        }
    }
}

//==============================================================================
void MTK::buttonClicked (juce::Button* button)
{
    if (button == &sustainButton)       SetSustain (! IsSustainOn());
    else if (button == &resetButton)    Reset();
    else if (button == &expandButton)   SetExpanded (true);
    else if (button == &collapseButton) SetExpanded (false);
    else if (button == &octaveDown)     ShiftOctave (-1);
    else if (button == &octaveUp)       ShiftOctave (1);
    else if (button == &stepDown)       StepKeys (-1);
    else if (button == &stepUp)         StepKeys (1);
}

void MTK::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &velocitySlider)
    {
        velocity = (int) velocitySlider.getValue();
        keyboard->GetKeys().SetVelocity ((float) velocitySlider.getValue() / 127.0f, false);
        velocityAmountLabel.setText (juce::String (velocity), juce::dontSendNotification);
    }
    else if (slider == &bendSlider)
    {
        const float c = juce::jlimit (-1.0f, 1.0f, (float) bendSlider.getValue());
        // A moved handle takes effect at once: target and current value are set together and any
        // running glide stops. SendPitchBend moves the slider without notification, so a glide
        // does not come back through here.
        if (c != bendTarget)
        {
            stopTimer();
            bendCurrent = bendTarget = c;
            SendPitchBend (c);
        }
    }
    else if (slider == &modSlider)
    {
        SetModWheel ((float) modSlider.getValue());
    }
}

void MTK::sliderDragEnded (juce::Slider* slider)
{
    if (slider == &bendSlider)
        bendSlider.setValue (0.0, juce::sendNotificationAsync);
}

//==============================================================================
void MTK::AssignKeys (int step)
{
    auto& keys = keyboard->GetKeys();
    keys.ClearKeyPresses();
    // Maps any step, including a negative one, into 0 to 11: -1 becomes 11.
    const int a = ((step % 12) + 12) % 12;
    int i = 0, j = 0;
    // Walks 18 semitones and gives white notes the home row and black notes the row above. j
    // counts the white notes passed, so a black note gets the key above the gap: from step 0,
    // offset 0 takes scan code 30, offset 1 takes 17 and offset 2 takes 31. Offset 17 would be an
    // eleventh white note there and stays unbound.
    for (int k = a; k <= a + 17; ++k)
    {
        if (MtkIsBlackOffset (k))
        {
            if (const auto c = KeyCharacter (mtkUpperRowFirst + j); c != 0)
                keys.SetKeyPressForNote (juce::KeyPress ((int) c, 0, c), k);
        }
        else if (i < mtkWhiteKeysPlayed)
        {
            if (const auto c = KeyCharacter (mtkHomeRowFirst + j); c != 0)
                keys.SetKeyPressForNote (juce::KeyPress ((int) c, 0, c), k);
            // Counted even when the position had no character, so later notes keep their physical
            // places.
            ++i;
            ++j;
        }
    }
    keys.repaint();
}

void MTK::ShiftOctave (int delta)
{
    // A delta of 0 is allowed and simply applies the current octave again; at either end the
    // octave stays put.
    octave = juce::jlimit (0, MaxOctave, octave + delta);
    keyboard->GetKeys().SetKeyPressOctave (octave);
    ScrollToKeys();
    repaint();
    if (frame != nullptr)
        frame->repaint();
}

void MTK::StepKeys (int delta)
{
    int n = GetStep() + delta;
    // The lowest playable note runs from 0 to 107, and 107 plus the 17 semitones of reach is 124,
    // still a MIDI note. The check also ensures that an octave below exists whenever n is
    // negative.
    if (n + octave * 12 < 0 || n + octave * 12 > 107)
        return;
    if (n < 0)
    {
        // Crossing an octave border keeps the pitch continuous: octave 5 with step 12 becomes
        // octave 6 with step 0, note 72 in both cases.
        ShiftOctave (-1);
        n += 12;
    }
    else if (n > 11)
    {
        ShiftOctave (1);
        n -= 12;
    }
    AssignKeys (n);
    ScrollToKeys();
    repaint();
    frame->repaint();
}

void MTK::ScrollToKeys()
{
    auto& keys = keyboard->GetKeys();
    const int low = juce::jlimit (0, 127, keys.GetLowestBoundOffset() + octave * 12);
    const int high = juce::jlimit (0, 127, keys.GetHighestBoundOffset() + octave * 12);
    const auto reach = keys.GetRectangleForKey (low).getUnion (keys.GetRectangleForKey (high)).getSmallestIntegerContainer();
    const int visibleX = keyView.getViewPositionX();
    const int visibleWidth = keyView.getViewWidth();
    // Places the bound keys in the middle: a view of 337 and keys spanning 200 leave 68 on the
    // left. The view moves only when part of the span is out of sight, and is held within the
    // piano's ends.
    const int halfGap = visibleWidth / 2 - reach.getWidth() / 2;

    int x = visibleX;
    if (reach.getX() < visibleX)
        x = juce::jmax (0, reach.getX() - halfGap);
    else if (visibleX + visibleWidth < reach.getRight())
        x = juce::jmin (frame->getWidth() - visibleWidth, reach.getX() - halfGap);
    keyView.setViewPosition (x, 0);
    scrollBar.setCurrentRange (keyView.getViewPositionX(), visibleWidth);
}

void MTK::SetModWheel (float amount)
{
    auto* listener = keyboard->GetMidiListener();
    // Skipping an unchanged amount avoids repeated messages. Without a listener the amount is not
    // stored either, so the same value can still be sent later.
    if (amount == modulation || listener == nullptr)
        return;
    listener->HandleMidiMessage (juce::MidiMessage (0xb0, 0x01, ((int) (amount * 127.0f)) & 0x7f));
    modulation = amount;
    modSlider.setValue (amount, juce::dontSendNotification);
    modSlider.repaint();
}

void MTK::SendPitchBend (float value)
{
    auto* listener = keyboard->GetMidiListener();
    if (listener == nullptr)
        return;
    // Maps -1 to 0, 0 to 8192 and 1 to 16384, which the limit brings down to 16383, the largest
    // 14-bit value. The message carries the low seven bits first: the centre goes out as 0 and 64.
    const int v = juce::jlimit (0, 16383, (int) ((value + 1.0f) * 8192.0f));
    listener->HandleMidiMessage (juce::MidiMessage (0xe0, v & 0x7f, (v >> 7) & 0x7f));
    bendSlider.setValue (value, juce::dontSendNotification);
    bendSlider.repaint();
}

void MTK::SetSustain (bool on)
{
    auto& keys = keyboard->GetKeys();
    if (keys.IsLatched() == on)
        return;
    keys.SetLatch (on);
    UpdateSustainImages();
}

bool MTK::IsSustainOn() const
{
    // The piano's latch is the only record of sustain, so the button and the keys read the same
    // state.
    return keyboard->GetKeys().IsLatched();
}

void MTK::UpdateSustainImages()
{
    const bool on = IsSustainOn();
    const auto picture = on ? MtkPicture (ZenthaArt::sustain_on_svg, ZenthaArt::sustain_on_svgSize, 94, 34)
                            : MtkPicture (ZenthaArt::sustain_off_svg, ZenthaArt::sustain_off_svgSize, 94, 34);
    sustainButton.setImages (false, true, false, picture, 1.0f, {}, picture, 0.85f, {}, picture, 0.7f, {}, 0.4f);
    sustainButton.repaint();
}

void MTK::Reset()
{
    velocity = 90;
    // Set directly because the slider's notification arrives later, and not at all if it already
    // stands at 90. When it does arrive, it also refreshes the velocity label.
    keyboard->GetKeys().SetVelocity (90.0f / 127.0f, false);
    // With step 0, octave 5 puts the first letter key on note 60.
    octave = 5;
    AssignKeys (0);
    keyboard->GetKeys().SetKeyPressOctave (5);
    velocitySlider.setValue (90.0, juce::sendNotificationAsync);
    modSlider.setValue (0.0, juce::sendNotificationAsync);
    bendSlider.setValue (0.0, juce::sendNotificationAsync);
    SetSustain (false);
    std::fill (std::begin (panelKeyStates), std::end (panelKeyStates), false);
    ScrollToKeys();
    repaint();
}

//==============================================================================
bool MTK::keyPressed (const juce::KeyPress& key)
{
    if (suspendKeys)
        return false;
    if (keyboard->GetKeys().keyPressed (key))
        return true;
    // Claimed here although the action happens in keyStateChanged, which also hears releases. Left
    // unclaimed, Tab would move the keyboard focus away from the panel.
    return panelKeys.contains (key);
}

void MTK::SetBendTarget (float target)
{
    if (target == bendTarget)
        return;
    // Only the target changes; bendCurrent stays, so a key released halfway glides back from where
    // the bend has got to. At 10 ms a tick, centre to full takes about 200 ms.
    stopTimer();
    bendTarget = target;
    startTimer (10);
}

void MTK::ActOnPanelKey (int index, bool isDown)
{
    const auto& key = panelKeys.getReference (index);
    const int code = key.getKeyCode();
    const bool shiftTab = code == juce::KeyPress::tabKey && key.getModifiers().isShiftDown();

    if (code == juce::KeyPress::tabKey && ! shiftTab)
    {
        // Plain Tab sustains while it is held, but has no effect while the lock is on.
        if (! sustainLock)
            SetSustain (isDown);
    }
    else if (shiftTab)
    {
        if (isDown)
        {
            SetSustain (! IsSustainOn());
            // The lock follows the new state: Shift+Tab with sustain off turns it on and locks it,
            // and pressing it again turns both off. The release does nothing.
            sustainLock = IsSustainOn();
        }
    }
    else if (code == '+' || code == '=' || code == juce::KeyPress::numberPadAdd)
    {
        // Bend keys also act on release, returning to the centre, so each press needs a matching
        // release; ReleasePanelKeys supplies it when the real one would go unheard.
        SetBendTarget (isDown ? 1.0f : 0.0f);
    }
    else if (code == '-' || code == '_' || code == juce::KeyPress::numberPadSubtract)
    {
        SetBendTarget (isDown ? -1.0f : 0.0f);
    }
    else if (isDown && code >= '0' && code <= '9')
    {
        SetModWheel (mtkModSteps[code - '0']);
    }
    else if (isDown && (code == 'z' || code == 'x'))
    {
        ShiftOctave (code == 'z' ? -1 : 1);
    }
    else if (isDown && (code == 'c' || code == 'v'))
    {
        StepKeys (code == 'c' ? -1 : 1);
    }
}

bool MTK::keyStateChanged (bool isKeyDown)
{
    if (suspendKeys)
        return false;
    // When the piano takes the change, the panel's keys are not checked this time. A difference is
    // not lost, since the remembered states still show it at the next call.
    if (keyboard->GetKeys().keyStateChanged (isKeyDown))
        return true;

    bool changed = false;
    for (int i = NumPanelKeys; --i >= 0;)
    {
        // The callback does not say which key moved, so each one is polled. Acting only on
        // differences makes a held key count once, despite key repeat.
        const bool down = keyboard->GetKeys().IsKeyDown (panelKeys.getReference (i));
        if (down != panelKeyStates[i])
        {
            panelKeyStates[i] = down;
            ActOnPanelKey (i, down);
            changed = true;
        }
    }
    return changed;
}

void MTK::ReleasePanelKeys()
{
    // Lets go of the notes first, then passes on a release for each panel key still marked down:
    // the bend heads for the centre and an unlocked sustain ends. A second call finds nothing
    // marked and does no harm.
    keyboard->GetKeys().ResetAnyKeysInUse();
    for (int i = NumPanelKeys; --i >= 0;)
    {
        if (panelKeyStates[i])
        {
            panelKeyStates[i] = false;
            ActOnPanelKey (i, false);
        }
    }
}

void MTK::focusLost (FocusChangeType)
{
    // A key let go while another window has the focus would never be heard going up.
    ReleasePanelKeys();
}

void MTK::timerCallback()
{
    bendCurrent += bendTarget > bendCurrent ? 0.05f : -0.05f;
    bendCurrent = juce::jlimit (-1.0f, 1.0f, bendCurrent);
    // Within a step, allowing for the float steps' rounding: a full swing takes 20 ticks.
    if (std::abs (bendCurrent - bendTarget) < 0.05f - 1.0e-4f)
    {
        bendCurrent = bendTarget;
        stopTimer();
    }
    // Sent after the snap, so the last message carries the exact target, such as 8192 for the
    // centre, and not a value with rounding left in it.
    SendPitchBend (bendCurrent);
}

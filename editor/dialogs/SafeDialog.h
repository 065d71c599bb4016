// The frame of every dialog inside the editor: a title bar with the title and a close
// button, an outline, one content component below the title bar, moved by its title bar and,
// when resizable, resized at its left, right and bottom edges. It keeps itself inside the
// editor root that contains it and registers with the process's dialog registry while shown.
// The frame never owns its content; its owner owns the frame.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "SafeDialogListener.h"

class SafeDialog : public juce::Component,
                   public juce::Button::Listener,
                   public juce::ComponentListener,
                   public juce::AsyncUpdater
{
public:
    enum DragZone
    {
        none = 0,
        titleBar = 1,
        bottomRightCorner = 2,
        leftEdge = 3,
        rightEdge = 4,
        bottomEdge = 5
    };

    SafeDialog (bool isModal, bool followsContentSize, bool isResizable);
    ~SafeDialog() override;

    // Shows the frame centred over the host.
    void Show (juce::Component* host, juce::Component* content, juce::String title, juce::String name);
    // Shows the frame at a place; bounds holds the content's width and, in its height, the
    // content's height plus the title bar.
    void ShowAt (juce::Component* host, juce::Component* content, juce::String title,
                 juce::Rectangle<int> bounds, juce::String name);
    // Hides the frame and lets the content go; the frame can be shown again.
    void Close();
    // Re-centres a frame that asks for it and clamps the frame inside its boundary.
    void KeepInsideBoundary (bool forceCentre);
    DragZone GetZoneAt (juce::Point<int> position);

    bool IsModal() const                        { return isModal; }
    const juce::String& GetDialogName() const   { return name; }
    const juce::String& GetTitle() const        { return title; }
    juce::Component* GetContent() const         { return content.getComponent(); }
    juce::Button& GetCloseButton()              { return *closeButton; }

    // The component a frame shown over the host keeps itself inside: the first editor
    // root above the host, else the host when it is an editor root, else the host's
    // topmost ancestor. The dialog registry finds a frame's editor the same way.
    static juce::Component* FindBoundary (juce::Component* host);
    // The mean of the horizontal and vertical scale of the component's transform.
    static float ScaleFactorOf (const juce::Component& component);

    SafeDialogListener* listener = nullptr;
    // Each showing first resets the frame's transform, then shrinks a frame taller or
    // wider than its host to fit.
    bool scaleToFitHost = false;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void handleAsyncUpdate() override;

private:
    int Border() const { return isResizable ? borderSize : 0; }
    void SetCursorFor (DragZone zone);
    void ScaleToFitHost (juce::Component& host);
    void StopListeningToBoundary();

    const int titleBarHeight = 29;
    const int borderSize = 6;
    const int outlineThickness = 1;
    const bool isModal;
    const bool isResizable;
    const bool followsContentSize;
    juce::String title;
    std::unique_ptr<juce::ImageButton> closeButton;
    juce::Point<int> positionAtMouseDown;
    juce::Rectangle<int> boundsAtMouseDown;
    juce::String name;
    juce::Component::SafePointer<juce::Component> content;
    juce::Component::SafePointer<juce::Component> boundary;
    bool centreOnShow = false;
    juce::Component::SafePointer<juce::Component> previousFocus;
    DragZone dragZone = none;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SafeDialog)
};

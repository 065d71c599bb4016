/*
 * Frames a content component with a title bar, a close button and draggable edges, and keeps the
 * frame reachable inside a boundary found from the host. Show asks for centring and passes on to
 * ShowAt, which attaches the content, sets the bounds, registers the frame with SafeDialogManager
 * and leaves focus and the listener's notice to an asynchronous update. Close undoes these steps
 * and gives the focus back. The content is borrowed: it is attached and detached here but not
 * deleted. Placement limits are worked out in the boundary's coordinates and converted to the
 * parent's before they are applied.
 */
#include "SafeDialog.h"
#include "SafeDialogManager.h"
#include "../GuiManager.h"
#include "controls/lookandfeel/PSColourIds.h"
#include "ZenthaArt.h"

namespace
{
    // Room the frame keeps inside its boundary: at either side, and below its top edge.
    constexpr int sideRoom = 40;
    constexpr int bottomRoom = 40;
    constexpr int noLimit = 32767;

    juce::Image ArtImage (const char* data, int size)
    {
        // The cache hands back the same decoded image for the same data, so several frames do not
        // each decode the art.
        return juce::ImageCache::getFromMemory (data, size);
    }
}

SafeDialog::SafeDialog (bool modal, bool follows, bool resizable)
    : isModal (modal), isResizable (resizable), followsContentSize (follows)
{
    closeButton = std::make_unique<juce::ImageButton> ("Go Away");
    // The button takes the size of its normal image, and resized relies on that width to place it.
    closeButton->setImages (true, true, true,
                            ArtImage (ZenthaArt::close_normal_png, ZenthaArt::close_normal_pngSize), 1.0f, {},
                            ArtImage (ZenthaArt::close_over_png, ZenthaArt::close_over_pngSize), 1.0f, {},
                            ArtImage (ZenthaArt::close_pressed_png, ZenthaArt::close_pressed_pngSize), 1.0f, {});
    addAndMakeVisible (*closeButton);
    // Escape triggers the button itself, so it takes the same path as a click, including the
    // listener's right to refuse.
    closeButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    // The button stays out of the focus order, so clicking it does not pull the keyboard away from
    // the content.
    closeButton->setWantsKeyboardFocus (false);
    closeButton->setMouseClickGrabsKeyboardFocus (false);
    closeButton->addListener (this);
    setFocusContainerType (FocusContainerType::focusContainer);
}

SafeDialog::~SafeDialog()
{
    // A frame still on show closes first, so the registry forgets it and lifts the dimming
    // it may hold, also when its content was deleted before it.
    if ((content != nullptr && content->getParentComponent() != nullptr) || getParentComponent() != nullptr)
        Close();
    StopListeningToBoundary();
    if (content != nullptr)
        if (auto* parent = content->getParentComponent())
            parent->removeChildComponent (content);
    closeButton->removeListener (this);
}

// Finds the area the frame must stay in: the nearest GuiManager above the host, else the host when
// it is one itself, else the host's top-level component. The result is null for a null host alone,
// so ShowAt can use it unchecked after its own test.
juce::Component* SafeDialog::FindBoundary (juce::Component* host)
{
    if (host == nullptr)
        return nullptr;
    for (auto* ancestor = host->getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
        if (dynamic_cast<GuiManager*> (ancestor) != nullptr)
            return ancestor;
    if (dynamic_cast<GuiManager*> (host) != nullptr)
        return host;
    return host->getTopLevelComponent();
}

// The mean of the horizontal and vertical scale in the component's own transform, without its
// parents: a plain zoom of 1.5 gives (1.5 + 1.5) / 2 = 1.5. A quarter turn gives 0, so callers
// must test before dividing.
float SafeDialog::ScaleFactorOf (const juce::Component& component)
{
    const auto transform = component.getTransform();
    return (std::abs (transform.mat00) + std::abs (transform.mat11)) / 2.0f;
}

void SafeDialog::Show (juce::Component* host, juce::Component* newContent, juce::String newTitle, juce::String newName)
{
    if (host == nullptr || newContent == nullptr)
        return;

    previousFocus = juce::Component::getCurrentlyFocusedComponent();
    // Stays set until Close, so a modal frame is centred again whenever its boundary changes size,
    // and not just on opening.
    centreOnShow = true;
    // The place follows when the frame is centred inside its boundary.
    ShowAt (host, newContent, newTitle, { 0, 0, newContent->getWidth(), titleBarHeight + newContent->getHeight() },
            newName);
}

// Shows the frame with bounds given in the boundary's coordinates. It may be called on a frame
// already on show, to move it to another host or give it other content, so old attachments are
// released before new ones are made.
void SafeDialog::ShowAt (juce::Component* host, juce::Component* newContent, juce::String newTitle,
                         juce::Rectangle<int> bounds, juce::String newName)
{
    if (host == nullptr || newContent == nullptr)
        return;

    // A scale left from an earlier showing would distort the measurements below, so fitting starts
    // from an unscaled frame.
    if (scaleToFitHost)
        setTransform ({});
    // Taken before the frame appears, because the asynchronous update moves the focus into it.
    // Close returns the focus to this component.
    previousFocus = juce::Component::getCurrentlyFocusedComponent();
    title = newTitle;

    // The old boundary has to be released before the pointer is overwritten, or it would go on
    // reporting its size changes to this frame.
    StopListeningToBoundary();
    boundary = FindBoundary (host);
    boundary->addComponentListener (this);

    setVisible (true);
    host->addAndMakeVisible (this);
    toFront (false);

    // The frame holds one content: a different one shown in it replaces the previous.
    if (content != nullptr && content.getComponent() != newContent)
    {
        content->removeComponentListener (this);
        if (content->getParentComponent() == this)
            removeChildComponent (content);
    }
    if (followsContentSize)
        newContent->addComponentListener (this);

    content = newContent;
    newContent->setVisible (true);
    addAndMakeVisible (newContent);
    newContent->setTopLeftPosition (outlineThickness + Border(), outlineThickness + titleBarHeight);

    if (! isModal)
        setAlwaysOnTop (true);
    name = newName;

    const int contentWidth = newContent->getWidth();
    const int contentHeight = newContent->getHeight();
    // A frame that follows its content takes its size from it and ignores the size passed in. When
    // centred, a frame too large for the boundary starts at 0, so its title bar stays visible.
    if (followsContentSize)
    {
        bounds.setSize (contentWidth, titleBarHeight + contentHeight);
        if (centreOnShow)
            bounds.setPosition (juce::jmax (0, boundary->getWidth() / 2 - contentWidth / 2),
                                juce::jmax (0, boundary->getHeight() / 2 - (titleBarHeight + contentHeight) / 2));
    }

    // Side borders count twice but the lower border once, because the title bar takes the place of
    // a border at the top.
    int width = bounds.getWidth() + 2 * outlineThickness + 2 * Border();
    int height = bounds.getHeight() + 2 * outlineThickness + Border();
    if (host != boundary.getComponent())
        if (const float scale = ScaleFactorOf (*host); scale > 0.0f)
        {
            width = (int) ((float) width / scale);
            height = (int) ((float) height / scale);
        }
    // The bounds are still in the boundary's coordinates, while setBounds expects those of the
    // parent, which is the host.
    setBounds (host->getLocalArea (boundary, bounds.withSize (width, height)));

    if (scaleToFitHost)
        ScaleToFitHost (*host);

    SafeDialogManager::GetInstance()->Register (this);
    // Forcing the centring lets a frame that is not modal be centred this once; later boundary
    // changes pass false and leave it where the user put it. When centring was not asked for, this
    // just pulls the frame back into reach.
    KeepInsideBoundary (true);
    // Focus and OnDialogShown wait for the message loop, when the caller has finished its own
    // set-up. Close cancels the update if it comes first.
    triggerAsyncUpdate();
}

// Shrinks a frame that is larger than the host and never enlarges one. Both are measured in
// top-level coordinates so that their zooms compare: a frame of 800 by 500 over a host of 600 by
// 400 gets the smaller of 0.8 and 0.75, and becomes 600 by 375.
void SafeDialog::ScaleToFitHost (juce::Component& host)
{
    auto* top = host.getTopLevelComponent();
    const auto hostArea = top->getLocalArea (&host, host.getLocalBounds().toFloat());
    const auto frameArea = top->getLocalArea (this, getLocalBounds().toFloat());
    // An empty area would lead to a division by zero or a factor of zero.
    if (hostArea.getWidth() <= 0.0f || frameArea.getWidth() <= 0.0f || frameArea.getHeight() <= 0.0f)
        return;
    if (frameArea.getHeight() <= hostArea.getHeight() && frameArea.getWidth() <= hostArea.getWidth())
        return;

    const float factor = juce::jmin (hostArea.getHeight() / frameArea.getHeight(),
                                     hostArea.getWidth() / frameArea.getWidth());
    if (factor > 0.0f)
    {
        setTransform (juce::AffineTransform::scale (factor));
        setTopLeftPosition (getX(), 0);
    }
}

// Detaches the frame from everything ShowAt tied it to, but does not delete it, so it can be shown
// again. The close button asks the listener first; a direct call does not.
void SafeDialog::Close()
{
    // A component that has been hidden or removed meanwhile cannot take the focus, and one that
    // was deleted reads as null here.
    if (previousFocus != nullptr && previousFocus->isShowing())
        previousFocus->grabKeyboardFocus();
    centreOnShow = false;
    // Without this a frame closed right after opening would still tell its listener that it had
    // been shown.
    cancelPendingUpdate();

    if (content != nullptr)
    {
        if (auto* parent = content->getParentComponent())
            parent->removeChildComponent (content);
        if (followsContentSize)
            content->removeComponentListener (this);
    }
    // With the content forgotten and the parent gone, the destructor sees that there is nothing
    // left to close.
    content = nullptr;

    StopListeningToBoundary();
    SafeDialogManager::GetInstance()->Unregister (this);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void SafeDialog::StopListeningToBoundary()
{
    if (boundary != nullptr)
        boundary->removeComponentListener (this);
}

// Brings the frame back within reach after it is shown or its boundary changes size. Centring
// applies when Show asked for it and the frame is modal or forceCentre is set; the limits below
// apply in either case.
void SafeDialog::KeepInsideBoundary (bool forceCentre)
{
    if (boundary == nullptr)
        return;

    // Worked out in the boundary's own coordinates, whatever component the frame sits on,
    // so that a zoomed editor centres its frames as an unzoomed one does.
    auto* parent = getParentComponent();
    const int boundaryWidth = boundary->getWidth();
    const int boundaryHeight = boundary->getHeight();
    const int width = getWidth();
    const int height = getHeight();

    auto position = parent != nullptr ? boundary->getLocalPoint (parent, getPosition()) : getPosition();
    // The title bar's height is added to a frame height that already includes it, so the frame
    // sits half a title bar above the exact middle. A boundary of 800 and a frame of 400 give x =
    // 400 - 200 = 200.
    if (centreOnShow && (isModal || forceCentre))
        position = { juce::jmax (0, boundaryWidth / 2 - width / 2),
                     juce::jmax (0, boundaryHeight / 2 - (titleBarHeight + height) / 2) };

    // With Border() at 0 and a frame 300 wide, x may run from -260 to the boundary's width less
    // 40, so 40 pixels stay inside at either side.
    const int room = sideRoom + Border();
    if (position.x + room > boundaryWidth)
        position.x = boundaryWidth - room;
    if (position.y + bottomRoom > boundaryHeight)
        position.y = boundaryHeight - bottomRoom;
    if (position.x < room - width)
        position.x = room - width;
    // This limit comes last so that it wins in a boundary under 40 pixels high: the title bar, the
    // handle for moving the frame, is not pushed above the top.
    if (position.y < 0)
        position.y = 0;

    setTopLeftPosition (parent != nullptr ? parent->getLocalPoint (boundary, position) : position);
}

// Decides what a drag starting at this point would do. The title bar is tested first and spans the
// full width, so the upper corners move the frame and do not resize it.
SafeDialog::DragZone SafeDialog::GetZoneAt (juce::Point<int> position)
{
    const int width = getWidth();
    const int height = getHeight();
    if (position.y <= titleBarHeight)
        return titleBar;
    if (! isResizable)
        return none;

    const bool canResizeHorizontally = listener == nullptr || listener->CanResizeHorizontally();
    const bool canResizeVertically = listener == nullptr || listener->CanResizeVertically();
    // The corner is tested before the edges because its area belongs to both of them; otherwise
    // the right edge would claim it.
    if (canResizeHorizontally && canResizeVertically && position.y >= height - borderSize && position.x >= width - borderSize)
        return bottomRightCorner;
    if (canResizeHorizontally)
    {
        if (position.x >= width - borderSize)
            return rightEdge;
        if (position.x >= 0 && position.x <= borderSize)
            return leftEdge;
    }
    if (canResizeVertically && position.y >= height - borderSize)
        return bottomEdge;
    return none;
}

void SafeDialog::SetCursorFor (DragZone zone)
{
    switch (zone)
    {
        case bottomRightCorner: setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor); break;
        case leftEdge:
        case rightEdge:         setMouseCursor (juce::MouseCursor::RightEdgeResizeCursor); break;
        case bottomEdge:        setMouseCursor (juce::MouseCursor::BottomEdgeResizeCursor); break;
        case titleBar:
        case none:              setMouseCursor (juce::MouseCursor::ParentCursor); break;
    }
}

void SafeDialog::mouseMove (const juce::MouseEvent& event)
{
    dragZone = GetZoneAt (event.getPosition());
    SetCursorFor (dragZone);
}

void SafeDialog::mouseUp (const juce::MouseEvent& event)
{
    // After a drag the pointer can rest over another zone, so the zone and cursor are worked out
    // afresh.
    dragZone = GetZoneAt (event.getPosition());
    SetCursorFor (dragZone);
}

void SafeDialog::mouseDown (const juce::MouseEvent& event)
{
    // mouseDrag computes from these starting values and not from the current bounds, so rounding
    // and limits do not add up over a drag.
    positionAtMouseDown = getPosition();
    boundsAtMouseDown = getBounds();
    dragZone = GetZoneAt (event.getPosition());
    SetCursorFor (dragZone);
    // The frame is already registered from ShowAt, so Register is called repeatedly for the same
    // frame.
    SafeDialogManager::GetInstance()->Register (this);
}

void SafeDialog::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    // Both points are relative to the frame where it is now, so their difference is the whole
    // distance since the press, even though the frame has moved in between.
    const auto offset = event.getPosition() - event.getMouseDownPosition();
    int dx = offset.x;
    int dy = offset.y;

    if (dragZone == titleBar)
    {
        auto* parent = getParentComponent();
        auto position = positionAtMouseDown + juce::Point<int> (dx, dy);
        if (boundary != nullptr)
        {
            // The title bar stays within reach: 40 pixels of the frame stay inside at
            // either side, and its top stays above the boundary's last title-bar height.
            if (parent != nullptr)
                position = boundary->getLocalPoint (parent, position);
            const int lowestX = sideRoom - getWidth();
            // A frame 300 wide in a boundary 800 wide may have x from -260 to 760. The inner jmax
            // keeps the upper limit from falling below the lower one in a very small boundary,
            // which jlimit does not allow.
            position.x = juce::jlimit (lowestX, juce::jmax (lowestX, boundary->getWidth() - sideRoom), position.x);
            position.y = juce::jlimit (0, juce::jmax (0, boundary->getHeight() - titleBarHeight), position.y);
            if (parent != nullptr)
                position = parent->getLocalPoint (boundary, position);
        }
        setTopLeftPosition (position);
        return;
    }

    if (dragZone == none)
        return;

    // An edge changes one dimension, so movement along the other axis is dropped; the corner keeps
    // both.
    if (dragZone == leftEdge || dragZone == rightEdge)
        dy = 0;
    if (dragZone == bottomEdge)
        dx = 0;

    const int outline = outlineThickness;
    const int border = Border();
    const auto& start = boundsAtMouseDown;
    // The limits and the listener deal in content sizes, so the content's rectangle is recovered
    // from the starting frame by taking off outline, borders and title bar.
    int contentX = start.getX() + outline + border;
    const int contentY = start.getY() + outline + titleBarHeight;
    const int contentWidth = juce::jmax (0, juce::jmax (0, start.getWidth() - 2 * outline) - 2 * border);
    const int contentHeight = juce::jmax (0, juce::jmax (0, juce::jmax (0, start.getHeight() - 2 * outline) - titleBarHeight) - border);

    const auto minimum = listener != nullptr ? listener->GetMinimumSize() : juce::Rectangle<int> (0, 0, noLimit, noLimit);
    const auto maximum = listener != nullptr ? listener->GetMaximumSize() : juce::Rectangle<int> (0, 0, noLimit, noLimit);

    // On the left edge a positive dx makes the content narrower. With a width of 400, a minimum of
    // 300 and a dx of 150, the new width of 250 is too small, so dx becomes 100.
    if (dragZone == leftEdge)
    {
        const int newWidth = contentWidth - dx;
        if (newWidth < minimum.getWidth())
            dx = contentWidth - minimum.getWidth();
        else if (newWidth > maximum.getWidth())
            dx = contentWidth - maximum.getWidth();
    }
    else
    {
        // A bottom-edge drag also comes through here with dx at 0, so a width already outside the
        // limits is corrected then.
        const int newWidth = contentWidth + dx;
        if (newWidth < minimum.getWidth())
            dx = minimum.getWidth() - contentWidth;
        else if (newWidth > maximum.getWidth())
            dx = maximum.getWidth() - contentWidth;
    }
    const int newHeight = contentHeight + dy;
    if (newHeight < minimum.getHeight())
        dy = minimum.getHeight() - contentHeight;
    else if (newHeight > maximum.getHeight())
        dy = maximum.getHeight() - contentHeight;

    int width;
    if (dragZone == leftEdge)
    {
        // The left side moves by exactly what the width loses, so the right edge stays in place.
        contentX += dx;
        width = juce::jmax (0, contentWidth - dx);
    }
    else
    {
        width = contentWidth + dx;
    }
    const int height = contentHeight + dy;

    // The listener gets the new content rectangle, in the coordinates of the frame's parent,
    // before the frame itself is resized.
    if (listener != nullptr)
        listener->OnContentResized ({ contentX, contentY, width, height });

    // The content follows through its owner, and the frame through the content when it
    // follows the content's size.
    setBounds (contentX - outline - border, start.getY(),
               juce::jmax (0, juce::jmax (0, width + 2 * outline) + 2 * border),
               juce::jmax (0, juce::jmax (0, juce::jmax (0, height + 2 * outline) + titleBarHeight) + border));
}

void SafeDialog::paint (juce::Graphics& g)
{
    const int x0 = Border();
    // A resizable frame leaves a strip unpainted at both sides and along the bottom, the same
    // strip GetZoneAt treats as its edges.
    const int innerWidth = isResizable ? juce::jmax (0, getWidth() - 2 * borderSize) : getWidth();
    const int innerHeight = isResizable ? juce::jmax (0, getHeight() - borderSize) : getHeight();
    const juce::Rectangle<int> inner (x0, 0, innerWidth, innerHeight);
    const juce::Rectangle<int> titleArea (x0, 0, innerWidth, juce::jmin (innerHeight, titleBarHeight));

    g.setColour (findColour (PSColourIds::titleBarColourId));
    g.fillRect (titleArea);
    g.setColour (findColour (PSColourIds::titleTextColourId));
    g.drawText (title, juce::Rectangle<int> (x0 + 5, 1, juce::jmax (0, innerWidth - 10), juce::jmax (0, titleArea.getHeight() - 2)),
                juce::Justification::centredLeft, true);

    g.setColour (findColour (PSColourIds::dialogBackgroundColourId));
    g.fillRect (inner.withTrimmedTop (titleArea.getHeight()));

    g.setColour (juce::Colour (0xff808080));
    // The outlines are drawn last so that the fills do not cover them.
    g.drawRect (titleArea, 1);
    g.drawRect (inner, 1);
}

void SafeDialog::resized()
{
    // Placed from the right, so it has to be moved whenever the width changes.
    closeButton->setTopLeftPosition (getWidth() - Border() - closeButton->getWidth() - 1, 0);
}

void SafeDialog::buttonClicked (juce::Button* button)
{
    if (button != closeButton.get())
        return;

    // The listener may show another dialog in this frame's place and delete it.
    juce::Component::SafePointer<SafeDialog> self (this);
    // A false answer keeps the frame open. The name tells a listener that serves several dialogs
    // which one is asking.
    if (listener != nullptr && ! listener->OnCloseButton (name))
        return;
    if (self != nullptr)
        Close();
}

void SafeDialog::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // Moves alone need no answer: the frame is a child inside the boundary and travels with it.
    if (! wasResized)
        return;

    if (&component == boundary.getComponent())
    {
        KeepInsideBoundary (false);
    }
    else if (followsContentSize && &component == content.getComponent())
    {
        // The same sum of outline, borders and title bar as in ShowAt; the two must agree, or the
        // frame would jump at the content's first size change.
        setSize (juce::jmax (0, component.getWidth() + 2 * outlineThickness + 2 * Border()),
                 juce::jmax (0, component.getHeight() + titleBarHeight + 2 * outlineThickness + Border()));
    }
}

void SafeDialog::handleAsyncUpdate()
{
    // The frame may have been hidden since the update was requested, and a component that is not
    // showing cannot take the focus. The listener is told either way.
    if (isShowing())
        grabKeyboardFocus();
    if (listener != nullptr)
        listener->OnDialogShown();
}

// The model of the MPE table: one row per MPE link of the instance, with the link's
// dimension, mode, polarity, range or amount and curve as cell editors. Every edit goes
// back through the MPE manager with one undo step per gesture; the linked controls' live
// MPE values are polled from the module every 20 ms. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "midi/mpe/MPEAssignment.h"

class PSCore;
class PSComponent;

class MPETableModel : public juce::TableListBoxModel,
                      public juce::Button::Listener,
                      public juce::Slider::Listener,
                      public juce::Timer,
                      public juce::ComboBox::Listener,
                      public juce::ChangeListener
{
public:
    enum ColumnId
    {
        NameColumn = 1,
        ParamColumn,
        AbsoluteColumn,
        BipolarColumn,
        RangeColumn,
        CurveColumn
    };
    enum RowMenuItem
    {
        RemoveItem = 1,
        RemoveAllItem = 3
    };

    explicit MPETableModel (PSCore& core);
    ~MPETableModel() override;

    void SetTable (juce::TableListBox* newTable) { table = newTable; }
    // The row's live value in pixels of its bar.
    int GetLiveValue (int row) const { return liveValues[row]; }

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;
    void cellClicked (int row, int column, const juce::MouseEvent& event) override;
    void sortOrderChanged (int column, bool forwards) override;
    // Polls the module for the linked controls' MPE values and repaints the rows that changed.
    void timerCallback() override;

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // "Remove" and "Remove All" for the link of the row's control.
    void ShowRowMenu (const MPEAssignment& link);
    void PerformRowMenuItem (int itemId, const juce::String& controlName);

private:
    PSComponent* FindControl (const juce::String& controlName) const;
    // The editor's control and a copy of its link; false when either is missing.
    bool FindLink (const juce::Component& editor, PSComponent*& control, MPEAssignment& link) const;
    // The link with the knob's value in the field the knob edits.
    static void ApplyKnob (const juce::Slider& knob, MPEAssignment& link);
    void RefreshTable();

    PSCore& core;
    juce::Array<int> liveValues;
    juce::Component::SafePointer<juce::TableListBox> table;
    MPEAssignment dragStart;

    JUCE_DECLARE_NON_COPYABLE (MPETableModel)
};

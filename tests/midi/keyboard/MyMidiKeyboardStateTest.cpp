// The note state of an on-screen keyboard: one bit per note and channel, listeners told
// of every change from the last added to the first, and the all-notes-off rules.
#include <gtest/gtest.h>
#include "midi/keyboard/MyMidiKeyboardState.h"
#include <thread>

namespace
{
    // One callback as a listener received it. Velocities are compared exactly, so a state that
    // rescaled or rounded them on the way to its listeners would fail.
    struct Heard
    {
        juce::String who;
        bool on;
        int channel, note;
        float velocity;
        // True when the bit already agreed with the message: set for a note-on, cleared for a
        // note-off.
        bool stateShowedIt;

        bool operator== (const Heard& o) const
        {
            return who == o.who && on == o.on && channel == o.channel && note == o.note && velocity == o.velocity
                   && stateShowedIt == o.stateShowedIt;
        }
    };

    // GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
    // Heard; without it a failed comparison of logs would print raw bytes.
    void PrintTo (const Heard& h, std::ostream* os)
    {
        *os << h.who << (h.on ? " on " : " off ") << h.channel << "/" << h.note << " v" << h.velocity
            << (h.stateShowedIt ? "" : " (state not yet changed)");
    }

    // Writes what it hears, with whether the state already showed the change, into a log
    // shared by all listeners of a test.
    class Recorder : public MyMidiKeyboardStateListener
    {
    public:
        // Keeps a reference to the log, which must outlive the recorder. One log for several
        // recorders is what makes the order between listeners visible.
        Recorder (const char* name, std::vector<Heard>& sharedLog) : who (name), log (sharedLog) {}

        void handleNoteOn (MyMidiKeyboardState* source, int channel, int note, float velocity) override
        {
            // The state is asked from inside its own callback, so it has to answer while it is
            // still telling its listeners.
            log.push_back ({ who, true, channel, note, velocity, source->IsNoteOn (channel, note) });
        }
        void handleNoteOff (MyMidiKeyboardState* source, int channel, int note, float velocity) override
        {
            log.push_back ({ who, false, channel, note, velocity, ! source->IsNoteOn (channel, note) });
        }

        juce::String who;
        std::vector<Heard>& log;
    };

    // Probes all 128 notes upwards, so the result is sorted and can be compared with a literal
    // list.
    std::vector<int> NotesOn (const MyMidiKeyboardState& state, int channel)
    {
        std::vector<int> notes;
        for (int note = 0; note < 128; ++note)
            if (state.IsNoteOn (channel, note))
                notes.push_back (note);
        return notes;
    }
}

TEST (MyMidiKeyboardState, ListenersHearEveryChangeLastAddedFirstAfterTheStateChanged)
{
    MyMidiKeyboardState state;
    std::vector<Heard> log;
    Recorder first ("first", log), second ("second", log), third ("third", log);
    state.AddListener (&first);
    state.AddListener (&second);
    state.AddListener (&third);
    // Adding a listener again neither doubles it nor moves it: "second" is heard once below, still
    // between the other two.
    state.AddListener (&second);

    state.NoteOn (1, 60, 0.5f);
    EXPECT_EQ (log, (std::vector<Heard> { { "third", true, 1, 60, 0.5f, true },
                                          { "second", true, 1, 60, 0.5f, true },
                                          { "first", true, 1, 60, 0.5f, true } }));

    // A note already on is told again; off is told once, a second off not at all.
    log.clear();
    state.RemoveListener (&second);
    // Removing a listener that is no longer there must leave the others in place and in order.
    state.RemoveListener (&second);
    state.NoteOn (1, 60, 0.25f);
    state.NoteOff (1, 60, 0.75f);
    state.NoteOff (1, 60, 0.75f);
    EXPECT_EQ (log, (std::vector<Heard> { { "third", true, 1, 60, 0.25f, true },
                                          { "first", true, 1, 60, 0.25f, true },
                                          { "third", false, 1, 60, 0.75f, true },
                                          { "first", false, 1, 60, 0.75f, true } }));
    EXPECT_FALSE (state.IsNoteOn (1, 60));
}

TEST (MyMidiKeyboardState, EachChannelHasItsOwnBit)
{
    MyMidiKeyboardState state;
    // Channels 1 and 16 and notes 0 and 127 are the ends of both ranges, where a shift or an index
    // off by one would show.
    state.NoteOn (1, 64, 1.0f);
    state.NoteOn (16, 64, 1.0f);
    state.NoteOn (3, 0, 1.0f);
    state.NoteOn (3, 127, 1.0f);

    EXPECT_TRUE (state.IsNoteOn (1, 64));
    EXPECT_TRUE (state.IsNoteOn (16, 64));
    EXPECT_FALSE (state.IsNoteOn (2, 64));
    // In the mask, channel n is bit n - 1: channel 16 is 0x8000, channel 1 is 0x0001, channel 3 is
    // 0x0004, and 0x7ffe is channels 2 to 15, none of which holds note 64.
    EXPECT_TRUE (state.IsNoteOnForChannels (0x8000, 64));
    EXPECT_TRUE (state.IsNoteOnForChannels (0x0001, 64));
    EXPECT_FALSE (state.IsNoteOnForChannels (0x7ffe, 64));
    EXPECT_TRUE (state.IsNoteOnForChannels (0x0004, 127));
    EXPECT_FALSE (state.IsNoteOnForChannels (0, 64));

    state.NoteOff (1, 64, 0.0f);
    EXPECT_FALSE (state.IsNoteOn (1, 64));
    // Channel 16 still holds the note, so clearing channel 1 must not clear the whole note.
    EXPECT_TRUE (state.IsNoteOnForChannels (0xffff, 64));
}

TEST (MyMidiKeyboardState, NotesAndChannelsOutOfRange)
{
    MyMidiKeyboardState state;
    std::vector<Heard> log;
    Recorder listener ("l", log);
    state.AddListener (&listener);

    state.NoteOn (1, 128, 1.0f);
    state.NoteOn (1, -1, 1.0f);
    // A note outside 0..127 is dropped before the listeners are told, unlike a channel outside
    // 1..16 below.
    EXPECT_TRUE (log.empty());
    EXPECT_FALSE (state.IsNoteOn (1, 128));
    EXPECT_FALSE (state.IsNoteOn (1, -1));
    EXPECT_FALSE (state.IsNoteOnForChannels (0xffff, 128));

    // A channel the state has no bit for is still told, but never reads as on.
    for (const int channel : { 0, 17, -3, 40, std::numeric_limits<int>::min() })
    {
        log.clear();
        // The lowest int is among the channels because channel - 1 would overflow there: the range
        // has to be checked before any arithmetic on the channel.
        state.NoteOn (channel, 60, 1.0f);
        ASSERT_EQ (log.size(), 1u) << channel;
        EXPECT_EQ (log[0].channel, channel);
        EXPECT_FALSE (state.IsNoteOn (channel, 60)) << channel;
        state.NoteOff (channel, 60, 0.0f);
        // With no bit set, the note-off finds nothing to end and stays silent, so the log still
        // holds just the note-on.
        EXPECT_EQ (log.size(), 1u) << channel;
    }
    // Catches a channel wrapped into a valid one, such as 17 landing on channel 1.
    EXPECT_FALSE (state.IsNoteOnForChannels (0xffff, 60));
}

TEST (MyMidiKeyboardState, AllNotesOffOfAChannelTellsItsNotesInRisingOrder)
{
    MyMidiKeyboardState state;
    std::vector<Heard> log;
    Recorder listener ("l", log);
    state.AddListener (&listener);
    state.NoteOn (3, 72, 0.9f);
    // Played after 72 but expected before it: the order comes from a scan over the notes, not from
    // when they were played.
    state.NoteOn (3, 10, 0.9f);
    state.NoteOn (4, 40, 0.9f);
    log.clear();

    state.AllNotesOff (3);
    // The notes end with velocity 0, whatever velocity they began with.
    EXPECT_EQ (log, (std::vector<Heard> { { "l", false, 3, 10, 0.0f, true }, { "l", false, 3, 72, 0.0f, true } }));
    EXPECT_EQ (NotesOn (state, 4), std::vector<int> { 40 });

    // Every channel: channel by channel, then everything cleared, including what no
    // channel 1..16 could reach.
    state.NoteOn (16, 5, 1.0f);
    // Channel 16 was played first and note 40 on channel 4 is left from above, yet the log must
    // run 1, 4, 16.
    state.NoteOn (1, 6, 1.0f);
    log.clear();
    state.AllNotesOff (0);
    EXPECT_EQ (log, (std::vector<Heard> { { "l", false, 1, 6, 0.0f, true },
                                          { "l", false, 4, 40, 0.0f, true },
                                          { "l", false, 16, 5, 0.0f, true } }));
    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE (state.IsNoteOnForChannels (0xffff, note)) << note;

    log.clear();
    state.AllNotesOff (-1);
    // Everything is already off, so there is no change to tell.
    EXPECT_TRUE (log.empty());
}

TEST (MyMidiKeyboardState, AListenerMayPlayIntoTheSameState)
{
    // An echo: every note on 1 is doubled an octave up on channel 2.
    struct Echo : MyMidiKeyboardStateListener
    {
        void handleNoteOn (MyMidiKeyboardState* source, int channel, int note, float velocity) override
        {
            // This test also ends the recursion: the doubled note comes back into this handler on
            // channel 2 and goes no further. The inner call runs inside the outer one on the same
            // thread, so the state must allow re-entry.
            if (channel == 1)
                source->NoteOn (2, note + 12, velocity);
        }
        void handleNoteOff (MyMidiKeyboardState* source, int channel, int note, float velocity) override
        {
            if (channel == 1)
                source->NoteOff (2, note + 12, velocity);
        }
    } echo;

    MyMidiKeyboardState state;
    state.AddListener (&echo);
    state.NoteOn (1, 48, 0.5f);
    EXPECT_TRUE (state.IsNoteOn (2, 60));
    state.NoteOff (1, 48, 0.5f);
    EXPECT_FALSE (state.IsNoteOnForChannels (0xffff, 60));
}

TEST (MyMidiKeyboardState, ThreadsChangingNotesKeepEveryBit)
{
    // Each thread owns a channel; all play the same notes at once.
    MyMidiKeyboardState state;
    std::vector<std::thread> players;
    for (int channel = 1; channel <= 4; ++channel)
        players.emplace_back ([&state, channel]
        {
            // Even rounds switch on and odd ones off. The last round is 199, so every note of the
            // channel is off before the final loop sets the even ones.
            for (int round = 0; round < 200; ++round)
                for (int note = 0; note < 128; ++note)
                    round % 2 == 0 ? state.NoteOn (channel, note, 1.0f) : state.NoteOff (channel, note, 0.0f);
            for (int note = 0; note < 128; note += 2)
                state.NoteOn (channel, note, 1.0f);
        });
    for (auto& player : players)
        player.join();

    // The mask 0x000f covers channels 1 to 4 but answers for any of them, so a bit lost on one
    // channel could hide behind the other three. The count per channel below finds it: 64 even
    // notes in 0..127.
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (state.IsNoteOnForChannels (0x000f, note), note % 2 == 0) << note;
    for (int channel = 1; channel <= 4; ++channel)
        EXPECT_EQ (NotesOn (state, channel).size(), 64u);
}

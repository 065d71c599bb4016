// Compares our VST2 interface header with fst-dev's, a header for the same interface that
// we did not write: every value and every structure's size and field offsets, all while
// compiling, so a mismatch fails the build of the tests. The file compiles on its own
// because fst's header declares the same names. It also makes sure that JUCE's include
// path finds our header and not fst's, which Debian installs as pluginterfaces/vst2.x too.
#include <cstddef>

// fst marks the values it has not yet discovered as deprecated (its #warning lines about
// its own sources are silenced by the build, as a pragma cannot).
#define FST_DONT_DEPRECATE_UNKNOWN 1
namespace fst
{
#include <pluginterfaces/fst/fst.h>
}

// The same way JUCE includes it.
namespace zentha
{
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
}
#ifndef ZENTHA_VST2_AEFFECTX_H
#error "pluginterfaces/vst2.x resolves to another header than plugin/vst2's"
#endif

// Both sides are cast to long because the names belong to unrelated enumerations. The one name is
// pasted behind both namespaces, so it must be spelled alike in the two headers, and it also opens
// the message of a failed check.
#define VST2_CHECK_VALUE(name) \
    static_assert ((long) zentha::name == (long) fst::name, #name " differs from fst's value")

// fst gives a name it has not discovered a placeholder of 100000 and more (a flag: 0).
// Once fst learns such a value this fails, and the name moves to the compared lists.
#define VST2_CHECK_UNDISCOVERED_IN_FST(name) \
    static_assert ((long) fst::name >= 100000, #name " is now known to fst: compare it")
// A flag cannot use the 100000 test, since its placeholder is 0. The second half asks that ours is
// a real bit: fst 0 against ours 4 passes, fst 4 against ours 4 fails and asks for the move, and 0
// on both sides fails too.
#define VST2_CHECK_UNDISCOVERED_FLAG_IN_FST(name) \
    static_assert ((long) fst::name == 0 && (long) zentha::name != 0, #name " is now known to fst: compare it")

// Type and field are given once for each header because some fields have different names in the
// two. Only the position is compared, not the field's type; the neighbouring offsets and the size
// check are what limit its width.
#define VST2_CHECK_OFFSET(ourType, ourField, fstType, fstField) \
    static_assert (offsetof (zentha::ourType, ourField) == offsetof (fst::fstType, fstField), \
                   #ourType "::" #ourField " is not where fst has it")
// Offsets cannot show a difference behind the last compared field, such as a missing tail or other
// padding; the total size does.
#define VST2_CHECK_SIZE(ourType, fstType) \
    static_assert (sizeof (zentha::ourType) == sizeof (fst::fstType), #ourType " differs in size from fst's")

// Both say they implement the same interface version.
static_assert (kVstVersion == 2400);

// Calls from the plug-in to its host.
VST2_CHECK_VALUE (audioMasterAutomate);
// These numbers travel as plain integers through the host's callback. A wrong one would still
// compile and would simply ask the host for something else, which is why each is compared by
// itself.
VST2_CHECK_VALUE (audioMasterVersion);
VST2_CHECK_VALUE (audioMasterCurrentId);
VST2_CHECK_VALUE (audioMasterWantMidi);
// The host answers this with a pointer to a VstTimeInfo, so the call also depends on the layout
// compared further down.
VST2_CHECK_VALUE (audioMasterGetTime);
// This one carries a VstEvents list from the plug-in to the host, the same structure that
// effProcessEvents brings the other way.
VST2_CHECK_VALUE (audioMasterProcessEvents);
VST2_CHECK_VALUE (audioMasterTempoAt);
VST2_CHECK_VALUE (audioMasterSizeWindow);
VST2_CHECK_VALUE (audioMasterGetSampleRate);
VST2_CHECK_VALUE (audioMasterGetBlockSize);
VST2_CHECK_VALUE (audioMasterGetCurrentProcessLevel);
VST2_CHECK_VALUE (audioMasterGetVendorString);
VST2_CHECK_VALUE (audioMasterGetProductString);
VST2_CHECK_VALUE (audioMasterGetVendorVersion);
VST2_CHECK_VALUE (audioMasterCanDo);
VST2_CHECK_VALUE (audioMasterBeginEdit);
VST2_CHECK_VALUE (audioMasterEndEdit);

// For these the macro reads fst's side alone, so our own numbers are not compared with anything
// here. A placeholder such as 100003 passes; once fst gives a real opcode such as 9, the assertion
// fails and the line has to become a VST2_CHECK_VALUE.
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterIdle);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterPinConnected);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterSetTime);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterGetNumAutomatableParameters);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterGetParameterQuantization);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterIOChanged);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterNeedIdle);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterGetInputLatency);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterGetOutputLatency);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterGetPreviousPlug);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterGetNextPlug);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterWillReplaceOrAccumulate);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterGetAutomationState);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterOfflineStart);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterOfflineRead);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterOfflineWrite);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterOfflineGetCurrentPass);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterOfflineGetCurrentMetaPass);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterSetOutputSampleRate);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterGetOutputSpeakerArrangement);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterVendorSpecific);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterSetIcon);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterGetLanguage);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterOpenWindow);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterCloseWindow);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterGetDirectory);
VST2_CHECK_UNDISCOVERED_IN_FST (audioMasterUpdateDisplay);

// Calls from the host to the plug-in.
VST2_CHECK_VALUE (effOpen);
// These go through the effect's dispatcher as integers, a numbering of its own beside the
// audioMaster one: the same number means different things in the two directions.
VST2_CHECK_VALUE (effClose);
VST2_CHECK_VALUE (effSetProgram);
VST2_CHECK_VALUE (effGetProgram);
VST2_CHECK_VALUE (effSetProgramName);
VST2_CHECK_VALUE (effGetProgramName);
VST2_CHECK_VALUE (effGetParamLabel);
VST2_CHECK_VALUE (effGetParamDisplay);
VST2_CHECK_VALUE (effGetParamName);
VST2_CHECK_VALUE (effSetSampleRate);
VST2_CHECK_VALUE (effSetBlockSize);
VST2_CHECK_VALUE (effMainsChanged);
// The plug-in answers with a pointer to an ERect, whose field order is compared near the end.
VST2_CHECK_VALUE (effEditGetRect);
VST2_CHECK_VALUE (effEditOpen);
VST2_CHECK_VALUE (effEditClose);
VST2_CHECK_VALUE (effEditIdle);
VST2_CHECK_VALUE (effIdentify);
// The plug-in's saved state passes through this call and the next. Their numbers have to be right
// on both sides, or a host would save or restore by way of some other call.
VST2_CHECK_VALUE (effGetChunk);
VST2_CHECK_VALUE (effSetChunk);
// Notes reach the plug-in through this call, as a VstEvents list whose entries are told apart by
// kVstMidiType and kVstSysExType.
VST2_CHECK_VALUE (effProcessEvents);
VST2_CHECK_VALUE (effCanBeAutomated);
VST2_CHECK_VALUE (effString2Parameter);
VST2_CHECK_VALUE (effGetProgramNameIndexed);
VST2_CHECK_VALUE (effGetInputProperties);
VST2_CHECK_VALUE (effGetOutputProperties);
// The answer is one of the kPlugCateg values below; the test of the hosted effect sends this
// opcode and expects kPlugCategSynth.
VST2_CHECK_VALUE (effGetPlugCategory);
// The arguments point to VstSpeakerArrangement structures, so a layout is understood only if the
// opcode, the arrangement values and the structure's offsets all agree.
VST2_CHECK_VALUE (effSetSpeakerArrangement);
VST2_CHECK_VALUE (effGetEffectName);
VST2_CHECK_VALUE (effGetVendorString);
VST2_CHECK_VALUE (effGetProductString);
VST2_CHECK_VALUE (effGetVendorVersion);
VST2_CHECK_VALUE (effVendorSpecific);
VST2_CHECK_VALUE (effCanDo);
VST2_CHECK_VALUE (effGetVstVersion);
VST2_CHECK_VALUE (effGetCurrentMidiProgram);
VST2_CHECK_VALUE (effGetSpeakerArrangement);
VST2_CHECK_VALUE (effShellGetNextPlugin);
VST2_CHECK_VALUE (effStartProcess);
VST2_CHECK_VALUE (effStopProcess);
VST2_CHECK_VALUE (effSetTotalSampleToProcess);
// Its argument is one of the two kVstProcessPrecision values compared below.
VST2_CHECK_VALUE (effSetProcessPrecision);

// The host's calls that fst has no number for. As with the plug-in's calls, a failure here means
// that fst has learned a value, not that ours is wrong.
VST2_CHECK_UNDISCOVERED_IN_FST (effEditTop);
VST2_CHECK_UNDISCOVERED_IN_FST (effConnectInput);
VST2_CHECK_UNDISCOVERED_IN_FST (effConnectOutput);
VST2_CHECK_UNDISCOVERED_IN_FST (effSetBypass);
VST2_CHECK_UNDISCOVERED_IN_FST (effGetTailSize);
VST2_CHECK_UNDISCOVERED_IN_FST (effIdle);
VST2_CHECK_UNDISCOVERED_IN_FST (effKeysRequired);
VST2_CHECK_UNDISCOVERED_IN_FST (effGetNumMidiInputChannels);
VST2_CHECK_UNDISCOVERED_IN_FST (effGetNumMidiOutputChannels);

// Effect flags and categories.
VST2_CHECK_VALUE (effFlagsHasEditor);
// The flags are bits joined in AEffect::flags, and a host tests them one by one. A wrong bit would
// announce a different ability rather than none.
VST2_CHECK_VALUE (effFlagsCanReplacing);
VST2_CHECK_VALUE (effFlagsProgramChunks);
VST2_CHECK_VALUE (effFlagsIsSynth);
VST2_CHECK_VALUE (effFlagsNoSoundInStop);
// This flag tells the host that it may call processDoubleReplacing, the field whose offset is
// compared below.
VST2_CHECK_VALUE (effFlagsCanDoubleReplacing);

// Categories are plain numbers returned by the dispatcher, not bits, so each has to match exactly.
VST2_CHECK_VALUE (kPlugCategUnknown);
VST2_CHECK_VALUE (kPlugCategEffect);
VST2_CHECK_VALUE (kPlugCategSynth);
VST2_CHECK_VALUE (kPlugCategAnalysis);
VST2_CHECK_VALUE (kPlugCategMastering);
// The spelling is the interface's own, as is kPlugSurroundFx without "Categ" below. Correcting
// either in our header alone would stop this from compiling.
VST2_CHECK_VALUE (kPlugCategSpacializer);
VST2_CHECK_VALUE (kPlugCategRoomFx);
VST2_CHECK_VALUE (kPlugSurroundFx);
VST2_CHECK_VALUE (kPlugCategRestoration);
VST2_CHECK_VALUE (kPlugCategOfflineProcess);
VST2_CHECK_VALUE (kPlugCategShell);
VST2_CHECK_VALUE (kPlugCategGenerator);
VST2_CHECK_VALUE (kPlugCategMaxCount);

// Speakers and their arrangements.
VST2_CHECK_VALUE (kSpeakerArrUserDefined);
// Arrangement values describe a whole layout and are stored in VstSpeakerArrangement::type.
VST2_CHECK_VALUE (kSpeakerArrEmpty);
VST2_CHECK_VALUE (kSpeakerArrMono);
VST2_CHECK_VALUE (kSpeakerArrStereo);
VST2_CHECK_VALUE (kSpeakerArr102);
// From here the values name single speakers. They go into the type field of VstSpeakerProperties,
// not into that of the arrangement, so the two sets of numbers are separate.
VST2_CHECK_VALUE (kSpeakerL);
VST2_CHECK_VALUE (kSpeakerR);

// fst vouches for none of the larger layouts below. A change to one of their values in our header
// passes this build unnoticed, so it needs another source to check it against.
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArrStereoSurround);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArrStereoCenter);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArrStereoSide);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArrStereoCLfe);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr30Cine);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr30Music);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr31Cine);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr31Music);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr40Cine);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr40Music);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr41Cine);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr41Music);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr50);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr51);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr60Cine);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr60Music);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr61Cine);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr61Music);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr70Cine);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr70Music);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr71Cine);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr71Music);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr80Cine);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr80Music);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr81Cine);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerArr81Music);
// Single speakers again, without a value in fst. Only left and right, above, are compared.
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerC);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerLfe);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerLs);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerRs);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerLc);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerRc);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerS);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerSl);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerSr);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerTm);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerTfl);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerTfc);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerTfr);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerTrl);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerTrc);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerTrr);
VST2_CHECK_UNDISCOVERED_IN_FST (kSpeakerLfe2);

// Time information, events, pins, precision.
VST2_CHECK_VALUE (kVstTransportChanged);
// The kVstTransport names are bits of VstTimeInfo::flags that tell the state of the host's
// transport.
VST2_CHECK_VALUE (kVstTransportPlaying);
VST2_CHECK_VALUE (kVstTransportCycleActive);
VST2_CHECK_VALUE (kVstTransportRecording);
// The Valid bits tell which fields of VstTimeInfo the host has filled. A wrong bit would make the
// plug-in read a field that was never set, or pass over one that was.
VST2_CHECK_VALUE (kVstNanosValid);
VST2_CHECK_VALUE (kVstPpqPosValid);
VST2_CHECK_VALUE (kVstTempoValid);
VST2_CHECK_VALUE (kVstBarsValid);
VST2_CHECK_VALUE (kVstCyclePosValid);
VST2_CHECK_VALUE (kVstTimeSigValid);
VST2_CHECK_VALUE (kVstSmpteValid);
VST2_CHECK_VALUE (kVstClockValid);
// The limits for texts that one side writes into the other's memory. If ours were larger than the
// interface's, a text could run past the end of the buffer it was meant for.
VST2_CHECK_VALUE (kVstMaxLabelLen);
VST2_CHECK_VALUE (kVstMaxShortLabelLen);
VST2_CHECK_VALUE (kVstMaxVendorStrLen);
VST2_CHECK_VALUE (kVstMaxProductStrLen);
VST2_CHECK_VALUE (kVstProcessPrecision32);
VST2_CHECK_VALUE (kVstProcessPrecision64);
// The type tells a receiver whether an entry of the event list is really a VstMidiEvent or a
// VstMidiSysexEvent before it reads beyond the common fields.
VST2_CHECK_VALUE (kVstMidiType);
VST2_CHECK_VALUE (kVstSysExType);

// These are bits, for which fst's placeholder is 0, so they need the flag form of the check. The
// plain form would fail on them, as 0 is below 100000.
VST2_CHECK_UNDISCOVERED_FLAG_IN_FST (kVstAutomationReading);
VST2_CHECK_UNDISCOVERED_FLAG_IN_FST (kVstAutomationWriting);
VST2_CHECK_UNDISCOVERED_FLAG_IN_FST (kVstPinIsActive);
VST2_CHECK_UNDISCOVERED_FLAG_IN_FST (kVstPinIsStereo);
VST2_CHECK_UNDISCOVERED_FLAG_IN_FST (kVstPinUseSpeaker);
// The frame rates are numbers for smpteFrameRate and not bits, so fst marks them with the large
// placeholders again.
VST2_CHECK_UNDISCOVERED_IN_FST (kVstSmpte24fps);
VST2_CHECK_UNDISCOVERED_IN_FST (kVstSmpte25fps);
VST2_CHECK_UNDISCOVERED_IN_FST (kVstSmpte2997fps);
VST2_CHECK_UNDISCOVERED_IN_FST (kVstSmpte30fps);
VST2_CHECK_UNDISCOVERED_IN_FST (kVstSmpte2997dfps);
VST2_CHECK_UNDISCOVERED_IN_FST (kVstSmpte30dfps);
VST2_CHECK_UNDISCOVERED_IN_FST (kVstSmpteFilm16mm);
VST2_CHECK_UNDISCOVERED_IN_FST (kVstSmpteFilm35mm);
VST2_CHECK_UNDISCOVERED_IN_FST (kVstSmpte239fps);
VST2_CHECK_UNDISCOVERED_IN_FST (kVstSmpte249fps);
VST2_CHECK_UNDISCOVERED_IN_FST (kVstSmpte599fps);
VST2_CHECK_UNDISCOVERED_IN_FST (kVstSmpte60fps);

// The basic types.
static_assert (sizeof (zentha::VstInt32) == sizeof (fst::VstInt32));
// Pointers are passed through arguments of this type, so it must be as wide as one: 8 bytes in a
// 64-bit build. Agreeing with fst alone would not prove that.
static_assert (sizeof (zentha::VstIntPtr) == sizeof (fst::VstIntPtr) && sizeof (zentha::VstIntPtr) == sizeof (void*));

// The effect.
VST2_CHECK_SIZE (AEffect, AEffect);
// The plug-in and its host are built separately and share this structure in memory, so an offset
// that differs would make the host read a neighbouring field or call a wrong pointer. The field
// names do not matter to that, only the places.
VST2_CHECK_OFFSET (AEffect, magic, AEffect, magic);
VST2_CHECK_OFFSET (AEffect, dispatcher, AEffect, dispatcher);
VST2_CHECK_OFFSET (AEffect, process, AEffect, process);
VST2_CHECK_OFFSET (AEffect, setParameter, AEffect, setParameter);
VST2_CHECK_OFFSET (AEffect, getParameter, AEffect, getParameter);
VST2_CHECK_OFFSET (AEffect, numPrograms, AEffect, numPrograms);
VST2_CHECK_OFFSET (AEffect, numParams, AEffect, numParams);
VST2_CHECK_OFFSET (AEffect, numInputs, AEffect, numInputs);
VST2_CHECK_OFFSET (AEffect, numOutputs, AEffect, numOutputs);
VST2_CHECK_OFFSET (AEffect, flags, AEffect, flags);
VST2_CHECK_OFFSET (AEffect, resvd1, AEffect, resvd1);
VST2_CHECK_OFFSET (AEffect, resvd2, AEffect, resvd2);
VST2_CHECK_OFFSET (AEffect, initialDelay, AEffect, initialDelay);
// Our name differs from fst's here and in the next line. Together the two lines prove that the
// same room lies between these fields, which keeps everything behind them in place.
VST2_CHECK_OFFSET (AEffect, unusedQualities, AEffect, _pad2);
VST2_CHECK_OFFSET (AEffect, unusedRatio, AEffect, float1);
VST2_CHECK_OFFSET (AEffect, object, AEffect, object);
VST2_CHECK_OFFSET (AEffect, user, AEffect, user);
VST2_CHECK_OFFSET (AEffect, uniqueID, AEffect, uniqueID);
VST2_CHECK_OFFSET (AEffect, version, AEffect, version);
// The host calls this pointer directly for every block of audio, without going through the
// dispatcher.
VST2_CHECK_OFFSET (AEffect, processReplacing, AEffect, processReplacing);
// The last field compared by offset; whatever follows it is covered by the size check above.
VST2_CHECK_OFFSET (AEffect, processDoubleReplacing, AEffect, processDoubleReplacing);

// Events.
VST2_CHECK_SIZE (VstEvent, VstEvent);
// These four fields also open the MIDI and the sysex event below, in the same places. That is what
// lets a list hold plain VstEvent pointers and a receiver look at the type first.
VST2_CHECK_OFFSET (VstEvent, type, VstEvent, type);
VST2_CHECK_OFFSET (VstEvent, byteSize, VstEvent, byteSize);
VST2_CHECK_OFFSET (VstEvent, deltaFrames, VstEvent, deltaFrames);
VST2_CHECK_OFFSET (VstEvent, flags, VstEvent, flags);

// The size matters besides the offsets, because the reserved bytes at the end have to be there as
// well.
VST2_CHECK_SIZE (VstMidiEvent, VstMidiEvent);
VST2_CHECK_OFFSET (VstMidiEvent, type, VstMidiEvent, type);
VST2_CHECK_OFFSET (VstMidiEvent, byteSize, VstMidiEvent, byteSize);
VST2_CHECK_OFFSET (VstMidiEvent, deltaFrames, VstMidiEvent, deltaFrames);
VST2_CHECK_OFFSET (VstMidiEvent, flags, VstMidiEvent, flags);
VST2_CHECK_OFFSET (VstMidiEvent, noteLength, VstMidiEvent, noteLength);
VST2_CHECK_OFFSET (VstMidiEvent, noteOffset, VstMidiEvent, noteOffset);
VST2_CHECK_OFFSET (VstMidiEvent, detune, VstMidiEvent, detune);
VST2_CHECK_OFFSET (VstMidiEvent, noteOffVelocity, VstMidiEvent, noteOffVelocity);
// The bytes of the MIDI message itself. A shift here would turn notes into other messages while
// the rest of the event still looked right.
VST2_CHECK_OFFSET (VstMidiEvent, midiData, VstMidiEvent, midiData);
VST2_CHECK_OFFSET (VstMidiEvent, reserved1, VstMidiEvent, reserved1);
VST2_CHECK_OFFSET (VstMidiEvent, reserved2, VstMidiEvent, reserved2);

VST2_CHECK_SIZE (VstMidiSysexEvent, VstMidiSysexEvent);
VST2_CHECK_OFFSET (VstMidiSysexEvent, type, VstMidiSysexEvent, type);
VST2_CHECK_OFFSET (VstMidiSysexEvent, byteSize, VstMidiSysexEvent, byteSize);
VST2_CHECK_OFFSET (VstMidiSysexEvent, deltaFrames, VstMidiSysexEvent, deltaFrames);
VST2_CHECK_OFFSET (VstMidiSysexEvent, flags, VstMidiSysexEvent, flags);
// From here the structure mixes a count with pointer-wide fields, where alignment can insert
// padding, so each of the rest is compared and not just the first.
VST2_CHECK_OFFSET (VstMidiSysexEvent, dumpBytes, VstMidiSysexEvent, dumpBytes);
VST2_CHECK_OFFSET (VstMidiSysexEvent, resvd1, VstMidiSysexEvent, resvd1);
VST2_CHECK_OFFSET (VstMidiSysexEvent, sysexDump, VstMidiSysexEvent, sysexDump);
VST2_CHECK_OFFSET (VstMidiSysexEvent, resvd2, VstMidiSysexEvent, resvd2);

// fst leaves the pointer array open-ended; ours declares the two the interface always has.
VST2_CHECK_OFFSET (VstEvents, numEvents, VstEvents, numEvents);
// The same place under another name in fst.
VST2_CHECK_OFFSET (VstEvents, reserved, VstEvents, _pad);
VST2_CHECK_OFFSET (VstEvents, events, VstEvents, events);
// The difference is exactly two pointers, 16 bytes in a 64-bit build. A list of more than two
// events needs memory beyond sizeof (VstEvents), in ours as in fst's.
static_assert (sizeof (zentha::VstEvents) == sizeof (fst::VstEvents) + 2 * sizeof (void*));

// Time information.
VST2_CHECK_SIZE (VstTimeInfo, VstTimeInfo);
// The host fills this structure and the plug-in reads it through a pointer, so two neighbours of
// the same type that changed places would give wrong times without any other sign. The size check
// cannot see that; the offsets do.
VST2_CHECK_OFFSET (VstTimeInfo, samplePos, VstTimeInfo, samplePos);
VST2_CHECK_OFFSET (VstTimeInfo, sampleRate, VstTimeInfo, sampleRate);
VST2_CHECK_OFFSET (VstTimeInfo, nanoSeconds, VstTimeInfo, nanoSeconds);
VST2_CHECK_OFFSET (VstTimeInfo, ppqPos, VstTimeInfo, ppqPos);
VST2_CHECK_OFFSET (VstTimeInfo, tempo, VstTimeInfo, tempo);
VST2_CHECK_OFFSET (VstTimeInfo, barStartPos, VstTimeInfo, barStartPos);
VST2_CHECK_OFFSET (VstTimeInfo, cycleStartPos, VstTimeInfo, cycleStartPos);
VST2_CHECK_OFFSET (VstTimeInfo, cycleEndPos, VstTimeInfo, cycleEndPos);
VST2_CHECK_OFFSET (VstTimeInfo, timeSigNumerator, VstTimeInfo, timeSigNumerator);
VST2_CHECK_OFFSET (VstTimeInfo, timeSigDenominator, VstTimeInfo, timeSigDenominator);
// fst reads a bar number here, while ours only keeps the room, so that samplesToNextClock stays in
// its place.
VST2_CHECK_OFFSET (VstTimeInfo, unusedBeforeClock, VstTimeInfo, currentBar);
VST2_CHECK_OFFSET (VstTimeInfo, samplesToNextClock, VstTimeInfo, samplesToNextClock);
VST2_CHECK_OFFSET (VstTimeInfo, flags, VstTimeInfo, flags);
VST2_CHECK_OFFSET (VstTimeInfo, smpteFrameRate, VstTimeInfo, smpteFrameRate);
VST2_CHECK_OFFSET (VstTimeInfo, smpteOffset, VstTimeInfo, smpteOffset);

// Pins: ours keeps the room plug-ins may fill after the short label.
VST2_CHECK_OFFSET (VstPinProperties, label, VstPinProperties, label);
// There is no size check for the pins, because ours is longer on purpose; the assertion after
// these offsets takes its place.
VST2_CHECK_OFFSET (VstPinProperties, flags, VstPinProperties, flags);
VST2_CHECK_OFFSET (VstPinProperties, arrangementType, VstPinProperties, arrangementType);
VST2_CHECK_OFFSET (VstPinProperties, shortLabel, VstPinProperties, shortLabel);
// Our extra room begins exactly where fst's structure ends. What both declare therefore coincides,
// and a plug-in that writes further still writes inside our structure.
static_assert (offsetof (zentha::VstPinProperties, reservedForPlugins) == sizeof (fst::VstPinProperties));

// Speakers: fst's arrangement holds an open-ended array, ours the eight JUCE allocates for.
VST2_CHECK_SIZE (VstSpeakerProperties, VstSpeakerProperties);
// The size check above has a second use here: speakers lie one after another in an array, so a
// wrong size would misplace each one after the first.
VST2_CHECK_OFFSET (VstSpeakerProperties, azimuth, VstSpeakerProperties, azimuth);
VST2_CHECK_OFFSET (VstSpeakerProperties, elevation, VstSpeakerProperties, elevation);
VST2_CHECK_OFFSET (VstSpeakerProperties, radius, VstSpeakerProperties, radius);
VST2_CHECK_OFFSET (VstSpeakerProperties, reserved, VstSpeakerProperties, reserved);
VST2_CHECK_OFFSET (VstSpeakerProperties, name, VstSpeakerProperties, name);
VST2_CHECK_OFFSET (VstSpeakerProperties, type, VstSpeakerProperties, type);
VST2_CHECK_OFFSET (VstSpeakerProperties, future, VstSpeakerProperties, _padding2);
// The arrangement gets offsets only, since its size depends on how many speakers a header
// declares. Our own count is pinned at the end of the file.
VST2_CHECK_OFFSET (VstSpeakerArrangement, type, VstSpeakerArrangement, type);
VST2_CHECK_OFFSET (VstSpeakerArrangement, numChannels, VstSpeakerArrangement, numChannels);
VST2_CHECK_OFFSET (VstSpeakerArrangement, speakers, VstSpeakerArrangement, speakers);

VST2_CHECK_SIZE (ERect, ERect);
// The order is top, left, bottom, right. Fields of one width could be swapped without changing the
// size, and an editor would then open with wrong dimensions, so each offset is compared.
VST2_CHECK_OFFSET (ERect, top, ERect, top);
VST2_CHECK_OFFSET (ERect, left, ERect, left);
VST2_CHECK_OFFSET (ERect, bottom, ERect, bottom);
VST2_CHECK_OFFSET (ERect, right, ERect, right);
// Ours is measured against itself: the start of the array plus eight whole elements, with nothing
// behind them. Declaring fewer speakers would fail here, where the offsets above would still pass.
static_assert (sizeof (zentha::VstSpeakerArrangement)
               == offsetof (zentha::VstSpeakerArrangement, speakers) + 8 * sizeof (zentha::VstSpeakerProperties));

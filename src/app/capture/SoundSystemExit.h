#pragma once
// Ending a program that has used the sound system.
//
// Qt Multimedia keeps its PulseAudio connection in a global object that the
// process's exit handlers tear down while the connection's own thread still
// dispatches messages. Now and then that race aborts the program (an
// assertion in pa_pdispatch_run) or crashes it, after all of its work is
// done: a recording kept and reported, then the exit status lost. So a
// program that has touched the sound system ends, once its work is over and
// its output flushed, without running the exit handlers.

namespace ventrolla {

// Called by whatever starts Qt Multimedia's device list or an input.
void NoteSoundSystemUsed();

// When the sound system was used: flushes the C streams and ends the process
// at once with `status`. Otherwise returns and the program ends as usual.
void EndAfterSoundSystem(int status);

}  // namespace ventrolla

#pragma once

namespace lullet {

// Ends the process with STATUS once main's own objects are gone: output flushed, the exit handlers
// not run. The handlers left at that point are the toolkit's, and Qt Multimedia's among them lets
// go of its sound-server connections without the lock of the thread that reads them. A packet of
// the server's arriving then (after a sound stopped at the exit, say) fails an assertion in
// PulseAudio's library, which aborts the program instead of ending it with its status. The kernel
// closes those connections just as well.
[[noreturn]] void EndProcess(int status);

}  // namespace lullet

#pragma once
// The X display's setting for the editor's process, made once at its start
// before the application is made (the toolkit reads it when it connects to
// the display). The benchmarks make it as the program does.

namespace NS_Host {

// The X platform's switch for images shared with the X server.
inline constexpr char kNoSharedMemoryImages[] = "QT_XCB_NO_MITSHM";

// On an X display the windows' pixels go to the server over the connection,
// not through shared-memory images: the editor repaints small areas at a
// steady pace (meters, blinking keys, readouts), and a repaint of pixels
// handed over by shared memory at the last one first waits for the server
// to answer a round trip, which wakes the editor twice more at every such
// repaint. A user who set the switch keeps their choice.
void sendPixelsOverTheConnection();

} // namespace NS_Host

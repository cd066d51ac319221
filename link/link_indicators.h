#pragma once

#include <cstddef>
#include <string>

namespace panlink {

// The main window's progress bar as the transfers drive it.
struct ProgressBar {
    int position = 0;
    int maximum = 100;
    // Per refresh the bar advances by the received byte count, at most by the step and never past the limit
    // the protocol set for the block now arriving.
    int step = 0;
    int limit = 0;
    bool autoAdvance = true;

    // A new transfer: position 0, the given maximum, no limit yet, advancing with the received bytes.
    void reset(int newMaximum) {
        position = 0;
        maximum = newMaximum;
        limit = 0;
        autoAdvance = true;
    }
    void fill() { position = maximum; }
    void advanceBy(std::size_t received);
};

// What the windows show about the link, refreshed after every receive and send.
struct LinkIndicators {
    std::size_t bufferFill = 0;   // unread bytes, out of 512
    std::size_t activity = 0;     // turns with the write index of the ring
    std::string progressCaption;  // "Odczyt: ", "Zapis: " or empty
    ProgressBar progress;
    std::string portText;   // the port name, "Modem na " + the name for the modem port
    bool portOpen = false;  // grey when closed, in colour when open
};

}  // namespace panlink

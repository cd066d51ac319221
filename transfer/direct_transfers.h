#pragma once

#include "core/host.h"
#include "core/workspace.h"
#include "link/serial_port.h"
#include "transfer/lcd_keypad_transfer.h"
#include "transfer/rs_block_read.h"
#include "transfer/rs_block_write.h"

namespace panlink {

// The transfers over the direct cable to a Tarn panel, and the commands that start and cancel them as the
// main window's "Odczyt", "Zapis", "Odczyt zdarzeń" and "Przerwij transmisję" do (the keypad transfers are
// started from the Tarn editor). The window program, panlink-cli and the tests all drive the panel through
// this one object.
class DirectTransfers {
public:
    DirectTransfers(Workspace& workspace, TSerialPort& port, Scheduler& scheduler);

    // Why a command did not start.
    enum class Refusal { None, Busy, NotTarn, PortClosed, NoSuchKeypad };

    // "Odczyt": reads the configuration, blocks 0 to 2 or 0 to 3 by kind.
    Refusal read();
    // "Zapis": the preliminary read of block 0, then the write of the working image.
    Refusal write();
    // "Odczyt zdarzeń": reads the event memory into `EventList`. The command asks for a current data file
    // first; that question belongs to the window.
    Refusal readEvents();
    // The LCD keypad memory k (1 to 4).
    Refusal readKeypad(int keypad);
    Refusal writeKeypad(int keypad);

    // "Przerwij" on the direct cable: whatever runs stops where it is. Blocks already transferred stay in the
    // images, nothing of a completion that was due happens, and the line is back to even parity.
    void cancel();

    // A transfer runs, or its completion is still due.
    bool busy() const;
    // The last transfer started here reached its end (as opposed to failing or being cancelled).
    bool lastCompleted() const { return lastCompleted_; }

    RsBlockRead& blockRead() { return read_; }
    RsBlockWrite& blockWrite() { return write_; }
    LcdKeypadTransfer& keypadTransfer() { return keypad_; }

private:
    Refusal canStart() const;
    void begin();

    Workspace& ws_;
    TSerialPort& port_;
    RsBlockRead read_;
    RsBlockWrite write_;
    LcdKeypadTransfer keypad_;
    bool lastCompleted_ = false;
};

}  // namespace panlink

#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/host.h"
#include "link/line_settings.h"

namespace panlink {

// What a serial device reports to the engine. The host calls these on the engine's thread.
class SerialListener {
public:
    virtual ~SerialListener() = default;
    // Bytes that arrived from the line (the operating system's input queue, emptied on every event).
    virtual void bytesReceived(std::span<const uint8_t> bytes) = 0;
    // The CTS line changed.
    virtual void ctsChanged(bool /*on*/) {}
    // The carrier-detect line changed (only devices that can read it report it).
    virtual void carrierChanged(bool /*on*/) {}
    // The device went away while open (unplugged); it is closed now.
    virtual void deviceLost() {}
    // The bytes of the last write have left (the platform's output queue drained and the line time of the
    // frame passed). Called once per write that returned a count, possibly from inside write() itself.
    virtual void writeCompleted() {}
};

// The raw serial port of the platform (`TComm64` in the original program's terms). The engine never touches
// a port otherwise: the Qt program implements this with QSerialPort, the simulations with a virtual wire.
// Modem-line calls that a device cannot carry out (a pseudo-terminal has no DTR) are ignored by the adapter
// and never close the port.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    // The listener that receives this device's bytes and line events; one at a time.
    virtual void setListener(SerialListener* listener) = 0;

    // Opens the device by its settings name ("Com2", or a device path) with the given line settings.
    virtual bool open(const std::string& name, const LineSettings& line) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Hands the bytes to the line; the number taken, or -1 when the write failed. The listener hears
    // writeCompleted() once they have left.
    virtual int write(std::span<const uint8_t> bytes) = 0;

    // Line settings, remembered and applied at once when open.
    virtual void setBaudRate(uint32_t baud) = 0;
    virtual void setParity(Parity parity) = 0;
    virtual void setStopBits(StopBits stopBits) = 0;
    virtual void setDataBits(uint8_t dataBits) = 0;

    virtual void setDtr(bool on) = 0;
    virtual void setRts(bool on) = 0;
    // True when the modem status reports CTS on; false when it is off or cannot be read.
    virtual bool cts() = 0;
    // Drops what the operating system has received but not yet handed over.
    virtual void purgeInput() = 0;

    // Why the last open failed or the device was lost, in the user's words and naming where the device is
    // ("rfc2217://10.0.0.5:4001: połączenie odrzucone"); empty when the port name says it all.
    virtual std::string failureText() const { return {}; }
    // What the line adds to the round trip of every answer beyond what the protocols' response timers allow
    // for (a serial port reached over the network): the host's setting for the open port.
    virtual Millis responseAllowance() const { return Millis(0); }
};

}  // namespace panlink

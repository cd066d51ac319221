// The SerialDevice contract against the Qt adapter, on a pseudo-terminal whose master side plays the other
// end of the line.

#include <QCoreApplication>
#include <QTest>
#include <memory>

#include "link/qt/qt_serial_device.h"
#include "tests/link/serial_device_contract.h"
#include "tests/qt/link/pty_pair.h"
#include "tests/qt/link/qt_app.h"

namespace panlink::testing {
namespace {

// Adapts QtSerialDevice and a pseudo-terminal pair to the harness interface that the
// SerialDeviceContract suite is instantiated with.
class QtHarness {
public:
    QtHarness() { qtApplication(); }
    SerialDevice& device() { return device_; }
    // After failNextOpen the slave path gets a suffix, so the name no longer matches the
    // pseudo-terminal and the open fails.
    std::string name() { return failOpen_ ? pty_->slavePath() + ".brak" : pty_->slavePath(); }
    void failNextOpen() { failOpen_ = true; }
    void peerSends(std::span<const uint8_t> bytes) {
        pty_->write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    std::vector<uint8_t> peerReceived(std::size_t count) {
        const std::string got = pty_->read(count);
        return {got.begin(), got.end()};
    }
    bool runUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 2000); }
    // Closing both ends makes the line hang up, which the device under test has to detect.
    void unplug() {
        pty_->closeSlave();
        pty_->closeMaster();
    }

private:
    std::unique_ptr<PtyPair> pty_ = std::make_unique<PtyPair>();
    QtSerialDevice device_;
    bool failOpen_ = false;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, SerialDeviceContract, QtHarness);

}  // namespace
}  // namespace panlink::testing

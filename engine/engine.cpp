#include "engine/engine.h"

#include <stdexcept>

namespace panlink {

Scheduler& Engine::requireScheduler(const HostServices& host) {
    if (!host.scheduler)
        throw std::invalid_argument("the engine needs a scheduler");
    return *host.scheduler;
}

Engine::Engine(HostServices host, SerialDevice& device)
    : scheduler_(requireScheduler(host)),
      ws_(host),
      port_(ws_, device, scheduler_),
      direct_(ws_, port_, scheduler_),
      modem_(ws_, port_, scheduler_),
      sessionTransfers_(ws_, port_, scheduler_, modem_),
      vela_(ws_, port_, modem_, scheduler_),
      localStart_(ws_, port_),
      localTarnWizard_(ws_, port_, scheduler_) {}

void Engine::setLinkSettings(const LinkSettings& direct, const LinkSettings& modem) {
    port_.directSettings = direct;
    port_.modemSettings = modem;
}

bool Engine::openDirectPort(TSerialPort::OpenFailure failure) {
    // The direct line's interval holds from the start and after every opening from the menu, also when the
    // port stays closed: a later transfer must not run on the timer's bare default.
    port_.responseTimer().setInterval(kDirectResponseInterval);
    return port_.openPort(PortRole::Direct, failure);
}

bool Engine::openModemPort(TSerialPort::OpenFailure failure) {
    return port_.openPort(PortRole::Modem, failure);
}

}  // namespace panlink

/*
 * Builds the configuration dialog from three tabs (port, modem and data), and later steps that
 * switch pages rely on this tab order. The Com buttons on the port tab write the direct port's
 * name at once and also drive the network row, which reads and stores the chosen Com's network
 * address and extra response allowance in the settings through PortMap. The modem tab opens a
 * details dialog whose test runs the modem procedure while this dialog keeps taking events. done()
 * lets the dialog close only when the data folder is valid and, if a Com is chosen, its network
 * address is valid too.
 */
#include "shell/ui/config_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "core/data_file_list.h"
#include "core/qt/path_qt.h"
#include "core/workspace.h"
#include "link/port_settings.h"
#include "link/qt/port_map.h"
#include "link/qt/tcp_serial_device.h"
#include "link/rfc2217_port_name.h"
#include "modem/modem_list.h"
#include "modem/modem_session.h"
#include "modem/ui/modem_details_dialog.h"
#include "modem/ui/modem_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/window_positions.h"

namespace panlink {

namespace {

// A group of radio buttons showing one index of the record, for display only.
QGroupBox* choiceGroup(const QString& title, const QStringList& items, int checked, QWidget* parent) {
    // A checked index outside items leaves every button unchecked; the group is disabled, so the
    // buttons only show the record.
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], group);
        button->setChecked(i == checked);
        layout->addWidget(button);
    }
    layout->addStretch();
    group->setEnabled(false);
    return group;
}

}  // namespace

TFormConfig::TFormConfig(ShellServices& services, QWidget* parent)
    : QDialog(parent), services_(services), pages_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("TFormConfig"));
    setWindowTitle(tr("Konfiguracja"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    // The tab order fixes the indices used later: 0 is the port page and 2 the data page. portPage
    // creates ports_ and then calls networkRow, which connects to it.
    pages_->addTab(portPage(), tr("    Port RS-232    "));
    pages_->addTab(modemPage(), tr("       Modem      "));
    pages_->addTab(dataPage(), tr("       Dane        "));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    restoreWindowPosition(services_.settings(), *this, false);
}

QWidget* TFormConfig::portPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    PortSettings& port = services_.port().directSettings.port;

    auto* portBox = new QGroupBox(tr("Port"), page);
    auto* portLayout = new QVBoxLayout(portBox);
    ports_ = new QButtonGroup(this);
    const std::string name = port.portName.text();
    // The buttons get ids 1 to 6, and one is checked only when the port name is exactly "Com" plus
    // its number. Any other name leaves none checked, and chosenCom then gives 0.
    for (int i = 1; i <= 6; ++i) {
        auto* button = new QRadioButton(QStringLiteral("Com &%1").arg(i), portBox);
        button->setChecked(name == "Com" + std::to_string(i));
        ports_->addButton(button, i);
        portLayout->addWidget(button);
    }
    // The checked button is the choice, however it was checked: a click, the arrow keys, or assistive
    // technology (whose toggle action sends no click).
    connect(ports_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // idToggled fires for the button being unchecked as well as for the new one; only the
        // checked id writes the name, so id 4 stores "Com4".
        if (checked)
            services_.port().directSettings.port.portName.assign("Com" + std::to_string(id));
    });
    grid->addWidget(portBox, 0, 0, 2, 1);

    QStringList bauds;
    for (const uint32_t baud : kBaudTable)
        bauds << QString::number(baud);
    // The first baud table entry is left out and the record's baud counts from 1 into the table. A
    // baud of 3 therefore checks kBaudTable[3], which is index 2 of the shortened list.
    grid->addWidget(choiceGroup(tr("&Baud Rate"), bauds.mid(1), port.baud - 1, page), 0, 1, 2, 1);
    // dataBits counts from 2 for 6 bits, so a value of 4 checks "8 bits"; stop bits and parity
    // serve directly as indices.
    grid->addWidget(
        choiceGroup(tr("&Data Size"), {tr("6 bits"), tr("7 bits"), tr("8 bits")}, port.dataBits - 2, page), 0,
        2);
    grid->addWidget(
        choiceGroup(tr("St&op Bits"), {tr("1 Stop Bit"), tr("1.5 "), tr("2 Stop Bits")}, port.stopBits, page),
        1, 2);
    grid->addWidget(choiceGroup(tr("&Parity"), {tr("None"), tr("Odd"), tr("Even"), tr("Mark"), tr("Space")},
                                port.parity, page),
                    0, 3, 2, 1);
    auto* lines = new QHBoxLayout;
    auto* dtr = new QCheckBox(tr("DT&R "), page);
    dtr->setChecked(port.dtr == 1);
    dtr->setEnabled(false);
    auto* rts = new QCheckBox(tr("RT&S "), page);
    rts->setChecked(port.rts == 1);
    rts->setEnabled(false);
    lines->addWidget(dtr);
    lines->addWidget(rts);
    lines->addStretch();
    grid->addLayout(lines, 2, 0, 1, 4);
    grid->addLayout(networkRow(page), 3, 0, 1, 4);
    return page;
}

QLayout* TFormConfig::networkRow(QWidget* page) {
    auto* layout = new QGridLayout;
    auto* label = new QLabel(tr("&Adres sieciowy:"), page);
    address_ = new QLineEdit(page);
    address_->setObjectName(QStringLiteral("networkAddress"));
    address_->setPlaceholderText(QStringLiteral("rfc2217://10.0.0.5:4001"));
    address_->setToolTip(tr("Port przez sieć: rfc2217://HOST:PORT (RFC 2217, program ustawia linię) lub "
                            "tcp://HOST:PORT (bez ustawień linii). Puste: port szeregowy komputera."));
    label->setBuddy(address_);
    auto* test = new QPushButton(tr("Testuj"), page);
    test->setObjectName(QStringLiteral("testNetwork"));
    auto* allowanceLabel = new QLabel(tr("Dodatkowy &czas odpowiedzi:"), page);
    allowance_ = new QSpinBox(page);
    allowance_->setObjectName(QStringLiteral("responseAllowance"));
    allowance_->setRange(0, PortMap::kMaxResponseAllowance);
    allowance_->setSingleStep(50);
    allowance_->setSuffix(QStringLiteral(" ms"));
    allowance_->setToolTip(tr("Czas dodawany do każdego oczekiwania na odpowiedź urządzenia na tym porcie "
                              "(opóźnienie sieci)."));
    allowanceLabel->setBuddy(allowance_);
    report_ = new QLabel(page);
    report_->setObjectName(QStringLiteral("networkReport"));
    report_->setWordWrap(true);
    report_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label, 0, 0);
    layout->addWidget(address_, 0, 1);
    layout->addWidget(test, 0, 2);
    layout->addWidget(allowanceLabel, 1, 0);
    layout->addWidget(allowance_, 1, 1, Qt::AlignLeft);
    layout->addWidget(report_, 2, 0, 1, 3);
    layout->setColumnStretch(1, 1);

    // Every way of choosing a Com (mouse, keyboard, assistive technology) checks its button.
    connect(ports_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // This slot runs after the port page's idToggled slot, which was connected earlier, so the
        // record already names the new Com when the row reloads.
        if (checked)
            showNetworkAddress();
    });
    connect(address_, &QLineEdit::editingFinished, this, [this] { takeNetworkAddress(); });
    // Each Com keeps its own allowance. Setting 150 on Com 2 stores 150 under
    // "PortAllowance/Com2", while 0 removes the key instead of storing zero; with no Com chosen
    // nothing is stored.
    connect(allowance_, &QSpinBox::valueChanged, this, [this](int millis) {
        const int com = chosenCom();
        if (com == 0)
            return;
        const QString key = QStringLiteral("PortAllowance/Com%1").arg(com);
        if (millis > 0) {
            services_.settings().setValue(key, millis);
        } else {
            services_.settings().remove(key);
        }
    });
    connect(test, &QPushButton::clicked, this, [this] { testNetworkAddress(); });
    // Fills the row for the Com checked from the record, or empties and disables it when none is
    // checked.
    showNetworkAddress();
    return layout;
}

int TFormConfig::chosenCom() const {
    // checkedId is -1 when no button is checked, and clamping turns that into 0, the "no Com"
    // value the callers test.
    return std::max(ports_->checkedId(), 0);
}

void TFormConfig::showNetworkAddress() {
    const int com = chosenCom();
    address_->setEnabled(com != 0);
    allowance_->setEnabled(com != 0);
    // The blocker keeps the loaded value away from the valueChanged slot, so showing a Com never
    // writes or removes its key. The report from an earlier test is cleared as well.
    const QSignalBlocker blockAllowance(allowance_);
    address_->setText(com != 0 ? PortMap::networkAddress(services_.settings(), com) : QString());
    allowance_->setValue(com != 0 ? PortMap(&services_.settings()).responseAllowance(QStringLiteral("Com%1").arg(com))
                                  : 0);
    report_->clear();
}

// The address is kept in its usual form; one that is not an address is refused and nothing changes.
bool TFormConfig::takeNetworkAddress() {
    const int com = chosenCom();
    if (com == 0)
        return false;
    const QString text = address_->text().trimmed();
    // An empty field stores an empty address for the Com and counts as success. Otherwise the
    // parsed address's text replaces what was typed, so the field and the setting hold the same
    // form, which the test then reads back.
    if (text.isEmpty()) {
        PortMap::setNetworkAddress(services_.settings(), com, QString());
        return true;
    }
    const auto parsed = parseNetworkPortName(text.toStdString());
    // A refused address leaves both the field and the stored setting unchanged, with the reason
    // shown in the report label.
    if (!parsed) {
        report_->setText(tr("Niepoprawny adres: %1. Podaj rfc2217://HOST:PORT lub tcp://HOST:PORT.").arg(text));
        return false;
    }
    const QString address = QString::fromStdString(parsed->text());
    address_->setText(address);
    PortMap::setNetworkAddress(services_.settings(), com, address);
    return true;
}

// Connects with the direct port's line, says what the converter answered and leaves again. The ports are
// closed while this dialog shows. The answer is awaited in the event loop, the button off meanwhile.
void TFormConfig::testNetworkAddress() {
    // The field is taken first: with no Com chosen, or with an invalid address and its report, the
    // test stops here, and a valid address is tested in the form just stored.
    if (!takeNetworkAddress())
        return;
    const QString address = address_->text();
    if (address.isEmpty()) {
        report_->setText(tr("Podaj adres sieciowy portu."));
        return;
    }
    auto* button = findChild<QPushButton*>(QStringLiteral("testNetwork"));
    button->setEnabled(false);
    report_->setText(tr("Łączenie z %1...").arg(address));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto* device = new QtTcpSerialDevice(this);
    const bool opened = device->open(address.toStdString(), services_.port().directSettings.port.line());
    QGuiApplication::restoreOverrideCursor();
    // finish shows what the device reports about the connection, closes it, schedules its deletion
    // and re-enables the button. It runs at once after a failed open, otherwise from the timer.
    const auto finish = [this, device, button] {
        report_->setText(device->describeConnection());
        device->close();
        device->deleteLater();
        button->setEnabled(true);
    };
    if (!opened) {
        finish();
        return;
    }
    // The timer is a child of the device, so it goes when finish deletes the device. It checks
    // every 20 ms and finishes once the device has settled or the 2000 ms deadline, started when
    // the slot was connected, has passed.
    auto* poll = new QTimer(device);
    connect(poll, &QTimer::timeout, this, [finish, device, poll, deadline = QDeadlineTimer(2000)] {
        if (!device->settled() && !deadline.hasExpired())
            return;
        poll->stop();
        finish();
    });
    poll->start(20);
}

QWidget* TFormConfig::modemPage() {
    LinkSettings& record = services_.port().modemSettings;
    return new ModemSettingsPage(
        record,
        [this, &record] {
            // modem.ini is read each time the details dialog opens. The finished connection
            // captures the shared list, so the list stays alive while the dialog that refers to it
            // exists.
            auto list = std::make_shared<ModemList>(services_.ws().programFolder / "modem.ini");
            auto* details = new ModemDetailsDialog(
                record, *list, [this](LinkSettings& shown) { testModem(shown); }, this);
            // The dialog is deleted on close and opened window-modal without blocking, so each use
            // builds a new one.
            details->setAttribute(Qt::WA_DeleteOnClose);
            details->setWindowModality(Qt::WindowModal);
            // The details dialog keeps its place between showings like every other window.
            restoreWindowPosition(services_.settings(), *details, false);
            connect(details, &QDialog::finished, this, [this, details, list] {
                saveWindowPosition(services_.settings(), *details);
            });
            details->open();
        },
        this);
}

void TFormConfig::testModem(const LinkSettings& shown) {
    // The ports are closed while this dialog shows; the test opens the modem port with the record the
    // details dialog built and shows the modem procedure until the user closes its window. The procedure
    // keeps working on the record it was started with, so the record lives here until the test has ended.
    Workspace& ws = services_.ws();
    TSerialPort& port = services_.port();
    // The copy is shared with the polling slot, so it outlives both this call and the details
    // dialog until the test ends.
    auto record = std::make_shared<LinkSettings>(shown);
    if (!port.open(*record, PortRole::Modem, TSerialPort::OpenFailure::Report))
        return;
    port.modemSettings.port.open = 1;
    ModemSession& session = services_.modem();
    TFormModProc& window = services_.modemWindow();
    // The window is application-modal while the test runs and goes back to non-modal in the
    // polling slot.
    window.setWindowModality(Qt::ApplicationModal);
    session.start(*record, true);
    // Only closing the window ends the test (hiding it to its icon does not); the window's close hangs up
    // and closes the port. The dialog goes on taking events meanwhile: no loop of its own waits here.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll, record, &ws, &port, &session, &window] {
        if (session.windowVisible() || session.trayIconVisible())
            return;
        poll->stop();
        poll->deleteLater();
        // After the window and its icon are gone, the slot ends the test, clears the modem port's
        // open mark, undoes the modality and returns the workspace to idle; the timer removes
        // itself.
        session.endTest();
        port.modemSettings.port.open = 0;
        window.setWindowModality(Qt::NonModal);
        ws.setTransferState(TransferState::Idle);
    });
    poll->start(50);
}

QWidget* TFormConfig::dataPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("Lokalizacja danych:"), page));
    auto* row = new QHBoxLayout;
    folder_ = new QLineEdit(qtPath(services_.ws().dataFolder), page);
    folder_->setObjectName(QStringLiteral("dataFolder"));
    row->addWidget(folder_, 1);
    auto* browse = new QPushButton(tr("..."), page);
    row->addWidget(browse);
    layout->addLayout(row);
    auto* note = new QLabel(
        tr("Uwaga: program automatycznie ") + tr("identyfikuje centrale alarmowe ") +
            tr("na podstawie ich danych zapisanych ") + tr("na dysku. Wszystkie zbiory danych ") +
            tr("central alarmowych muszą znajdować ") + tr("się w jednym katalogu określonym powyżej."),
        page);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(
            this, tr("Katalog danych systemów alarmowych:"), folder_->text());
        // A cancelled folder dialog returns an empty string and changes nothing; a chosen folder
        // is checked at once.
        if (!chosen.isEmpty()) {
            folder_->setText(chosen);
            validateDataFolder();
        }
    });
    connect(folder_, &QLineEdit::editingFinished, this, [this] { validateDataFolder(); });
    return page;
}

bool TFormConfig::validateDataFolder() {
    Workspace& ws = services_.ws();
    QString text = folder_->text().trimmed();
    // An empty field falls back to a "dane" folder inside the program folder, which is created if
    // it is missing.
    if (text.isEmpty()) {
        text = QDir(qtPath(ws.programFolder)).filePath(QStringLiteral("dane"));
        QDir().mkpath(text);
    }
    // A trailing separator is added, so "/srv/data" becomes "/srv/data/" both in the field and in
    // the stored DataPath.
    if (!text.endsWith(QLatin1Char('/')) && !text.endsWith(QDir::separator()))
        text += QLatin1Char('/');
    folder_->setText(text);
    const QFileInfo info(text);
    // A folder that does not exist brings the data tab forward, focuses the field, plays the sound
    // and reports the error, leaving the workspace as it was.
    if (!info.isDir()) {
        pages_->setCurrentIndex(2);
        folder_->setFocus();
        services_.playSound(Sound::Ding);
        services_.message(MessageKind::Error, tr("Niepoprawna nazwa katalogu danych: ") + text);
        return false;
    }
    const std::filesystem::path folder = filesystemPath(text);
    // Only a different folder is taken: it goes into the workspace and into DataPath, and the data
    // file list is rebuilt. Leaving the same folder in the field triggers no rebuild.
    if (folder.lexically_normal() != ws.dataFolder.lexically_normal()) {
        ws.dataFolder = folder;
        services_.settings().setValue(QStringLiteral("DataPath"), text);
        rebuildDataFileList(ws);
    }
    return true;
}

void TFormConfig::done(int result) {
    // QDialog::reject also ends here, so neither OK nor closing the dialog gets past an invalid
    // data folder or, with a Com chosen, a refused address. The position is saved only when the
    // dialog does close.
    if (!validateDataFolder())
        return;
    if (chosenCom() != 0 && !takeNetworkAddress()) {
        // The port tab comes forward with the address field focused; the reason is already shown
        // in the report label.
        pages_->setCurrentIndex(0);
        address_->setFocus();
        return;
    }
    saveWindowPosition(services_.settings(), *this);
    QDialog::done(result);
}

}  // namespace panlink

// The page "Manipulatory LCD" of the Tarn editor: the memory of the current LCD keypad, and the keypad
// transfer buttons.

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/tarn_map.h"
#include "editors/ui/lcd_inputs_window.h"
#include "editors/ui/tarn_editor.h"
#include "link/serial_port.h"
#include "commands/command_rules.h"
#include "commands/panel_commands.h"

namespace panlink {

namespace {

// Builds the keypad page of the Tarn editor: a bar that selects one of four LCD keypads, buttons
// that start and cancel a keypad read or write through the panel commands, and three sub-pages of
// widgets bound to the selected keypad's fields. Changing the tab sets the binding's current
// keypad and refills the page, so every bound widget and every refill callback rereads the fields
// of that keypad. Button enabling and the progress bar are refreshed from the command context
// whenever the commands change. The input-display window and the labels of the six option boxes
// also follow the current keypad.
constexpr char kNameMask[] = "cccccccccccccccc;1; ";

// Pads to a field width of two with a leading space so the row heads line up: 7 gives " 7" and 12
// gives "12", and a number of three or more digits is not cut.
QString twoPlaces(int number) {
    return QStringLiteral("%1").arg(number, 2);
}

}  // namespace

QWidget* TarnPageBuilder::keypadPage() {
    BoundPage* result = page();
    result->setObjectName(QStringLiteral("pageManipulatory"));
    auto* layout = new QVBoxLayout(result);

    auto* top = new QHBoxLayout;
    auto* keypads = new QTabBar(result);
    keypads->setObjectName(QStringLiteral("lcdTabs"));
    for (int k = 1; k <= 4; ++k)
        keypads->addTab(QStringLiteral("LCD %1").arg(k));
    // Tab indexes run from 0 to 3 while keypads are numbered 1 to 4, so tab 2 selects keypad 3;
    // the refill must come after setCurrentKeypad or the widgets would keep showing the previous
    // keypad's values.
    QObject::connect(keypads, &QTabBar::currentChanged, result, [this, result](int index) {
        binding.setCurrentKeypad(index + 1);
        result->refill();
    });
    top->addWidget(keypads);
    top->addStretch();

    // The keypad transfer runs in the transfer machine; the editor starts it and offers to stop it.
    auto* communication = new QGroupBox(tr("&Komunikacja"), result);
    auto* communicationLayout = new QHBoxLayout(communication);
    auto* read = new QPushButton(tr("Odczyt"), communication);
    read->setObjectName(QStringLiteral("lcdOdczyt"));
    auto* write = new QPushButton(tr("Zapis"), communication);
    write->setObjectName(QStringLiteral("lcdZapis"));
    auto* stop = new QPushButton(tr("Przerwij"), communication);
    stop->setObjectName(QStringLiteral("lcdPrzerwij"));
    auto* progress = new QProgressBar(communication);
    progress->setObjectName(QStringLiteral("lcdPostep"));
    // The bar uses the transfer machine's own progress scale, so the port's progress position is
    // written to it without conversion.
    progress->setRange(0, LcdKeypadTransfer::kProgressMaximum);
    progress->setValue(0);
    progress->setTextVisible(false);
    progress->setMaximumWidth(160);
    communicationLayout->addWidget(read);
    communicationLayout->addWidget(write);
    communicationLayout->addWidget(stop);
    communicationLayout->addWidget(progress);
    top->addWidget(communication);
    layout->addLayout(top);
    // The buttons start and stop the keypad transfers through the panel commands, which say why a transfer
    // did not start (the port closed, not a Tarn); their enabling follows the program's one table.
    PanelCommands* commands = links.commands;
    // The enabled check is repeated at click time because the button state is only refreshed when
    // the commands change. The bar is reset before the start so a new transfer does not show the
    // last one's value, and the outcome of readKeypad is handed to report.
    QObject::connect(read, &QPushButton::clicked, result, [this, commands, progress] {
        if (commands == nullptr || !commandEnabled(CommandId::KeypadRead, commands->context()))
            return;
        progress->setValue(0);
        commands->report(commands->readKeypad(binding.currentKeypad()));
    });
    QObject::connect(write, &QPushButton::clicked, result, [this, commands, progress] {
        if (commands == nullptr || !commandEnabled(CommandId::KeypadWrite, commands->context()))
            return;
        progress->setValue(0);
        commands->report(commands->writeKeypad(binding.currentKeypad()));
    });
    // No keypad number is passed to cancel, unlike read and write.
    QObject::connect(stop, &QPushButton::clicked, result, [commands] {
        if (commands != nullptr && commandEnabled(CommandId::KeypadCancel, commands->context()))
            commands->cancel();
    });
    TSerialPort* port = links.port;
    // Runs on every command change. With no commands object all three buttons are disabled, and a
    // default CommandContext is built only so the expression has a value. The bar is moved only
    // while the transfer state is not Idle, so after a transfer it keeps its last value until the
    // next read or write resets it.
    onCommandsChange(result, [this, read, write, stop, progress, port, commands] {
        const CommandContext context = commands != nullptr ? commands->context() : CommandContext{};
        read->setEnabled(commands != nullptr && commandEnabled(CommandId::KeypadRead, context));
        write->setEnabled(commands != nullptr && commandEnabled(CommandId::KeypadWrite, context));
        stop->setEnabled(commands != nullptr && commandEnabled(CommandId::KeypadCancel, context));
        if (port != nullptr && ws.transferState() != TransferState::Idle)
            progress->setValue(port->indicators().progress.position);
    });

    // Stretch factor 1 lets the sub-pages take the space below the tab and transfer row.
    auto* sub = new QTabWidget(result);
    sub->setObjectName(QStringLiteral("lcdSubPages"));
    layout->addWidget(sub, 1);

    // "    Opcje    ".
    auto* optionsPage = new QWidget(sub);
    auto* grid = new QGridLayout(optionsPage);
    auto* partitions = new QGroupBox(tr("Obsługa innych stref"), optionsPage);
    auto* partitionsLayout = new QVBoxLayout(partitions);
    // Binds lcd.opcje.0 to lcd.opcje.3 to four boxes labelled Strefa 1 to Strefa 4; the label
    // number is the field index plus one.
    for (int p = 0; p < 4; ++p) {
        const std::string name = "lcd.opcje." + std::to_string(p);
        partitionsLayout->addWidget(
            result->bind(new BoundCheckBox(binding, name, tr("Strefa %1 (GOTO %1)").arg(p + 1), partitions)));
    }
    grid->addWidget(partitions, 0, 0);
    auto* state = result->bind(new BoundRadioGroup(binding, "lcd.stan_strefy", tr("Komunikat stanu strefy"),
                                                   BoundRadioGroup::choicesOf(binding, "lcd.stan_strefy"),
                                                   optionsPage));
    state->setObjectName(QStringLiteral("komunikatStanuStrefy"));
    grid->addWidget(state, 1, 0);
    auto* inputs = new QPushButton(tr("Wyświetlanie wejść"), optionsPage);
    inputs->setObjectName(QStringLiteral("wyswietlanieWejsc"));
    // The window gets the keypad that is current at click time and the button's text.
    // WA_DeleteOnClose frees it when it closes, and once it finishes, whatever its result, the
    // binding announces a change.
    QObject::connect(inputs, &QPushButton::clicked, result, [this, inputs, result] {
        auto* window = new TFormLcdWe(binding, binding.currentKeypad(), inputs->text(), result);
        window->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(window, &QDialog::finished, result, [this] { binding.announceChange(); });
        window->open();
    });
    // The button is enabled only while lcd.stan_strefy holds 2 or 3; every other value disables
    // it, and the check is repeated on each refill.
    result->onRefill([this, inputs] {
        const int message = binding.value("lcd.stan_strefy");
        inputs->setEnabled(message == 2 || message == 3);
    });
    grid->addWidget(inputs, 2, 0);
    grid->addWidget(
        result->bind(new BoundRadioGroup(binding, "lcd.zegar", tr("Wyświetlanie zegara"),
                                         BoundRadioGroup::choicesOf(binding, "lcd.zegar"), optionsPage)),
        0, 1, 2, 1);
    grid->addWidget(
        result->bind(new BoundRadioGroup(binding, "lcd.menu", tr("Menu"),
                                         BoundRadioGroup::choicesOf(binding, "lcd.menu"), optionsPage)),
        2, 1);
    grid->addWidget(result->bind(new BoundRadioGroup(
                        binding, "lcd.podsw_klawiszy", tr("Podświetlenie klawiszy"),
                        BoundRadioGroup::choicesOf(binding, "lcd.podsw_klawiszy"), optionsPage)),
                    0, 2);
    grid->addWidget(
        result->bind(new BoundRadioGroup(binding, "lcd.podsw_lcd", tr("Podświetlenie  LCD:"),
                                         BoundRadioGroup::choicesOf(binding, "lcd.podsw_lcd"), optionsPage)),
        1, 2, 2, 1);
    auto* flags = new QGroupBox(tr("Opcje"), optionsPage);
    auto* flagsLayout = new QVBoxLayout(flags);
    for (const char* name :
         {"lcd.opcje2.2", "lcd.opcje2.3", "lcd.opcje2.4", "lcd.opcje2.5", "lcd.opcje3.7", "lcd.opcje3.6"}) {
        // This first label comes once from the field's descriptor, or is empty when the binding
        // has no such field; the refill below replaces it with the text for the current keypad.
        const ResolvedField* initial = binding.find(name);
        auto* box = result->bind(new BoundCheckBox(
            binding, name,
            initial == nullptr ? QString() : QString::fromStdString(ws.tr(initial->descriptor->label)),
            flags));
        box->setObjectName(QString::fromLatin1(name));
        // Bits 7 and 6 of the backlight byte mean other things on a keypad of version "3".
        result->onRefill([this, box, name] {
            const ResolvedField* field = binding.find(name);
            if (field == nullptr)
                return;
            // The keypad number is 1-based while keypadMemories is indexed from 0, so keypad 1
            // reads memory 0. The label is recomputed on each refill because it depends on that
            // keypad's memory, and a field the binding cannot find keeps its old text.
            const auto memory =
                ws.keypadMemories.keypad(static_cast<std::size_t>(binding.currentKeypad() - 1));
            box->setText(QString::fromStdString(ws.tr(tarnKeypadLabel(*field, memory))));
        });
        flagsLayout->addWidget(box);
    }
    flags->setMinimumWidth(260);
    grid->addWidget(flags, 0, 3, 3, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(4, 1);
    sub->addTab(optionsPage, tr("    Opcje    "));

    // "Nazwy i komunikaty".
    auto* namesPage = new QWidget(sub);
    auto* namesLayout = new QHBoxLayout(namesPage);
    // Builds a one-column bound grid with one typed cell per row, each using kNameMask with its
    // sixteen character positions; field maps a row to its field name and rowHead maps it to its
    // head. The column is set to twelve widths of 'W' before fitToContents sizes the table. The
    // lambda captures locals by reference, so it can only be used while keypadPage is running.
    const auto nameGrid = [&](const QString& head, int rows, const std::function<std::string(int)>& field,
                              const std::function<QString(int)>& rowHead, const char* objectName) {
        auto* table = result->bind(new BoundGrid(binding, rows, 1, namesPage));
        table->setObjectName(QString::fromLatin1(objectName));
        QStringList heads;
        for (int row = 0; row < rows; ++row) {
            heads << rowHead(row);
            table->setCell(row, 0, GridCell::typed(field(row), QString::fromLatin1(kNameMask)));
        }
        table->setHeads(heads, {head});
        table->setColumnWidth(0, table->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
        table->fitToContents();
        return table;
    };
    auto* names = new QVBoxLayout;
    // Rows 0 to 15 bind lcd.nazwa_wejscia[1] to [16], so row 0 has the head " 1".
    names->addWidget(nameGrid(
        tr("Nazwa wejścia"), 16, [](int row) { return "lcd.nazwa_wejscia[" + std::to_string(row + 1) + "]"; },
        [](int row) { return twoPlaces(row + 1); }, "nazwyWejsc"));
    names->addStretch();
    namesLayout->addLayout(names);
    auto* names2 = new QVBoxLayout;
    names2->addWidget(nameGrid(
        tr("Nazwa strefy"), 4,
        [](int row) { return std::string("lcd.nazwa_strefy[") + char('A' + row) + "]"; },
        [](int row) { return QStringLiteral(" ") + QChar(QLatin1Char('A' + row)); }, "nazwyStref"));
    names2->addWidget(nameGrid(
        tr("Nazwa wyjścia"), 6, [](int row) { return "lcd.nazwa_wyjscia[" + std::to_string(row + 1) + "]"; },
        [](int row) { return twoPlaces(row + 1); }, "nazwyWyjsc"));
    names2->addStretch();
    namesLayout->addLayout(names2);
    // The message heads are the translated labels of lcd.komunikat[1] to [17], collected once when
    // the page is built; a field that is not found gives an empty head.
    QStringList messages;
    for (int row = 1; row <= 17; ++row) {
        const ResolvedField* field = binding.find("lcd.komunikat[" + std::to_string(row) + "]");
        messages << (field == nullptr ? QString() : QString::fromStdString(ws.tr(field->descriptor->label)));
    }
    auto* stateMessages = nameGrid(
        tr("Komunikat"), 17, [](int row) { return "lcd.komunikat[" + std::to_string(row + 1) + "]"; },
        [messages](int row) { return messages.value(row); }, "komunikaty");
    auto* messagesBox = new QVBoxLayout;
    messagesBox->addWidget(new QLabel(tr("Stan systemu"), namesPage));
    messagesBox->addWidget(stateMessages);
    messagesBox->addStretch();
    namesLayout->addLayout(messagesBox);
    namesLayout->addStretch();
    sub->addTab(namesPage, tr("Nazwy i komunikaty"));

    // "Nazwy Użytkowników".
    auto* usersPage = new QWidget(sub);
    auto* usersLayout = new QHBoxLayout(usersPage);
    // Each partition gets a 13-row table. Row 0 binds the index M under the head " M", and rows 1
    // to 12 bind the indexes 1 to 12, so partition 3, row 5 is lcd.uzytkownik_s3[5]. The object
    // name is picked from four fixed strings by partition number.
    for (int p = 1; p <= 4; ++p) {
        const std::string base = "lcd.uzytkownik_s" + std::to_string(p);
        auto* table = nameGrid(
            tr("Strefa") + QStringLiteral(" %1").arg(p), 13,
            [base](int row) {
                return base + "[" + (row == 0 ? std::string("M") : std::to_string(row)) + "]";
            },
            [](int row) { return row == 0 ? QStringLiteral(" M") : twoPlaces(row); },
            p == 1   ? "uzytkownicy1"
            : p == 2 ? "uzytkownicy2"
            : p == 3 ? "uzytkownicy3"
                     : "uzytkownicy4");
        auto* column = new QVBoxLayout;
        column->addWidget(table);
        column->addStretch();
        usersLayout->addLayout(column);
    }
    usersLayout->addStretch();
    sub->addTab(usersPage, tr("Nazwy Użytkowników"));
    return result;
}

}  // namespace panlink

/*
 * Builds the input-display dialog of one keypad and picks its controls from lcd.stan_strefy. With
 * the value 2 it builds a four-row grid of limits, one per partition, and a two-row symbol grid.
 * Otherwise it builds a 16-by-4 grid of input choices per partition and a six-row symbol grid.
 * Every grid is bound through one BoundPage over the editor's FieldBinding, which is switched to
 * the keypad first. Each cell turns the typed text into the stored value through its toStored
 * function, and the page is filled once, after every cell is set.
 */
#include "editors/ui/lcd_inputs_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/tarn_map.h"

namespace panlink {

namespace {

constexpr int kMostDisplayedInputs = 12;

// A one-character symbol cell over a byte field: the byte shown as its character.
GridCell symbolCell(FieldBinding& binding, std::string field) {
    GridCell cell = GridCell::typed(field, QStringLiteral("c"));
    cell.text = [&binding, field] {
        const int value = binding.value(field);
        return value >= 32 ? QString(QChar(value)) : QString();
    };
    cell.toStored = [](const QString& typed) {
        return typed.isEmpty() ? QStringLiteral("32") : QString::number(typed.at(0).unicode());
    };
    return cell;
}

}  // namespace

TFormLcdWe::TFormLcdWe(FieldBinding& binding, int keypad, const QString& caption, QWidget* parent)
    : QDialog(parent), binding_(binding), page_(new BoundPage(binding_, this)) {
    Workspace& workspace = binding_.workspace();
    setObjectName(QStringLiteral("TFormLcdWe"));
    setWindowTitle(caption);
    // This is set before the first read of an lcd field below, so the reads that follow use this
    // keypad.
    binding_.setCurrentKeypad(keypad);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_);
    auto* pageLayout = new QVBoxLayout(page_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    const bool panelStyle = binding_.value("lcd.stan_strefy") == 2;
    if (panelStyle) {
        pageLayout->addWidget(new QLabel(tr("Ograniczenie ilości wyśw. wejść"), page_));
        limits_ = page_->bind(new BoundGrid(binding_, 4, 1, page_));
        limits_->setObjectName(QStringLiteral("ograniczenie"));
        limits_->horizontalHeader()->hide();
        QStringList heads;
        for (int p = 1; p <= 4; ++p) {
            // Partition p is counted from 1 both in the limit field and in the partition name,
            // whose letter is 'A' + p - 1, so p = 3 reads lcd.nazwa_strefy[C].
            const std::string field = "lcd.il_wejsc[" + std::to_string(p) + "]";
            heads << tr("Dla strefy:") + QStringLiteral(" %1: ").arg(p) +
                         binding_
                             .text("lcd.nazwa_strefy[" + std::string(1, static_cast<char>('A' + p - 1)) + "]")
                             .trimmed();
            GridCell cell = GridCell::typed(field, QStringLiteral("90"));
            // A limit above twelve is shown as twelve and left as it is stored.
            cell.text = [this, field] {
                return QString::number(std::min(binding_.value(field), kMostDisplayedInputs));
            };
            cell.toStored = [](const QString& typed) {
                // Only a trimmed value of at most twelve is passed on: " 13" becomes "x" and " 7 "
                // becomes "7".
                return typed.trimmed().toInt() > kMostDisplayedInputs ? QStringLiteral("x") : typed.trimmed();
            };
            limits_->setCell(p - 1, 0, cell);
        }
        limits_->setHeads(heads, {});
        limits_->fitToContents();
        pageLayout->addWidget(limits_);
        pageLayout->addWidget(new QLabel(tr("Symbol stanu wejścia:"), page_));
        symbols_ = page_->bind(new BoundGrid(binding_, 2, 1, page_));
        symbols_->horizontalHeader()->hide();
        symbols_->setHeads({QStringLiteral(" 0"), QStringLiteral(" 1")}, {});
        symbols_->setCell(0, 0, symbolCell(binding_, "lcd.symbol_stan0"));
        symbols_->setCell(1, 0, symbolCell(binding_, "lcd.symbol_stan1"));
    } else {
        pageLayout->addWidget(new QLabel(tr("Wybór wejść:"), page_));
        selection_ = page_->bind(new BoundGrid(binding_, 16, 4, page_));
        selection_->setObjectName(QStringLiteral("wyborWejsc"));
        QStringList rows;
        for (int input = 1; input <= 16; ++input) {
            rows << QStringLiteral("%1: ").arg(input) +
                        binding_.text("lcd.nazwa_wejscia[" + std::to_string(input) + "]").trimmed();
            // Each of the four columns binds the field of partition p, with the input number as
            // its argument, so the cell at row 4, column 1 is lcd.wejscia_wysw[2] with input 5.
            for (int p = 1; p <= 4; ++p)
                selection_->setCell(input - 1, p - 1,
                                    GridCell::toggled("lcd.wejscia_wysw[" + std::to_string(p) + "]", input));
        }
        selection_->setHeads(
            rows, {QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3"), QStringLiteral(" 4")});
        for (int p = 0; p < 4; ++p)
            selection_->setColumnWidth(p, 34);
        selection_->fitToContents();
        pageLayout->addWidget(new QLabel(tr("Dla strefy:"), page_));
        pageLayout->addWidget(selection_);
        pageLayout->addWidget(new QLabel(tr("Symbol stanu wejścia:"), page_));
        symbols_ = page_->bind(new BoundGrid(binding_, 6, 1, page_));
        symbols_->setHeads({}, {tr("Stan wejścia")});
        QStringList states;
        for (int state = 1; state <= 6; ++state) {
            const std::string field = "lcd.symbol_wejscia[" + std::to_string(state) + "]";
            // A field the binding cannot resolve leaves its row head blank instead of reading a
            // null descriptor.
            const ResolvedField* resolved = binding_.find(field);
            states << (resolved == nullptr
                           ? QString()
                           : QString::fromStdString(workspace.tr(resolved->descriptor->label)));
            symbols_->setCell(state - 1, 0, symbolCell(binding_, field));
        }
        symbols_->setVerticalHeaderLabels(states);
    }
    // Both branches create symbols_, so these steps apply to whichever symbol grid was built.
    symbols_->setObjectName(QStringLiteral("symbole"));
    symbols_->fitToContents();
    pageLayout->addWidget(symbols_);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The page is filled only after every cell is set, so each bound cell gets its first value
    // here.
    page_->refill();
}

}  // namespace panlink

// The page "Informacje": the notes of the data file as one text of at most 500 characters, or for a file
// taken over from DOS ten lines of at most 50 characters.

#include "editors/ui/information_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVBoxLayout>

#include "core/data_file_record.h"
#include "editors/info_notes.h"

namespace panlink {

namespace {

namespace rl = record_layout;

QString fromWindows1250(std::span<const uint8_t> bytes) {
    QStringDecoder decoder("windows-1250");
    const QByteArray raw(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    // Without a Windows-1250 codec the bytes are read as Latin-1, one character per byte.
    return decoder.isValid() ? decoder.decode(raw) : QString::fromLatin1(raw);
}

QByteArray toWindows1250(const QString& text) {
    QStringEncoder encoder("windows-1250");
    // The encoding falls back to Latin-1 in the same way, so loading and storing always use the
    // same codec.
    return encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLatin1();
}

// The notes block of the data file: one text of at most 500 characters, or for a file taken over from DOS ten
// lines of at most 50 characters.
class InformationEdit : public QPlainTextEdit {
public:
    InformationEdit(Workspace& ws, QWidget* parent) : QPlainTextEdit(parent), ws_(ws) {
        // Every change of the text, whether typed, pasted or set by load, passes through
        // keepWithinLimits.
        connect(this, &QPlainTextEdit::textChanged, this, [this] { keepWithinLimits(); });
    }
    void load() {
        // The layout is decided again on each load, and wrapping follows it: no wrapping for the
        // fixed lines, wrapping to the width for the single text.
        lines_ = notesAsLines(ws_);
        setLineWrapMode(lines_ ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        QString text;
        if (lines_) {
            QStringList shown;
            for (const std::string& line : readNoteLines(ws_.dataFileRecord))
                shown << fromWindows1250(
                    std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
            // Trailing empty lines are dropped, so the unused ones among the ten do not show as
            // blank lines.
            while (!shown.isEmpty() && shown.back().isEmpty())
                shown.removeLast();
            text = shown.join(QLatin1Char('\n'));
        } else {
            // The single text starts one byte after kInfoText and ends at its first zero byte, or
            // after kInfoTextMaxChars bytes if there is none.
            const auto block = ws_.dataFileRecord.span(rl::kInfoText + 1, rl::kInfoTextMaxChars);
            const auto end = std::find(block.begin(), block.end(), uint8_t{0});
            text = fromWindows1250(block.first(static_cast<std::size_t>(end - block.begin())));
        }
        // The text is set only when it differs, so a repeated refill leaves the cursor and the
        // undo history alone.
        if (text != toPlainText())
            setPlainText(text);
    }
    void storeText() {
        if (lines_) {
            std::vector<std::string> lines;
            for (const QString& line : toPlainText().split(QLatin1Char('\n')))
                lines.push_back(toWindows1250(line).toStdString());
            writeNoteLines(ws_.dataFileRecord, lines);
            return;
        }
        // The block is zeroed first, so a shorter text leaves no tail of the old one. The byte at
        // kInfoText stays zero, and the text is cut to kInfoTextMaxChars bytes starting at offset
        // +1.
        QByteArray bytes = toWindows1250(toPlainText()).left(static_cast<qsizetype>(rl::kInfoTextMaxChars));
        auto block = ws_.dataFileRecord.span(rl::kInfoText, rl::kInfoTextSize);
        std::fill(block.begin(), block.end(), uint8_t{0});
        std::copy(bytes.begin(), bytes.end(), block.begin() + 1);
    }

protected:
    void focusOutEvent(QFocusEvent* event) override {
        // The notes reach the record only when the edit loses focus, not on each keystroke.
        storeText();
        QPlainTextEdit::focusOutEvent(event);
    }

private:
    // Cuts what was typed or pasted beyond the limits of the block.
    void keepWithinLimits() {
        const QString text = toPlainText();
        QString kept = text;
        if (lines_) {
            // Lines after the first kNoteLines are dropped, and each remaining line is cut to
            // kNoteLineChars characters.
            QStringList lines = text.split(QLatin1Char('\n')).mid(0, static_cast<qsizetype>(kNoteLines));
            for (QString& line : lines)
                line.truncate(static_cast<qsizetype>(kNoteLineChars));
            kept = lines.join(QLatin1Char('\n'));
        } else {
            kept.truncate(static_cast<qsizetype>(rl::kInfoTextMaxChars));
        }
        if (kept == text)
            return;
        // The cursor returns to its old position, clamped to the shortened text's length.
        const int position = textCursor().position();
        setPlainText(kept);
        QTextCursor cursor = textCursor();
        cursor.setPosition(std::min(position, static_cast<int>(kept.size())));
        setTextCursor(cursor);
    }

    Workspace& ws_;
    bool lines_ = false;
};

class InformationControl : public BoundControl {
public:
    explicit InformationControl(InformationEdit* edit) : edit_(edit) {}
    // A refill of the page reloads the edit from the data file record.
    void refill() override { edit_->load(); }

private:
    InformationEdit* edit_;
};

}  // namespace

void buildInformationPage(BoundPage* page, Workspace& ws) {
    page->setObjectName(QStringLiteral("pageInformacje"));
    auto* layout = new QHBoxLayout(page);
    auto* labels = new QVBoxLayout;
    for (const char* caption : {"Nazwa", "Właściciel", "Adres", "Uwagi"})
        labels->addWidget(new QLabel(QString::fromStdString(ws.tr(caption)) + QLatin1Char(':'), page));
    labels->addStretch();
    layout->addLayout(labels);
    auto* edit = new InformationEdit(ws, page);
    edit->setObjectName(QStringLiteral("informacje"));
    layout->addWidget(edit, 1);
    page->bind(new InformationControl(edit));
}

}  // namespace panlink

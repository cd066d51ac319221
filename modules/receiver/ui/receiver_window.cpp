/*
 * Receiver window that owns the remote table, the name list and the RadexLink working on that
 * table. The buttons start reads and writes on the link. The link reports back through onEvent,
 * which reloads the remote list model and redraws the caption and the channel grid. refreshButtons
 * disables the commands while the link is busy or the teaching dialog is visible. times_ holds the
 * channel times being edited, apart from entry 0's bytes, which show the receiver's times. Edited
 * times that differ are marked in kChanged. release() closes the link and saves the names exactly
 * once, from closing or from destruction.
 */
#include "modules/receiver/ui/receiver_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/path_text.h"
#include "core/qt/path_qt.h"
#include "engine/engine.h"
#include "modules/receiver/ui/new_remote_dialog.h"
#include "modules/receiver/ui/remote_list_model.h"
#include "shell/workbench/engine_events.h"
#include "shell/workbench/workbench.h"

namespace panlink {

using receiver::RadexEvent;
using receiver::RadexVariant;

namespace {

// Background of a channel time that differs from the receiver's.
const QColor kChanged(255, 157, 157);

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString timeText(int seconds) {
    // 0 is shown as 1 and anything above 255 as 255. For example, 300 is shown as "255 sek." while
    // times_ keeps 300.
    return QStringLiteral("%1 ").arg(seconds == 0 ? 1 : std::min(seconds, 255)) + QObject::tr("sek.");
}

// A channel time is typed as up to three digits; "sek." follows it on the screen only.
class TimeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("timeEditor"));
        // Up to three digits allow 999, which the grid's itemChanged handler accepts as the upper
        // bound.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        // An empty editor leaves the cell unchanged instead of writing 0.
        if (!text.isEmpty())
            model->setData(index, text.toInt(), Qt::EditRole);
    }
};

}  // namespace

TFormRadio::TFormRadio(Workbench& workbench, QWidget* parent)
    : QWidget(parent), workbench_(workbench), ws_(workbench.ws()) {
    setObjectName(QStringLiteral("TFormRadio"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The names are loaded before the link is built, and the link gets a pointer to this list.
    namesPath_ = ws_.programFolder / std::string(receiver::NameList::kFileName);
    names_.load(namesPath_);
    Engine& engine = workbench_.engine();
    // The link reads into and writes from table_, the same table the model and the teaching dialog
    // show.
    link_ = std::make_unique<receiver::RadexLink>(ws_, engine.port(), engine.scheduler(), table_);
    link_->setNames(&names_);
    link_->onEvent = [this](RadexEvent event) { onEvent(event); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->addWidget(buildInstructions(), 1, Qt::AlignTop);
    top->addWidget(buildChannels(), 0, Qt::AlignTop);
    layout->addLayout(top);
    layout->addWidget(buildButtons());
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setWordWrap(true);
    notice_->hide();
    layout->addWidget(notice_);

    model_ = new RemoteListModel(table_, names_, this);
    remotes_ = new QTableView(this);
    remotes_->setObjectName(QStringLiteral("remotes"));
    remotes_->setAccessibleName(tr("Piloty"));
    remotes_->setModel(model_);
    remotes_->setItemDelegate(new ChannelOptionDelegate(table_, remotes_));
    remotes_->setSelectionBehavior(QAbstractItemView::SelectRows);
    remotes_->setSelectionMode(QAbstractItemView::SingleSelection);
    remotes_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    const QFontMetrics metrics = remotes_->fontMetrics();
    remotes_->setColumnWidth(RemoteListModel::Name, metrics.horizontalAdvance(QString(24, QLatin1Char('M'))));
    remotes_->setColumnWidth(RemoteListModel::Channels, metrics.horizontalAdvance(QStringLiteral("od 1 do 4MMMM")));
    remotes_->setColumnWidth(RemoteListModel::Serial, metrics.horizontalAdvance(QStringLiteral("Nr seryjnyMM")));
    remotes_->horizontalHeader()->setStretchLastSection(true);
    remotes_->installEventFilter(this);
    layout->addWidget(remotes_, 1);

    EngineEvents& events = workbench_.events();
    connect(&events, &EngineEvents::viewChanged, this, [this](View view) {
        // Choosing another device closes the receiver's window (the shell marks it closed).
        if (!released_ && !ws_.isWindowOpen(Window::RadioReceiver)) {
            if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
                frame->close();
            else
                close();
            return;
        }
        if (view == View::Editor || view == View::Progress)
            refreshButtons();
    });
    connect(&events, &EngineEvents::closeRequested, this, [this](Window window) {
        if (window != Window::RadioReceiver)
            return;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    });

    // The receiver talks on the direct cable: opened here when it is not.
    if (!ws_.directPortOpen)
        engine.openDirectPort(TSerialPort::OpenFailure::Report);
    link_->open();
    // The port indicators and the command view are refreshed because the port's use changed.
    // release() refreshes both again when the link closes.
    engine.port().refreshIndicators();
    refreshCaption();
    refreshChannels();
    refreshButtons();
    ws_.ui().refresh(View::Commands);
}

TFormRadio::~TFormRadio() {
    release();
}

void TFormRadio::release() {
    // The flag lets closeEvent and the destructor both call this while the work is done once.
    if (released_)
        return;
    released_ = true;
    // The teaching dialog is closed before the link it uses is closed.
    if (teaching_)
        teaching_->close();
    link_->close();
    // The names, including any typed during teaching, are saved on every close.
    names_.save(namesPath_);
    workbench_.engine().port().refreshIndicators();
    ws_.ui().refresh(View::Commands);
}

void TFormRadio::closeEvent(QCloseEvent* event) {
    release();
    QWidget::closeEvent(event);
}

bool TFormRadio::eventFilter(QObject* watched, QEvent* event) {
    // Delete outside editing deletes the selected remote (while a cell is edited its editor takes the keys).
    if (watched == remotes_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteSelected();
        // Returning true keeps the view from also handling the Delete key.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* TFormRadio::buildInstructions() {
    auto* box = new QGroupBox(tr("Uruchomienie łączności:"), this);
    auto* layout = new QVBoxLayout(box);
    auto* first = new QLabel(tr("1) nacisnąc i przytrzymać przycisk ostatniego kanału sterownika"), box);
    first->setWordWrap(true);
    layout->addWidget(first);
    auto* row = new QHBoxLayout;
    auto* second = new QLabel(
        tr("2) po mignięciu diody led puścić przycisk i przycisnąć ponownie, aż led zacznie sygnalizować tryb "
           "łączności z komputerem:"),
        box);
    second->setWordWrap(true);
    row->addWidget(second, 1);
    // refreshButtons colours the lamp green when the receiver's variant has been heard and grey
    // otherwise.
    lamp_ = new QLabel(QStringLiteral("●"), box);
    lamp_->setObjectName(QStringLiteral("lamp"));
    QFont big = lamp_->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    lamp_->setFont(big);
    row->addWidget(lamp_);
    layout->addLayout(row);
    layout->addStretch(1);
    return box;
}

QWidget* TFormRadio::buildChannels() {
    auto* box = new QGroupBox(tr("Kanały"), this);
    auto* layout = new QVBoxLayout(box);
    channels_ = new QTableWidget(4, 2, box);
    channels_->setObjectName(QStringLiteral("channels"));
    channels_->setAccessibleName(tr("Czasy kanałów"));
    channels_->setHorizontalHeaderLabels({tr("Czas"), tr("Tryb")});
    QStringList rows;
    for (int k = 1; k <= 4; ++k)
        rows << tr("Kanał %1").arg(k);
    channels_->setVerticalHeaderLabels(rows);
    channels_->setItemDelegateForColumn(0, new TimeDelegate(channels_));
    channels_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    for (int row = 0; row < 4; ++row) {
        auto* time = new QTableWidgetItem;
        auto* mode = new QTableWidgetItem;
        // The mode column cannot be edited; modes are only read from the receiver.
        mode->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        channels_->setItem(row, 0, time);
        channels_->setItem(row, 1, mode);
    }
    channels_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    channels_->horizontalHeader()->setStretchLastSection(true);
    channels_->setColumnWidth(0, channels_->fontMetrics().horizontalAdvance(QStringLiteral("255 sek.MM")));
    channels_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    channels_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height fits the header and exactly four rows, so the grid never scrolls.
    const int height = channels_->horizontalHeader()->sizeHint().height() + 4 * channels_->verticalHeader()->defaultSectionSize() + 4;
    channels_->setFixedHeight(height);
    channels_->setMinimumWidth(channels_->verticalHeader()->sizeHint().width() +
                               channels_->fontMetrics().horizontalAdvance(QStringLiteral("255 sek.MMMMPULSMM")) + 8);
    layout->addWidget(channels_);
    connect(channels_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // itemChanged also fires while refreshChannels rewrites the cells, and the flag ignores
        // those changes. Only the time column holds edits.
        if (refreshingChannels_ || item->column() != 0)
            return;
        const QVariant value = item->data(Qt::EditRole);
        bool ok = false;
        const int seconds = value.toInt(&ok);
        if (ok && item->row() < 4)
            times_[static_cast<std::size_t>(item->row())] = std::clamp(seconds, 0, 999);
        refreshChannels();
    });
    auto* buttons = new QHBoxLayout;
    readTimes_ = new QPushButton(tr("O&dczyt czasów"), box);
    readTimes_->setObjectName(QStringLiteral("readTimes"));
    writeTimes_ = new QPushButton(tr("Z&apis czasów"), box);
    writeTimes_->setObjectName(QStringLiteral("writeTimes"));
    buttons->addWidget(readTimes_);
    buttons->addWidget(writeTimes_);
    layout->addLayout(buttons);
    connect(readTimes_, &QPushButton::clicked, this, [this] {
        // The notice is cleared only when the link accepts the request. The results arrive later
        // as TimesRead or TimesWritten.
        if (link_->readTimes())
            notice({}, false);
        refreshButtons();
    });
    connect(writeTimes_, &QPushButton::clicked, this, [this] {
        // The edited times_, not entry 0's bytes, are what the link is asked to write.
        if (link_->writeTimes(times_))
            notice({}, false);
        refreshButtons();
    });
    return box;
}

QWidget* TFormRadio::buildButtons() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Each button gets an object name so it can be found by name, and is added to the row in
    // order.
    const auto button = [bar, row](const QString& text, const char* name) {
        auto* b = new QPushButton(text, bar);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    read_ = button(tr("&Odczyt pilotów"), "readRemotes");
    write_ = button(tr("&Zapis pitotów"), "writeRemotes");
    newRemote_ = button(tr("&Nowy pilot"), "newRemote");
    deleteRemote_ = button(tr("&Usuń pilot"), "deleteRemote");
    abort_ = button(tr("&Przerwij"), "abort");
    row->addSpacing(16);
    openFile_ = button(tr("Otwórz plik..."), "openFile");
    saveFile_ = button(tr("Zapisz plik..."), "saveFile");
    row->addStretch(1);

    connect(read_, &QPushButton::clicked, this, [this] {
        // A read that starts clears the old notice. The list is reloaded now, and again when
        // ReadCompleted arrives.
        if (link_->read()) {
            notice({}, false);
            model_->reload();
        }
        refreshButtons();
    });
    connect(write_, &QPushButton::clicked, this, [this] {
        if (link_->write()) {
            notice({}, false);
            model_->reload();
        }
        refreshButtons();
    });
    connect(newRemote_, &QPushButton::clicked, this, [this] { openTeaching(); });
    connect(deleteRemote_, &QPushButton::clicked, this, [this] { deleteSelected(); });
    connect(abort_, &QPushButton::clicked, this, [this] {
        // After an abort the table may hold part of a transfer, so the list is reloaded and the
        // stop is shown as trouble.
        link_->abort();
        model_->reload();
        notice(tr("Przerwano transmisję."), true);
        refreshButtons();
    });
    connect(openFile_, &QPushButton::clicked, this, [this] { chooseFileToOpen(); });
    connect(saveFile_, &QPushButton::clicked, this, [this] { chooseFileToSave(); });
    return bar;
}

TFormNewPlt* TFormRadio::openTeaching() {
    // Only one teaching dialog exists at a time; a second request brings the open one to the
    // front.
    if (teaching_) {
        teaching_->raise();
        return teaching_;
    }
    // No dialog is opened while a transfer runs, and nullptr tells the caller so.
    if (link_->busy())
        return nullptr;
    teaching_ = new TFormNewPlt(workbench_, *link_, names_, workbench_.dialogParent());
    teaching_->setAttribute(Qt::WA_DeleteOnClose);
    // Window modality blocks this window's buttons while teaching runs.
    teaching_->setWindowModality(Qt::WindowModal);
    connect(teaching_, &TFormNewPlt::tableChanged, this, [this] { model_->reload(); });
    connect(teaching_, &QDialog::finished, this, [this] {
        model_->reload();
        refreshButtons();
    });
    teaching_->open();
    // The dialog is now visible, so this call disables the buttons until finished fires.
    refreshButtons();
    return teaching_;
}

void TFormRadio::deleteSelected() {
    const int entry = model_->entryOf(remotes_->currentIndex().row());
    // Entry 0 holds the channel settings, not a remote. A free entry or a busy link also means
    // nothing is asked.
    if (entry == 0 || link_->busy() || table_[entry].isFree())
        return;
    const QString name = remotes_->model()->index(remotes_->currentIndex().row(), RemoteListModel::Name).data().toString();
    const std::string question = ws_.tr("Skasować wybrany pilot: ") + "\"" + name.toStdString() + "\"?";
    // The answer comes later. The pointer detects a window closed meanwhile, and the entry is
    // captured so the remote named in the question is the one removed.
    QPointer<TFormRadio> self(this);
    workbench_.askThen(question, Buttons::OkCancel, std::nullopt, [self, entry](Answer answer) {
        if (!self || answer != Answer::Ok)
            return;
        // remove() marks the entry for writing as deleted, so the next write clears it in the
        // receiver.
        self->table_.remove(entry);
        self->model_->reload();
    });
}

// An empty text hides the notice, and trouble shows it in red.
void TFormRadio::notice(const QString& text, bool trouble) {
    notice_->setText(text);
    notice_->setStyleSheet(trouble ? QStringLiteral("QLabel { color: #b00000; }") : QString());
    notice_->setVisible(!text.isEmpty());
}

void TFormRadio::onEvent(RadexEvent event) {
    switch (event) {
        case RadexEvent::ReadCompleted:
        case RadexEvent::TimesRead: {
            // The times as the receiver has them are the ones to edit from.
            const auto settings = receiver::decodeChannels(table_[0].receiverBytes());
            for (std::size_t k = 0; k < 4; ++k)
                times_[k] = settings[k].seconds;
            model_->reload();
            refreshChannels();
            break;
        }
        case RadexEvent::WriteCompleted:
        case RadexEvent::TimesWritten:
            model_->reload();
            refreshChannels();
            break;
        case RadexEvent::VariantHeard:
            refreshCaption();
            refreshChannels();
            model_->reload();
            break;
        case RadexEvent::DeviceSilent:
            notice(tr("Odbiornik nie odpowiada."), true);
            break;
        case RadexEvent::LineLost:
            notice(tr("Port RS-232 został zamknięty: połączenie z odbiornikiem przerwane."), true);
            break;
    }
    // A message queued by the link while handling the event is shown once the window has been
    // updated.
    workbench_.showPendingMessage();
    refreshButtons();
}

void TFormRadio::refreshCaption() {
    const bool two = table_.variant == RadexVariant::TwoChannel;
    setWindowTitle(tr("Odbiornik ") + (two ? QStringLiteral("Radex-2") : QStringLiteral("Radex-4")));
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->setWindowTitle(windowTitle());
}

void TFormRadio::refreshChannels() {
    // Set for the whole loop, so the itemChanged handler ignores these programmatic writes.
    refreshingChannels_ = true;
    const auto receiverSettings = receiver::decodeChannels(table_[0].receiverBytes());
    const bool two = table_.variant == RadexVariant::TwoChannel;
    for (int row = 0; row < 4; ++row) {
        const auto k = static_cast<std::size_t>(row);
        const receiver::ChannelSetting& setting = receiverSettings[k];
        QTableWidgetItem* time = channels_->item(row, 0);
        QTableWidgetItem* mode = channels_->item(row, 1);
        time->setData(Qt::DisplayRole, timeText(times_[k]));
        time->setData(Qt::EditRole, times_[k]);
        time->setText(timeText(times_[k]));
        mode->setText(qs(receiver::channelModeText(setting.mode)));
        const bool unused = two && row >= 2;
        // Only a "MONO" channel uses its time; a two-channel receiver has no channels 3 and 4.
        time->setForeground(setting.mode == receiver::ChannelMode::Mono && !unused ? QColor(Qt::black)
                                                                                   : QColor(Qt::gray));
        mode->setForeground(unused ? QColor(Qt::gray) : QColor(Qt::black));
        // Rows 3 and 4 of a two-channel receiver can be selected but not edited.
        time->setFlags(unused ? Qt::ItemIsSelectable : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        // Capped at 255, as the cell text shows it. For example, times_ 300 against a receiver's
        // 255 is not marked.
        time->setBackground(std::min(times_[k], 255) != setting.seconds ? QBrush(kChanged) : QBrush());
    }
    refreshingChannels_ = false;
}

void TFormRadio::refreshButtons() {
    // A visible teaching dialog counts as busy for the buttons, but only the link's own transfer
    // enables abort and locks the model.
    const bool busy = link_->busy() || (teaching_ && teaching_->isVisible());
    read_->setEnabled(!busy);
    write_->setEnabled(!busy);
    readTimes_->setEnabled(!busy);
    writeTimes_->setEnabled(!busy);
    newRemote_->setEnabled(!busy);
    deleteRemote_->setEnabled(!busy);
    openFile_->setEnabled(!busy);
    saveFile_->setEnabled(!busy);
    abort_->setEnabled(link_->busy());
    model_->setLocked(link_->busy());
    lamp_->setStyleSheet(link_->variantHeard() ? QStringLiteral("QLabel { color: #00c000; }")
                                               : QStringLiteral("QLabel { color: #808080; }"));
    lamp_->setToolTip(link_->variantHeard() ? tr("Odbiornik odpowiada") : tr("Brak odpowiedzi odbiornika"));
}

bool TFormRadio::openFile(const std::filesystem::path& path) {
    // Loading into a separate table leaves table_ untouched when the file fails to load.
    receiver::RemoteTable loaded;
    const receiver::RemoteFileStatus status = receiver::loadRemoteFile(path, loaded);
    const QString message = qs(receiver::remoteFileMessage(status, false));
    if (status != receiver::RemoteFileStatus::Ok) {
        workbench_.message(MessageKind::Error, tr(message.toUtf8().constData()));
        return false;
    }
    table_ = loaded;
    // Names found in the file go into the name list, which is saved when the window closes.
    names_.takeNamesFrom(table_);
    const auto settings = receiver::decodeChannels(table_[0].receiverBytes());
    for (std::size_t k = 0; k < 4; ++k)
        times_[k] = settings[k].seconds;
    model_->reload();
    refreshCaption();
    refreshChannels();
    notice(tr(message.toUtf8().constData()), false);
    return true;
}

bool TFormRadio::saveFile(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    // When the chosen name carries no recognised variant extension, the extension for the table's
    // variant is appended.
    if (!receiver::variantOfRemoteFile(target))
        target += std::string(receiver::remoteFileExtension(table_.variant));
    const receiver::RemoteFileStatus status = receiver::saveRemoteFile(target, table_);
    const QString message = tr(std::string(receiver::remoteFileMessage(status, true)).c_str());
    if (status != receiver::RemoteFileStatus::Ok) {
        workbench_.message(MessageKind::Error, message);
        return false;
    }
    notice(message, false);
    return true;
}

void TFormRadio::chooseFileToOpen() {
    auto* dialog = new QFileDialog(this, tr("Otwórz plik danych"), qtPath(ws_.dataFolder),
                                   QStringLiteral("Radex-2/Radex-4 (*.RD? *.rd?)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The dialog is opened without blocking and deletes itself when closed. The file is opened
    // only when one is selected.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) { openFile(pathFromText(file.toStdString())); });
    dialog->open();
}

void TFormRadio::chooseFileToSave() {
    auto* dialog = new QFileDialog(this, tr("Zapisz jako..."), qtPath(ws_.dataFolder),
                                   QStringLiteral("Radex-2/Radex-4 (*.RD? *.rd?)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Cancelling the dialog saves nothing; saveFile() shows either the error or a success notice.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) { saveFile(pathFromText(file.toStdString())); });
    dialog->open();
}

}  // namespace panlink

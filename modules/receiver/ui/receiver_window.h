#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>

#include "core/host.h"
#include "modules/receiver/radex_link.h"
#include "modules/receiver/remote_files.h"
#include "modules/receiver/remote_table.h"

class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace panlink {

class Workbench;
class RemoteListModel;
class TFormNewPlt;

// The receiver window (`TFormRadio`, "Odbiornik " and the receiver's name): a Radex-2 or Radex-4 radio
// receiver's remotes and channel settings. It reads and writes the table of up to 340 remotes over the
// direct cable (the line runs at 1200 baud while it is open), names the remotes from the computer's list
// "Plt.lst", teaches new ones, deletes them, writes only the entries that changed, and keeps the table in
// ".RD2"/".RD4" files. It leaves the device kind alone and works on data of its own.
class TFormRadio : public QWidget {
    Q_OBJECT
public:
    explicit TFormRadio(Workbench& workbench, QWidget* parent = nullptr);
    ~TFormRadio() override;

    receiver::RadexLink& link() { return *link_; }
    receiver::RemoteTable& table() { return table_; }
    receiver::NameList& names() { return names_; }
    QTableView* remotes() const { return remotes_; }
    QTableWidget* channels() const { return channels_; }
    TFormNewPlt* teachingDialog() const { return teaching_; }
    // "&Nowy pilot".
    TFormNewPlt* openTeaching();
    // The data files: the messages are the file layer's.
    bool openFile(const std::filesystem::path& path);
    bool saveFile(const std::filesystem::path& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildInstructions();
    QWidget* buildButtons();
    QWidget* buildChannels();
    void onEvent(receiver::RadexEvent event);
    void refreshChannels();
    void refreshButtons();
    void refreshCaption();
    void deleteSelected();
    void notice(const QString& text, bool trouble);
    void release();
    void chooseFileToOpen();
    void chooseFileToSave();

    Workbench& workbench_;
    Workspace& ws_;
    receiver::RemoteTable table_;
    receiver::NameList names_;
    std::filesystem::path namesPath_;
    std::unique_ptr<receiver::RadexLink> link_;
    RemoteListModel* model_ = nullptr;
    QTableView* remotes_ = nullptr;
    QTableWidget* channels_ = nullptr;
    QPointer<TFormNewPlt> teaching_;
    // The channel times as edited, before "Z&apis czasów".
    std::array<int, 4> times_{};
    bool released_ = false;
    bool refreshingChannels_ = false;

    QLabel* lamp_ = nullptr;
    QLabel* notice_ = nullptr;
    QPushButton* read_ = nullptr;
    QPushButton* write_ = nullptr;
    QPushButton* readTimes_ = nullptr;
    QPushButton* writeTimes_ = nullptr;
    QPushButton* newRemote_ = nullptr;
    QPushButton* deleteRemote_ = nullptr;
    QPushButton* abort_ = nullptr;
    QPushButton* openFile_ = nullptr;
    QPushButton* saveFile_ = nullptr;
};

}  // namespace panlink

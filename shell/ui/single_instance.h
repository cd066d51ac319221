#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace panlink {

// One running program per settings file: a lock in the temporary folder named after the settings file, so
// that tests and demos with settings of their own run side by side while a second start of the same
// installation is refused. The lock goes with the process, also when it crashes.
class SingleInstance {
public:
    explicit SingleInstance(const QString& settingsFile);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool acquired() const { return acquired_; }
    static QString lockPathFor(const QString& settingsFile);

private:
    // Where the system locks a whole file for a process (POSIX), the lock is that; elsewhere a lock file.
    int descriptor_ = -1;
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

// "Program "panlink" jest już uruchomiony", as the information box shows it.
QString alreadyRunningText(const QString& programName, const QString& editionCode);

}  // namespace panlink

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>

namespace panlink {

// `DiagnosticTrace`: the developer log every protocol writes to, whether the diagnostics window shows or not.
// It keeps the newest lines only, so a session of days cannot eat the memory.
class DiagnosticTrace : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kDefaultCapacity = 20000;

    explicit DiagnosticTrace(std::size_t capacity = kDefaultCapacity, QObject* parent = nullptr)
        : QObject(parent), capacity_(capacity) {}

    void append(const QString& line);
    void clear();
    std::size_t size() const { return lines_.size(); }
    std::size_t capacity() const { return capacity_; }
    QStringList lines() const;
    bool contains(const QString& text) const;

signals:
    void lineAppended(const QString& line);
    void cleared();

private:
    std::size_t capacity_;
    std::deque<QString> lines_;
};

}  // namespace panlink

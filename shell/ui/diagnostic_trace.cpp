/*
 * Keeps only the newest trace lines in a deque: append adds a line, drops the oldest beyond
 * capacity (a capacity of zero keeps none, though the signal still fires) and signals, and lines
 * copies them oldest first.
 */
#include "shell/ui/diagnostic_trace.h"

namespace panlink {

void DiagnosticTrace::append(const QString& line) {
    lines_.push_back(line);
    while (lines_.size() > capacity_)
        lines_.pop_front();
    emit lineAppended(line);
}

void DiagnosticTrace::clear() {
    lines_.clear();
    emit cleared();
}

QStringList DiagnosticTrace::lines() const {
    QStringList all;
    all.reserve(static_cast<qsizetype>(lines_.size()));
    for (const QString& line : lines_)
        all << line;
    return all;
}

bool DiagnosticTrace::contains(const QString& text) const {
    for (const QString& line : lines_) {
        if (line.contains(text))
            return true;
    }
    return false;
}

}  // namespace panlink

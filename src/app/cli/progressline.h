// The progress line of long commands on a terminal: what is being done,
// records done / total, the rate and the time left, redrawn in place on one
// line of standard error. Nothing at all when standard error is not a
// terminal (a log file or a pipe gets no carriage returns), or with --quiet.
#pragma once

#include "core/progress.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace ovaft::cli {

class ProgressLine final : public ProgressSink {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Writer = std::function<void(const QString&)>;

    // Draws on `stream` through `write`; `clock` gives the time (tests set both).
    ProgressLine(Writer write, Clock clock);
    ~ProgressLine() override;

    // A line on stderr when it is a terminal and not `quiet`; nullptr otherwise.
    static std::unique_ptr<ProgressLine> forStandardError(bool quiet);

    void begin(const QString& what, std::int64_t total) override;
    void advance(std::int64_t done) override;
    void finish() override;

    // The text of the line (no carriage return): "Importing pay records:
    // 52,000 / 106,000 records (49%), 12,345 records/s, 0:04 left".
    static QString text(const QString& what, std::int64_t done, std::int64_t total, double seconds);

private:
    void draw(bool force);
    Writer write_;
    Clock clock_;
    QString what_;
    std::int64_t total_ = 0;
    std::int64_t done_ = 0;
    std::chrono::steady_clock::time_point started_, drawn_;
    int shownWidth_ = 0;
    bool open_ = false;
};

}  // namespace ovaft::cli

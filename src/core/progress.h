// Counting long work (an import, an export, a backup, a restore) for whoever
// shows it: a progress bar in a window, a progress line on a terminal.
//
// The worker says what it is doing and how many records there are, then how
// many are done as it goes; it never knows how, or whether, that is shown.
// Plain virtual calls, no engine and no Qt widget behind them, so every layer
// can feed one.
#pragma once

#include <QString>

#include <cstdint>

namespace ovaft {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // A piece of work starts: `total` records (0 when the total is unknown).
    virtual void begin(const QString& what, std::int64_t total) = 0;
    // `done` records of the current piece are done (counted from its begin()).
    virtual void advance(std::int64_t done) = 0;
    // The current piece is over (done, refused or failed).
    virtual void finish() = 0;
};

// A worker's handle on an optional sink: counts records and hands the count
// on every `stride` records, so a loop over a million rows pays one
// increment per row and a virtual call now and then.
class ProgressCounter {
public:
    explicit ProgressCounter(ProgressSink* sink, std::int64_t stride = 256) : sink_(sink), stride_(stride) {}
    ProgressCounter(const ProgressCounter&) = delete;
    ProgressCounter& operator=(const ProgressCounter&) = delete;
    ~ProgressCounter() { end(); }

    void begin(const QString& what, std::int64_t total) {
        end();
        done_ = 0;
        open_ = sink_ != nullptr;
        if (open_) sink_->begin(what, total);
    }
    void step(std::int64_t records = 1) {
        done_ += records;
        if (open_ && (done_ - reported_ >= stride_)) {
            reported_ = done_;
            sink_->advance(done_);
        }
    }
    // Hands on the last count and closes the piece.
    void end() {
        if (!open_) return;
        if (reported_ != done_) sink_->advance(done_);
        sink_->finish();
        open_ = false;
        reported_ = 0;
    }
    std::int64_t done() const { return done_; }

private:
    ProgressSink* sink_;
    std::int64_t stride_;
    std::int64_t done_ = 0;
    std::int64_t reported_ = 0;
    bool open_ = false;
};

}  // namespace ovaft

/*
 * Writes one line of progress text over itself with carriage returns, counting records against an
 * optional total. begin stores the text and the total and stamps the start time, advance stores
 * the newest count, and finish draws the last count and ends the line with a newline; all three go
 * through draw, which builds the line with text. While no line is open, advance and finish do
 * nothing, and a begin on an open line finishes that one first. Time and output come from the two
 * functions handed to the constructor.
 */
#include "app/cli/progressline.h"

#include <QLocale>

#include <unistd.h>

namespace ovaft::cli {

namespace {

QString count(std::int64_t n) { return QLocale(QLocale::English).toString(static_cast<qlonglong>(n)); }

QString duration(std::int64_t seconds) {
    // 65 seconds give 1:05 and 3,725 give 1:02:05: the minutes get a leading zero only when an
    // hour stands before them.
    const std::int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    const QString ms = QStringLiteral("%1:%2").arg(m, h > 0 ? 2 : 1, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return h > 0 ? QString::number(h) + u':' + ms : ms;
}

// Redrawn at most this often: a terminal that scrolls a million lines a
// second would cost more than the work it reports.
constexpr auto kRedraw = std::chrono::milliseconds(100);

}  // namespace

ProgressLine::ProgressLine(Writer write, Clock clock) : write_(std::move(write)), clock_(std::move(clock)) {}

ProgressLine::~ProgressLine() {
    if (open_) finish();
}

std::unique_ptr<ProgressLine> ProgressLine::forStandardError(bool quiet) {
    if (quiet || !::isatty(STDERR_FILENO)) return nullptr;
    return std::make_unique<ProgressLine>(
        [](const QString& s) {
            const QByteArray bytes = s.toLocal8Bit();
            std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
            std::fflush(stderr);
        },
        [] { return std::chrono::steady_clock::now(); });
}

QString ProgressLine::text(const QString& what, std::int64_t done, std::int64_t total, double seconds) {
    QString line = what + QStringLiteral(": ") + count(done);
    if (total > 0) {
        line += QStringLiteral(" / ") + count(total) + QStringLiteral(" records");
        // Integer division rounds down, so 100% shows only once done reaches total: 999 of 1,000
        // gives 99%.
        line += QStringLiteral(" (%1%)").arg(done >= total ? 100 : done * 100 / total);
    } else {
        line += QStringLiteral(" records");
    }
    if (seconds > 0.0 && done > 0) {
        const double rate = static_cast<double>(done) / seconds;
        line += QStringLiteral(", ") + count(static_cast<std::int64_t>(rate)) + QStringLiteral(" records/s");
        if (total > done) {
            // Adding 0.5 before the cast rounds to the nearest second: 9.6 becomes 10.
            const auto left = static_cast<std::int64_t>(static_cast<double>(total - done) / rate + 0.5);
            line += QStringLiteral(", ") + duration(left) + QStringLiteral(" left");
        }
    }
    return line;
}

void ProgressLine::begin(const QString& what, std::int64_t total) {
    if (open_) finish();
    what_ = what;
    total_ = total;
    done_ = 0;
    started_ = clock_();
    drawn_ = started_;
    open_ = true;
    draw(true);
}

void ProgressLine::advance(std::int64_t done) {
    if (!open_) return;
    done_ = done;
    draw(false);
}

void ProgressLine::finish() {
    if (!open_) return;
    draw(true);
    write_(QStringLiteral("\n"));
    open_ = false;
    shownWidth_ = 0;
}

void ProgressLine::draw(bool force) {
    const auto now = clock_();
    if (!force && now - drawn_ < kRedraw) return;
    drawn_ = now;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    QString line = text(what_, done_, total_, seconds);
    // Blanks over the rest of a longer line drawn before.
    const int width = static_cast<int>(line.size());
    // After a line of 40 characters, one of 35 gets five blanks; shownWidth_ then holds 35,
    // without the blanks.
    if (width < shownWidth_) line += QString(shownWidth_ - width, u' ');
    shownWidth_ = width;
    write_(u'\r' + line);
}

}  // namespace ovaft::cli

// The parsers of typed and file-read amounts, rates, scaled numbers and
// dates: no crash, no undefined behaviour, and what is accepted reads back
// the same from its own written form.
#include "core/dates.h"
#include "core/decimal.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace ovaft;

namespace {

void require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256) return 0;  // longer texts add nothing a box or a cell could hold
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    if (const auto m = Money::parse(text)) {
        require(Money::parse(m->toString(4)) == *m);
        (void)m->truncated(2);
        (void)m->roundedHalfAwayFromZero(2);
        (void)m->roundedHalfUp(2);
    }
    if (const auto r = Rate::parse(text)) {
        require(Rate::parse(r->toString()) == *r);
        (void)r->truncated(5).roundedHalfUp(4);
        // A product too large for an amount is refused by an exception, by design.
        if (const auto m = Money::parse(text)) {
            try {
                (void)(*m * *r).truncated(2);
            } catch (const std::overflow_error&) {
            }
        }
    }
    for (int scale = 0; scale <= 7; ++scale) (void)detail::parseScaled(text, scale);

    for (const auto& d : {parseDateText(text), parseIsoDate(text), parseAnyDate(text)}) {
        if (!d) continue;
        require(d->isValid());
        require(parseIsoDate(formatIsoDate(*d)) == *d);
        require(parseAnyDate(formatLongDate(*d)) == *d);
        (void)meansNoDate(*d, NoDateRule::OutsideWorkingRange);
    }
    return 0;
}

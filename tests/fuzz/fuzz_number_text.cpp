// Number texts from arbitrary text: no crash, no undefined behaviour, results
// within their ranges, and halves rounded to the even neighbour.
#include "record/NumberText.h"
#include "record/UnitText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace Number;

// Any failed condition aborts, which is how the fuzzer records a finding.
static void check(bool condition)
{
    if (!condition)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const double leading = LeadingNumber(text);
    check(std::isfinite(leading));
    // Each of the 15 boxes gets the leading number only to catch crashes; the texts are thrown
    // away.
    for (int box = 0; box < 15; ++box)
        (void)UnitText::forBox(box, leading);
    const QString shown = NumberText(leading);
    check(!shown.isEmpty() && !shown.startsWith(u' '));
    // The signed text is one character longer than the plain text unless the plain text already
    // starts with a minus, e.g. a shown "3" needs a signed text of two characters.
    check(SignedNumberText(leading).size() == shown.size() + (shown.startsWith(u'-') ? 0 : 1));

    if (const std::optional<double> number = DecimalNumber(text)) {
        check(std::isfinite(*number));
        const double rounded = RoundHalfEven(*number);
        check(std::fabs(rounded - *number) <= 0.5);
        // Only exact halves land here, and they must round to an even whole number.
        if (std::fabs(rounded - *number) == 0.5)
            check(std::fmod(rounded, 2.0) == 0.0);
    }
    if (const std::optional<quint8> byte = ByteValue(text))
        check(RoundHalfEven(*DecimalNumber(text)) == *byte);
    if (const std::optional<qint32> value = Int32Value(text)) {
        check(Int32FromBytes(Int32Bytes(*value)) == *value);
        check(RoundHalfEven(*DecimalNumber(text)) == double(*value));
    }

    // Below 1e15 every whole double is exact, so high*256+low can be compared with ==; for 1000
    // the check is met by high 3, low 232.
    if (std::fabs(leading) < 1e15 && leading == std::floor(leading)) {
        const Split16 split = SplitWord(leading);
        check(split.low >= 0.0 && split.low < 256.0 && split.high * 256.0 + split.low == leading);
    }
    return 0;
}

#include "conversion/recorders/decoders/SeismographDecoders.h"
#include "conversion/recorders/decoders/TextItems.h"

#include "common/NumberText.h"

namespace rec {

namespace {

// A header number rounded to a 16-bit word.
std::optional<qint16> word16(QByteArrayView text)
{
    // Text that is not a number counts as 0 through numberOr0, so only numbers out of range give
    // no word.
    return suite::roundToInt16(numberOr0(text));
}

} // namespace

Proposal AmbrogeoDecoder::probe(const QByteArray& bytes) const
{
    Proposal p;
    const QList<QByteArrayView> lines = firstLines(bytes, 11);
    if (lines.size() < 11) {
        p.problems << QStringLiteral("%1 header lines, 11 needed (channels on line 8, samples on line 9, "
                                     "record length on line 11)")
                          .arg(lines.size());
        return p;
    }
    // Lines that hold no number read as 0, which leads to the zero-samples problem below.
    const double samples = numberOr0(lines[8]);
    const double length = numberOr0(lines[10]);
    p.channels = wholeCount(numberOr0(lines[7]));
    p.samples = wholeCount(samples);
    p.recordLength = length;
    if (samples == 0) {
        p.problems << QStringLiteral("line 9 gives 0 samples: no sample interval");
        return p;
    }
    // The record length is taken in ms (as the message says) and turned into a per-sample interval
    // in units of 1/1000 of that; for example, 512 over 1024 samples gives 500.
    if (const auto dt = suite::roundToInt16(length / samples * 1000.0))
        p.interval = *dt;
    else
        p.problems << QStringLiteral("the sample interval %1 ms / %2 samples does not fit a 16-bit word")
                          .arg(suite::plainNumberText(length), suite::plainNumberText(samples));
    return p;
}

DecodeResult AmbrogeoDecoder::decode(const QByteArray& bytes, const DecodeParams& params, const EntryPlace& place,
                                     TraceSink& sink) const
{
    DecodeResult r;
    if ((r.error = checkShape(params)))
        return r;
    const qint32 C = params.channels;
    // Each sample time holds kValuesPerTime values, so one record cannot hold more channels than
    // that.
    if (C > kValuesPerTime) {
        r.error = DecodeError{failure::BadParameter,
                              QStringLiteral("%1 channels per record: a record holds at most %2").arg(C).arg(kValuesPerTime)};
        return r;
    }
    LineCursor cursor(bytes);
    QList<QByteArrayView> lines;
    // Exactly kHeaderLines lines are consumed, so cursor.position() afterwards marks where the
    // data values begin.
    while (lines.size() < kHeaderLines) {
        const auto line = cursor.next();
        if (!line)
            break;
        lines << *line;
    }
    if (lines.size() < kHeaderLines) {
        r.error = DecodeError{failure::ShortFile,
                              QStringLiteral("%1 lines, shorter than the %2 header lines").arg(lines.size()).arg(kHeaderLines)};
        return r;
    }
    TraceWords words = sharedWords(params, place, 1);
    words.duse = 1;
    {
        const QByteArrayView date = lines[4];
        const QByteArrayView time = lines[5];
        const auto year = suite::roundToInt16(numberOr0(date.last(qMin<qsizetype>(4, date.size()))) + 2000.0);
        const auto d = suite::roundToInt16(numberOr0(characters(date, 2, 4)));
        const auto m = suite::roundToInt16(numberOr0(characters(date, 5, 6)));
        // The day word is (month - 1) * 30 + day, for example month 3 and day 15 give 75; it is
        // empty unless both parts fit.
        const auto day = d && m ? suite::roundToInt16((double(*m) - 1.0) * 30.0 + *d) : std::nullopt;
        const auto hour = word16(characters(time, 2, 3));
        const auto minute = word16(characters(time, 5, 6));
        // If any date or time word does not fit in 16 bits, decoding stops before any trace is
        // written.
        if (!year || !day || !hour || !minute) {
            r.error = DecodeError{failure::DoesNotFit,
                                  QStringLiteral("the date \"%1\" or time \"%2\" (lines 5 and 6) does not fit the "
                                                 "16-bit date words")
                                      .arg(QString::fromLatin1(date), QString::fromLatin1(time))};
            return r;
        }
        words.year = *year;
        words.day = *day;
        words.hour = *hour;
        words.minute = *minute;
    }

    const qint64 ns = params.samples;
    // Every channel is buffered first, because the values arrive interleaved by time and each
    // trace needs all of its samples.
    std::vector<std::vector<float>> channels(static_cast<size_t>(C), std::vector<float>(static_cast<size_t>(ns)));
    // Number reading starts right after the last header line.
    TextItems items(bytes, ItemSeparators::CommaBlankLineEnd, cursor.position());
    for (qint64 s = 0; s < ns; ++s) {
        // All kValuesPerTime values of each time are read and range-checked, even when fewer
        // channels are kept, so that reading stays aligned with the next sample time.
        for (int k = 0; k < kValuesPerTime; ++k) {
            const auto value = items.nextNumber();
            if (!value) {
                r.error = DecodeError{failure::ShortFile,
                                      QStringLiteral("%1 values after the header, %2 needed (%3 samples of %4 values)")
                                          .arg(items.itemsRead())
                                          .arg(ns * kValuesPerTime)
                                          .arg(ns)
                                          .arg(kValuesPerTime)};
                r.nonNumbers = items.nonNumbers();
                return r;
            }
            const auto sample = suite::roundToInt16(*value);
            if (!sample) {
                r.error = DecodeError{failure::DoesNotFit,
                                      QStringLiteral("value %1 (sample %2 of channel %3) is not a 16-bit sample")
                                          .arg(suite::plainNumberText(*value))
                                          .arg(s + 1)
                                          .arg(k + 1)};
                return r;
            }
            // Values of channels beyond C are read but dropped.
            if (k < C)
                channels[size_t(k)][size_t(s)] = float(*sample);
        }
    }
    // values left over: the record holds more sample times than the layout
    if (items.skipRest() > 0) {
        r.nonNumbers = items.nonNumbers();
        r.error = misfit(QStringLiteral("%1 values after the header, more than the %2 of %3 samples of %4 values: "
                                        "the record does not fit the layout")
                             .arg(items.itemsRead())
                             .arg(ns * kValuesPerTime)
                             .arg(ns)
                             .arg(kValuesPerTime));
        return r;
    }
    // Text items that were not numbers are passed on to the result even when decoding succeeds.
    r.nonNumbers = items.nonNumbers();
    return putChannels(
        sink, params, words,
        [&](qint32 c, std::vector<float>& samples, DecodeResult&) {
            // Channel c takes the buffer filled at index c - 1.
            samples = std::move(channels[size_t(c - 1)]);
            return true;
        },
        r);
}

} // namespace rec

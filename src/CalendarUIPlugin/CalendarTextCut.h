#pragma once

// Cutting a text to a number of UTF-16 units without leaving half of a
// two-unit character at its end.

#include <QString>
#include <QStringView>

namespace CalendarTextCut {

// When the unit before the cut is a high surrogate.
enum PairRule {
    AnyHighSurrogate, // it goes, whatever follows it
    WholePairOnly,    // it goes only when its low half follows (a broken pair stays as it is)
};

// Where a cut before unit n lands: n, or n - 1 where that would split a pair.
inline int CutPoint(const QString &text, int n, PairRule rule)
{
    if (n <= 0 || n >= text.size() || !text.at(n - 1).isHighSurrogate())
        return n;
    return (rule == AnyHighSurrogate || text.at(n).isLowSurrogate()) ? n - 1 : n;
}

// The text cut to at most maxLength units, with the mark appended where it was
// cut; a text that fits, or a negative maxLength, leaves it whole.
inline QString Left(const QString &text, int maxLength, PairRule rule, QStringView mark = {})
{
    if (maxLength < 0 || text.size() <= maxLength)
        return text;
    QString cut = text.left(CutPoint(text, maxLength, rule));
    cut.append(mark);
    return cut;
}

} // namespace CalendarTextCut

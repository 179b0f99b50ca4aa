/*
 * Turns counts, fractions, seconds and dates into display text through stateless functions that
 * build on one another, so a period is two date labels and a fraction is rounded before it is
 * written as a percentage.
 */
#include "ValueFormats.h"

namespace Parlix {

namespace {

QString TwoDigits(std::uint32_t value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

QString FormatCount(std::int64_t value, const QLocale& locale)
{
    QLocale grouped = locale;
    // Clearing the flag on a copy brings the separators back even for a locale set to omit them.
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    // Higher bits drop out: 4294967301 gives 5, and 4294967295 gives -1.
    return grouped.toString(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

QString FormatPercent(std::int64_t percent)
{
    return QString::number(percent) + u'%';
}

QString FormatPercentage(float fraction)
{
    return FormatPercent(Platform::Round(static_cast<double>(fraction) * 100));
}

QString FormatDuration(std::uint32_t seconds)
{
    const std::uint32_t hours = seconds / 3600;
    // Minutes wrap at 60 and the rest goes to the hours: 3725 gives 02:05, then 01:02:05.
    QString text = TwoDigits(seconds / 60 % 60) + u':' + TwoDigits(seconds % 60);
    if (hours > 0)
        text.prepend(TwoDigits(hours) + u':');
    return text;
}

QString FormatPoints(std::int64_t points)
{
    return QString::number(points) + QStringLiteral(" pts");
}

QString DateLabel(Platform::TDateTime date, const QLocale& locale)
{
    const Platform::TDateParts parts = Platform::DecodeDateTime(date);
    return QStringLiteral("%1 %2 %3")
        .arg(parts.Day)
        .arg(locale.monthName(parts.Month, QLocale::ShortFormat))
        .arg(parts.Year, 4, 10, QLatin1Char('0'));
}

QString FormatPeriod(Platform::TDateTime first, Platform::TDateTime last, const QLocale& locale)
{
    return QStringLiteral("From %1 - %2").arg(DateLabel(first, locale), DateLabel(last, locale));
}

std::int64_t FocusPercent(float chatFocus)
{
    return Platform::Round(static_cast<double>(chatFocus) * 100);
}

} // namespace Parlix

#pragma once

// Properties of our own in the calendar files we write.
namespace CalendarICalNames {
// The entry's account on the phone.
inline constexpr const char *Account = "X-KOVA-ACCOUNT";
// The phone's own repeat-rule text, kept beside the RRULE it maps to.
inline constexpr const char *Repeat = "X-KOVA-REPEAT";
// "CRLF": the entry's texts broke lines with CR LF on the phone.
inline constexpr const char *LineBreak = "X-KOVA-LINEBREAK";
// vCalendar: "1" for an all-day entry.
inline constexpr const char *AllDay = "X-KOVA-ALLDAY";
} // namespace CalendarICalNames

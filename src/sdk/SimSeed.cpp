/*
 * Fills a store with made-up calendar entries drawn from a seeded random generator. seedSample()
 * builds one entry at a time in a reused Records buffer, picks texts from the tables, computes
 * start and end as UTC seconds, and hands each finished entry to the store inside a single bulk()
 * call. Dates are handled as day numbers since 1970-01-01, which the civil-date helpers turn into
 * year, month and day for stamps and repeat rules. Each draw advances the shared generator, so
 * adding, removing or moving one changes what is generated after it.
 */
#include "SimSeed.h"

#include "KovaSdk.h"
#include "SimStore.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace sim {
namespace {

// splitmix64: small, fast, and the same sequence on every platform.
class Rng
{
public:
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must be above 0, or the modulo divides by zero. The modulo is taken unsigned, so the
    // result lies in 0..n-1.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // percent(30) is true for the draws 0..29; 0 is never true and 100 always is.
    bool percent(int p) { return below(100) < p; }

private:
    uint64_t m_state;
};

const char16_t *const kTitles[] = {
    u"Team meeting",
    u"Dentist appointment",
    u"Project review",
    u"Lunch with Anna",
    u"Flight to Berlin",
    u"Quarterly report due",
    u"Call the bank",
    u"Yoga class",
    u"Parent-teacher meeting",
    u"Car service",
    u"Birthday party",
    u"Weekly sync",
    u"Doctor's appointment",
    u"Pay rent",
    u"Conference call",
    u"Zahnarzttermin",
    u"Besprechung mit Müller",
    u"Geburtstag von Jürgen",
    u"Elternabend",
    u"Réunion d'équipe",
    u"Déjeuner avec Céline",
    u"Rendez-vous chez le médecin",
    u"Cita con el médico",
    u"Cumpleaños de Sofía",
    u"Reunión de presupuesto",
    u"项目评审会议",
    u"和客户吃午饭",
    u"季度总结",
    u"牙医预约",
    u"春节聚会",
    u"定例会議",
    u"歯医者の予約",
    u"出張（大阪）",
    u"팀 회의",
    u"Встреча с клиентом",
    u"День рождения мамы",
    u"ประชุมทีม",
    u"اجتماع الفريق",
};

const char16_t *const kLocations[] = {
    u"Room 4.12",
    u"Head office, Berlin",
    u"Café Central",
    u"北京市朝阳区建国路88号",
    u"会議室B",
    u"Zoom",
    u"Conference room \"Everest\"",
    u"Hauptbahnhof",
    u"Gare de Lyon",
    u"Dr. Smith's office",
    u"Online",
    u"上海浦东国际机场",
    u"東京駅",
    u"Hospital San José",
    u"Москва, Тверская 7",
    u"Home",
};

// Some of these hold line breaks, an ampersand or a hash sign, which readers of the seeded data
// have to cope with.
const char16_t *const kSummaries[] = {
    u"Bring the printed slides and the budget sheet.",
    u"Agenda: status, risks, next steps.",
    u"请带上身份证和合同。",
    u"Parking is behind the building; ask for the key at the desk.",
    u"Rückfragen bitte an Frau Schäfer.",
    u"Remember: gift & card!",
    u"Dial-in: +49 30 1234567, PIN 4711#",
    u"Line one\r\nLine two\r\nLine three",
    u"会議の資料を事前に確認してください。",
};

// Monday comes first, so the index is weekday() - 1.
const char *const kWeekdayCodes[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// Deduces the length from the array type; a plain pointer does not compile here, so a table cannot
// be measured wrongly.
template <class T, size_t N> constexpr size_t countOf(T (&)[N])
{
    return N;
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t daysFromCivil(int y, int m, int d)
{
    // Years are counted from March, which puts the leap day at the end of the year. January and
    // February therefore belong to the year before: 1970-01-01 is handled as day 306 of 1969.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down to the
    // right 400-year era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 is the day count from the internal origin to 1970-01-01.
    // For that date the sum is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int &y, int &m, int &d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Turns the day of the March-based year into a month index, 0 for March to 11 for February.
    // Day 306 gives 1532 / 153 = 10, which is January.
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 1 = Monday .. 7 = Sunday; 1970-01-01 was a Thursday.
int weekday(int64_t days)
{
    // The added 7 keeps the remainder of days before 1970 from going negative, and the 3 places
    // day 0 on Thursday: (0 + 7 + 3) % 7 + 1 = 4.
    return static_cast<int>(((days % 7) + 7 + 3) % 7) + 1;
}

struct Moment
{
    int64_t seconds; // since the epoch, UTC
};

Moment utcMoment(int64_t days, int hour, int minute)
{
    return Moment{days * 86400 + hour * 3600 + minute * 60};
}

// Local midnight of a civil date, as a UTC moment.
Moment localMidnight(int64_t days)
{
    int y, m, d;
    civilFromDays(days, y, m, d);
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    // A negative value makes mktime() work out whether daylight saving time applies on that date.
    t.tm_isdst = -1;
    const std::time_t local = std::mktime(&t);
    return Moment{static_cast<int64_t>(local)};
}

// "%1%2%3T%4%5%6Z" of a UTC moment.
void dateTimeText(Moment m, char16_t out[17])
{
    int64_t days = m.seconds / 86400;
    int64_t secs = m.seconds % 86400;
    // Moments before 1970 leave a negative remainder. Second -1 becomes second 86399 of day -1,
    // that is 23:59:59 on 1969-12-31.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    int y, mo, d;
    civilFromDays(days, y, mo, d);
    const int parts[6] = {
        y, mo, d, static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60)};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", parts[0], parts[1], parts[2], parts[3], parts[4],
                  parts[5]);
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<char16_t>(buf[i]);
    out[16] = 0;
}

void append(std::u16string &s, const char *ascii)
{
    while (*ascii)
        s.push_back(static_cast<char16_t>(*ascii++));
}

void appendNumber(std::u16string &s, int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    append(s, buf);
}

// A rule in one of the forms the page writes, for an entry starting on that day.
void repeatRule(Rng &rng, int64_t days, std::u16string &rule)
{
    int y, m, d;
    civilFromDays(days, y, m, d);
    const int w = weekday(days);
    // Counts which occurrence of its weekday the day is within the month: the 15th gives 14 / 7 +
    // 1 = 3, and days 29 to 31 give 5.
    const int n = (d - 1) / 7 + 1;
    rule.clear();
    switch (rng.below(9)) {
    case 0:
        append(rule, "D1 #0");
        break;
    case 1:
        // The day group is chosen to contain the starting day itself.
        append(rule, w <= 5 ? "W1 MO TU WE TH FR #0" : "W1 SA SU #0");
        break;
    case 2:
        // Written so by other calendar programs; the page reads it too.
        append(rule, rng.percent(30) ? "W2 FR TH WE TU MO #0" : "W2 MO TU WE TH FR #0");
        break;
    // Two of the nine draws lead here, so a weekly rule on the entry's own weekday is twice as
    // likely as each other form.
    case 3:
    case 4:
        append(rule, "W1 ");
        append(rule, kWeekdayCodes[w - 1]);
        append(rule, " #0");
        break;
    case 5:
        append(rule, "W2 ");
        append(rule, kWeekdayCodes[w - 1]);
        append(rule, " #0");
        break;
    // For Wednesday 2025-01-15 this case gives "MP1 3+ WE #0", the next one "MD1 15 #0" and the
    // default "YM1 1+ 15 #0".
    case 6:
        append(rule, "MP1 ");
        appendNumber(rule, n);
        append(rule, "+ ");
        append(rule, kWeekdayCodes[w - 1]);
        append(rule, " #0");
        break;
    case 7:
        append(rule, "MD1 ");
        appendNumber(rule, d);
        append(rule, " #0");
        break;
    default:
        append(rule, "YM1 ");
        appendNumber(rule, m);
        append(rule, "+ ");
        appendNumber(rule, d);
        append(rule, " #0");
        break;
    }
}

// Adds a field with one value and no parameter. Records copies the text, so callers can overwrite
// their buffer straight after the call.
void addField(Records &r, const char *name, const char16_t *value, size_t len)
{
    r.addOccurrence(name, std::strlen(name), -1, -1, nullptr, 0);
    r.addValue(value, len);
}

void addField(Records &r, const char *name, const std::u16string &value)
{
    addField(r, name, value.data(), value.size());
}

void addField(Records &r, const char *name, const char16_t *value)
{
    addField(r, name, value, std::char_traits<char16_t>::length(value));
}

} // namespace

int seedSample(Store &store, const std::vector<std::u16string> &accounts, int count, unsigned seed)
{
    if (count < 0)
        return KOVA_ERR_INVALID_ARG;
    // Entries spread over twenty years around 2025, so that some are pending and some done.
    const int64_t base = daysFromCivil(2025, 1, 1);
    Rng rng(seed);
    Records r;
    std::u16string text;
    char16_t stamp[17];
    tzset();
    return store.bulk([&]() -> int {
        for (int i = 0; i < count; ++i) {
            r.clear();
            // The id is a placeholder; the store assigns the real one on insertion.
            r.beginRecord(0);

            text = kTitles[rng.below(static_cast<int>(countOf(kTitles)))];
            if (rng.percent(30)) {
                text.push_back(u' ');
                appendNumber(text, rng.below(99) + 1);
            }
            addField(r, "title", text);
            if (rng.percent(40))
                addField(r, "summary", kSummaries[rng.below(static_cast<int>(countOf(kSummaries)))]);
            if (rng.percent(65))
                addField(r, "location", kLocations[rng.below(static_cast<int>(countOf(kLocations)))]);

            // Offsets run from -3650 to +3650 days, about ten years on either side of the base
            // date.
            const int64_t day = base - 3650 + rng.below(7301);
            const bool allDay = rng.percent(15);
            Moment start, end;
            if (allDay) {
                // Four in five all-day entries last one day, the others two to four.
                const int days = rng.percent(80) ? 1 : 2 + rng.below(3);
                start = localMidnight(day);
                end = localMidnight(day + days); // midnight after the last day
            } else {
                start = utcMoment(day, 6 + rng.below(14), 15 * rng.below(4));
                // One in twenty timed entries lasts one to three whole days; the others last 30 to
                // 240 minutes in quarter-hour steps.
                const int minutes = rng.percent(5) ? 1440 * (1 + rng.below(3)) : 30 + 15 * rng.below(15);
                end = Moment{start.seconds + minutes * 60};
            }
            dateTimeText(start, stamp);
            addField(r, "starttime", stamp, 16);
            dateTimeText(end, stamp);
            addField(r, "endtime", stamp, 16);
            addField(r, "allday", allDay ? u"1" : u"0");

            if (rng.percent(30)) {
                repeatRule(rng, day, text);
                addField(r, "repeat", text);
            }

            const int roll = rng.below(100);
            // The thresholds give no reminder in 35% of entries, one in 40%, two in 15% and three
            // in 10%.
            const int reminders = roll < 35 ? 0 : roll < 75 ? 1 : roll < 90 ? 2 : 3;
            if (reminders) {
                static const int kLeadMinutes[] = {0, 5, 10, 15, 30, 60, 120, 1440};
                r.addOccurrence("alarm", 5, -1, -1, nullptr, 0);
                // Picks a run of neighbouring leads that fits in the table. With three reminders
                // and first = 2 the leads are 30, 15 and 10 minutes.
                int first = rng.below(static_cast<int>(countOf(kLeadMinutes)) - reminders + 1);
                for (int k = 0; k < reminders; ++k) {
                    // Distinct leads, the earliest reminder first; none after the start.
                    const int lead = kLeadMinutes[first + reminders - 1 - k];
                    dateTimeText(Moment{start.seconds - lead * 60}, stamp);
                    r.addValue(stamp, 16);
                }
            }

            // An empty list takes no draw either, so the same seed yields different later choices
            // with and without accounts.
            if (!accounts.empty())
                addField(r, "x_account", accounts[static_cast<size_t>(rng.below(static_cast<int>(accounts.size())))]);
            if (rng.percent(25)) {
                const char16_t digit[2] = {static_cast<char16_t>(u'1' + rng.below(3)), 0};
                addField(r, "priority", digit, 1);
            }

            int id = 0;
            // A non-zero code ends the run and becomes the result of the whole bulk operation.
            if (int rc = store.insertInBulk(0, r, 0, id))
                return rc;
        }
        return KOVA_OK;
    });
}

} // namespace sim

#include "SimDevice.h"

#include <climits>

namespace sim {

std::vector<KOVA_CAL_FIELD_PROFILE> fieldProfile()
{
    // name, maxLength, text4 (storage class), text3 (vCalendar property),
    // text1 (label), text2 (value form), flag1 (required), flag2 (several
    // values), number1 (max occurrences), number2 (max values per occurrence),
    // number3 (default value type), number4 (field id)
    return {
        {"title", 128, "text", "SUMMARY", "Title", "text", 1, 0, 1, 1, -1, 1},
        {"summary", 512, "text", "DESCRIPTION", "Description", "text", 0, 0, 1, 1, -1, 2},
        {"location", 128, "text", "LOCATION", "Location", "text", 0, 0, 1, 1, -1, 3},
        {"starttime", 16, "datetime", "DTSTART", "Start", "yyyymmddThhmmssZ", 1, 0, 1, 1, -1, 4},
        {"endtime", 16, "datetime", "DTEND", "End", "yyyymmddThhmmssZ", 1, 0, 1, 1, -1, 5},
        {"allday", 1, "flag", "X-ALLDAY", "All day", "0|1", 0, 0, 1, 1, -1, 6},
        {"repeat", 64, "rule", "RRULE", "Repeat", "vCalendar 1.0 rule", 0, 0, 1, 1, -1, 7},
        {"alarm", 16, "datetime", "AALARM", "Reminder", "yyyymmddThhmmssZ", 0, 1, 1, 5, -1, 8},
        {"x_account", 64, "text", "X-ACCOUNT", "Account", "text", 0, 0, 1, 1, -1, 9},
        {"priority", 2, "number", "PRIORITY", "Priority", "0-9", 0, 0, 1, 1, -1, 10},
    };
}

const std::u16string &defaultAccounts()
{
    static const std::u16string text = u"Phone\r\nuser@example.com;Exchange\r\nWork\r\n\x18"
                                       u"sync=2;anchor=7f3a";
    return text;
}

std::vector<std::u16string> accountNames(const std::u16string &text)
{
    std::vector<std::u16string> names;
    std::u16string current;
    for (char16_t c : text) {
        if (c == 0x18)
            break;
        if (c == u'\r' || c == u'\n') {
            if (!current.empty() && current != u"null;null")
                names.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    return names;
}

namespace {

// GSM 03.38 default alphabet, the characters outside ASCII.
bool inGsmBasicNonAscii(char16_t c)
{
    switch (c) {
    case 0x00A3:
    case 0x00A5:
    case 0x00E8:
    case 0x00E9:
    case 0x00F9:
    case 0x00EC:
    case 0x00F2:
    case 0x00C7:
    case 0x00D8:
    case 0x00F8:
    case 0x00C5:
    case 0x00E5:
    case 0x0394:
    case 0x03A6:
    case 0x0393:
    case 0x039B:
    case 0x03A9:
    case 0x03A0:
    case 0x03A8:
    case 0x03A3:
    case 0x0398:
    case 0x039E:
    case 0x00C6:
    case 0x00E6:
    case 0x00DF:
    case 0x00C9:
    case 0x00A4:
    case 0x00A1:
    case 0x00C4:
    case 0x00D6:
    case 0x00D1:
    case 0x00DC:
    case 0x00A7:
    case 0x00BF:
    case 0x00E4:
    case 0x00F6:
    case 0x00F1:
    case 0x00FC:
    case 0x00E0:
        return true;
    default:
        return false;
    }
}

bool inGsmExtension(char16_t c)
{
    switch (c) {
    case 0x000C:
    case u'^':
    case u'{':
    case u'}':
    case u'\\':
    case u'[':
    case u'~':
    case u']':
    case u'|':
    case 0x20AC:
        return true;
    default:
        return false;
    }
}

// Septets of one character in GSM 7-bit, 0 when it has none.
int septets(char16_t c)
{
    if (c == u'\n' || c == u'\r')
        return 1;
    if (c >= 0x20 && c < 0x7F) {
        if (c == u'`')
            return 0;
        return inGsmExtension(c) ? 2 : 1;
    }
    if (inGsmBasicNonAscii(c))
        return 1;
    return inGsmExtension(c) ? 2 : 0;
}

short saturate(size_t n)
{
    return n > SHRT_MAX ? SHRT_MAX : static_cast<short>(n);
}

} // namespace

short storedLength(const char16_t *text, size_t length, bool notProductType1, bool encodeAll)
{
    if (encodeAll)
        return saturate(length);
    size_t gsm = 0;
    for (size_t i = 0; i < length; ++i) {
        const int s = septets(text[i]);
        if (s == 0 || (s == 2 && !notProductType1))
            return saturate(length);
        gsm += static_cast<size_t>(s);
    }
    return saturate(gsm);
}

} // namespace sim

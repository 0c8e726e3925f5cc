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

// GSM 03.38 default alphabet: the characters outside ASCII, and the
// extension table (escape + character).
const char16_t kGsmBasicNonAscii[] = u"£¥èéùìòÇØøÅåΔΦΓΛΩΠΨΣΘΞÆæßÉ¤¡ÄÖÑÜ§¿äöñüà";
const char16_t kGsmExtension[] = u"\f^{}\\[~]|€";

bool contains(const char16_t *set, char16_t c)
{
    for (; *set; ++set) {
        if (*set == c)
            return true;
    }
    return false;
}

// Septets of one character in GSM 7-bit, 0 when it has none.
int septets(char16_t c)
{
    if (c == u'\n' || c == u'\r')
        return 1;
    if (c >= 0x20 && c < 0x7F) {
        if (c == u'`')
            return 0;
        return contains(kGsmExtension, c) ? 2 : 1;
    }
    if (contains(kGsmBasicNonAscii, c))
        return 1;
    return contains(kGsmExtension, c) ? 2 : 0;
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

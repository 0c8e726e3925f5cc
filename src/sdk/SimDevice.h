// What the simulated phone reports about itself: its calendar field profile,
// its default account text, and the length of a text as it stores it.
#ifndef SIM_DEVICE_H
#define SIM_DEVICE_H

#include "KovaSdk.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sim {

// The calendar field profile; the texts are static, the array is the caller's.
std::vector<KOVA_CAL_FIELD_PROFILE> fieldProfile();

// The accounts the phone holds: names ending in CR LF, one "name;more" entry,
// then the separator 0x18 and data the page does not show.
const std::u16string &defaultAccounts();

// Account names of an account text as the page lists them (before 0x18, one per line).
std::vector<std::u16string> accountNames(const std::u16string &text);

// Stored length of a text:
//  - encodeAll set: UCS-2, every UTF-16 unit counts 1;
//  - otherwise GSM 7-bit when every character is in the GSM default alphabet:
//    one septet each, an extension-table character ("^{}\[~]|€", form feed)
//    two (escape + character); a phone of product type 1 (notProductType1 0)
//    has no extension table, so such a text is stored as UCS-2;
//  - otherwise UCS-2 (a character outside the BMP counts 2).
// Units, not bytes, so that the result compares with a field's maxLength.
// Saturates at 32767.
short storedLength(const char16_t *text, size_t length, bool notProductType1, bool encodeAll);

} // namespace sim

#endif

#pragma once

// What an import needs to know about the phone it fills.

#include "CalendarTypes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct CalendarImportOptions
{
    // The account every entry goes to; empty: the account an entry names in
    // the file where the phone has it, otherwise defaultAccount.
    QString account;
    QString defaultAccount;
    QStringList accounts; // the phone's accounts
    // Duplicate keys (CalendarRecordFields::DuplicateKey) of the phone's entries.
    QSet<QString> existing;
    // The phone's field profile: values longer than a field takes are cut (and said).
    QList<CalendarField> fields;
};

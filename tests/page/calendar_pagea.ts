<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<!-- Test language: texts that show which rule made them. -->
<context>
    <name>CalendarUIPlugin</name>
    <message>
        <source>IDS_STR_NOCALENDAR</source>
        <translation>No entries (A)</translation>
    </message>
    <message>
        <source>IDS_STR_CALENDARCOUNT</source>
        <translation>One entry (A)</translation>
    </message>
    <message>
        <source>IDS_STR_CALENDARCOUNTS</source>
        <translation>%d entries (A)</translation>
    </message>
    <message>
        <source>IDS_STR_ADDNEW</source>
        <translation>New entry (A)</translation>
    </message>
    <message>
        <source>IDS_STR_ALLACCOUNT</source>
        <translation>All accounts (A)</translation>
    </message>
    <message>
        <source>IDS_STR_TIPS_RECORDTYPE_PENDING</source>
        <translation>Pending (A)</translation>
    </message>
    <message>
        <source>IDS_STR_TIPS_RECORDTYPE_DONE</source>
        <translation>Done (A)</translation>
    </message>
    <message>
        <source>IDS_STR_TIPS_RECORDTYPE_ALL</source>
        <translation>All (A)</translation>
    </message>
    <message>
        <source>IDS_CORE_DELETE</source>
        <translation>Delete (A)</translation>
    </message>
    <message>
        <source>IDS_CORE_REFRESH</source>
        <translation>Refresh (A)</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<!-- Test language: texts that show which rule made them. -->
<context>
    <name>CalendarUIPlugin</name>
    <message>
        <source>IDS_STR_NOCALENDAR</source>
        <translation>No entries (B)</translation>
    </message>
    <message>
        <source>IDS_STR_CALENDARCOUNT</source>
        <translation>One entry (B)</translation>
    </message>
    <message>
        <source>IDS_STR_CALENDARCOUNTS</source>
        <translation> entries (B)</translation>
    </message>
    <message>
        <source>IDS_STR_ALLACCOUNT</source>
        <translation>All accounts (B)</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<!-- Test language: texts that show which rule made them. -->
<context>
    <name>CalendarUIPlugin</name>
    <message>
        <source>IDS_STR_NOCALENDAR</source>
        <translation>No entries (C)</translation>
    </message>
    <message>
        <source>IDS_STR_CALENDARCOUNT</source>
        <translation>One entry (C)</translation>
    </message>
    <message>
        <source>IDS_STR_CALENDARCOUNTS</source>
        <translation>%d of %d entries (C)</translation>
    </message>
</context>
</TS>

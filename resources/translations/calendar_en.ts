<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CalendarUIPlugin</name>
    <message>
        <source>IDS_CORE_DELETE</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>IDS_CORE_PROMPT</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>IDS_CORE_REFRESH</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>IDS_CORE_REFRESH_FAIL</source>
        <translation>The calendar could not be read from the phone. Check the connection and try again.</translation>
    </message>
    <message>
        <source>IDS_CORE_REFRESH_TEXT</source>
        <translation>Reading the calendar from the phone...</translation>
    </message>
    <message>
        <source>IDS_CORE_SEARCH</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>IDS_ICAL_ACCOUNT_FROM_FILE</source>
        <translation>As named in the file</translation>
    </message>
    <message>
        <source>IDS_ICAL_ACCOUNT_QUESTION</source>
        <translation>Add the entries of %1 to which account?</translation>
    </message>
    <message>
        <source>IDS_ICAL_CANCELLED</source>
        <translation>Cancelled: %1 entries were added, %2 were not.</translation>
    </message>
    <message>
        <source>IDS_ICAL_COPY</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_EMPTY</source>
        <translation>%1: the file is empty.</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_NOT_CALENDAR</source>
        <translation>%1, line %2: this is not a calendar file (BEGIN:VCALENDAR expected).</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_NO_PHONE</source>
        <translation>The phone is not ready: nothing was read or written.</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_READ</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_TOO_LARGE</source>
        <translation>%1: the file is larger than 100 MB.</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_WRITE</source>
        <translation>%1 cannot be written: %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORT</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORTED</source>
        <translation>%1 entries written to %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORTED_ONE</source>
        <translation>1 entry written to %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORTING</source>
        <translation>Exporting the calendar...</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORT_CANCELLED</source>
        <translation>Export cancelled; %1 was not changed.</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORT_TITLE</source>
        <translation>Export calendar</translation>
    </message>
    <message>
        <source>IDS_ICAL_FILTER_ALL</source>
        <translation>Calendar files (*.ics *.vcs)</translation>
    </message>
    <message>
        <source>IDS_ICAL_FILTER_ICS</source>
        <translation>iCalendar (*.ics)</translation>
    </message>
    <message>
        <source>IDS_ICAL_FILTER_VCS</source>
        <translation>vCalendar 1.0 (*.vcs)</translation>
    </message>
    <message>
        <source>IDS_ICAL_IMPORT</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>IDS_ICAL_IMPORTING</source>
        <translation>Importing the calendar...</translation>
    </message>
    <message>
        <source>IDS_ICAL_IMPORT_CANCELLED</source>
        <translation>Import cancelled; nothing was added from %1.</translation>
    </message>
    <message>
        <source>IDS_ICAL_IMPORT_TITLE</source>
        <translation>Import calendar</translation>
    </message>
    <message>
        <source>IDS_ICAL_NOTE_FULL</source>
        <translation>The phone's calendar is full: %1 entries were not added. Delete entries on the phone to make room, then import the file again.</translation>
    </message>
    <message>
        <source>IDS_ICAL_NOTE_FULL_ONE</source>
        <translation>The phone's calendar is full: 1 entry was not added. Delete entries on the phone to make room, then import the file again.</translation>
    </message>
    <message>
        <source>IDS_ICAL_NOTE_NO_END</source>
        <translation>%1, line %2: the file ends without END:VCALENDAR; the entries before it were read.</translation>
    </message>
    <message>
        <source>IDS_ICAL_NO_TITLE</source>
        <translation>(no title)</translation>
    </message>
    <message>
        <source>IDS_ICAL_READING</source>
        <translation>Reading %1...</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_ADDED</source>
        <translation>Added: %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_APPROXIMATE</source>
        <translation>Added approximately: %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_ITEM</source>
        <translation>%1 (%2): %3</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_SKIPPED</source>
        <translation>Skipped: %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_TITLE</source>
        <translation>Import report</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_ACCOUNT</source>
        <translation>account %1 is not on the phone; added to %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_BAD_VALUE</source>
        <translation>unreadable value %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_CANCELLED</source>
        <translation>not added: the import was cancelled</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_CUT</source>
        <translation>%1 cut to %2 characters</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_DUPLICATE</source>
        <translation>already on the phone</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_END_BEFORE_START</source>
        <translation>the end was before the start; the end was set to the start</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_EXCEPTIONS</source>
        <translation>repeat exceptions (EXDATE, RDATE) are not available on the phone; added without repeat</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_FULL</source>
        <translation>the phone's calendar is full</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_JOURNAL</source>
        <translation>a journal entry, not an event or task</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_NO_START</source>
        <translation>no start time</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_OCCURRENCE</source>
        <translation>a changed occurrence of a repeating entry; the phone keeps no such exceptions</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_REFUSED</source>
        <translation>the phone did not accept it</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_REMINDERS</source>
        <translation>%1 reminders, the phone keeps %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_REMINDER_UNREADABLE</source>
        <translation>%1 reminders without a readable time were left out</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_REMINDER_UNREADABLE_ONE</source>
        <translation>1 reminder without a readable time was left out</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_RULE</source>
        <translation>repeat rule %1 is not available on the phone; added without repeat</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_TRUNCATED</source>
        <translation>the file ends inside this entry (it begins at line %1; END missing)</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_UNREADABLE</source>
        <translation>unreadable (entry at line %1): %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_ZONE</source>
        <translation>time zone %1 is unknown; its times were taken as local time</translation>
    </message>
    <message>
        <source>IDS_STR_ADDNEW</source>
        <translation>New entry</translation>
    </message>
    <message>
        <source>IDS_STR_ADDREMIND</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>IDS_STR_ALLACCOUNT</source>
        <translation>All accounts</translation>
    </message>
    <message>
        <source>IDS_STR_CALENDARCOUNT</source>
        <translation>1 entry</translation>
    </message>
    <message>
        <source>IDS_STR_CALENDARCOUNTS</source>
        <translation>%d entries</translation>
    </message>
    <message>
        <source>IDS_STR_CANCEL_TIP</source>
        <translation>Cancel editing (%1)</translation>
    </message>
    <message>
        <source>IDS_STR_DAY</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>IDS_STR_DELETE_COUNT</source>
        <translation>%1 entries will be deleted.</translation>
    </message>
    <message>
        <source>IDS_STR_DELETE_ITEM</source>
        <translation>Do you want to delete the selected entry from the phone?</translation>
    </message>
    <message>
        <source>IDS_STR_DELETE_ITEMS</source>
        <translation>Do you want to delete the selected entries from the phone?</translation>
    </message>
    <message>
        <source>IDS_STR_DELETING</source>
        <translation>Deleting entry</translation>
    </message>
    <message>
        <source>IDS_STR_DELETINGS</source>
        <translation>Deleting entries</translation>
    </message>
    <message>
        <source>IDS_STR_DELREMIND</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>IDS_STR_EDIT</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>IDS_STR_END_ALL_DAY_TASK</source>
        <translation>All-day event</translation>
    </message>
    <message>
        <source>IDS_STR_END_TIME</source>
        <translation>End</translation>
    </message>
    <message>
        <source>IDS_STR_END_TIME_INVALID</source>
        <translation>The end time cannot be earlier than the start time.</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRIES_DELETED</source>
        <translation>%1 entries deleted</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRIES_RESTORED</source>
        <translation>%1 entries restored</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRY_DELETED</source>
        <translation>1 entry deleted</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRY_RESTORED</source>
        <translation>1 entry restored</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRY_SAVED</source>
        <translation>Entry saved</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY</source>
        <translation>Every</translation>
    </message>
    <message>
        <source>IDS_STR_EVERYDAY</source>
        <translation>Every day</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_MONTH_DAY</source>
        <translation>Monthly on day %1</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_MONTH_WEEKDAY</source>
        <translation>Monthly on the %1 %2</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_TWO_WEEKS</source>
        <translation>Every two weeks on %1</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_TWO_WEEKS_WORKDAY</source>
        <translation>Every two weeks on weekdays (Mon-Fri)</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_WEEK</source>
        <translation>Weekly on %1</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_YEAR</source>
        <translation>Yearly on %1 %2</translation>
    </message>
    <message>
        <source>IDS_STR_FAILED</source>
        <translation>The entry could not be saved to the phone.</translation>
    </message>
    <message>
        <source>IDS_STR_FIRST</source>
        <translation>first</translation>
    </message>
    <message>
        <source>IDS_STR_MORE_REMINDERS_KEPT</source>
        <translation>%1 more reminders stored on the phone are kept as they are.</translation>
    </message>
    <message>
        <source>IDS_STR_SAVE_TIP</source>
        <translation>Save the changes (%1)</translation>
    </message>
    <message>
        <source>IDS_STR_SECOND</source>
        <translation>second</translation>
    </message>
    <message>
        <source>IDS_STR_THIRD</source>
        <translation>third</translation>
    </message>
    <message>
        <source>IDS_STR_FOURTH</source>
        <translation>fourth</translation>
    </message>
    <message>
        <source>IDS_STR_FIFTH</source>
        <translation>fifth</translation>
    </message>
    <message>
        <source>IDS_STR_LOCATION</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>IDS_STR_MONTH</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>IDS_STR_NOCALENDAR</source>
        <translation>No entries</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_EMPTY</source>
        <translation>There are no calendar entries on the phone.</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_NO_MATCH</source>
        <translation>No entries match the search or the filter.</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_NO_PHONE</source>
        <translation>No phone is connected. Connect a phone to see its calendar.</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_NO_SELECTION</source>
        <translation>Select an entry to see its details.</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_READING</source>
        <translation>Reading the entries from the phone...</translation>
    </message>
    <message>
        <source>IDS_STR_NO_TITLE</source>
        <translation>(No title)</translation>
    </message>
    <message>
        <source>IDS_STR_ONCE</source>
        <translation>Does not repeat</translation>
    </message>
    <message>
        <source>IDS_STR_REMIND</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>IDS_STR_REMIND_TIME_INVALID</source>
        <translation>A reminder cannot be later than the start time.</translation>
    </message>
    <message>
        <source>IDS_STR_REPEATED</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>IDS_STR_RESTORING</source>
        <translation>Restoring entries</translation>
    </message>
    <message>
        <source>IDS_STR_SAVE_CHANGE</source>
        <translation>This entry has unsaved changes. Do you want to save them?</translation>
    </message>
    <message>
        <source>IDS_STR_UNSAVED_NO_PHONE</source>
        <translation>This entry has changes that cannot be saved while no phone is connected. Discard them and close?</translation>
    </message>
    <message>
        <source>IDS_STR_START_TIME</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>IDS_STR_SUMMARY</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>IDS_STR_TIPS_RECORDTYPE_ALL</source>
        <translation>All</translation>
    </message>
    <message>
        <source>IDS_STR_TIPS_RECORDTYPE_DONE</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>IDS_STR_TIPS_RECORDTYPE_PENDING</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>IDS_STR_TITLE</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>IDS_STR_TITLE_EMPTY</source>
        <translation>Please enter a title. The entry has not been saved.</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_DONE</source>
        <translation>The last change was undone</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_FAILED</source>
        <translation>The last change could not be undone</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_NOTHING</source>
        <translation>There is nothing to undo</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_NOT_RESTORED</source>
        <translation>%1 entries could not be restored to the phone.</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_NOT_RESTORED_ONE</source>
        <translation>1 entry could not be restored to the phone.</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_NO_PHONE</source>
        <translation>Connect the phone to undo the last change</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_PHONE_CHANGED</source>
        <translation>The phone's entries have changed; the last change can no longer be undone</translation>
    </message>
    <message>
        <source>IDS_STR_WEEKEND</source>
        <translation>Every weekend (Sat, Sun)</translation>
    </message>
    <message>
        <source>IDS_STR_WORKDAY</source>
        <translation>Every weekday (Mon-Fri)</translation>
    </message>
    <message>
        <source>IDS_STR_MONDAY</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>IDS_STR_TUESDAY</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>IDS_STR_WEDNESDAY</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>IDS_STR_THURSDAY</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>IDS_STR_FRIDAY</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>IDS_STR_SATURDAY</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>IDS_STR_SUNDAY</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>IDS_STR_JANUARY</source>
        <translation>January</translation>
    </message>
    <message>
        <source>IDS_STR_FEBRUARY</source>
        <translation>February</translation>
    </message>
    <message>
        <source>IDS_STR_MARCH</source>
        <translation>March</translation>
    </message>
    <message>
        <source>IDS_STR_APRIL</source>
        <translation>April</translation>
    </message>
    <message>
        <source>IDS_STR_MAY</source>
        <translation>May</translation>
    </message>
    <message>
        <source>IDS_STR_JUNE</source>
        <translation>June</translation>
    </message>
    <message>
        <source>IDS_STR_JULY</source>
        <translation>July</translation>
    </message>
    <message>
        <source>IDS_STR_AUGUST</source>
        <translation>August</translation>
    </message>
    <message>
        <source>IDS_STR_SEMPTEMBER</source>
        <translation>September</translation>
    </message>
    <message>
        <source>IDS_STR_OCTOBER</source>
        <translation>October</translation>
    </message>
    <message>
        <source>IDS_STR_NOVEMBER</source>
        <translation>November</translation>
    </message>
    <message>
        <source>IDS_STR_DECEMBER</source>
        <translation>December</translation>
    </message>
</context>
<context>
    <name>Core</name>
    <message>
        <source>IDS_CORE_CANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>IDS_CORE_DELETE</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>IDS_CORE_DISCARD</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>IDS_CORE_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_CORE_SAVE</source>
        <translation>Save</translation>
    </message>
</context>
</TS>

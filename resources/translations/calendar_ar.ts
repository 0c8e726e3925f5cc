<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>CalendarUIPlugin</name>
    <message>
        <source>IDS_CORE_DELETE</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>IDS_CORE_PROMPT</source>
        <translation>تنبيه</translation>
    </message>
    <message>
        <source>IDS_CORE_REFRESH</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>IDS_CORE_REFRESH_FAIL</source>
        <translation>تعذّرت قراءة التقويم من الهاتف. تحقّق من الاتصال وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>IDS_CORE_REFRESH_TEXT</source>
        <translation>جارٍ قراءة التقويم من الهاتف...</translation>
    </message>
    <message>
        <source>IDS_CORE_SEARCH</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>IDS_ICAL_ACCOUNT_FROM_FILE</source>
        <translation>كما هو مذكور في الملف</translation>
    </message>
    <message>
        <source>IDS_ICAL_ACCOUNT_QUESTION</source>
        <translation>إلى أي حساب تُضاف إدخالات %1؟</translation>
    </message>
    <message>
        <source>IDS_ICAL_CANCELLED</source>
        <translation>أُلغي: أُضيف %1 من الإدخالات، ولم يُضف %2.</translation>
    </message>
    <message>
        <source>IDS_ICAL_COPY</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_EMPTY</source>
        <translation>%1: الملف فارغ.</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_NOT_CALENDAR</source>
        <translation>%1، السطر %2: هذا ليس ملف تقويم (يُتوقع BEGIN:VCALENDAR).</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_NO_PHONE</source>
        <translation>الهاتف غير جاهز: لم يُقرأ أو يُكتب شيء.</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_READ</source>
        <translation>تعذّرت قراءة %1: %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_TOO_LARGE</source>
        <translation>%1: حجم الملف أكبر من 100 ميغابايت.</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_WRITE</source>
        <translation>تعذّرت كتابة %1: %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORT</source>
        <translation>تصدير</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORTED</source>
        <translation>كُتب %1 من الإدخالات في %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORTED_ONE</source>
        <translation>كُتب إدخال واحد في %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORTING</source>
        <translation>جارٍ تصدير التقويم...</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORT_CANCELLED</source>
        <translation>أُلغي التصدير؛ لم يتغيّر %1.</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORT_TITLE</source>
        <translation>تصدير التقويم</translation>
    </message>
    <message>
        <source>IDS_ICAL_FILTER_ALL</source>
        <translation>ملفات التقويم (*.ics *.vcs)</translation>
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
        <translation>استيراد</translation>
    </message>
    <message>
        <source>IDS_ICAL_IMPORTING</source>
        <translation>جارٍ استيراد التقويم...</translation>
    </message>
    <message>
        <source>IDS_ICAL_IMPORT_CANCELLED</source>
        <translation>أُلغي الاستيراد؛ لم يُضف أي إدخال من %1.</translation>
    </message>
    <message>
        <source>IDS_ICAL_IMPORT_TITLE</source>
        <translation>استيراد التقويم</translation>
    </message>
    <message>
        <source>IDS_ICAL_NOTE_FULL</source>
        <translation>تقويم الهاتف ممتلئ: لم تُضف %1 من الإدخالات. احذف بعض الإدخالات من الهاتف لإفساح المجال، ثم استورد الملف مرة أخرى.</translation>
    </message>
    <message>
        <source>IDS_ICAL_NOTE_FULL_ONE</source>
        <translation>تقويم الهاتف ممتلئ: لم يُضف إدخال واحد. احذف بعض الإدخالات من الهاتف لإفساح المجال، ثم استورد الملف مرة أخرى.</translation>
    </message>
    <message>
        <source>IDS_ICAL_NOTE_NO_END</source>
        <translation>%1، السطر %2: ينتهي الملف دون END:VCALENDAR؛ قُرئت الإدخالات التي قبله.</translation>
    </message>
    <message>
        <source>IDS_ICAL_NO_TITLE</source>
        <translation>(بلا عنوان)</translation>
    </message>
    <message>
        <source>IDS_ICAL_READING</source>
        <translation>جارٍ قراءة %1...</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_ADDED</source>
        <translation>أُضيف: %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_APPROXIMATE</source>
        <translation>أُضيف بشكل تقريبي: %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_ITEM</source>
        <translation>%1 (%2): %3</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_SKIPPED</source>
        <translation>تُخطّي: %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_TITLE</source>
        <translation>تقرير الاستيراد</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_ACCOUNT</source>
        <translation>الحساب %1 غير موجود على الهاتف؛ أُضيف إلى %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_BAD_VALUE</source>
        <translation>قيمة غير مقروءة %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_CANCELLED</source>
        <translation>لم يُضف: أُلغي الاستيراد</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_CUT</source>
        <translation>قُصّ %1 إلى %2 حرفًا</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_DUPLICATE</source>
        <translation>موجود على الهاتف بالفعل</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_END_BEFORE_START</source>
        <translation>كانت النهاية قبل البداية؛ ضُبطت النهاية على البداية</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_EXCEPTIONS</source>
        <translation>استثناءات التكرار (EXDATE، RDATE) غير متاحة على الهاتف؛ أُضيف دون تكرار</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_FULL</source>
        <translation>تقويم الهاتف ممتلئ</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_JOURNAL</source>
        <translation>إدخال يوميات، وليس حدثًا أو مهمة</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_NO_START</source>
        <translation>لا يوجد وقت بداية</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_OCCURRENCE</source>
        <translation>تكرار مُعدَّل لإدخال متكرر؛ لا يحتفظ الهاتف بمثل هذه الاستثناءات</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_REFUSED</source>
        <translation>لم يقبله الهاتف</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_REMINDERS</source>
        <translation>%1 تذكيرات، ويحتفظ الهاتف بـ %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_REMINDER_UNREADABLE</source>
        <translation>حُذفت %1 تذكيرات بلا وقت مقروء</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_REMINDER_UNREADABLE_ONE</source>
        <translation>حُذف تذكير واحد بلا وقت مقروء</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_RULE</source>
        <translation>قاعدة التكرار %1 غير متاحة على الهاتف؛ أُضيف دون تكرار</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_TRUNCATED</source>
        <translation>ينتهي الملف داخل هذا الإدخال (يبدأ في السطر %1؛ END مفقود)</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_UNREADABLE</source>
        <translation>غير مقروء (الإدخال في السطر %1): %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_ZONE</source>
        <translation>المنطقة الزمنية %1 غير معروفة؛ اعتُبرت أوقاتها بالتوقيت المحلي</translation>
    </message>
    <message>
        <source>IDS_STR_ADDNEW</source>
        <translation>إدخال جديد</translation>
    </message>
    <message>
        <source>IDS_STR_ADDREMIND</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>IDS_STR_ALLACCOUNT</source>
        <translation>كل الحسابات</translation>
    </message>
    <message>
        <source>IDS_STR_CALENDARCOUNT</source>
        <translation>إدخال واحد</translation>
    </message>
    <message>
        <source>IDS_STR_CALENDARCOUNTS</source>
        <translation>الإدخالات: %d</translation>
    </message>
    <message>
        <source>IDS_STR_CANCEL_TIP</source>
        <translation>إلغاء التحرير (%1)</translation>
    </message>
    <message>
        <source>IDS_STR_DAY</source>
        <translation>يوم</translation>
    </message>
    <message>
        <source>IDS_STR_DELETE_COUNT</source>
        <translation>سيتم حذف %1 من الإدخالات.</translation>
    </message>
    <message>
        <source>IDS_STR_DELETE_ITEM</source>
        <translation>هل تريد حذف الإدخال المحدد من الهاتف؟</translation>
    </message>
    <message>
        <source>IDS_STR_DELETE_ITEMS</source>
        <translation>هل تريد حذف الإدخالات المحددة من الهاتف؟</translation>
    </message>
    <message>
        <source>IDS_STR_DELETING</source>
        <translation>جارٍ حذف الإدخال</translation>
    </message>
    <message>
        <source>IDS_STR_DELETINGS</source>
        <translation>جارٍ حذف الإدخالات</translation>
    </message>
    <message>
        <source>IDS_STR_DELREMIND</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>IDS_STR_EDIT</source>
        <translation>تحرير</translation>
    </message>
    <message>
        <source>IDS_STR_END_ALL_DAY_TASK</source>
        <translation>حدث طوال اليوم</translation>
    </message>
    <message>
        <source>IDS_STR_END_TIME</source>
        <translation>النهاية</translation>
    </message>
    <message>
        <source>IDS_STR_END_TIME_INVALID</source>
        <translation>لا يمكن أن يكون وقت النهاية قبل وقت البداية.</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRIES_DELETED</source>
        <translation>تم حذف %1 من الإدخالات</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRIES_RESTORED</source>
        <translation>تمت استعادة %1 من الإدخالات</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRY_DELETED</source>
        <translation>تم حذف إدخال واحد</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRY_RESTORED</source>
        <translation>تمت استعادة إدخال واحد</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRY_SAVED</source>
        <translation>تم حفظ الإدخال</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY</source>
        <translation>كل</translation>
    </message>
    <message>
        <source>IDS_STR_EVERYDAY</source>
        <translation>كل يوم</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_MONTH_DAY</source>
        <translation>شهريًا في اليوم %1</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_MONTH_WEEKDAY</source>
        <translation>شهريًا في يوم %2 %1</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_TWO_WEEKS</source>
        <translation>كل أسبوعين يوم %1</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_TWO_WEEKS_WORKDAY</source>
        <translation>كل أسبوعين في أيام العمل (الاثنين - الجمعة)</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_WEEK</source>
        <translation>أسبوعيًا يوم %1</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_YEAR</source>
        <translation>سنويًا في %2 %1</translation>
    </message>
    <message>
        <source>IDS_STR_FAILED</source>
        <translation>تعذّر حفظ الإدخال في الهاتف.</translation>
    </message>
    <message>
        <source>IDS_STR_FIRST</source>
        <translation>الأول</translation>
    </message>
    <message>
        <source>IDS_STR_MORE_REMINDERS_KEPT</source>
        <translation>سيُحتفظ بـ %1 من التذكيرات الأخرى المخزنة على الهاتف كما هي.</translation>
    </message>
    <message>
        <source>IDS_STR_SAVE_TIP</source>
        <translation>حفظ التغييرات (%1)</translation>
    </message>
    <message>
        <source>IDS_STR_SECOND</source>
        <translation>الثاني</translation>
    </message>
    <message>
        <source>IDS_STR_THIRD</source>
        <translation>الثالث</translation>
    </message>
    <message>
        <source>IDS_STR_FOURTH</source>
        <translation>الرابع</translation>
    </message>
    <message>
        <source>IDS_STR_FIFTH</source>
        <translation>الخامس</translation>
    </message>
    <message>
        <source>IDS_STR_LOCATION</source>
        <translation>المكان</translation>
    </message>
    <message>
        <source>IDS_STR_MONTH</source>
        <translation>الشهر</translation>
    </message>
    <message>
        <source>IDS_STR_NOCALENDAR</source>
        <translation>لا توجد إدخالات</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_EMPTY</source>
        <translation>لا توجد إدخالات تقويم على الهاتف.</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_NO_MATCH</source>
        <translation>لا توجد إدخالات تطابق البحث أو عامل التصفية.</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_NO_PHONE</source>
        <translation>لا يوجد هاتف متصل. وصّل هاتفاً لعرض تقويمه.</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_NO_SELECTION</source>
        <translation>اختر إدخالاً لعرض تفاصيله.</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_READING</source>
        <translation>جارٍ قراءة الإدخالات من الهاتف...</translation>
    </message>
    <message>
        <source>IDS_STR_NO_TITLE</source>
        <translation>(بلا عنوان)</translation>
    </message>
    <message>
        <source>IDS_STR_ONCE</source>
        <translation>بلا تكرار</translation>
    </message>
    <message>
        <source>IDS_STR_REMIND</source>
        <translation>تذكير</translation>
    </message>
    <message>
        <source>IDS_STR_REMIND_TIME_INVALID</source>
        <translation>لا يمكن أن يكون التذكير بعد وقت البداية.</translation>
    </message>
    <message>
        <source>IDS_STR_REPEATED</source>
        <translation>التكرار</translation>
    </message>
    <message>
        <source>IDS_STR_RESTORING</source>
        <translation>جارٍ استعادة الإدخالات</translation>
    </message>
    <message>
        <source>IDS_STR_SAVE_CHANGE</source>
        <translation>في هذا الإدخال تغييرات غير محفوظة. هل تريد حفظها؟</translation>
    </message>
    <message>
        <source>IDS_STR_UNSAVED_NO_PHONE</source>
        <translation>في هذا الإدخال تغييرات لا يمكن حفظها ما دام الهاتف غير متصل. هل تريد تجاهلها والإغلاق؟</translation>
    </message>
    <message>
        <source>IDS_STR_START_TIME</source>
        <translation>البداية</translation>
    </message>
    <message>
        <source>IDS_STR_SUMMARY</source>
        <translation>ملاحظات</translation>
    </message>
    <message>
        <source>IDS_STR_TIPS_RECORDTYPE_ALL</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>IDS_STR_TIPS_RECORDTYPE_DONE</source>
        <translation>مكتملة</translation>
    </message>
    <message>
        <source>IDS_STR_TIPS_RECORDTYPE_PENDING</source>
        <translation>قيد الانتظار</translation>
    </message>
    <message>
        <source>IDS_STR_TITLE</source>
        <translation>العنوان</translation>
    </message>
    <message>
        <source>IDS_STR_TITLE_EMPTY</source>
        <translation>يرجى إدخال عنوان. لم يتم حفظ الإدخال.</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO</source>
        <translation>تراجع</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_DONE</source>
        <translation>تم التراجع عن آخر تغيير</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_FAILED</source>
        <translation>تعذّر التراجع عن آخر تغيير</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_NOTHING</source>
        <translation>لا يوجد ما يمكن التراجع عنه</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_NOT_RESTORED</source>
        <translation>تعذّرت استعادة %1 من الإدخالات إلى الهاتف.</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_NOT_RESTORED_ONE</source>
        <translation>تعذّرت استعادة إدخال واحد إلى الهاتف.</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_NO_PHONE</source>
        <translation>وصّل الهاتف للتراجع عن آخر تغيير</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_PHONE_CHANGED</source>
        <translation>تغيّرت إدخالات الهاتف؛ لم يعد بالإمكان التراجع عن آخر تغيير</translation>
    </message>
    <message>
        <source>IDS_STR_WEEKEND</source>
        <translation>كل عطلة نهاية أسبوع (السبت والأحد)</translation>
    </message>
    <message>
        <source>IDS_STR_WORKDAY</source>
        <translation>كل أيام العمل (الاثنين - الجمعة)</translation>
    </message>
    <message>
        <source>IDS_STR_MONDAY</source>
        <translation>الاثنين</translation>
    </message>
    <message>
        <source>IDS_STR_TUESDAY</source>
        <translation>الثلاثاء</translation>
    </message>
    <message>
        <source>IDS_STR_WEDNESDAY</source>
        <translation>الأربعاء</translation>
    </message>
    <message>
        <source>IDS_STR_THURSDAY</source>
        <translation>الخميس</translation>
    </message>
    <message>
        <source>IDS_STR_FRIDAY</source>
        <translation>الجمعة</translation>
    </message>
    <message>
        <source>IDS_STR_SATURDAY</source>
        <translation>السبت</translation>
    </message>
    <message>
        <source>IDS_STR_SUNDAY</source>
        <translation>الأحد</translation>
    </message>
    <message>
        <source>IDS_STR_JANUARY</source>
        <translation>يناير</translation>
    </message>
    <message>
        <source>IDS_STR_FEBRUARY</source>
        <translation>فبراير</translation>
    </message>
    <message>
        <source>IDS_STR_MARCH</source>
        <translation>مارس</translation>
    </message>
    <message>
        <source>IDS_STR_APRIL</source>
        <translation>أبريل</translation>
    </message>
    <message>
        <source>IDS_STR_MAY</source>
        <translation>مايو</translation>
    </message>
    <message>
        <source>IDS_STR_JUNE</source>
        <translation>يونيو</translation>
    </message>
    <message>
        <source>IDS_STR_JULY</source>
        <translation>يوليو</translation>
    </message>
    <message>
        <source>IDS_STR_AUGUST</source>
        <translation>أغسطس</translation>
    </message>
    <message>
        <source>IDS_STR_SEMPTEMBER</source>
        <translation>سبتمبر</translation>
    </message>
    <message>
        <source>IDS_STR_OCTOBER</source>
        <translation>أكتوبر</translation>
    </message>
    <message>
        <source>IDS_STR_NOVEMBER</source>
        <translation>نوفمبر</translation>
    </message>
    <message>
        <source>IDS_STR_DECEMBER</source>
        <translation>ديسمبر</translation>
    </message>
</context>
<context>
    <name>Core</name>
    <message>
        <source>IDS_CORE_CANCEL</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>IDS_CORE_DELETE</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>IDS_CORE_DISCARD</source>
        <translation>تجاهل</translation>
    </message>
    <message>
        <source>IDS_CORE_OK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>IDS_CORE_SAVE</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <source>IDS_HOST_WINDOW_TITLE</source>
        <translation>مدير الهاتف - التقويم</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_PHONE</source>
        <translation>الهاتف</translation>
    </message>
    <message>
        <source>IDS_HOST_PLUG_IN</source>
        <translation>توصيل الهاتف</translation>
    </message>
    <message>
        <source>IDS_HOST_PULL_OUT</source>
        <translation>فصل الهاتف</translation>
    </message>
    <message>
        <source>IDS_HOST_RESEED</source>
        <translation>إعادة ملء الإدخالات النموذجية...</translation>
    </message>
    <message>
        <source>IDS_HOST_QUIT</source>
        <translation>خروج</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_LANGUAGE</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>IDS_HOST_PHONE_CONNECTED</source>
        <translation>الهاتف متصل</translation>
    </message>
    <message>
        <source>IDS_HOST_PHONE_DISCONNECTED</source>
        <translation>لا يوجد هاتف متصل</translation>
    </message>
    <message>
        <source>IDS_HOST_PAGE_MISSING</source>
        <translation>تعذّر تحميل صفحة التقويم.</translation>
    </message>
    <message>
        <source>IDS_HOST_RESEED_CONFIRM</source>
        <translation>هل تريد استبدال كل الإدخالات في الهاتف بـ %1 من الإدخالات النموذجية؟ ستفقد الإدخالات التي أضفتها أو غيّرتها.</translation>
    </message>
    <message>
        <source>IDS_HOST_RESEED_COUNT</source>
        <translation>كم عدد الإدخالات النموذجية التي يجب أن يحملها الهاتف؟</translation>
    </message>
</context>
</TS>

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

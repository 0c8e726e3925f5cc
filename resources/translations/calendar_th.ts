<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="th_TH">
<context>
    <name>CalendarUIPlugin</name>
    <message>
        <source>IDS_CORE_DELETE</source>
        <translation>ลบ</translation>
    </message>
    <message>
        <source>IDS_CORE_PROMPT</source>
        <translation>แจ้งให้ทราบ</translation>
    </message>
    <message>
        <source>IDS_CORE_REFRESH</source>
        <translation>รีเฟรช</translation>
    </message>
    <message>
        <source>IDS_CORE_REFRESH_FAIL</source>
        <translation>ไม่สามารถอ่านปฏิทินจากโทรศัพท์ได้ โปรดตรวจสอบการเชื่อมต่อแล้วลองอีกครั้ง</translation>
    </message>
    <message>
        <source>IDS_CORE_REFRESH_TEXT</source>
        <translation>กำลังอ่านปฏิทินจากโทรศัพท์...</translation>
    </message>
    <message>
        <source>IDS_CORE_SEARCH</source>
        <translation>ค้นหา</translation>
    </message>
    <message>
        <source>IDS_ICAL_ACCOUNT_FROM_FILE</source>
        <translation>ตามที่ระบุในไฟล์</translation>
    </message>
    <message>
        <source>IDS_ICAL_ACCOUNT_QUESTION</source>
        <translation>จะเพิ่มรายการจาก %1 ไปยังบัญชีใด</translation>
    </message>
    <message>
        <source>IDS_ICAL_CANCELLED</source>
        <translation>ยกเลิกแล้ว: เพิ่มแล้ว %1 รายการ ยังไม่ได้เพิ่ม %2 รายการ</translation>
    </message>
    <message>
        <source>IDS_ICAL_COPY</source>
        <translation>คัดลอก</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_EMPTY</source>
        <translation>%1: ไฟล์ว่างเปล่า</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_NOT_CALENDAR</source>
        <translation>%1 บรรทัด %2: ไฟล์นี้ไม่ใช่ไฟล์ปฏิทิน (ต้องขึ้นต้นด้วย BEGIN:VCALENDAR)</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_NO_PHONE</source>
        <translation>โทรศัพท์ยังไม่พร้อม: ไม่ได้อ่านหรือเขียนข้อมูลใด</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_READ</source>
        <translation>อ่านไฟล์ %1 ไม่ได้: %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_TOO_LARGE</source>
        <translation>%1: ไฟล์มีขนาดใหญ่กว่า 100 MB</translation>
    </message>
    <message>
        <source>IDS_ICAL_ERR_WRITE</source>
        <translation>เขียนไฟล์ %1 ไม่ได้: %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORT</source>
        <translation>ส่งออก</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORTED</source>
        <translation>เขียน %1 รายการลงใน %2 แล้ว</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORTED_ONE</source>
        <translation>เขียน 1 รายการลงใน %1 แล้ว</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORTING</source>
        <translation>กำลังส่งออกปฏิทิน...</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORT_CANCELLED</source>
        <translation>ยกเลิกการส่งออกแล้ว ไม่ได้เปลี่ยนแปลง %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_EXPORT_TITLE</source>
        <translation>ส่งออกปฏิทิน</translation>
    </message>
    <message>
        <source>IDS_ICAL_FILTER_ALL</source>
        <translation>ไฟล์ปฏิทิน (*.ics *.vcs)</translation>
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
        <translation>นำเข้า</translation>
    </message>
    <message>
        <source>IDS_ICAL_IMPORTING</source>
        <translation>กำลังนำเข้าปฏิทิน...</translation>
    </message>
    <message>
        <source>IDS_ICAL_IMPORT_CANCELLED</source>
        <translation>ยกเลิกการนำเข้าแล้ว ไม่ได้เพิ่มรายการใดจาก %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_IMPORT_TITLE</source>
        <translation>นำเข้าปฏิทิน</translation>
    </message>
    <message>
        <source>IDS_ICAL_NOTE_FULL</source>
        <translation>ปฏิทินในโทรศัพท์เต็มแล้ว: ไม่ได้เพิ่ม %1 รายการ ลบรายการบางส่วนในโทรศัพท์เพื่อให้มีที่ว่าง แล้วนำเข้าไฟล์อีกครั้ง</translation>
    </message>
    <message>
        <source>IDS_ICAL_NOTE_FULL_ONE</source>
        <translation>ปฏิทินในโทรศัพท์เต็มแล้ว: ไม่ได้เพิ่ม 1 รายการ ลบรายการบางส่วนในโทรศัพท์เพื่อให้มีที่ว่าง แล้วนำเข้าไฟล์อีกครั้ง</translation>
    </message>
    <message>
        <source>IDS_ICAL_NOTE_NO_END</source>
        <translation>%1 บรรทัด %2: ไฟล์จบโดยไม่มี END:VCALENDAR ได้อ่านรายการก่อนหน้านั้นแล้ว</translation>
    </message>
    <message>
        <source>IDS_ICAL_NO_TITLE</source>
        <translation>(ไม่มีชื่อเรื่อง)</translation>
    </message>
    <message>
        <source>IDS_ICAL_READING</source>
        <translation>กำลังอ่าน %1...</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_ADDED</source>
        <translation>เพิ่มแล้ว: %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_APPROXIMATE</source>
        <translation>เพิ่มโดยประมาณ: %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_ITEM</source>
        <translation>%1 (%2): %3</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_SKIPPED</source>
        <translation>ข้าม: %1</translation>
    </message>
    <message>
        <source>IDS_ICAL_REPORT_TITLE</source>
        <translation>รายงานการนำเข้า</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_ACCOUNT</source>
        <translation>ไม่มีบัญชี %1 ในโทรศัพท์ จึงเพิ่มไปยัง %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_BAD_VALUE</source>
        <translation>อ่านค่า %1 ไม่ได้</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_CANCELLED</source>
        <translation>ไม่ได้เพิ่ม: การนำเข้าถูกยกเลิก</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_CUT</source>
        <translation>ตัด %1 เหลือ %2 ตัวอักษร</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_DUPLICATE</source>
        <translation>มีอยู่ในโทรศัพท์แล้ว</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_END_BEFORE_START</source>
        <translation>เวลาสิ้นสุดอยู่ก่อนเวลาเริ่ม จึงตั้งเวลาสิ้นสุดเป็นเวลาเริ่ม</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_EXCEPTIONS</source>
        <translation>โทรศัพท์ไม่รองรับข้อยกเว้นการทำซ้ำ (EXDATE, RDATE) จึงเพิ่มโดยไม่ทำซ้ำ</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_FULL</source>
        <translation>ปฏิทินในโทรศัพท์เต็มแล้ว</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_JOURNAL</source>
        <translation>เป็นบันทึกประจำวัน ไม่ใช่นัดหมายหรืองาน</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_NO_START</source>
        <translation>ไม่มีเวลาเริ่ม</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_OCCURRENCE</source>
        <translation>เป็นครั้งที่ถูกแก้ไขของรายการที่ทำซ้ำ โทรศัพท์ไม่เก็บข้อยกเว้นแบบนี้</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_REFUSED</source>
        <translation>โทรศัพท์ไม่รับรายการนี้</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_REMINDERS</source>
        <translation>การเตือน %1 รายการ โทรศัพท์เก็บได้ %2 รายการ</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_REMINDER_UNREADABLE</source>
        <translation>ละการเตือนที่อ่านเวลาไม่ได้ %1 รายการ</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_REMINDER_UNREADABLE_ONE</source>
        <translation>ละการเตือนที่อ่านเวลาไม่ได้ 1 รายการ</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_RULE</source>
        <translation>โทรศัพท์ไม่รองรับกฎการทำซ้ำ %1 จึงเพิ่มโดยไม่ทำซ้ำ</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_TRUNCATED</source>
        <translation>ไฟล์จบกลางรายการนี้ (เริ่มที่บรรทัด %1 ไม่มี END)</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_UNREADABLE</source>
        <translation>อ่านไม่ได้ (รายการที่บรรทัด %1): %2</translation>
    </message>
    <message>
        <source>IDS_ICAL_WHY_ZONE</source>
        <translation>ไม่รู้จักเขตเวลา %1 จึงถือเป็นเวลาท้องถิ่น</translation>
    </message>
    <message>
        <source>IDS_STR_ADDNEW</source>
        <translation>รายการใหม่</translation>
    </message>
    <message>
        <source>IDS_STR_ADDREMIND</source>
        <translation>เพิ่ม</translation>
    </message>
    <message>
        <source>IDS_STR_ALLACCOUNT</source>
        <translation>ทุกบัญชี</translation>
    </message>
    <message>
        <source>IDS_STR_CALENDARCOUNT</source>
        <translation>1 รายการ</translation>
    </message>
    <message>
        <source>IDS_STR_CALENDARCOUNTS</source>
        <translation>%d รายการ</translation>
    </message>
    <message>
        <source>IDS_STR_CANCEL_TIP</source>
        <translation>ยกเลิกการแก้ไข (%1)</translation>
    </message>
    <message>
        <source>IDS_STR_DAY</source>
        <translation>วันที่</translation>
    </message>
    <message>
        <source>IDS_STR_DELETE_COUNT</source>
        <translation>จะลบ %1 รายการ</translation>
    </message>
    <message>
        <source>IDS_STR_DELETE_ITEM</source>
        <translation>คุณต้องการลบรายการที่เลือกออกจากโทรศัพท์หรือไม่</translation>
    </message>
    <message>
        <source>IDS_STR_DELETE_ITEMS</source>
        <translation>คุณต้องการลบรายการทั้งหมดที่เลือกออกจากโทรศัพท์หรือไม่</translation>
    </message>
    <message>
        <source>IDS_STR_DELETING</source>
        <translation>กำลังลบรายการ</translation>
    </message>
    <message>
        <source>IDS_STR_DELETINGS</source>
        <translation>กำลังลบรายการที่เลือก</translation>
    </message>
    <message>
        <source>IDS_STR_DELREMIND</source>
        <translation>ลบออก</translation>
    </message>
    <message>
        <source>IDS_STR_EDIT</source>
        <translation>แก้ไข</translation>
    </message>
    <message>
        <source>IDS_STR_END_ALL_DAY_TASK</source>
        <translation>ตลอดทั้งวัน</translation>
    </message>
    <message>
        <source>IDS_STR_END_TIME</source>
        <translation>สิ้นสุด</translation>
    </message>
    <message>
        <source>IDS_STR_END_TIME_INVALID</source>
        <translation>เวลาสิ้นสุดต้องไม่ก่อนเวลาเริ่มต้น</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRIES_DELETED</source>
        <translation>ลบแล้ว %1 รายการ</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRIES_RESTORED</source>
        <translation>กู้คืนแล้ว %1 รายการ</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRY_DELETED</source>
        <translation>ลบแล้ว 1 รายการ</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRY_RESTORED</source>
        <translation>กู้คืนแล้ว 1 รายการ</translation>
    </message>
    <message>
        <source>IDS_STR_ENTRY_SAVED</source>
        <translation>บันทึกรายการแล้ว</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY</source>
        <translation>ทุก</translation>
    </message>
    <message>
        <source>IDS_STR_EVERYDAY</source>
        <translation>ทุกวัน</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_MONTH_DAY</source>
        <translation>ทุกเดือน </translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_MONTH_WEEKDAY</source>
        <translation>รายเดือน </translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_TWO_WEEKS</source>
        <translation>ทุก 2 สัปดาห์ </translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_TWO_WEEKS_WORKDAY</source>
        <translation>ทุก 2 สัปดาห์ ในวันทำการ (จ.-ศ.)</translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_WEEK</source>
        <translation>ทุกสัปดาห์ </translation>
    </message>
    <message>
        <source>IDS_STR_EVERY_YEAR</source>
        <translation>ทุกปี </translation>
    </message>
    <message>
        <source>IDS_STR_FAILED</source>
        <translation>ไม่สามารถบันทึกรายการลงในโทรศัพท์ได้</translation>
    </message>
    <message>
        <source>IDS_STR_FIRST</source>
        <translation>สัปดาห์แรก </translation>
    </message>
    <message>
        <source>IDS_STR_MORE_REMINDERS_KEPT</source>
        <translation>การแจ้งเตือนอีก %1 รายการที่เก็บไว้ในโทรศัพท์จะคงไว้ตามเดิม</translation>
    </message>
    <message>
        <source>IDS_STR_SAVE_TIP</source>
        <translation>บันทึกการเปลี่ยนแปลง (%1)</translation>
    </message>
    <message>
        <source>IDS_STR_SECOND</source>
        <translation>สัปดาห์ที่สอง </translation>
    </message>
    <message>
        <source>IDS_STR_THIRD</source>
        <translation>สัปดาห์ที่สาม </translation>
    </message>
    <message>
        <source>IDS_STR_FOURTH</source>
        <translation>สัปดาห์ที่สี่ </translation>
    </message>
    <message>
        <source>IDS_STR_FIFTH</source>
        <translation>สัปดาห์ที่ห้า </translation>
    </message>
    <message>
        <source>IDS_STR_LOCATION</source>
        <translation>สถานที่</translation>
    </message>
    <message>
        <source>IDS_STR_MONTH</source>
        <translation> ของเดือน</translation>
    </message>
    <message>
        <source>IDS_STR_NOCALENDAR</source>
        <translation>ไม่มีรายการ</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_EMPTY</source>
        <translation>ไม่มีรายการปฏิทินในโทรศัพท์</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_NO_MATCH</source>
        <translation>ไม่มีรายการที่ตรงกับการค้นหาหรือตัวกรอง</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_NO_PHONE</source>
        <translation>ไม่ได้เชื่อมต่อโทรศัพท์ เชื่อมต่อโทรศัพท์เพื่อดูปฏิทิน</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_NO_SELECTION</source>
        <translation>เลือกรายการเพื่อดูรายละเอียด</translation>
    </message>
    <message>
        <source>IDS_STR_NOTICE_READING</source>
        <translation>กำลังอ่านรายการจากโทรศัพท์...</translation>
    </message>
    <message>
        <source>IDS_STR_NO_TITLE</source>
        <translation>(ไม่มีชื่อเรื่อง)</translation>
    </message>
    <message>
        <source>IDS_STR_ONCE</source>
        <translation>ไม่ทำซ้ำ</translation>
    </message>
    <message>
        <source>IDS_STR_REMIND</source>
        <translation>การเตือน</translation>
    </message>
    <message>
        <source>IDS_STR_REMIND_TIME_INVALID</source>
        <translation>เวลาเตือนต้องไม่หลังเวลาเริ่มต้น</translation>
    </message>
    <message>
        <source>IDS_STR_REPEATED</source>
        <translation>ทำซ้ำ</translation>
    </message>
    <message>
        <source>IDS_STR_RESTORING</source>
        <translation>กำลังกู้คืนรายการ</translation>
    </message>
    <message>
        <source>IDS_STR_SAVE_CHANGE</source>
        <translation>รายการนี้มีการเปลี่ยนแปลงที่ยังไม่ได้บันทึก คุณต้องการบันทึกหรือไม่</translation>
    </message>
    <message>
        <source>IDS_STR_UNSAVED_NO_PHONE</source>
        <translation>รายการนี้มีการเปลี่ยนแปลงที่บันทึกไม่ได้ขณะที่ไม่ได้เชื่อมต่อโทรศัพท์ ต้องการทิ้งการเปลี่ยนแปลงและปิดหรือไม่</translation>
    </message>
    <message>
        <source>IDS_STR_START_TIME</source>
        <translation>เริ่มต้น</translation>
    </message>
    <message>
        <source>IDS_STR_SUMMARY</source>
        <translation>บันทึกย่อ</translation>
    </message>
    <message>
        <source>IDS_STR_TIPS_RECORDTYPE_ALL</source>
        <translation>ทั้งหมด</translation>
    </message>
    <message>
        <source>IDS_STR_TIPS_RECORDTYPE_DONE</source>
        <translation>เสร็จแล้ว</translation>
    </message>
    <message>
        <source>IDS_STR_TIPS_RECORDTYPE_PENDING</source>
        <translation>รอดำเนินการ</translation>
    </message>
    <message>
        <source>IDS_STR_TITLE</source>
        <translation>ชื่อเรื่อง</translation>
    </message>
    <message>
        <source>IDS_STR_TITLE_EMPTY</source>
        <translation>โปรดป้อนชื่อเรื่อง รายการนี้ยังไม่ได้บันทึก</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO</source>
        <translation>เลิกทำ</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_DONE</source>
        <translation>เลิกทำการเปลี่ยนแปลงล่าสุดแล้ว</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_FAILED</source>
        <translation>เลิกทำการเปลี่ยนแปลงล่าสุดไม่สำเร็จ</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_NOTHING</source>
        <translation>ไม่มีสิ่งที่จะเลิกทำ</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_NOT_RESTORED</source>
        <translation>กู้คืน %1 รายการไปยังโทรศัพท์ไม่ได้</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_NOT_RESTORED_ONE</source>
        <translation>กู้คืน 1 รายการไปยังโทรศัพท์ไม่ได้</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_NO_PHONE</source>
        <translation>เชื่อมต่อโทรศัพท์เพื่อเลิกทำการเปลี่ยนแปลงล่าสุด</translation>
    </message>
    <message>
        <source>IDS_STR_UNDO_PHONE_CHANGED</source>
        <translation>รายการในโทรศัพท์เปลี่ยนไปแล้ว จึงเลิกทำการเปลี่ยนแปลงล่าสุดไม่ได้อีก</translation>
    </message>
    <message>
        <source>IDS_STR_WEEKEND</source>
        <translation>ทุกวันหยุดสุดสัปดาห์ (ส.-อา.)</translation>
    </message>
    <message>
        <source>IDS_STR_WORKDAY</source>
        <translation>ทุกวันทำการ (จ.-ศ.)</translation>
    </message>
    <message>
        <source>IDS_STR_MONDAY</source>
        <translation>วันจันทร์</translation>
    </message>
    <message>
        <source>IDS_STR_TUESDAY</source>
        <translation>วันอังคาร</translation>
    </message>
    <message>
        <source>IDS_STR_WEDNESDAY</source>
        <translation>วันพุธ</translation>
    </message>
    <message>
        <source>IDS_STR_THURSDAY</source>
        <translation>วันพฤหัสบดี</translation>
    </message>
    <message>
        <source>IDS_STR_FRIDAY</source>
        <translation>วันศุกร์</translation>
    </message>
    <message>
        <source>IDS_STR_SATURDAY</source>
        <translation>วันเสาร์</translation>
    </message>
    <message>
        <source>IDS_STR_SUNDAY</source>
        <translation>วันอาทิตย์</translation>
    </message>
    <message>
        <source>IDS_STR_JANUARY</source>
        <translation>มกราคม </translation>
    </message>
    <message>
        <source>IDS_STR_FEBRUARY</source>
        <translation>กุมภาพันธ์ </translation>
    </message>
    <message>
        <source>IDS_STR_MARCH</source>
        <translation>มีนาคม </translation>
    </message>
    <message>
        <source>IDS_STR_APRIL</source>
        <translation>เมษายน </translation>
    </message>
    <message>
        <source>IDS_STR_MAY</source>
        <translation>พฤษภาคม </translation>
    </message>
    <message>
        <source>IDS_STR_JUNE</source>
        <translation>มิถุนายน </translation>
    </message>
    <message>
        <source>IDS_STR_JULY</source>
        <translation>กรกฎาคม </translation>
    </message>
    <message>
        <source>IDS_STR_AUGUST</source>
        <translation>สิงหาคม </translation>
    </message>
    <message>
        <source>IDS_STR_SEMPTEMBER</source>
        <translation>กันยายน </translation>
    </message>
    <message>
        <source>IDS_STR_OCTOBER</source>
        <translation>ตุลาคม </translation>
    </message>
    <message>
        <source>IDS_STR_NOVEMBER</source>
        <translation>พฤศจิกายน </translation>
    </message>
    <message>
        <source>IDS_STR_DECEMBER</source>
        <translation>ธันวาคม </translation>
    </message>
</context>
<context>
    <name>Core</name>
    <message>
        <source>IDS_CORE_CANCEL</source>
        <translation>ยกเลิก</translation>
    </message>
    <message>
        <source>IDS_CORE_DELETE</source>
        <translation>ลบ</translation>
    </message>
    <message>
        <source>IDS_CORE_DISCARD</source>
        <translation>ไม่บันทึก</translation>
    </message>
    <message>
        <source>IDS_CORE_OK</source>
        <translation>ตกลง</translation>
    </message>
    <message>
        <source>IDS_CORE_SAVE</source>
        <translation>บันทึก</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <source>IDS_HOST_WINDOW_TITLE</source>
        <translation>ตัวจัดการโทรศัพท์ - ปฏิทิน</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_PHONE</source>
        <translation>โทรศัพท์(&amp;P)</translation>
    </message>
    <message>
        <source>IDS_HOST_PLUG_IN</source>
        <translation>เสียบสายโทรศัพท์(&amp;I)</translation>
    </message>
    <message>
        <source>IDS_HOST_PULL_OUT</source>
        <translation>ถอดสายโทรศัพท์(&amp;O)</translation>
    </message>
    <message>
        <source>IDS_HOST_RESEED</source>
        <translation>ใส่รายการตัวอย่างใหม่(&amp;R)...</translation>
    </message>
    <message>
        <source>IDS_HOST_QUIT</source>
        <translation>ออก(&amp;Q)</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_LANGUAGE</source>
        <translation>ภาษา(&amp;L)</translation>
    </message>
    <message>
        <source>IDS_HOST_PHONE_CONNECTED</source>
        <translation>เชื่อมต่อโทรศัพท์แล้ว</translation>
    </message>
    <message>
        <source>IDS_HOST_PHONE_DISCONNECTED</source>
        <translation>ไม่ได้เชื่อมต่อโทรศัพท์</translation>
    </message>
    <message>
        <source>IDS_HOST_PAGE_MISSING</source>
        <translation>ไม่สามารถโหลดหน้าปฏิทินได้</translation>
    </message>
    <message>
        <source>IDS_HOST_RESEED_CONFIRM</source>
        <translation>แทนที่รายการทั้งหมดในโทรศัพท์ด้วยรายการตัวอย่าง %1 รายการหรือไม่ รายการที่คุณเพิ่มหรือแก้ไขไว้จะหายไป</translation>
    </message>
    <message>
        <source>IDS_HOST_RESEED_COUNT</source>
        <translation>โทรศัพท์ควรมีรายการตัวอย่างกี่รายการ</translation>
    </message>
</context>
</TS>

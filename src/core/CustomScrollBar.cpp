/*
 * Gives a QScrollBar a flat look through style sheets alone; scrolling itself stays with the base
 * class. There is one sheet for each orientation, and the constructor installs both joined
 * together.
 */
#include "CustomScrollBar.h"

namespace {

// A slim bar without arrow buttons; the handle darkens under the mouse.
const char *const kVerticalStyle = "QScrollBar:vertical{background:transparent;width:8px;margin:0px;border:none;}"
                                   "QScrollBar::handle:vertical{background:rgb(196,196,196);min-height:24px;"
                                   "border-radius:4px;}"
                                   "QScrollBar::handle:vertical:hover{background:rgb(160,160,160);}"
                                   "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;"
                                   "border:none;background:none;}"
                                   "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}";

// Mirrors the vertical sheet with width and height swapped: the 8 pixels are now the height, and
// 24 pixels is the least handle width, so the handle can still be grabbed in long content. The
// radius of 4 is half the thickness, which makes the ends round. A change of colour or size
// belongs in both sheets.
const char *const kHorizontalStyle = "QScrollBar:horizontal{background:transparent;height:8px;margin:0px;border:none;}"
                                     "QScrollBar::handle:horizontal{background:rgb(196,196,196);min-width:24px;"
                                     "border-radius:4px;}"
                                     "QScrollBar::handle:horizontal:hover{background:rgb(160,160,160);}"
                                     "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0px;"
                                     "border:none;background:none;}"
                                     "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal"
                                     "{background:none;}";

} // namespace

// The two sheets can be joined because their selectors name an orientation, so only the matching
// half applies.
CustomScrollBar::CustomScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    // One sheet for both: a view may turn the bar after construction.
    setStyleSheet(QString::fromLatin1(kVerticalStyle) + QString::fromLatin1(kHorizontalStyle));
}

#pragma once

#include "CoreGlobal.h"

#include <QScrollBar>

// The host's slim scroll bar.
class CORE_EXPORT CustomScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit CustomScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);
};

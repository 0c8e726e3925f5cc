#pragma once

#include "CoreGlobal.h"

#include <QCheckBox>

// A check box that shows the partial state when set from code, while a click
// by the user only toggles between checked and unchecked.
class CORE_EXPORT TriStateCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TriStateCheckBox(QWidget *parent = nullptr);

protected:
    void nextCheckState() override;
};

#include "TriStateCheckBox.h"

TriStateCheckBox::TriStateCheckBox(QWidget *parent) : QCheckBox(parent)
{
    setTristate(true);
}

void TriStateCheckBox::nextCheckState()
{
    // The user never produces the partial state: from partial a click checks.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
